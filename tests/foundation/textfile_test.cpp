// TTextFile on real files: each way of opening, line ends, read-only files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "testsupport.h"
#include "core/textfile.h"

using mirelo::TTextFile;
using mirelo::test::FreshFolder;
using mirelo::test::ReadFileBytes;
using mirelo::test::WriteFileBytes;

namespace {

// False also when the file cannot be examined; only the owner's write bit is looked at.
bool Writable(const std::string& file) {
  struct stat st {};
  return stat(file.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) != 0;
}

}  // namespace

TEST(TextFile, WritesCrLfLinesAndReadsEveryLineEnd) {
  const std::string dir = FreshFolder("textfile");
  TTextFile f;
  // Each WriteLine ends its line with CR LF, as the byte check below shows, and an empty line
  // still gets its CR LF.
  ASSERT_TRUE(f.AssignWrite(dir + "a.txt"));
  EXPECT_TRUE(f.WriteLine("一行目"));
  EXPECT_TRUE(f.WriteLine(""));
  std::string unread;
  EXPECT_FALSE(f.ReadLine(unread)) << "not open for reading";
  f.Close();
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(ReadFileBytes(dir + "a.txt"), "一行目\r\n\r\n");

  // Reading takes LF, CR LF and a lone CR as line ends, and a last line without any end.
  WriteFileBytes(dir + "b.txt", "lf\ncrlf\r\ncr\rlast");
  ASSERT_TRUE(f.AssignRead(dir + "b.txt"));
  std::vector<std::string> lines;
  std::string line;
  // GetIsEof turns true once the last line is read, so the loop takes four lines here.
  while (!f.GetIsEof()) {
    ASSERT_TRUE(f.ReadLine(line));
    lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"lf", "crlf", "cr", "last"}));
  // Past the end ReadLine still succeeds, with an empty line.
  EXPECT_TRUE(f.ReadLine(line));
  EXPECT_EQ(line, "") << "reading at the end gives an empty line";
  EXPECT_FALSE(f.WriteLine("x")) << "not open for writing";
}

TEST(TextFile, OpeningRulesPerMode) {
  const std::string dir = FreshFolder("textfile_modes");
  TTextFile f;
  // An empty name fails in every mode, before any file is touched.
  EXPECT_FALSE(f.AssignRead(""));
  EXPECT_FALSE(f.AssignWrite(""));
  EXPECT_FALSE(f.AssignAppend(""));
  EXPECT_FALSE(f.AssignRead(dir + "missing.txt"));
  EXPECT_FALSE(f.IsOpen());
  // A failed open still records the name it was asked for.
  EXPECT_EQ(f.FileName(), dir + "missing.txt");
  EXPECT_TRUE(f.GetIsEof()) << "a closed file is at its end";

  ASSERT_TRUE(f.AssignAppend(dir + "log.txt")) << "append creates a missing file";
  f.WriteLine("one");
  // Reopening an open file for append keeps "one" and writes after it.
  ASSERT_TRUE(f.AssignAppend(dir + "log.txt"));  // closes and reopens at the end
  f.WriteLine("two");
  // Flushing puts the lines on disk while the file is still open.
  f.FlushFile();
  EXPECT_EQ(ReadFileBytes(dir + "log.txt"), "one\r\ntwo\r\n");
  f.Close();

  // A read-only file is made writable, then emptied (write) or extended (append).
  chmod((dir + "log.txt").c_str(), 0444);
  // Append on a read-only file succeeds and leaves it writable, with its old lines kept.
  ASSERT_TRUE(f.AssignAppend(dir + "log.txt"));
  f.WriteLine("three");
  f.Close();
  EXPECT_TRUE(Writable(dir + "log.txt"));
  EXPECT_EQ(ReadFileBytes(dir + "log.txt"), "one\r\ntwo\r\nthree\r\n");
  chmod((dir + "log.txt").c_str(), 0444);
  // Write on a read-only file also succeeds and empties it.
  ASSERT_TRUE(f.AssignWrite(dir + "log.txt"));
  f.Close();
  EXPECT_EQ(ReadFileBytes(dir + "log.txt"), "");
}
