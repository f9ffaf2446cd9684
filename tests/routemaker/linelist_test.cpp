// The list's clauses and the matrix's geometry, without widgets.
#include <gtest/gtest.h>

#include "core/replacestrings.h"
#include "logic/linelist.h"
#include "logic/matrixlayout.h"

namespace mirelo::routemaker {
namespace {

// A blank run inside or around the text collapses to one space or is trimmed; a comma also splits
// words, a repeated word is kept once, and a quoted phrase stays one word without its quotes.
TEST(LineList, SearchTextIsNormalisedAndSplitIntoSortedWords) {
  struct Case {
    const char* typed;
    const char* shown;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"  A1\xE3\x80\x80" "B2 ", "A1 B2", {"A1", "B2"}},
      {"\xE3\x80\x80 ", "", {}},
      {"b a,b", "b a,b", {"a", "b"}},
      {"\"x y\" z", "\"x y\" z", {"x y", "z"}},
  };
  for (const Case& c : cases) {
    const std::string shown = NormalizeSearchText(c.typed);
    EXPECT_EQ(shown, c.shown) << c.typed;
    // Only non-empty text is split, so the all-blank case checks just its normalised form.
    if (!shown.empty()) {
      EXPECT_EQ(SearchWords(shown), c.words) << c.typed;
    }
  }
}

// An empty search yields a single blank, so it can still be appended to the SQL; each word becomes
// one AND group of LIKEs over four columns.
TEST(LineList, SearchConditionQuotesAndEscapes) {
  EXPECT_EQ(BuildSearchCondition(""), " ");
  EXPECT_EQ(BuildSearchCondition("A1"),
            "AND ( (O.ODR_ID LIKE '%A1%') OR (O.PR_NM LIKE '%A1%') OR (D.DRW_ID LIKE '%A1%') OR (D.PT_NM LIKE '%A1%') )");
  const std::string two = BuildSearchCondition("B2 A1");
  EXPECT_LT(two.find("'%A1%'"), two.find("'%B2%'")) << "sorted";
  EXPECT_NE(two.find(") OR (O.ODR_ID LIKE '%B2%')"), std::string::npos);
  const std::string wild = BuildSearchCondition("10%");
  // A typed % becomes [%] with an ESCAPE clause, and a quote is doubled, so neither can end or
  // widen the pattern.
  EXPECT_NE(wild.find("(O.ODR_ID LIKE '%10[%]%' ESCAPE '\\')"), std::string::npos) << wild;
  const std::string quote = BuildSearchCondition("O'K");
  EXPECT_NE(quote.find("'%O''K%'"), std::string::npos) << quote;
  const std::string format = BuildSearchCondition("%s");
  EXPECT_NE(format.find("'%[%]s%'"), std::string::npos) << "not a placeholder: " << format;
}

// Clicking the sorted title again flips DESC; another title sorts ascending by it, with the order
// and drawing numbers as tie-breakers, except the one already sorted on.
TEST(LineList, HeaderClicksAndTheOrderClause) {
  TLineSort sort;
  sort.SortTitle = "受注番号";
  EXPECT_EQ(sort.BuildOrderClause(), " ORDER BY O.ODR_ID ,D.DRW_ID");
  EXPECT_TRUE(sort.ApplyHeaderClick("受注番号", "O.ODR_ID"));
  EXPECT_EQ(sort.BuildOrderClause(), " ORDER BY O.ODR_ID DESC ,D.DRW_ID");
  EXPECT_TRUE(sort.ApplyHeaderClick("受注番号", "O.ODR_ID"));
  EXPECT_EQ(sort.BuildOrderClause(), " ORDER BY O.ODR_ID ,D.DRW_ID");
  EXPECT_TRUE(sort.ApplyHeaderClick("数量", "D.QTY_CT"));
  EXPECT_EQ(sort.SortTitle, "数量");
  EXPECT_EQ(sort.BuildOrderClause(), " ORDER BY D.QTY_CT ,O.ODR_ID ,D.DRW_ID");
  EXPECT_TRUE(sort.ApplyHeaderClick("図面番号", "D.DRW_ID"));
  EXPECT_TRUE(sort.ApplyHeaderClick("図面番号", "D.DRW_ID"));
  EXPECT_EQ(sort.BuildOrderClause(), " ORDER BY D.DRW_ID DESC ,O.ODR_ID");
  EXPECT_FALSE(sort.ApplyHeaderClick("x", ""));
  sort.SortColumn.clear();
  // With no sort column the default clause is used, spaced differently from the built one.
  EXPECT_EQ(sort.BuildOrderClause(), " ORDER BY O.ODR_ID, D.DRW_ID");
}

TEST(LineList, DrawingRules) {
  // Rows 2..4 of one order: shown on the first, the top and the current row.
  EXPECT_TRUE(ShowsOrderNumber(1, 1, 5, "C1", "受注番号"));
  EXPECT_FALSE(ShowsOrderNumber(3, 1, 5, "C1", "C1"));
  EXPECT_TRUE(ShowsOrderNumber(3, 3, 5, "C1", "C1"));
  EXPECT_TRUE(ShowsOrderNumber(3, 1, 3, "C1", "C1"));
  EXPECT_TRUE(ShowsOrderNumber(3, 1, 5, "C2", "C1"));
  // Worked values: no digit gives -1, "2" gives 2, "7" is held to 3, and with the flag false "1"
  // gives 4.
  EXPECT_EQ(LampIndex("", 3, 5, true), -1);
  EXPECT_EQ(LampIndex("2", 3, 5, true), 2);
  EXPECT_EQ(LampIndex("7", 3, 5, true), 3);
  EXPECT_EQ(LampIndex("1", 3, 5, false), 4);
  std::string pr, pt;
  // The product and part names survive the round trip, including the part name's leading blank.
  SplitProductCell(ProductCell("製品 A", "\xE3\x80\x80部品"), pr, pt);
  EXPECT_EQ(pr, "製品 A");
  EXPECT_EQ(pt, "\xE3\x80\x80部品");
}

TEST(MatrixLayout, ColumnsRowsAndParts) {
  // A date of 2.0 maps to step 0 and 4.75 to step 2, while the caption counts from 1.
  EXPECT_EQ(StepOfDate(2.0), 0);
  EXPECT_EQ(StepOfDate(4.75), 2);
  EXPECT_EQ(StepCaption(2.0), "工程1");
  EXPECT_EQ(LotOfRow("1"), 1);
  EXPECT_EQ(LotOfRow(""), -1);
  // 145 split in two gives 72 for the first part; the second starts at 144 + 72 = 216 and takes
  // 73.
  const TSpan a = PartSpan(144, 145, 2, 0), b = PartSpan(144, 145, 2, 1);
  EXPECT_EQ(std::make_pair(a.Left, a.Width), std::make_pair(144, 72));
  EXPECT_EQ(std::make_pair(b.Left, b.Width), std::make_pair(216, 73)) << "the last part takes the rest";
  TReplaceStrings replace(nullptr);
  EXPECT_EQ(MatrixComment(TMatrixMode::Modify, true, false, replace), "(クリックで選択、←・→キー/順序の入替)");
  EXPECT_EQ(MatrixComment(TMatrixMode::Append, true, true, replace), "");
}

}  // namespace
}  // namespace mirelo::routemaker
