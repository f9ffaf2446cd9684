// The terminology replacement applied to a form: captions and hints of its
// own widgets, never those inside a form of its own (a plug-in's panel).
#pragma once
#include <QWidget>

#include "core/replacestrings.h"

namespace mirelo {

// Replaces, for each component of the form (formcomponents.h) in order, by
// the first class that matches: labels, buttons of every kind (push, tool,
// check, radio) and menu actions: text and tool tip; edits, combo boxes,
// text edits, list and table views, scroll bars, date-time edits: tool tip
// only; a frame with a writable text property (a panel showing a caption of
// its own, such as TTransRadio): text and tool tip; any other frame
// (panels): tool tip only. Other widgets and the form's own
// title stay as they are. Marks the form as a form of its own.
void ApplyToForm(const TReplaceStrings& replace, QWidget* form);

}  // namespace mirelo
