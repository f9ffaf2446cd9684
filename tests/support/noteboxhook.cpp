/*
 * Loads notebox.so from the test program folder and, when it binds NoteboxSetTestHook, installs
 * Hook with this object as its user data. Each message is copied into a NoteMessage, kept in
 * messages_ and answered by answer_. The destructor binds the setter again and clears the hook.
 */
#include "noteboxhook.h"

#include "testsupport.h"

namespace mirelo::test {

NoteboxHook::NoteboxHook() {
  if (!lib_.Open(TestBinDir() + "notebox.so")) return;
  auto set = lib_.Bind<TNoteboxSetTestHook>("NoteboxSetTestHook");
  if (!set) return;
  set(&NoteboxHook::Hook, this);
  installed_ = true;
}

NoteboxHook::~NoteboxHook() {
  if (auto set = lib_.Bind<TNoteboxSetTestHook>("NoteboxSetTestHook")) set(nullptr, nullptr);
}

int32_t NoteboxHook::Hook(const TNoteboxMessage* m, void* user) {
  auto* self = static_cast<NoteboxHook*>(user);
  NoteMessage note;
  note.kind = m->kind;
  note.caption = m->caption;
  // lines and colors are read as parallel arrays of lineCount entries each.
  for (int32_t i = 0; i < m->lineCount; ++i) note.lines.push_back({m->lines[i], m->colors[i]});
  for (int32_t i = 0; i < m->buttonCount; ++i) note.buttons.push_back(m->buttons[i]);
  note.text3 = m->text3;
  note.text4 = m->text4;
  self->messages_.push_back(note);
  // answer_ is given the copy stored in messages_.
  return self->answer_(self->messages_.back());
}

}  // namespace mirelo::test
