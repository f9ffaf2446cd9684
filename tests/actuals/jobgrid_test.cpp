// The job grid worked out without widgets, on the fixture's work list of
// R1: rows, marks, where every work stands and which is wanted; which cell
// a click or the focus takes; and what each cell shows: background,
// borders, lines of text and the hint, also through the terminology
// replacement.
#include "logic/jobgrid.h"

#include <gtest/gtest.h>

#include "actualsfixture.h"
#include "core/commatext.h"
#include "logic/loadsql.h"
#include "model/databasedata.h"

namespace mirelo::actuals {
namespace {

using test::Dec;

// Cells print as (column,row) so that failures and position tables read as coordinates.
std::string Cell(TCellPos c) { return "(" + std::to_string(c.Col) + "," + std::to_string(c.Row) + ")"; }

// The marks of the shown rows, "." where a row has no more works.
std::vector<std::string> Marks(const TJobGridFill& fill, int workColumns) {
  // Each shown row becomes one string of SPC_ID:mark entries, padded with "." up to workColumns,
  // so rows of different lengths compare as one table.
  std::vector<std::string> out;
  for (const TDrwData* row : fill.Rows) {
    std::string line;
    for (int k = 0; k < workColumns; ++k)
      line += (k ? " " : "") + (k < static_cast<int>(row->Works.size())
                                    ? row->Works[static_cast<size_t>(k)]->SPC_ID + ":" +
                                          WorkMark(*row->Works[static_cast<size_t>(k)])
                                    : std::string("."));
    out.push_back(line);
  }
  return out;
}

std::map<std::string, std::string> Positions(const TJobGridFill& fill) {
  std::map<std::string, std::string> out;
  for (const auto& [spc, cell] : fill.CellPos) out[spc] = Cell(cell);
  return out;
}

class JobGrid : public test::ActualsDb {
 protected:
  void SetUp() override {
    ActualsDb::SetUp();
    OpenFixture();
    TOrderLineSet lines;
    std::string error;
    // The grid is built from what the screen's own load reads, so the fill sees the same rows and
    // works as the screen would.
    ASSERT_TRUE(LoadDataModel(db, data, filter, lines, error)) << error;
    works.Build(filter, lines);
    ASSERT_EQ(works.Rows.size(), 3u);
  }
  const TSpcData& Work(const std::string& spc) {
    for (const TDrwData* row : works.Rows)
      for (const auto& w : row->Works)
        if (w->SPC_ID == spc) return *w;
    throw std::runtime_error(spc);
  }
  const TDrwData& RowOf(const std::string& spc) {
    for (const TDrwData* row : works.Rows)
      for (const auto& w : row->Works)
        if (w->SPC_ID == spc) return *row;
    throw std::runtime_error(spc);
  }

  // The filter has no period, status mode 0 and resource R1, which on the fixture gives the three
  // rows that SetUp checks.
  TJoken filter{{}, {}, 0, "R1", ""};
  TDatabaseData data;
  TWorkManager works{db, data};
};

// With one fixed column, ColCount is 1 + 3, the longest row's three works. Rows are numbered from
// 1 below the header row, and each work's column is the fixed count plus its index in the row, so
// S33 (index 2) lands in column 4 when two columns are fixed.
TEST_F(JobGrid, FillGivesRowsMarksCellsAndTheWantedWork) {
  TJobGridFill fill = FillJobGrid(works, 1, "");
  EXPECT_EQ(fill.ColCount, 4);
  EXPECT_EQ(Marks(fill, 3), (std::vector<std::string>{"S01:2 . .", "S31:1 S32:2 S33:1", "S11:1 S12:1 S13:2"}));
  const std::map<std::string, std::string> positions = {{"S01", "(1,1)"}, {"S31", "(1,2)"}, {"S32", "(2,2)"},
                                                        {"S33", "(3,2)"}, {"S11", "(1,3)"}, {"S12", "(2,3)"},
                                                        {"S13", "(3,3)"}};
  EXPECT_EQ(Positions(fill), positions);
  EXPECT_EQ(Cell(fill.Wanted), "(3,3)") << "without a work asked for: the last marked one";
  EXPECT_EQ(Cell(FillJobGrid(works, 1, "S12").Wanted), "(2,3)");
  // A work that is not in the grid gives (0,0) as the wanted cell, the same as an empty grid.
  EXPECT_EQ(Cell(FillJobGrid(works, 1, "S99").Wanted), "(0,0)");
  EXPECT_EQ(FillJobGrid(works, 2, "").CellPos.at("S33").Col, 4) << "works start after the fixed columns";

  // A row emptied by a deletion is not shown; its work still names the row
  // the next shown row takes.
  works.Rows[1]->Removed = true;
  // The later rows move up one row: S13 goes from (3,3) to (3,2), and the hidden S32 has no cell
  // of its own.
  fill = FillJobGrid(works, 1, "S32");
  EXPECT_EQ(Marks(fill, 3), (std::vector<std::string>{"S01:2 . .", "S11:1 S12:1 S13:2"}));
  EXPECT_EQ(Cell(fill.Wanted), "(2,2)");
  EXPECT_EQ(Cell(fill.CellPos.at("S13")), "(3,2)");
  EXPECT_EQ(fill.CellPos.count("S32"), 0u);

  works.Clear();
  fill = FillJobGrid(works, 1, "");
  // An empty list still reports one work column more than the fixed ones would need.
  EXPECT_EQ(fill.ColCount, 1) << "only the fixed column: the control keeps one empty work column";
  EXPECT_TRUE(fill.Rows.empty());
  EXPECT_EQ(Cell(fill.Wanted), "(0,0)");
}

TEST_F(JobGrid, FocusClickAndVisibleRows) {
  const TDrwData& lot = RowOf("S32");
  // WorkToFocus returns an index within the row: a named work gives its own index (S33 is 2), and
  // an unknown one falls back to the first marked work. A row with no marked work gives -1.
  EXPECT_EQ(WorkToFocus(lot, ""), 1) << "the first marked work";
  EXPECT_EQ(WorkToFocus(lot, "S33"), 2);
  EXPECT_EQ(WorkToFocus(lot, "S99"), 1);
  TDrwData unmarked;
  unmarked.Works.push_back(std::make_unique<TSpcData>());
  EXPECT_EQ(WorkToFocus(unmarked, ""), -1);

  struct Click {
    TCellPos down, up;
    const char* text;
    bool counts;
  };
  // A click counts only when it is pressed and released on the same cell, outside column 0 and row
  // 0, on text with a non-blank character. For example, (2,3) to (1,3) is a drag, and " " or "" is
  // empty.
  const Click clicks[] = {
      {{2, 3}, {2, 3}, "1", true},   {{2, 3}, {2, 3}, " 2 ", true}, {{2, 3}, {1, 3}, "1", false},
      {{2, 3}, {2, 3}, "", false},   {{2, 3}, {2, 3}, " ", false},  {{0, 3}, {0, 3}, "1", false},
      {{2, 0}, {2, 0}, "1", false}, {{-1, -1}, {-1, -1}, "", false},
  };
  for (const Click& c : clicks)
    EXPECT_EQ(IsWorkClick(c.down, c.up, 1, 1, c.text), c.counts) << Cell(c.down) << Cell(c.up) << c.text;

  // With two rows and one fixed, a third argument of 0 counts the single remaining row as the
  // placeholder, giving 0. With four rows, both 0 and 70 give 4 - 1 = 3.
  EXPECT_EQ(VisibleRowCount(2, 1, 0), 0) << "the placeholder row";
  EXPECT_EQ(VisibleRowCount(2, 1, 70), 1);
  EXPECT_EQ(VisibleRowCount(4, 1, 70), 3);
  EXPECT_EQ(VisibleRowCount(4, 1, 0), 3);
}

TEST(JobGridCells, BackgroundsAndBorders) {
  TSpcData marked, plain;
  marked.Marked = true;
  struct Back {
    bool fixed, selected, shown;
    const TSpcData* work;
    TCellBack back;
  };
  // A fixed cell is always Fixed. A selected cell that is shown is Selected, even without a work.
  // A selected cell that is not shown falls back to its work's own back, Marked or Normal. A cell
  // without a work that is not selected is None.
  const Back backs[] = {
      {true, false, true, nullptr, TCellBack::Fixed},      {true, true, true, &marked, TCellBack::Fixed},
      {false, true, true, &plain, TCellBack::Selected},    {false, true, false, &plain, TCellBack::Normal},
      {false, true, false, &marked, TCellBack::Marked},    {false, false, true, &marked, TCellBack::Marked},
      {false, false, true, nullptr, TCellBack::None},      {false, true, true, nullptr, TCellBack::Selected},
  };
  for (const Back& b : backs)
    EXPECT_EQ(b.back, CellBack(b.fixed, b.selected, b.shown, b.work)) << b.fixed << b.selected << b.shown;

  using L = TLineStyle;
  struct Border {
    const char* what;
    bool fixed, hasWork, rowBelow, workBelow;
    int number, works;
    TCellBorders borders;
  };
  // Inside a lot, a work followed by another in the same row gets a dotted second line, while the
  // lot's last work and fixed cells get solid lines on both sides. An empty cell draws a solid
  // first line only when a row with a work lies below it.
  const Border borders[] = {
      {"empty cell above a work", false, false, true, true, 3, 1, {L::Solid, L::None}},
      {"empty cell above an empty one", false, false, true, false, 3, 1, {L::None, L::None}},
      {"empty cell of the last row", false, false, false, false, 3, 1, {L::None, L::None}},
      {"a lot's inner work", false, true, true, false, 1, 3, {L::Solid, L::Dotted}},
      {"a lot's last work", false, true, false, false, 3, 3, {L::Solid, L::Solid}},
      {"a fixed cell", true, false, true, true, 0, 3, {L::Solid, L::Solid}},
      {"a header over works", true, true, true, true, 1, 0, {L::Solid, L::Solid}},
  };
  for (const Border& b : borders)
    EXPECT_EQ(CellBorders(b.fixed, b.hasWork, b.rowBelow, b.workBelow, b.number, b.works), b.borders) << b.what;
  // Tabs count as blanks, so text is a work's only when some character is neither a space nor a
  // tab.
  EXPECT_TRUE(IsWorkText("1"));
  EXPECT_TRUE(IsWorkText("\t2 "));
  EXPECT_FALSE(IsWorkText(" \t"));
}

TEST_F(JobGrid, LinesOfTheHeaderTheOrderAndTheWorks) {
  // The texts use no replacement store, an hours format of two decimals with "[H]", and dates as
  // month/day hour:minute.
  const TJobGridTexts texts(TReplaceStrings(nullptr), "%.2f[H]", "mm'/'dd' 'hh':'nn");
  EXPECT_EQ(texts.Header(0, 1), "部品情報");
  // Work column numbers are padded to width two after the label, so column 1 reads with a space
  // and column 12 without one.
  EXPECT_EQ(texts.Header(1, 1), "工程 1");
  EXPECT_EQ(texts.Header(12, 1), "工程12");
  EXPECT_EQ(texts.OrderInfo(RowOf("S32")),
            (std::array<std::string, 4>{"[受注番号] O1", "    [製品名] 製品A", "[図面番号] D2", "    [部品名] 部品2"}));

  const int window = kWindowTextColor;
  // On the grid's own resource, the first two lines (number and resource) are bold, and the S32
  // span runs from its planned start to its planned end.
  EXPECT_EQ(texts.WorkLines(Work("S32"), "R1", true),
            (std::array<TWorkLine, 5>{{{"S32", window, true, true},
                                       {"R1", 255, true, true},
                                       {"12/15 07:00 - 12/15 08:00", window, false, false},
                                       {"予定時間 1.00[H]", window, false, false},
                                       {"実績時間 0.00[H]", window, false, false}}}));
  // Not allocated: the span in red; the hours of 2 pieces of 30 minutes.
  const std::array<TWorkLine, 5> s01 = texts.WorkLines(Work("S01"), "R1", true);
  EXPECT_EQ(s01[2], (TWorkLine{"（未割付）", kRedColor, false, false}));
  EXPECT_EQ(s01[3].Text, "予定時間 1.00[H]");
  // Another resource: not bold; the actual hours 115 minutes.
  const std::array<TWorkLine, 5> s11 = texts.WorkLines(Work("S11"), "R2", true);
  EXPECT_FALSE(s11[1].Bold);
  // 115 / 60 = 1.9166..., which the "%.2f" format rounds to 1.92.
  EXPECT_EQ(s11[4].Text, "実績時間 1.92[H]");
  // Changed in easy mode: its number red; a disabled grid: everything gray.
  TSpcData changed = Work("S13");
  changed.Changed = true;
  EXPECT_EQ(texts.WorkLines(changed, "R1", true)[0].Color, kRedColor);
  // Disabling the grid overrides every other color, including the red of a changed work.
  for (const TWorkLine& line : texts.WorkLines(changed, "R1", false)) EXPECT_EQ(line.Color, kGrayColor) << line.Text;
  // Start and end in one minute: the start and a dash.
  TSpcData instant = Work("S13");
  instant.ED_TM = instant.ST_TM;
  // When ED_TM equals ST_TM to the minute, the end is left out and only the dash remains.
  EXPECT_EQ(texts.WorkLines(instant, "R1", true)[2].Text, "12/15 08:00 - ");

  // Only statuses 0, 1 and 2 have names; any other value, negative included, gives an empty
  // string.
  EXPECT_EQ(texts.StatusText(0), "未着手");
  EXPECT_EQ(texts.StatusText(1), "仕掛中");
  EXPECT_EQ(texts.StatusText(2), "完了");
  EXPECT_EQ(texts.StatusText(3), "");
  EXPECT_EQ(texts.StatusText(-1), "");
}

TEST_F(JobGrid, HintsOfWorks) {
  const TJobGridTexts texts(TReplaceStrings(nullptr), "%.2f[H]", "mm'/'dd' 'hh':'nn");
  // The hint has a fixed sequence of labelled lines: the work number with its status in brackets,
  // the order, the product, the drawing, the part, the planned resource with its group in
  // parentheses, the planned times, a blank line, then the actual start and actual hours.
  EXPECT_EQ(texts.WorkHint(RowOf("S11"), Work("S11")),
            "[作業番号] S11    【完了】\n"
            "[受注番号] O1\n"
            "[製品名] 製品A\n"
            "[図面番号] D1\n"
            "[部品名] 部品1\n"
            "[予定リソース] R1（G1）\n"
            "[予定開始日時] 12/14 08:00\n"
            "[予定終了日時] 12/14 10:00\n"
            "[予定作業時間] 2.00[H]\n"
            "\n"
            "[実績開始日時] 12/14 08:00\n"
            "[実績作業時間] 1.92[H]");
  // Not allocated and without a group: blanks for the planned times.
  EXPECT_EQ(texts.WorkHint(RowOf("S01"), Work("S01")),
            "[作業番号] S01    【仕掛中】\n"
            "[受注番号] O1\n"
            "[製品名] 製品A\n"
            "[図面番号] D1\n"
            "[部品名] 部品1\n"
            "[予定リソース] R1（（未設定））\n"
            "[予定開始日時]  \n"
            "[予定終了日時]  \n"
            "[予定作業時間] 1.00[H]\n"
            "\n"
            "[実績開始日時] 12/14 13:00\n"
            "[実績作業時間] 0.00[H]");
  // No resource, no actual; start and end in one minute: the end blank.
  TSpcData bare = Work("S33");
  // With RES_ID cleared, the resource position shows the not-allocated text, still followed by the
  // line's group G2. The start is still shown but the one-minute end is blank, as in the grid
  // line.
  bare.RES_ID.clear();
  bare.ED_TM = bare.ST_TM;
  const std::string hint = texts.WorkHint(RowOf("S33"), bare);
  EXPECT_NE(hint.find("[予定リソース] （未割付）（G2）\n[予定開始日時] 12/15 09:00\n[予定終了日時]  \n"), std::string::npos)
      << hint;
  EXPECT_NE(hint.find("[実績開始日時]  \n"), std::string::npos) << hint;
}

TEST_F(JobGrid, TheTerminologyReplacementReachesEveryLabel) {
  store.SetValue("REPLACE_STRINGS", ToCommaText({ToCommaText({"受注番号", "注文番号"}), ToCommaText({"完了", "終了"}),
                                                 ToCommaText({"工程", "作業"}), ToCommaText({"未割付", "未配置"})}));
  const TReplaceStrings replace(&store);
  // The store value is deleted before the texts are built, yet every expectation below still shows
  // the replacements, so TReplaceStrings reads its pairs when it is constructed.
  store.DeleteValue("REPLACE_STRINGS");
  const TJobGridTexts texts(replace, "%.1f時間", "dd' 'hh':'nn");
  EXPECT_EQ(texts.Header(2, 1), "作業 2");
  EXPECT_EQ(texts.OrderInfo(RowOf("S11"))[0], "[注文番号] O1");
  EXPECT_EQ(texts.StatusText(2), "終了");
  EXPECT_EQ(texts.WorkLines(Work("S01"), "R1", true)[2].Text, "（未配置）");
  // The replacement store does not affect the hours format given to the constructor: 2 hours with
  // "%.1f時間" reads 2.0時間.
  EXPECT_EQ(texts.WorkLines(Work("S11"), "R1", true)[3].Text, "予定時間 2.0時間");
  const std::string hint = texts.WorkHint(RowOf("S11"), Work("S11"));
  EXPECT_EQ(hint.substr(0, hint.find("[製品名]")), "[作業番号] S11    【終了】\n[注文番号] O1\n");
  EXPECT_NE(hint.find("[予定開始日時] 14 08:00\n"), std::string::npos) << hint;
  // A broken format shows as it is rather than failing.
  EXPECT_EQ(TJobGridTexts(replace, "%s[H]", "").Hours(1.5), "%s[H]");
}

}  // namespace
}  // namespace mirelo::actuals
