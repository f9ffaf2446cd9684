/*
 * Resource blocks are built with Add, written by Encode and read back by Parse; version names are
 * looked up ignoring case, strings by number (empty when absent), and pictures by exact name.
 * Damaged blocks and files that are not ELF files give nothing.
 */
#include <gtest/gtest.h>

#include "core/qmxres.h"
#include "testsupport.h"

using mirelo::qmxres::Block;

TEST(QmxRes, BlockRoundTripsAndFinds) {
  Block b;
  b.Add("VERSION", "FileVersion", "1.2.3.4");
  b.Add("STRING", "1", "受注情報");
  b.Add("BITMAP", "ICON", std::string("\x89PNG\0\1", 6));
  std::string bytes = b.Encode();
  Block r = Block::Parse(bytes.data(), bytes.size());
  EXPECT_EQ(r.Version("fileversion"), "1.2.3.4");  // version names ignore case
  EXPECT_EQ(r.String(1), "受注情報");
  EXPECT_EQ(r.String(2), "");
  ASSERT_NE(r.Find("BITMAP", "ICON"), nullptr);
  EXPECT_EQ(r.Find("BITMAP", "ICON")->size(), 6u);
  EXPECT_EQ(r.Find("BITMAP", "icon"), nullptr);  // picture names are exact
}

TEST(QmxRes, DamagedBlocksAndFilesGiveNothing) {
  Block b;
  b.Add("STRING", "1", "caption");
  std::string bytes = b.Encode();
  // Every shorter prefix of a valid block must parse to an empty block.
  for (size_t cut = 0; cut < bytes.size(); ++cut)
    EXPECT_TRUE(Block::Parse(bytes.data(), cut).Empty()) << cut;
  std::string dir = mirelo::test::FreshFolder("qmxres");
  mirelo::test::WriteFileBytes(dir + "plain.txt", "not an ELF file");
  EXPECT_FALSE(mirelo::qmxres::ReadFromFile(dir + "plain.txt"));
  EXPECT_FALSE(mirelo::qmxres::ReadFromFile(dir + "missing.so"));
  // Holds only an ELF identification prefix and no more, so the read must fail.
  mirelo::test::WriteFileBytes(dir + "short.so", "\x7f" "ELF\2\1\1");
  EXPECT_FALSE(mirelo::qmxres::ReadFromFile(dir + "short.so"));
}
