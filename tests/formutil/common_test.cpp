// TCommon: the second-start guard across processes, date texts, the edit
// filter driven through a real line edit, and the address checks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <sys/wait.h>
#include <unistd.h>

#include "widgets/common.h"
#include "testsupport.h"

using mirelo::TCommon;
using mirelo::TDateTimeEx;

namespace {

std::string GuardName(const char* what) { return "{mirelo-test-" + std::string(what) + "-" + std::to_string(getpid()) + "}"; }

// Runs DualBootCheck in a child process; its exit code is the answer. With
// keep, the child ends without letting the lock go, as a crash would.
bool CheckInChild(const std::string& name, bool keep) {
  pid_t pid = fork();
  if (pid == 0) {
    auto* common = new TCommon;
    bool ok = common->DualBootCheck(name);
    if (!keep) delete common;
    _exit(ok ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

}  // namespace

TEST(Common, DualBootCheckGuardsAcrossProcesses) {
  EXPECT_TRUE(TCommon().DualBootCheck(""));
  std::string name = GuardName("held");
  {
    TCommon first;
    ASSERT_TRUE(first.DualBootCheck(name));
    EXPECT_EQ(qApp->property(name.c_str()).toInt(), 9999);
    EXPECT_FALSE(TCommon().DualBootCheck(name));  // this very process again
    EXPECT_FALSE(CheckInChild(name, false));       // another process
    EXPECT_TRUE(TCommon().DualBootCheck(GuardName("other")));
    first.CanBoot();
    EXPECT_FALSE(qApp->property(name.c_str()).isValid());
  }
  EXPECT_TRUE(CheckInChild(name, false));  // freed with its holder
  // A holder that died without freeing it does not block the next start.
  std::string crashed = GuardName("crashed");
  EXPECT_TRUE(CheckInChild(crashed, true));
  EXPECT_TRUE(TCommon().DualBootCheck(crashed));
}

TEST(Common, VersionTexts) {
  TCommon c;
  std::string notebox = mirelo::test::TestBinDir() + "notebox.so";
  EXPECT_EQ(c.GetVersionInfo(notebox, 2), "1.06.10.19");
  EXPECT_EQ(c.GetVersionInfo(notebox, 6), "notebox.so");
  EXPECT_EQ(c.GetVersionInfo(notebox, 10), "");
  EXPECT_EQ(c.GetVersion(), "");  // a test program has no version record
}

TEST(Common, DateTexts) {
  EXPECT_EQ(TCommon::YYYYMMDDSep("20080210"), "2008/02/10");
  EXPECT_EQ(TCommon::YYYYMMDDSep("2008"), "2008//");
  EXPECT_EQ(TCommon::YYYYMMDDSep(""), "");
  EXPECT_EQ(TCommon::YYYYMMDDHHNNSep("200802100830"), "2008/02/10 08:30");
  EXPECT_EQ(TCommon::YYYYMMDDHHNNSep(""), "");
  EXPECT_EQ(TCommon::YYYYMMDDHHNNSSSep("20080210083059"), "2008/02/10 08:30:59");
  EXPECT_EQ(TCommon::YYYYMMDDToDate("20080229"), TDateTimeEx::FromParts(2008, 2, 29));
  EXPECT_THROW(TCommon::YYYYMMDDToDate("20070229"), std::invalid_argument);
  EXPECT_THROW(TCommon::YYYYMMDDToDate("2008ab01"), std::invalid_argument);
  EXPECT_THROW(TCommon::YYYYMMDDToDate(""), std::invalid_argument);

  TDateTimeEx t = TDateTimeEx::FromParts(2008, 2, 10, 13, 45);
  EXPECT_EQ(TCommon::FirstDay(t).Ms(), TDateTimeEx::FromParts(2008, 2, 1).Ms());
  EXPECT_EQ(TCommon::LastDay(t).Ms(), TDateTimeEx::FromParts(2008, 2, 29).Ms());
  EXPECT_EQ(TCommon::LastDay(TDateTimeEx::FromParts(2008, 12, 31, 23, 59)).Ms(),
            TDateTimeEx::FromParts(2008, 12, 31).Ms());
}

TEST(Common, CutString) {
  EXPECT_EQ(TCommon::CutString("漢字列", 3), "漢");
  EXPECT_EQ(TCommon::CutString("漢字列", 4), "漢字");
  EXPECT_EQ(TCommon::CutString("漢字列", 6), "漢字列");
  EXPECT_EQ(TCommon::CutString("漢字列", 60), "漢字列");
  EXPECT_EQ(TCommon::CutString("ABｱ漢", 3), "ABｱ");
  EXPECT_EQ(TCommon::CutString("AB", 0), "");
}

// Typed into a real edit, the filter runs from its change signal.
TEST(Common, CheckEditFiltersTyping) {
  TCommon c;
  QLineEdit edit;
  std::string chars = "0123456789";
  bool allow = true;
  QObject::connect(&edit, &QLineEdit::textChanged, [&] { c.CheckEdit(&edit, chars, allow); });
  c.SetCheckEdit(&edit);
  QTest::keyClicks(&edit, "12a3");
  EXPECT_EQ(edit.text(), "123");
  edit.setCursorPosition(1);
  QTest::keyClicks(&edit, "x");
  EXPECT_EQ(edit.text(), "123");
  EXPECT_EQ(edit.cursorPosition(), 1);  // where the refused character was
  edit.insert("漢");                     // with allow, double-byte characters are refused
  EXPECT_EQ(edit.text(), "123");

  // Refusing a character: a double-byte character whose second byte equals
  // it ("ソ" is 0x83 0x5C) is not refused.
  allow = false;
  chars = "\\'";
  edit.setText("");
  c.SetCheckEdit(&edit);
  QTest::keyClicks(&edit, "a'b");
  EXPECT_EQ(edit.text(), "ab");
  edit.insert("ソ表");
  EXPECT_EQ(edit.text(), "abソ表");
  edit.insert("\\");
  EXPECT_EQ(edit.text(), "abソ表");
}

TEST(Common, AddressChecks) {
  struct Case {
    const char* text;
    bool mail, server;
  } cases[] = {
      {"", true, false},
      {"a@b.jp", true, false},
      {"taro.yamada@example.com", true, false},
      {"mail.example.COM", false, true},
      {"smtp-1.example.co.jp", false, true},
      {"@example.com", false, false},
      {"taro@", false, false},
      {"taro@example.xyz", false, false},
      {"taro@@example.com", false, false},
      {"taro@ex@ample.com", false, false},
      {"_taro@example.com", false, false},
      {"taro@example.com.", false, false},
      {"太郎@example.com", false, false},
      {"-smtp.example.com", false, false},
      {"smtp.例.jp", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TCommon::MailAddressCheck(c.text), c.mail) << c.text;
    EXPECT_EQ(TCommon::SMTPServerCheck(c.text), c.server) << c.text;
  }
  EXPECT_TRUE(TCommon::DomainCheck("x.Info"));
  EXPECT_FALSE(TCommon::DomainCheck("com"));
  EXPECT_EQ(TCommon::MailSecondCheck("@"), 1);
  EXPECT_EQ(TCommon::MailSecondCheck("?"), 0);
  EXPECT_EQ(TCommon::MailSecondCheck("ab"), -1);
  EXPECT_FALSE(TCommon::FirstCheck("Ａ"));
}

// A plain top-level form gets a window of its own; dialogs stay with their owner.
TEST(Common, CallOnCreateParams) {
  QWidget main;
  main.show();
  QWidget form(&main, Qt::Window);
  TCommon::CallOnCreateParams(&form);
  form.show();
  EXPECT_EQ(form.windowHandle()->transientParent(), nullptr);
  QWidget tool(&main, Qt::Tool);
  TCommon::CallOnCreateParams(&tool);
  tool.show();
  EXPECT_EQ(tool.windowHandle()->transientParent(), main.windowHandle());
}
