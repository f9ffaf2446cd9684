// Job text files: the line format, texts that the code page cannot hold as
// they are, and files that are cut or overwritten, which must leave the job
// set exactly as it was.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/cp932.h"
#include "model/undocontrol.h"
#include "planprint.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using test::Dec;
using test::JobLines;
using test::MakeJob;

// label, ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, STS_FG, RES_ID, DN_FG, ST_TM, ED_TM, LNK_ID, MNF_TM, MNF_CT
const test::JobRow kPlan[] = {
    {"a1", "O1", "D1", 1, 10, 0, 2, "M1", 0, Dec(14, 8), Dec(14, 10), "L1", 30, 4},
    {"a2", "O1", "D1", 1, 20, 0, 0, "M1", 0, Dec(14, 10), Dec(14, 12), "L2", 10, 3},
    {"a3", "O1", "D1", 1, 30, 0, 0, "", 0, {}, {}, "L3", 5, 2},
    {"b1", "O1", "D 2", 1, 10, 0, 1, "M2", 1, Dec(14, 22), Dec(15, 6), "L2", 40, 3},
    {"c1", "受注,2", "図番\"A\"", 12, 10, 0, 0, "M2", 0, Dec(15, 8), Dec(15, 9), "L7", 60, 1},
};

class JobFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = test::FreshFolder(std::string("jobfile-") +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    for (const auto& row : kPlan) {
      auto job = MakeJob(row);
      ASSERT_TRUE(set.Add(job)) << row.label;
    }
    TLinkNode* a2 = set.FindBySpcId("a2");
    a2->SC_FG.SetValue(0x80000008u);
    a2->REMARK = "line one, \"quoted\"\r\nline two\\n, back\\slash \\u{41}";
    a2->ATT_FG = 1;
    a2->ATT_RMK = "10〜20 ¥500 −3 — ‖ 😀";
    a2->MAN_CT = 0;
    a2->ARV_FG = -7;
    set.FindBySpcId("a3")->NewFlag = 1;
    set.FindBySpcId("c1")->REMARK = "ｶﾞｲﾁｭｳ ①髙 半角 ";
    set.Rebuild();
  }

  std::string folder;
  TLinkNodeManager set;
  std::string error;
};

TEST_F(JobFile, RoundTripGivesBackEveryField) {
  const std::string file = folder + "plan.txt";
  ASSERT_TRUE(set.SaveToFile(file, &error)) << error;

  const std::string bytes = test::ReadFileBytes(file);
  // One CR LF line per job, in code page 932; a plain one pins the 22 items.
  EXPECT_NE(bytes.find("\r\nO1,D1,1,10,0,a1,L1,4,30,G1,M1,202612140800,202612141000,0,0,2,0,1,0,,,0\r\n"),
            std::string::npos);
  size_t lines = 0;
  for (size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n') {
      ++lines;
      EXPECT_EQ(bytes[i - 1], '\r') << "at byte " << i;
    }
  EXPECT_EQ(lines, set.Count());
  EXPECT_NE(bytes.find(ToCp932("ｶﾞｲﾁｭｳ ①髙")), std::string::npos);
  // Folded by the code page, so written as escapes; 〜 would read back as ～.
  EXPECT_NE(bytes.find("10\\u{301c}20 \\u{a5}500 \\u{2212}3"), std::string::npos);

  TLinkNodeManager loaded;
  ASSERT_TRUE(loaded.LoadFromFile(file, &error)) << error;
  EXPECT_EQ(JobLines(loaded), JobLines(set));
  EXPECT_EQ(test::Chains(loaded), test::Chains(set));
  const TLinkNode* a2 = loaded.FindBySpcId("a2");
  EXPECT_EQ(a2->REMARK, set.FindBySpcId("a2")->REMARK);
  EXPECT_EQ(a2->ATT_RMK, "10〜20 ¥500 −3 — ‖ 😀");
  EXPECT_EQ(a2->SC_FG.Value(), 0x80000008u);
  EXPECT_EQ(loaded.FindBySpcId("c1")->ODR_ID, "受注,2");

  // An empty set makes an empty file, and reads back empty.
  TLinkNodeManager none;
  ASSERT_TRUE(none.SaveToFile(file, &error)) << error;
  EXPECT_EQ(test::ReadFileBytes(file), "");
  ASSERT_TRUE(loaded.LoadFromFile(file, &error)) << error;
  EXPECT_EQ(loaded.Count(), 0u);
}

struct Damage {
  const char* what;
  // The damaged file from the good one; nullptr: no file at all.
  std::string (*make)(const std::string& good);
};

TEST_F(JobFile, DamagedFileLeavesTheSetAsItWas) {
  const std::string good = folder + "good.txt";
  ASSERT_TRUE(set.SaveToFile(good, &error)) << error;
  const std::string bytes = test::ReadFileBytes(good);
  const Damage cases[] = {
      {"no file", nullptr},
      {"cut inside the last line", [](const std::string& g) { return g.substr(0, g.size() - 5); }},
      {"cut just before the last line end, the last item whole",
       [](const std::string& g) { return g.substr(0, g.size() - 2); }},
      {"a line of the middle cut short",
       [](const std::string& g) {
         size_t second = g.find("\r\n") + 2;
         return g.substr(0, second + 20) + g.substr(g.find("\r\n", second));
       }},
      {"an empty line",
       [](const std::string& g) {
         size_t second = g.find("\r\n") + 2;
         return g.substr(0, second) + "\r\n" + g.substr(second);
       }},
      {"bytes that are no code page 932 text",
       [](const std::string& g) {
         std::string d = g;
         d.replace(d.find(",L1,"), 4, ",\x81\x7f,");
         return d;
       }},
      {"a broken escape",
       [](const std::string& g) {
         std::string d = g;
         d.replace(d.find("\\u{301c}"), 8, "\\u{30zz}");
         return d;
       }},
  };
  const auto lines = JobLines(set);
  const auto chains = test::Chains(set);
  const auto addresses = test::Addresses(set);
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = folder + "damaged.txt";
    std::remove(file.c_str());
    if (c.make) test::WriteFileBytes(file, c.make(bytes));
    error.clear();
    EXPECT_FALSE(set.LoadFromFile(file, &error));
    EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_EQ(test::Addresses(set), addresses);
    EXPECT_EQ(JobLines(set), lines);
    EXPECT_EQ(test::Chains(set), chains);
  }
  // The good file itself reads.
  ASSERT_TRUE(set.LoadFromFile(good, &error)) << error;
  EXPECT_EQ(JobLines(set), lines);
}

// Texts that are no valid UTF-8, or hold NUL, come back from a snapshot file
// exactly as they were: written as escapes that the reader takes back.
TEST_F(JobFile, TextsThatAreNoValidTextComeBackFromFilesAndUndo) {
  struct Case {
    const char* what;
    std::string text;
    const char* written;  // how the file holds it
  };
  const Case cases[] = {
      {"NUL", std::string("before\0after", 12), "before\\u{0}after"},
      {"a lone surrogate", "a\xED\xA0\x80" "b", "a\\x{ed}\\x{a0}\\x{80}b"},
      {"U+10FFFF + 1", "\xF4\x90\x80\x80", "\\x{f4}\\x{90}\\x{80}\\x{80}"},
      {"an overlong slash", "\xC0\xAF", "\\x{c0}\\x{af}"},
      {"a stray byte and a cut character", "\x80 工\xE5\xB7", "\\x{80} \x8d\x48\\x{e5}\\x{b7}"},
      {"the replacement character itself", "\xEF\xBF\xBD", "\\u{fffd}"},
      {"what looks like escapes", "\\x{41}\\u{42}", "\\\\x{41}\\\\u{42}"},
  };
  const std::string file = folder + "plan.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TLinkNode* a2 = set.FindBySpcId("a2");
    const std::string before = a2->REMARK;
    a2->REMARK = c.text;
    a2->ATT_RMK = c.text + "," + c.text;
    const auto lines = JobLines(set);
    ASSERT_TRUE(set.SaveToFile(file, &error)) << error;
    EXPECT_NE(test::ReadFileBytes(file).find(c.written), std::string::npos);
    TLinkNodeManager loaded;
    ASSERT_TRUE(loaded.LoadFromFile(file, &error)) << error;
    EXPECT_EQ(JobLines(loaded), lines);
    EXPECT_EQ(loaded.FindBySpcId("a2")->REMARK, c.text);

    // Undo back to the text and past it.
    TUndoControl undo;
    ASSERT_TRUE(undo.SetDirectory(folder + "undo"));
    ASSERT_TRUE(undo.Reset(set)) << undo.LastError();
    set.FindBySpcId("a2")->REMARK = before;
    ASSERT_TRUE(undo.Push(set)) << undo.LastError();
    ASSERT_TRUE(undo.Undo(set)) << undo.LastError();
    EXPECT_EQ(JobLines(set), lines);
    ASSERT_TRUE(undo.Redo(set)) << undo.LastError();
    EXPECT_EQ(set.FindBySpcId("a2")->REMARK, before);
  }
}

}  // namespace
}  // namespace mirelo
