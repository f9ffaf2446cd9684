// The background and text colours of an edit field, set for every state the
// field is painted in; the active edits swap them on entering and leaving.
#pragma once

#include <QColor>
#include <QWidget>

namespace mirelo {

// The background in every colour group, so a disabled field keeps it too.
void SetFieldColor(QWidget& field, const QColor& color);
// The text in the active and inactive groups; disabled text keeps its grey.
void SetFieldFontColor(QWidget& field, const QColor& color);

}  // namespace mirelo
