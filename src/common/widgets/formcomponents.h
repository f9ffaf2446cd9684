// The components of a form, as the form-wide helpers (terminology
// replacement, erase suppression) see them: the widgets and actions below
// it, in creation order, without those of a form of its own inside it (a
// plug-in's form in the host's panel) or of a separate window (a dialog).
#pragma once
#include <QObject>
#include <QWidget>
#include <vector>

namespace mirelo {

// Marks a widget as a form of its own: the walks of enclosing forms neither
// touch it nor enter it. Set as a dynamic property, so that it holds across
// modules. The plug-in loader marks the panel it hands to a plug-in; a form
// built inside another form's widgets (a side panel) marks itself when it is
// created, before the enclosing form applies its replacement, or its texts
// would be replaced twice. ApplyToForm marks its form as well.
void MarkOwnForm(QWidget* form);
bool IsOwnForm(const QObject* object);

// Widgets and actions owned by the form (not the form itself), depth first
// in creation order. Pop-up menus are entered: their actions are the form's.
// Controls (buttons, labels, edits, views, ...) are not entered: their
// children are their own parts. Qt's helper widgets named "qt_..." are
// entered but not listed.
std::vector<QObject*> FormComponents(QWidget* form);

// Moves the focus to the next (or previous) control of the form in tab
// order, wrapping round, never out of the form; from outside the form (or
// from the form itself) to its first (or last) one. False when the form has
// no control to take it. What Tab and Enter do inside a form.
bool SelectNextControl(QWidget* form, bool forward);

}  // namespace mirelo
