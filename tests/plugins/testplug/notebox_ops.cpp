// Ops of the test plug-in for its own message client: a plug-in's messages
// go to the same notebox.so as the host's.
#include "core/noteboxcall.h"
#include "testcall.h"

namespace {

bool Answer(const testplug::Request& r, int32_t& result, std::string&) {
  auto& note = mirelo::NoteboxCall();
  if (r.op != "note.warn" && r.op != "note.ask") return false;
  note.Clear();
  note.AddLine(r.a, mirelo::TNoteboxCall::clRed);
  note.AddLine("", mirelo::TNoteboxCall::clBlack);
  note.AddLine(r.b, mirelo::TNoteboxCall::clBlack);
  if (r.op == "note.warn") note.WarnMessage(nullptr, note.GetText());
  else result = note.SelMessage2(nullptr, note.GetText(), "", "はい", "いいえ");
  return true;
}

const bool registered = testplug::Register(Answer);

}  // namespace
