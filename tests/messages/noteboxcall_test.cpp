// The documents the message client builds, byte for byte, and its answers
// when the message library or an entry point is missing.
#include <gtest/gtest.h>

#include "core/noteboxcall.h"
#include "testsupport.h"

using mirelo::TNoteboxCall;

namespace {

// Compares the document TNoteboxCall builds through GetText against the exact expected bytes.
// These are a fixed header, a colour table when a colour other than black is used, one piece per
// line, and a fixed closing. The first line opens with kFirst, its colour index and kMid; later
// lines open with \par and their \cf index, and every line ends with \cf0 and CRLF. Further tests
// check what the message calls answer when the library or its entry points are missing.
const std::string kHeader =
    "{\\rtf1\\ansi\\ansicpg932\\deff0\\deflang1033\\deflangfe1041{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset128 "
    "\\'82\\'6c\\'82\\'72 \\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}{\\f1\\froman\\fprq1\\fcharset128 "
    "\\'82\\'6c\\'82\\'72 \\'82\\'6f\\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}}\r\n";
const std::string kClosing = "\\f1\\fs20\\par }\r\n";
const std::string kFirst = "\\viewkind4\\uc1\\pard\\cf";
const std::string kMid = "\\lang1041\\f0\\fs18 ";

// Escapes of the code page 932 bytes of a text, as the client writes them.
std::string Esc(const std::string& hexBytes) {
  // Turns each pair of hex digits into one \'XX escape, so Esc("4442") gives \'44\'42; a last odd
  // digit is dropped.
  std::string out;
  for (size_t i = 0; i + 1 < hexBytes.size(); i += 2) out += "\\'" + hexBytes.substr(i, 2);
  return out;
}

}  // namespace

TEST(NoteboxCall, EmptyDocumentHasNoColourTable) {
  TNoteboxCall note;
  note.AddLine("x", TNoteboxCall::clRed);
  // Clear removes the lines and the colours they used, so only the header and closing remain.
  note.Clear();
  EXPECT_EQ(note.GetText(), kHeader + kClosing);
}

// The host's start-up failure, as a complete document.
TEST(NoteboxCall, StartupFailureDocument) {
  TNoteboxCall note;
  note.AddLine("DB", TNoteboxCall::clRed);
  note.AddLine("", TNoteboxCall::clBlack);
  note.AddLine("終了", TNoteboxCall::clBlack);
  // Black is index 0 and never enters the table, so the empty line is just \par with \cf0 twice.
  EXPECT_EQ(note.GetText(), kHeader + "{\\colortbl ;\\red255\\green0\\blue0;}\r\n" +  //
                                kFirst + "1" + kMid + Esc("4442") + "\\cf0\r\n" +      //
                                "\\par \\cf0\\cf0\r\n" +                              //
                                "\\par \\cf0" + Esc("8F4997B9") + "\\cf0\r\n" + kClosing);
}

TEST(NoteboxCall, ColourTableInOrderOfFirstUse) {
  TNoteboxCall note;
  note.AddLine("a", TNoteboxCall::clRed);
  note.AddLine("b", TNoteboxCall::clBlue);
  note.AddLine("c", TNoteboxCall::clRed);
  // 0x00804020 is read with red in the low byte, so red 32, green 64 and blue 128 become index 3,
  // while the second red reuses index 1.
  note.AddLine("d", 0x00804020);
  std::string doc = note.GetText();
  EXPECT_NE(doc.find("{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;\\red32\\green64\\blue128;}\r\n"),
            std::string::npos);
  EXPECT_NE(doc.find(kFirst + "1" + kMid + "\\'61\\cf0\r\n"), std::string::npos);
  EXPECT_NE(doc.find("\\par \\cf2\\'62\\cf0\r\n"), std::string::npos);
  EXPECT_NE(doc.find("\\par \\cf1\\'63\\cf0\r\n"), std::string::npos);
  EXPECT_NE(doc.find("\\par \\cf3\\'64\\cf0\r\n"), std::string::npos);
}

// Every byte is escaped, after conversion to code page 932.
TEST(NoteboxCall, LinesAreEscapedCodePage932) {
  // CRLF and a lone LF each become one space, a lone CR stays as 0D, and braces and backslash are
  // escaped like any other byte.
  struct Case {
    std::string text;
    std::string escaped;
  } cases[] = {
      {"A", "\\'41"},
      {"\t", "\\'09"},
      {"漢ｱ", "\\'8A\\'BF\\'B1"},
      {"a\r\nb", "\\'61\\'20\\'62"},
      {"a\nb\rc", "\\'61\\'20\\'62\\'0D\\'63"},
      {"{\\}", "\\'7B\\'5C\\'7D"},
  };
  for (const Case& c : cases) {
    TNoteboxCall first;
    first.AddLine(c.text, TNoteboxCall::clBlack);
    EXPECT_EQ(first.GetText(), kHeader + kFirst + "0" + kMid + c.escaped + "\\cf0\r\n" + kClosing) << c.text;
    TNoteboxCall second;
    second.AddLine("", TNoteboxCall::clBlack);
    second.AddLine(c.text, TNoteboxCall::clBlack);
    EXPECT_NE(second.GetText().find("\r\n\\par \\cf0" + c.escaped + "\\cf0\r\n"), std::string::npos) << c.text;
  }
}

TEST(NoteboxCall, WithoutLibraryBuildsButShowsNothing) {
  TNoteboxCall note;
  // A new client has the library loaded. After OpenDll of a missing file, the messages show
  // nothing and both questions answer 2, while the document is still built.
  EXPECT_TRUE(note.Loaded());
  note.OpenDll(mirelo::test::TestBinDir() + "no-such-notebox.so");
  EXPECT_FALSE(note.Loaded());
  note.AddLine("x", TNoteboxCall::clRed);
  note.InfoMessage(nullptr, note.GetText());
  note.StopMessage(nullptr, note.GetText());
  note.WarnMessage(nullptr, note.GetText());
  EXPECT_EQ(note.SelMessage2(nullptr, note.GetText()), 2);
  EXPECT_EQ(note.SelMessage3(nullptr, note.GetText(), "", "a", "b", "c"), 2);
  EXPECT_NE(note.GetText().find("\\'78"), std::string::npos);
}

// A library without the entry points: every kind behaves as if missing.
TEST(NoteboxCall, MissingEntryPointsAnswerTwo) {
  TNoteboxCall note;
  note.OpenDll(mirelo::test::TestBinDir() + "valstore.so");
  ASSERT_TRUE(note.Loaded());
  note.InfoMessage(nullptr, note.GetText());
  EXPECT_EQ(note.SelMessage2(nullptr, note.GetText(), "", "はい", "いいえ"), 2);
  EXPECT_EQ(note.SelMessage3(nullptr, note.GetText(), "", "", "", ""), 2);
}
