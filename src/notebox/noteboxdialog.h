// The message window: an icon for the kind of box, the lines in their
// colours and fonts, and a row of buttons with the first one as default.
#pragma once
#include <QWidget>
#include <string>
#include <vector>

#include "rtfdocument.h"

namespace notebox {

// Shows the window modally over owner (may be null) and returns the number
// of the button pressed (1 for the first), or 0 when it was closed without a
// choice. kind is one of the kNotebox* kinds.
int ShowNoteboxDialog(int kind, QWidget* owner, const std::vector<RtfLine>& lines, const std::string& caption,
                      const std::vector<std::string>& buttons);

// The installed IPA family that stands in for a font of the original's
// documents; IPAGothic for any other name.
QString FamilyFor(const std::string& fontName);

}  // namespace notebox
