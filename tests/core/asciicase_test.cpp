// ASCII letter case: only A-Z and a-z fold, UTF-8 characters stay whole, and
// the replace never rescans what it put in.
#include <gtest/gtest.h>

#include "core/asciicase.h"

namespace mirelo {
namespace {

TEST(AsciiCase, FoldsAsciiLettersOnly) {
  EXPECT_EQ(AsciiUpper("Mirelo.qmx 資源ａｂ_z@[`{"), "MIRELO.QMX 資源ａｂ_Z@[`{");
  EXPECT_EQ(AsciiLower("BACKUP.DAT Ｄａｔ É"), "backup.dat Ｄａｔ É");
  EXPECT_EQ(AsciiUpper(U'ß'), U'ß');
  EXPECT_EQ(AsciiLower(U'Q'), U'q');
}

TEST(AsciiCase, Compares) {
  const struct {
    const char* text;
    size_t pos;
    const char* word;
    bool at;
  } cases[] = {
      {"DefaultPlugin", 0, "DEFAULTPLUGIN", true}, {"x<cr_dt>", 1, "<CR_DT>", true},
      {"x<cr_dt", 1, "<CR_DT>", false},            {"abc", 3, "", true},
      {"abc", 4, "", false},                       {"ａｂ", 0, "ＡＢ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(EqualsIgnoringCaseAt(c.text, c.pos, c.word), c.at) << c.text << " " << c.pos;
  EXPECT_TRUE(EqualsIgnoringCase("Name", "nAME"));
  EXPECT_FALSE(EqualsIgnoringCase("Name", "Names"));
}

TEST(AsciiCase, Replaces) {
  const struct {
    const char* text;
    const char* from;
    const char* to;
    const char* result;
  } cases[] = {
      {"Order ORDER order", "order", "受注", "受注 受注 受注"},
      {"aaa", "a", "Aa", "AaAaAa"},  // what was put in is not looked at again
      {"aAaA", "aa", "b", "bb"},
      {"text", "", "x", "text"},
      {"", "a", "b", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ReplaceIgnoringCase(c.text, c.from, c.to), c.result) << c.text;
}

}  // namespace
}  // namespace mirelo
