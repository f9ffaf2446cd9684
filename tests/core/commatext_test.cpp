#include <gtest/gtest.h>

#include "core/commatext.h"

using mirelo::FromCommaText;
using mirelo::ToCommaText;
using Items = std::vector<std::string>;

TEST(CommaText, WritesQuotesOnlyWhereNeeded) {
  struct Case { Items items; std::string text; };
  const Case cases[] = {
      {{"a", "b"}, "a,b"},
      {{"DefaultPlugin", "1"}, "DefaultPlugin,1"},
      {{"a b"}, "\"a b\""},                 // a blank
      {{"a,b"}, "\"a,b\""},                 // a comma
      {{"say \"hi\""}, "\"say \"\"hi\"\"\""},  // inner quotes doubled
      {{"line\nbreak"}, "\"line\nbreak\""},  // a control character
      {{""}, "\"\""},                       // a lone empty item stays one item
      {{"a", "", "b"}, "a,,b"},
      {{"受注情報", "工程"}, "受注情報,工程"},   // multi-byte text needs no quotes
      {{}, ""},
      {{std::string("a\0b", 3), "c"}, std::string("\"a\0b\",c", 7)},  // NUL is a control character
      {{std::string(1, '\0')}, std::string("\"\0\"", 3)},
      {{"\""}, "\"\"\"\""},                     // a lone quote
      {{"a\"", "\"b"}, "\"a\"\"\",\"\"\"b\""},   // quotes at either end
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToCommaText(c.items), c.text);
    EXPECT_EQ(FromCommaText(c.text), c.items) << c.text;
  }
}

TEST(CommaText, ReadsTheLooseForms) {
  struct Case { std::string text; Items items; };
  const Case cases[] = {
      {"a b", {"a", "b"}},                   // an unquoted blank separates
      {"  a ,  b  ", {"a", "b"}},            // blanks around items are skipped
      {"a,", {"a", ""}},                     // a trailing comma adds an empty item
      {",a", {"", "a"}},
      {"\"x\"y", {"x", "y"}},                // text after a closing quote is a new item
      {"\"open", {"open"}},                  // an unclosed quote runs to the end
      {"\"ab\"\"", {"ab\""}},                // ... after a doubled quote too
      {"\"a\"\"b\",c", {"a\"b", "c"}},
      {"\t\r\n", {}},
      {"MIRELO.QMX,10GUIDE.QMX", {"MIRELO.QMX", "10GUIDE.QMX"}},
      {std::string("a\0b,c", 5), {"a", "b", "c"}},  // an unquoted NUL separates as a blank does
  };
  for (const Case& c : cases) EXPECT_EQ(FromCommaText(c.text), c.items) << c.text;
}

// Comma texts of comma texts, as the reports keep their pages: each level
// reads back what was written, quotes doubled at every level.
TEST(CommaText, NestedTextsReadBack) {
  const Items entry = {"{MARK}", " ", "a,b", "say \"hi\"", "", "受注"};
  Items page(3, ToCommaText(entry));
  page.push_back("\"");
  const Items group(2, ToCommaText(page));
  const Items pages = FromCommaText(ToCommaText(group));
  ASSERT_EQ(pages, group);
  EXPECT_EQ(FromCommaText(pages[1]), page);
  EXPECT_EQ(FromCommaText(FromCommaText(pages[1])[2]), entry);
}
