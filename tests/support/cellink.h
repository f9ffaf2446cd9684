// Where a screen's texts really land, read from its painting: a widget
// painted onto the recording device, and whether a text stands whole inside
// a cell or an item as the user is meant to read it. The plug-in tests of
// the grids and lists use it for the widest values their fields take.
#pragma once
#include <QRect>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "recordingdevice.h"

namespace mirelo::test {

// The widget with its children painted as the display would show it now.
std::unique_ptr<TRecordingDevice> RecordPainting(QWidget& widget);

// The texts drawn in the cell (by the centre of their ink), joined with " | "
// in drawing order: what a failure shows.
std::string TextsInCell(const TRecordingDevice& painting, const QRect& cell);

// Success when `shown` is drawn in the cell whole, as one text: not cut
// into an ellipsis, its ink inside the cell's rectangle and inside the clip
// it was drawn in, and at least two pixels clear of the cell's left edge and
// of its right line (the cell's last pixel column), so that it touches
// neither column line.
::testing::AssertionResult DrawnWholeInCell(const TRecordingDevice& painting, const QRect& cell,
                                            const std::string& shown);

}  // namespace mirelo::test
