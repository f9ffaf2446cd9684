/*
 * Paints a widget onto a TRecordingDevice and checks where its texts landed. Each recorded text
 * keeps its ink rectangle and the clip box it was drawn in. A text counts as in a cell when the
 * centre of its ink lies inside the cell. DrawnWholeInCell finds the text by exact match, then
 * checks its ink against the cell's inner room and against its clip.
 */
#include "cellink.h"

#include <QPainter>
#include <sstream>

namespace mirelo::test {

namespace {

bool CentreIn(const TRecordedText& text, const QRect& cell) { return QRectF(cell).contains(text.ink.center()); }

std::string Describe(const QRectF& r) {
  std::ostringstream out;
  out << "(" << r.left() << ", " << r.top() << ") to (" << r.right() << ", " << r.bottom() << ")";
  return out.str();
}

}  // namespace

std::unique_ptr<TRecordingDevice> RecordPainting(QWidget& widget) {
  auto device = std::make_unique<TRecordingDevice>(widget.size());
  QPainter painter(device.get());
  widget.render(&painter);
  // The painter is ended while the device still lives, before the device is handed back.
  painter.end();
  return device;
}

std::string TextsInCell(const TRecordingDevice& painting, const QRect& cell) {
  std::string out;
  for (const TRecordedText& text : painting.Texts())
    if (CentreIn(text, cell)) out += (out.empty() ? "" : " | ") + text.text;
  return out.empty() ? "nothing" : out;
}

::testing::AssertionResult DrawnWholeInCell(const TRecordingDevice& painting, const QRect& cell,
                                            const std::string& shown) {
  const TRecordedText* found = nullptr;
  for (const TRecordedText& text : painting.Texts())
    if (text.text == shown && CentreIn(text, cell)) found = &text;
  if (found == nullptr)
    return ::testing::AssertionFailure() << "\"" << shown << "\" is not drawn whole in the cell " << Describe(cell)
                                         << ": " << TextsInCell(painting, cell);
  const QRectF ink = found->ink;
  // Pixel column x covers [x, x + 1): two clear columns on either side.
  const QRectF room(cell.left() + 2, cell.top(), cell.width() - 5, cell.height() - 1);
  if (!room.contains(ink))
    return ::testing::AssertionFailure() << "\"" << shown << "\" at " << Describe(ink) << " leaves the room "
                                         << Describe(room) << " of the cell " << Describe(cell);
  // An empty box means no clip was recorded. Otherwise ink may reach half a pixel past the clip.
  if (!found->box.isEmpty() && !found->box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(ink))
    return ::testing::AssertionFailure() << "\"" << shown << "\" at " << Describe(ink) << " is cut by its clip "
                                         << Describe(found->box);
  return ::testing::AssertionSuccess();
}

}  // namespace mirelo::test
