// Settings in memory in the INI layout.
#include <gtest/gtest.h>

#include "core/memoryinifile.h"

using mirelo::TMemoryIniFile;
using Lines = std::vector<std::string>;

// GetStrings appends after what the list holds ("kept" stays), drops the line before any section
// and the comment line, and ends each section with one empty line; ReadSections replaces the list.
TEST(MemoryIniFile, LinesInAndOut) {
  TMemoryIniFile ini;
  ini.SetStrings({"stray=0", "[A]", "x=1", ";comment", "", "[B]", "y=2"});
  Lines out = {"kept"};
  ini.GetStrings(out);
  EXPECT_EQ(out, (Lines{"kept", "[A]", "x=1", "", "[B]", "y=2", ""}));
  ini.ReadSections(out);
  EXPECT_EQ(out, (Lines{"A", "B"}));
}

TEST(MemoryIniFile, ReadAndWrite) {
  TMemoryIniFile ini;
  // Section and key names match without regard to case; with duplicates the first section and its
  // first matching line are read.
  ini.SetStrings({"[Main]", "Empty=", "Name=first", "name=second", "Plain", "[main]", "Name=third"});
  EXPECT_EQ(ini.ReadString("MAIN", "NAME", "def"), "first");  // first section, first line
  EXPECT_EQ(ini.ReadString("Main", "Empty", "def"), "");
  EXPECT_EQ(ini.ReadString("Main", "Missing", "def"), "def");
  EXPECT_EQ(ini.ReadString("None", "Name", "def"), "def");
  Lines names;
  ini.ReadSection("main", names);
  // Only the first "Main" is listed, and the line without "=" gives an empty name.
  EXPECT_EQ(names, (Lines{"Empty", "Name", "name", ""}));

  // The first matching line is replaced and takes the key as written here; a missing section is
  // added at the end.
  ini.WriteString("main", "NAME", "new");
  ini.WriteString("Added", "k", "v");
  ini.DeleteKey("Main", "empty");
  Lines values;
  ini.ReadSectionValues("Main", values);
  EXPECT_EQ(values, (Lines{"NAME=new", "name=second", "Plain"}));
  ini.ReadSections(names);
  EXPECT_EQ(names, (Lines{"Main", "main", "Added"}));
  // Only the first section matching "MAIN" goes; "main" with Name=third stays.
  ini.EraseSection("MAIN");
  ini.ReadSections(names);
  EXPECT_EQ(names, (Lines{"main", "Added"}));
  EXPECT_TRUE(ini.ValueExists("added", "K"));
  EXPECT_FALSE(ini.SectionExists("Main") && ini.ValueExists("Main", "Empty"));
}

TEST(MemoryIniFile, TypedValues) {
  TMemoryIniFile ini;
  ini.WriteInteger("S", "i", -42);
  ini.WriteBool("S", "b", true);
  ini.WriteFloat("S", "f", 2.5);
  ini.WriteString("S", "hex", "$1F");
  ini.WriteString("S", "bad", "12x");
  EXPECT_EQ(ini.ReadString("S", "i", ""), "-42");
  EXPECT_EQ(ini.ReadInteger("S", "i", 0), -42);
  // A leading "$" reads as hexadecimal: 0x1F = 31.
  EXPECT_EQ(ini.ReadInteger("S", "hex", 0), 31);
  // A text that is not wholly a number gives the default.
  EXPECT_EQ(ini.ReadInteger("S", "bad", 7), 7);
  // Booleans are stored as "1" for true.
  EXPECT_EQ(ini.ReadString("S", "b", ""), "1");
  EXPECT_TRUE(ini.ReadBool("S", "b", false));
  EXPECT_TRUE(ini.ReadBool("S", "missing", true));
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "f", 0), 2.5);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "bad", 1.5), 1.5);
}
