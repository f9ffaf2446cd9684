// Messages through the real notebox.so with its test hook: what a module
// builds with its client arrives line by line in its colours, and the button
// the test presses comes back as the answer code.
#include <gtest/gtest.h>

#include "core/dynlib.h"
#include "core/noteboxcall.h"
#include "noteboxhook.h"
#include "testplug.h"
#include "testsupport.h"

using mirelo::TNoteboxCall;
using mirelo::test::NoteboxHook;
using mirelo::test::NoteLine;

namespace {

// Drives TNoteboxCall and a plug-in into notebox.so, where NoteboxHook records each message as its
// kind, caption, coloured lines and buttons. The hook answers questions with the button last given
// to Press. A press holds for later calls until the next press, as AnswerCodes asks both a
// two-button and a three-button box after one press. SetUp stops a test when the hook is not
// installed.
constexpr int32_t kRed = TNoteboxCall::clRed, kBlack = TNoteboxCall::clBlack, kBlue = TNoteboxCall::clBlue;

class Notebox : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(hook.Installed()); }
  NoteboxHook hook;
  TNoteboxCall note;
};

}  // namespace

TEST_F(Notebox, StopMessageArrivesLineByLineInColour) {
  note.Clear();
  note.AddLine("データベースを開けません。", kRed);
  note.AddLine("", kBlack);
  note.AddLine("システムを起動することができません。処理を終了します。", kBlack);
  note.AddLine("管理者に連絡してください。", kBlue);
  // Empty caption and button texts leave the defaults, so a stop message gets the caption エラー and
  // a single OK button.
  note.StopMessage(nullptr, note.GetText(), "", "");
  ASSERT_EQ(hook.Messages().size(), 1u);
  const auto& m = hook.Messages()[0];
  EXPECT_EQ(m.kind, kNoteboxStop);
  EXPECT_EQ(m.caption, "エラー");
  EXPECT_EQ(m.lines, (std::vector<NoteLine>{{"データベースを開けません。", kRed},
                                            {"", kBlack},
                                            {"システムを起動することができません。処理を終了します。", kBlack},
                                            {"管理者に連絡してください。", kBlue}}));
  EXPECT_EQ(m.buttons, std::vector<std::string>{"OK"});
}

TEST_F(Notebox, EachKindWithItsCaptionAndButtons) {
  note.Clear();
  note.AddLine("x", kBlack);
  std::string doc = note.GetText();
  note.InfoMessage(nullptr, doc);
  note.WarnMessage(nullptr, doc);
  note.InfoMessage(nullptr, doc, "独自の見出し");
  // Without button texts, a two-button question offers OK and キャンセル and a three-button one offers
  // はい, いいえ and キャンセル; given texts replace them.
  note.SelMessage2(nullptr, doc);
  note.SelMessage2(nullptr, doc, "", "はい", "いいえ");
  note.SelMessage3(nullptr, doc, "", "", "", "");
  note.SelMessage3(nullptr, doc, "", "はい（予定外作業）", "いいえ（予定作業）", "中止（再入力）");
  const auto& ms = hook.Messages();
  ASSERT_EQ(ms.size(), 7u);
  EXPECT_EQ(ms[0].kind, kNoteboxInfo);
  EXPECT_EQ(ms[0].caption, "情報");
  EXPECT_EQ(ms[1].kind, kNoteboxWarn);
  EXPECT_EQ(ms[1].caption, "警告");
  EXPECT_EQ(ms[2].caption, "独自の見出し");
  EXPECT_EQ(ms[3].kind, kNoteboxQuestion2);
  EXPECT_EQ(ms[3].caption, "確認");
  EXPECT_EQ(ms[3].buttons, (std::vector<std::string>{"OK", "キャンセル"}));
  EXPECT_EQ(ms[4].buttons, (std::vector<std::string>{"はい", "いいえ"}));
  EXPECT_EQ(ms[5].kind, kNoteboxQuestion3);
  EXPECT_EQ(ms[5].buttons, (std::vector<std::string>{"はい", "いいえ", "キャンセル"}));
  EXPECT_EQ(ms[6].buttons, (std::vector<std::string>{"はい（予定外作業）", "いいえ（予定作業）", "中止（再入力）"}));
}

// Only the first button is a yes; closing the box is never one.
TEST_F(Notebox, AnswerCodes) {
  note.Clear();
  note.AddLine("保存しますか？", kBlack);
  struct Case {
    int pressed;
    int32_t two, three;
  } cases[] = {{1, 6, 6}, {2, 7, 7}, {3, 2, 2}, {0, 2, 2}, {9, 2, 2}};
  for (const Case& c : cases) {
    hook.Press(c.pressed);
    EXPECT_EQ(note.SelMessage2(nullptr, note.GetText()), c.two) << c.pressed;
    EXPECT_EQ(note.SelMessage3(nullptr, note.GetText(), "", "a", "b", "c"), c.three) << c.pressed;
  }
}

// What a user may type or a database may answer comes back unchanged: the
// characters of code page 932, and '?' for one that it lacks.
TEST_F(Notebox, TextsSurviveTheEscaping) {
  const std::vector<std::string> texts = {
      "ABC abc 012 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~",
      "ｱｲｳｴｵ ﾊﾟﾋﾟ ｶﾞ",
      "受注番号：Ａ－００１　～　髙橋①Ⅲ",
      "\ttab",
  };
  note.Clear();
  for (const auto& t : texts) note.AddLine(t, kBlack);
  // The emoji has no code page 932 form, so it arrives as '?' between x and y.
  note.AddLine("x😀y", kBlack);
  note.InfoMessage(nullptr, note.GetText());
  ASSERT_EQ(hook.Messages().size(), 1u);
  const auto& lines = hook.Messages()[0].lines;
  ASSERT_EQ(lines.size(), texts.size() + 1);
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(lines[i].text, texts[i]);
  EXPECT_EQ(lines.back().text, "x?y");
}

// A document not written by the client still shows its text.
TEST_F(Notebox, ReadsOtherRichTextAndPlainText) {
  mirelo::DynLib lib;
  ASSERT_TRUE(lib.Open(mirelo::test::TestBinDir() + "notebox.so"));
  auto info = lib.Bind<TNoteboxInfoMessage>("NoteboxInfoMessage");
  ASSERT_NE(info, nullptr);
  info(nullptr,
       "{\\rtf1\\ansi{\\*\\generator Other 1.0;}{\\stylesheet{\\s0 Normal;}}"
       "{\\colortbl;\\red0\\green128\\blue0;}\\pard\\plain\\cf1 Hello \\b world\\b0\\par "
       "\\uc1\\u26085?\\'96\\'7b\\line \\cf0 \\{x\\}\\par}",
       nullptr, nullptr);
  // Plain text is split at CRLF with each line in colour 0, and the empty caption falls back to
  // 情報.
  info(nullptr, "plain\r\nsecond line", "", "");
  ASSERT_EQ(hook.Messages().size(), 2u);
  EXPECT_EQ(hook.Messages()[0].lines,
            (std::vector<NoteLine>{{"Hello world", 0x008000}, {"日本", 0x008000}, {"{x}", 0}}));
  EXPECT_EQ(hook.Messages()[1].lines, (std::vector<NoteLine>{{"plain", 0}, {"second line", 0}}));
  EXPECT_EQ(hook.Messages()[1].caption, "情報");
}

// A plug-in's own client reaches the same library, so the same hook.
TEST_F(Notebox, PluginMessagesReachTheHook) {
  mirelo::test::TestPlug plug;
  ASSERT_TRUE(plug.Loaded());
  // The first line of a warning is red; the ask box has はい and いいえ, and answers 7 after Press(2)
  // and 6 after Press(1).
  plug.Call("note.warn", "保存に失敗しました。", "エラーが発生しました。");
  hook.Press(2);
  EXPECT_EQ(plug.Call("note.ask", "終了確認", "終了します。よろしいですか？"), 7);
  hook.Press(1);
  EXPECT_EQ(plug.Call("note.ask", "終了確認", "終了します。よろしいですか？"), 6);
  ASSERT_EQ(hook.Messages().size(), 3u);
  EXPECT_EQ(hook.Messages()[0].kind, kNoteboxWarn);
  EXPECT_EQ(hook.Messages()[0].lines[0], (NoteLine{"保存に失敗しました。", kRed}));
  EXPECT_EQ(hook.Messages()[1].buttons, (std::vector<std::string>{"はい", "いいえ"}));
}
