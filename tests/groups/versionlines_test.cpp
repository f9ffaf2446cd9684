// The version page's texts without widgets: the line builder as a table,
// the lists of a folder of the test's own (each file with its own values,
// by name), and the change-note reader.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "core/cp932.h"
#include "logic/versionlines.h"
#include "testsupport.h"

using namespace mirelo;
using namespace mirelo::aboutbox;
using mirelo::test::FreshFolder;
using mirelo::test::TestBinDir;
using mirelo::test::WriteFileBytes;
namespace fs = std::filesystem;

namespace {

// Builds a record with just the two fields a plug-in line reads. Every other field stays at its
// default, so a row that leaves the description out gets an empty one.
TVersionInfo Version(const std::string& fileVersion, const std::string& description) {
  TVersionInfo v;
  v.FileVersion = fileVersion;
  v.FileDescription = description;
  return v;
}

}  // namespace

TEST(VersionLines, PadInCodePage932Bytes) {
  struct Row {
    const char* what;
    TLineKind kind;
    std::string file;
    TVersionInfo version;
    std::string line;
  };
  const std::vector<Row> rows = {
      {"11-byte name, 10-byte version: 5 and 2 blanks", TLineKind::Plugin, "40plann.qmx",
       Version("1.06.10.19", "計画立案"), "40plann.qmx     ( 1.06.10.19  ) / 計画立案"},
      {"a 16-byte name keeps a blank before the bracket", TLineKind::Plugin, "50mastermenu.qmx",
       Version("1.06.10.19", "基本情報"), "50mastermenu.qmx ( 1.06.10.19  ) / 基本情報"},
      {"a longer name and version stay whole", TLineKind::Plugin, "1234567890abcdefg.qmx",
       Version("1.2.3.4.5.6.7.8", "x"), "1234567890abcdefg.qmx ( 1.2.3.4.5.6.7.8) / x"},
      {"a kanji counts two bytes", TLineKind::Plugin, "計画.qmx", Version("1.0", "d"),
       "計画.qmx        ( 1.0         ) / d"},
      {"half-width kana count one", TLineKind::Library, "ｶﾅ.so", Version("2", ""), "ｶﾅ.so           ( 2           )"},
      {"a library has no description", TLineKind::Library, "dbbridge.so", Version("1.06.10.19", "ignored"),
       "dbbridge.so     ( 1.06.10.19  )"},
      {"a file without a version record", TLineKind::Plugin, "hp.qmx", TVersionInfo(),
       "hp.qmx          (             ) / "},
  };
  // Besides the whole line, this checks the width before "( " on its own. It must be max(16, name
  // bytes + 1). For the 21-byte "1234567890abcdefg.qmx" that gives 22.
  for (const Row& r : rows) {
    EXPECT_EQ(VersionLine(r.kind, r.file, r.version), r.line) << r.what;
    size_t open = r.line.find("( ");
    EXPECT_EQ(Cp932Length(r.line.substr(0, open)), std::max<size_t>(16, Cp932Length(r.file) + 1)) << r.what;
  }
}

// A list whose names or versions outgrow the columns widens them for every
// line: the brackets stand one under the other, a blank before each "(".
TEST(VersionLines, TheBracketsOfAListStandOneUnderTheOther) {
  // Neither "10guide.qmx" (11 bytes) nor "1.0" (3 bytes) outgrows a column, so the columns stay at
  // 16 and 12.
  EXPECT_EQ(ColumnsFor({{"10guide.qmx", Version("1.0", "")}}).name, 16u) << "the defaults";
  EXPECT_EQ(ColumnsFor({{"10guide.qmx", Version("1.0", "")}}).version, 12u);
  // "81orderlistrep.qmx" is 18 bytes, so the name column becomes 18 + 1 = 19. "1.2.3.4.5.6.7" is
  // 13 bytes, so the version column becomes 13. The widest entry sets each column for all three
  // lines.
  const TVersionColumns wide = ColumnsFor({{"10guide.qmx", Version("1.0", "")},
                                           {"81orderlistrep.qmx", Version("1.2", "")},
                                           {"a.qmx", Version("1.2.3.4.5.6.7", "")}});
  EXPECT_EQ(wide.name, 19u);
  EXPECT_EQ(wide.version, 13u);

  // The folder holds three copies of one test plug-in. The lines come back sorted by name, padded
  // to the 19-byte column of the longest name. So "10guide.qmx" takes 8 blanks, and each copy
  // shows the same version record.
  std::string folder = FreshFolder("groups-columns");
  fs::copy_file(TestBinDir() + "hp51master.qmx", folder + "10guide.qmx");
  fs::copy_file(TestBinDir() + "hp51master.qmx", folder + "81orderlistrep.qmx");
  fs::copy_file(TestBinDir() + "hp51master.qmx", folder + "50mastermenu.qmx");
  EXPECT_EQ(VersionLines(folder, "*.qmx", TLineKind::Plugin),
            (std::vector<std::string>{"10guide.qmx        ( 9.99.2.0    ) / Group test plug-in",
                                      "50mastermenu.qmx   ( 9.99.2.0    ) / Group test plug-in",
                                      "81orderlistrep.qmx ( 9.99.2.0    ) / Group test plug-in"}));
}

// Every file of the folder once, by name, each with its own record: a file
// without one after a file with one shows empty texts, not the other's.
TEST(VersionLines, ListAFolderByNameWithEachFilesOwnValues) {
  // The folder mixes several cases. b.qmx and a.qmx come from two different test plug-ins. c.qmx
  // is not a module. d.qmx is a folder. valstore.so does not match "*.qmx". Writing c.qmx after
  // b.qmx checks that c shows empty texts rather than b's values.
  std::string folder = FreshFolder("groups-lines");
  fs::copy_file(TestBinDir() + "hp51master.qmx", folder + "b.qmx");
  WriteFileBytes(folder + "c.qmx", "not a module");
  fs::copy_file(TestBinDir() + "hp71graph.qmx", folder + "a.qmx");
  fs::create_directory(folder + "d.qmx");  // a folder is no file
  fs::copy_file(TestBinDir() + "valstore.so", folder + "valstore.so");
  EXPECT_EQ(VersionLines(folder, "*.qmx", TLineKind::Plugin),
            (std::vector<std::string>{"a.qmx           ( 9.99.2.0    ) / Group test plug-in",
                                      "b.qmx           ( 9.99.2.0    ) / Group test plug-in",
                                      "c.qmx           (             ) / "}));
  // Of the whole folder, only valstore.so matches "*.so".
  EXPECT_EQ(VersionLines(folder, "*.so", TLineKind::Library).size(), 1u);
  // An empty match gives the single line "( NONE )", not an empty list.
  EXPECT_EQ(VersionLines(FreshFolder("groups-none"), "*.so", TLineKind::Library),
            std::vector<std::string>{"( NONE )"});
  // Every line, the last one included, ends with a newline.
  EXPECT_EQ(JoinLines({"a", "b"}), "a\nb\n");
}

// The system text is the description as it stands. The main program's line joins the file name and
// version with single blanks and no column padding.
TEST(VersionLines, TheProgramsTexts) {
  TVersionInfo program;
  program.FileDescription = "生産スケジューラ";
  program.OriginalFilename = "mirelo";
  program.FileVersion = "1.06.10.19";
  TProgramTexts texts = ProgramTexts(program);
  EXPECT_EQ(texts.system, "生産スケジューラ");
  EXPECT_EQ(texts.mainExe, "mirelo ( 1.06.10.19 )");
}

// Bytes that are valid UTF-8 are kept. Any other bytes are read as code page 932, which the
// Shift-JIS row shows. A leading UTF-8 byte-order mark goes, and CR LF or a lone CR each become
// "\n".
TEST(ChangeNotes, OutsideTextIsUtf8ElseCodePage932) {
  struct Row {
    const char* what;
    std::string bytes;
    std::string text;
  };
  const std::vector<Row> rows = {
      {"UTF-8", "変更点：計画立案\n", "変更点：計画立案\n"},
      {"Shift-JIS", ToCp932("変更点：計画立案\r\n二行目"), "変更点：計画立案\n二行目"},
      {"a byte-order mark is dropped", "\xEF\xBB\xBF版 1.06", "版 1.06"},
      {"CR LF and a lone CR end lines", "a\r\nb\rc", "a\nb\nc"},
      {"empty", "", ""},
  };
  for (const Row& r : rows) EXPECT_EQ(TextFromFileBytes(r.bytes), r.text) << r.what;
}

// The last note by name is read, whatever order the listing gives.
TEST(ChangeNotes, TheLastByNameIsRead) {
  // Both notes end in ".upd", and the one whose name sorts last wins even though it is written
  // first. notes.txt does not count, because only ".upd" names are notes. That note is stored as
  // code page 932 and comes back as UTF-8.
  std::string folder = FreshFolder("groups-notes");
  WriteFileBytes(folder + "20261201.upd", ToCp932("新しい変更点：計画立案の割付"));
  WriteFileBytes(folder + "20260401.upd", "古い変更点");
  WriteFileBytes(folder + "notes.txt", "not a note");
  // The text starts as "old" so that the test shows the reader replaced it.
  std::string text = "old";
  EXPECT_TRUE(ReadChangeNotes(folder, text));
  EXPECT_EQ(text, "新しい変更点：計画立案の割付");
}

// Each case runs in a fresh folder. ReadChangeNotes must return false and also clear the text it
// was given, leaving no stale "old".
TEST(ChangeNotes, NoneOrUnreadableLeavesTheTextEmpty) {
  struct Row {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  const std::vector<Row> rows = {
      {"no note", [](const std::string&) {}},
      {"only a folder named like one", [](const std::string& f) { fs::create_directory(f + "a.upd"); }},
      {"the last one cannot be read",
       [](const std::string& f) {
         WriteFileBytes(f + "a.upd", "readable");
         // b.upd is a dangling link and sorts after a.upd. So the last note by name cannot be
         // read, and the readable a.upd is not used in its place.
         fs::create_symlink(f + "missing", f + "b.upd");
       }},
  };
  for (const Row& r : rows) {
    std::string folder = FreshFolder("groups-nonotes");
    r.make(folder);
    std::string text = "old";
    EXPECT_FALSE(ReadChangeNotes(folder, text)) << r.what;
    EXPECT_EQ(text, "") << r.what;
  }
}
