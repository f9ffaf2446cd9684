// The planning board as the host runs it: 40planner.qmx loaded through the
// real loader beside a second screen, over a data file made by mkdata with
// a small shop, switched to and fro as the host's bar does, its messages
// answered through the message hook. Today is 2026-12-14 10:00
// (the test process's clock); the board's snapshots go into a cache folder
// of the test.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <algorithm>
#include <filesystem>

#include "board/boardpaint.h"
#include "board/ganttparams.h"
#include "components/gantt.h"
#include "components/stringgrid.h"
#include "core/commatext.h"
#include "core/database.h"
#include "core/noteboxcall.h"
#include "core/pluginapi.h"
#include "core/query.h"
#include "core/valstorecall.h"
#include "datafile.h"
#include "engine/schedulingengine.h"
#include "model/databasedata.h"
#include "model/undocontrol.h"
#include "model/updatecontrol.h"
#include "noteboxhook.h"
#include "pluginhost.h"
#include "smallshop.h"
#include "testsupport.h"
#include "widgets/drawhelpers.h"

namespace mirelo {
namespace {

namespace fs = std::filesystem;
using test::TestBinDir;

std::string Exec(TDatabase& db, const std::string& sql) {
  TQuery q(&db);
  return q.ExecuteSQL(sql) ? std::string() : q.GetLastError();
}

std::string Value(TDatabase& db, const std::string& sql) {
  TQuery q(&db);
  if (!q.OpenRecordSet(sql)) return "ERROR: " + q.GetLastError();
  return q.IsEOF() ? std::string() : q.Fetch("V");
}

class BoardPlug : public ::testing::Test {
 protected:
  void TearDown() override {
    host.loader.ClosePlugins();
    db.ForceCloseDatabase();
  }

  // A data file with the small shop and the extra SQL, opened as the host
  // opens it, the board and a second screen loaded, nothing shown yet.
  void Start(const std::vector<std::string>& extraSql = {}, bool open = true) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    name = std::string("boardplug-") + info->name();
    cache = test::FreshFolder(name + "-cache");
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    std::vector<std::string> sql = {test::kSmallShop};
    sql.insert(sql.end(), extraSql.begin(), extraSql.end());
    std::string error;
    file = test::MakeDataFile(name, sql, &error);
    ASSERT_FALSE(file.empty()) << error;
    if (open) ASSERT_EQ(db.OpenDatabase(file), "");
    test::DeleteValues(store, TUpdateControl::ModelKeys());
    test::DeleteValues(store, {"PLUGIN_READING", "MRL_BACKDAYS", "MRL_FOREDAYS", "HOSTPLUG_CALLS", "REPLACE_STRINGS"});
    store.SetValue("USER_NAME", "PLANNER");
    ASSERT_TRUE(hook.Installed());
    ASSERT_TRUE(host.Show(1280, 760, 40));
  }
  void Load() {
    ASSERT_TRUE(host.loader.AddPlugin(TestBinDir() + "40planner.qmx")) << host.loader.Records().back().reason;
    ASSERT_TRUE(host.loader.AddPlugin(TestBinDir() + "hp10first.qmx"));
    host.ResizePanels();
  }
  void Show(int index) { host.Activate(index); }
  // Away to the other screen and back: Deactivate, then BeforeActive.
  void Reactivate() {
    Show(1);
    Show(0);
  }

  QWidget* Form() { return host.loader.GetPanel(0)->findChild<QWidget*>("TFrmMain"); }
  QToolButton* Button(const char* objectName) {
    auto* b = Form()->findChild<QToolButton*>(objectName);
    EXPECT_NE(b, nullptr) << objectName;
    return b;
  }
  void Click(const char* objectName) { QTest::mouseClick(Button(objectName), Qt::LeftButton); }
  // The chart was made by the module from the same source as the test's
  // copy of the component; only its inline getters are used.
  TCustomGantt& Gantt() { return *static_cast<TCustomGantt*>(Form()->findChild<QWidget*>("CGMain")); }
  // The chart's arithmetic at its state on screen.
  TGanttMap Map() {
    TCustomGantt& g = Gantt();
    TGanttSize size;
    size.SetColIndex(g.GetGanttColSizeIndex());
    return TGanttMap(size, g.GanttLeftDate().DayNumber(), g.GanttColCount(), static_cast<int>(g.GanttResources().size()),
                     g.GanttHorzBar()->value(), g.GanttVertBar()->value());
  }
  std::vector<std::string> Rows() { return Gantt().GanttResources(); }
  // Left clicks on the date header: each one day width step wider.
  void ZoomIn(int steps) {
    TCustomGantt& g = Gantt();
    const QPoint onHeader(g.frameWidth() + g.GanttLeftWidth() + 2, g.frameWidth() + 20);
    QWidget* header = g.childAt(onHeader);
    ASSERT_NE(header, nullptr);
    for (int i = 0; i < steps; ++i) QTest::mouseClick(header, Qt::LeftButton, {}, header->mapFrom(&g, onHeader));
  }
  // The plan as the engine makes it from the data file, with the board's
  // span and clock.
  void EngineRun(TDatabaseData& data, TAllocReport& report) {
    TGanttParams params;
    params.ReadSettings([](const std::string&) { return std::string(); }, TDateTimeEx(test::kBoardNow));
    ASSERT_EQ(data.ReadResource(db), 1);
    ASSERT_EQ(data.ReadResGroup(db), 1);
    ASSERT_EQ(data.ReadOrder(db), 1);
    ASSERT_EQ(data.BuildTime(db, params.SpanStart, params.SpanEnd), 1);
    ASSERT_TRUE(data.LinkNodeManager.ReadPlan(db));
    TFixedClock clock{TDateTimeEx(test::kBoardNow)};
    TSchedulingEngine engine(clock);
    ASSERT_TRUE(engine.AutoAllocate(nullptr, data, &report));
  }
  static std::vector<std::string> Lines(const TLinkNodeManager& jobs) {
    std::vector<std::string> lines;
    for (const auto& [key, job] : jobs.Jobs()) lines.push_back(job->ToLine());
    return lines;
  }
  // The plan columns of T_MNFINFO, one line per job in key order.
  std::vector<std::string> StoredPlan() {
    std::vector<std::string> rows;
    TQuery q(&db);
    EXPECT_TRUE(q.OpenRecordSet("SELECT ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, RES_ID, ST_TM, ED_TM, DN_FG, SC_FG "
                                "FROM T_MNFINFO ORDER BY ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID"));
    for (; !q.IsEOF(); q.MoveNext()) {
      std::string row;
      for (const char* c : {"ODR_ID", "DRW_ID", "CNT_ID", "MNF_ID", "DTL_ID", "RES_ID", "ST_TM", "ED_TM", "DN_FG", "SC_FG"})
        row += q.Fetch(c) + "|";
      rows.push_back(row);
    }
    return rows;
  }
  static std::vector<std::string> PlanOf(const TLinkNodeManager& jobs) {
    std::vector<std::string> rows;
    for (const auto& [key, job] : jobs.Jobs())
      rows.push_back(job->ODR_ID + "|" + job->DRW_ID + "|" + std::to_string(job->CNT_ID) + "|" +
                     std::to_string(job->MNF_ID) + "|" + std::to_string(job->DTL_ID) + "|" + job->RES_ID + "|" +
                     job->ST_TM.YYYYMMDDHHNNOrEmpty() + "|" + job->ED_TM.YYYYMMDDHHNNOrEmpty() + "|" +
                     std::to_string(job->DN_FG) + "|" + std::to_string(job->SC_FG.Value()) + "|");
    return rows;
  }
  std::string FileBytes() { return test::ReadFileBytes(TestBinDir() + file); }
  // The board's snapshot folder in the test's cache folder.
  std::string SnapshotFolder() {
    for (const auto& entry : fs::directory_iterator(cache + "mirelo"))
      if (entry.is_directory()) return entry.path().string() + "/";
    return "";
  }

  std::string name, cache, file;
  TDatabase db;
  TValStoreCall store;
  test::NoteboxHook hook;
  test::TPluginHost host;
};

TEST_F(BoardPlug, TheFirstActivationLoadsAndOnlyForeignStampsReloadLater) {
  Start();
  Load();
  ASSERT_NE(Form(), nullptr);
  EXPECT_TRUE(Rows().empty()) << "nothing is loaded before the first activation";
  EXPECT_FALSE(Button("SpbAuto")->isEnabled());
  Show(0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"M1", "M2", "S1"}));
  EXPECT_TRUE(Button("SpbAuto")->isEnabled());
  EXPECT_TRUE(Button("SpbSave")->isEnabled());
  EXPECT_FALSE(Button("SpbUndo")->isEnabled());
  EXPECT_TRUE(hook.Messages().empty());
  EXPECT_TRUE(fs::exists(SnapshotFolder() + "0.txt"));

  // A resource added behind the board's back shows only after a stamp moved.
  ASSERT_EQ(Exec(db, "INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID) VALUES ('M3', 0, 4)"), "");
  Reactivate();
  EXPECT_EQ(Rows().size(), 3u) << "no stamp moved: no reload";
  store.SetValue("M_RESOURCE_CHANGED", "20261214093000");
  Reactivate();
  EXPECT_EQ(Rows().size(), 4u) << "a foreign stamp reloads";
  ASSERT_EQ(Exec(db, "DELETE FROM M_RESOURCE WHERE RES_ID = 'M3'"), "");
  Reactivate();
  EXPECT_EQ(Rows().size(), 4u) << "once";
  store.SetValue("PLUGIN_READING", "PLUGIN_READING");
  store.SetValue("M_RESOURCE_CHANGED", "20261214094000");
  Reactivate();
  EXPECT_EQ(Rows().size(), 4u) << "not while the host loads plug-ins";
  store.SetValue("PLUGIN_READING", "");
  Reactivate();
  EXPECT_EQ(Rows().size(), 3u);
  EXPECT_TRUE(hook.Messages().empty()) << "Deactivate says nothing without changes";
}

// The board opens no connection of its own: without the host's it stops and
// stays empty.
TEST_F(BoardPlug, WithoutTheHostsConnectionNothingLoads) {
  Start({}, false);
  Load();
  Show(0);
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0].kind, kNoteboxStop);
  EXPECT_TRUE(Rows().empty());
  EXPECT_FALSE(Button("SpbAuto")->isEnabled());
  ASSERT_EQ(db.OpenDatabase(file), "");
  hook.Clear();
  Reactivate();
  EXPECT_TRUE(hook.Messages().empty());
  EXPECT_EQ(Rows().size(), 3u) << "a board that is not loaded tries again when it is shown";
  Reactivate();
  EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(BoardPlug, TheHostsTermsReplaceTheBoardsTexts) {
  Start();
  store.SetValue("REPLACE_STRINGS", ToCommaText({ToCommaText({"割付", "配置"}), ToCommaText({"リソース", "設備"})}));
  Load();
  Show(0);
  EXPECT_EQ(Button("SpbAuto")->text().toStdString(), "配置");
  EXPECT_EQ(Button("SpbAuto")->toolTip().toStdString(), "自動配置処理を実行します");
  EXPECT_EQ(Button("SpbResourceFix")->text().toStdString(), "設備");
  const auto* corner = Form()->findChild<QLabel*>("LblGanttResource");
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->text().toStdString(), "設備") << "the templates of the board's texts too";
}

TEST_F(BoardPlug, SettingsShapeTheBoardAroundToday) {
  struct Row {
    const char* back;
    const char* fore;
    int columns, backDays;
  };
  Start();
  for (const Row& row : {Row{"30", "60", 91, 30}, Row{"abc", "", 546, 180}}) {
    store.SetValue("MRL_BACKDAYS", row.back);
    store.SetValue("MRL_FOREDAYS", row.fore);
    Load();
    Show(0);
    TCustomGantt& g = Gantt();
    EXPECT_EQ(g.GanttColCount(), row.columns) << row.back;
    EXPECT_EQ(g.GanttLeftDate().DayNumber(), TDateTimeEx::FromParts(2026, 12, 14).DayNumber() - row.backDays);
    EXPECT_EQ(Map().PositionToDateTime(0).YYYYMMDDHHNN(), "202612140000") << "today is the first visible day";
    host.loader.ClosePlugins();
  }
}

// Jobs placed in the data file: 26-A02 on the outside resource S1 from the
// 14th 10:00 to the 17th 15:00, 26-A04 on M2's night frames over midnight.
const char kPlaced[] = R"(
UPDATE T_MNFINFO SET RES_ID = 'M1', ST_TM = '202612140800', ED_TM = '202612141000', DN_FG = 0 WHERE SPC_ID = '26-A01';
UPDATE T_MNFINFO SET RES_ID = 'S1', ST_TM = '202612141000', ED_TM = '202612171500', DN_FG = 0 WHERE SPC_ID = '26-A02';
UPDATE T_MNFINFO SET RES_ID = 'M1', ST_TM = '202612171500', ED_TM = '202612171700', DN_FG = 0, SC_FG = 6
  WHERE SPC_ID = '26-A03';
UPDATE T_MNFINFO SET RES_ID = 'M2', ST_TM = '202612142200', ED_TM = '202612150200', DN_FG = 1 WHERE SPC_ID = '26-A04';
)";

TEST_F(BoardPlug, BarsArePaintedInTheirModesColourWhereGanttRectPutsThem) {
  Start({kPlaced});
  Load();
  Show(0);
  ASSERT_EQ(Rows().size(), 3u);
  QWidget* box = Gantt().GanttMainBox();
  const TGanttMap map = Map();
  const TGanttBox a02 = map.GanttRect(2, TDateTimeEx::FromParts(2026, 12, 14, 10, 0),
                                      TDateTimeEx::FromParts(2026, 12, 17, 15, 0));
  const TGanttBox a04 = map.GanttRect(1, TDateTimeEx::FromParts(2026, 12, 14, 22, 0),
                                      TDateTimeEx::FromParts(2026, 12, 15, 2, 0));
  ASSERT_EQ(a02.left, 20) << "10:00 of today, the first visible day, at 48 px a day";
  ASSERT_EQ(a02.right, 3 * 48 + 30);
  const int laneMiddle = (a02.top + a02.bottom - 1) / 2;  // S1 has one lane: the whole row
  const int nightMiddle = a04.top + 24 / 2 + 1 + 5;       // inside M2's night lane

  auto colourAt = [&](int x, int y) { return TColorOf(box->grab().toImage().pixelColor(x, y)); };
  struct Probe {
    int x, y;
    const char* what;
  };
  const Probe inside[] = {{a02.left + 30, laneMiddle, "the second day, whole width"},
                          {a02.right - 2, laneMiddle, "just before its end"},
                          {a04.right - 1, nightMiddle, "the night job after midnight"}};
  const TGanttParams defaults;
  for (const Probe& p : inside)
    EXPECT_EQ(colourAt(p.x, p.y), defaults.Color(kColorNormal)) << p.what;
  EXPECT_NE(colourAt(a02.right + 2, laneMiddle), defaults.Color(kColorNormal)) << "past its end";

  box->grab().save(QString::fromStdString(TestBinDir() + "t/" + name + "/move.png"));
  Click("SpbFix");
  EXPECT_EQ(colourAt(a02.left + 30, laneMiddle), defaults.Color(kColorTarget)) << "the fix mode can fix it";
  EXPECT_FALSE(Button("SpbAfterResource")->isEnabled()) << "the drop pins belong to the move mode";
  Click("SpbDragDrop");
  EXPECT_EQ(colourAt(a02.left + 30, laneMiddle), defaults.Color(kColorNormal));
  EXPECT_TRUE(Button("SpbAfterResource")->isEnabled());
  Form()->grab().save(QString::fromStdString(TestBinDir() + "t/" + name + "/board.png"));
}

// At the default row height a remark too long for the row header ends
// beside the resource's name instead of over it: the columns that hold ink
// of the text colour make the name's run, a gap, then the remark's blocks
// and its ellipsis up to the cell's right end.
TEST_F(BoardPlug, ARowHeadersLongRemarkEndsBesideTheName) {
  Start({"UPDATE M_RESOURCE SET DISP_CL = 255, REMARK = '■■■■■■■■■■■■■■' WHERE RES_ID = 'M2';"});
  Load();
  Show(0);
  const std::vector<std::string> rows = Rows();
  const auto at = std::find(rows.begin(), rows.end(), "M2");
  ASSERT_NE(at, rows.end());
  ASSERT_EQ(Gantt().GetGanttRowHeight(), 24);
  auto* left = Gantt().findChild<QWidget*>("GanttLeftBox");
  ASSERT_NE(left, nullptr);
  const QImage image = left->grab().toImage();
  const int top = static_cast<int>(at - rows.begin()) * 24;
  std::string columns;  // '#' a column with red ink in the row, '.' one without
  for (int x = 0; x < Gantt().GanttLeftWidth(); ++x) {
    bool ink = false;
    for (int y = top; y < top + 23; ++y) {
      const QColor c = image.pixelColor(x, y);
      ink |= c.red() - std::max(c.green(), c.blue()) > 80;
    }
    columns += ink ? '#' : '.';
  }
  // Glyphs leave up to three clear columns between them; the name ends
  // where four follow it.
  const size_t nameEnd = columns.find("....", columns.find('#'));
  const size_t remarkStart = columns.find('#', nameEnd);
  ASSERT_NE(remarkStart, std::string::npos) << columns;
  EXPECT_LE(nameEnd, 2u + 24u) << "the name M2 alone: " << columns;
  EXPECT_GE(columns.find_last_not_of('.'), 100u) << "the remark up to the right end: " << columns;
  image.copy(0, top, image.width(), 24).save(QString::fromStdString(TestBinDir() + "t/" + name + "/row.png"));
}

// Which lines of a part of the picture hold ink, as '#' (a line with a
// pixel darker than the backgrounds and the silver ticks) and '.' (none):
// its columns left to right, or with `rows` its rows top to bottom.
std::string InkLines(const QImage& image, const QRect& part, bool rows = false) {
  std::string lines;
  const int count = rows ? part.height() : part.width();
  const int across = rows ? part.width() : part.height();
  for (int i = 0; i < count; ++i) {
    bool ink = false;
    for (int j = 0; j < across; ++j) {
      const QColor c = rows ? image.pixelColor(part.left() + j, part.top() + i)
                            : image.pixelColor(part.left() + i, part.top() + j);
      ink |= std::max({c.red(), c.green(), c.blue()}) < 110;
    }
    lines += ink ? '#' : '.';
  }
  return lines;
}

// The hour labels of the date header stand apart at every zoom step. Of
// the labels the step has (the hours a tick stands for), those drawn show
// ink at their tick (x = hour x W / 24 - 1), those left out none; between
// two drawn neighbours the middle lies in a run of at least four clear
// columns (within a label the glyphs of "12" keep four apart, so less would
// read as one number). At 96 pixels a day the two-digit labels ran together
// ("121620"): every other label stays, 8 and 16. At the two widest steps the labels wholly
// on screen are looked at.
TEST_F(BoardPlug, TheHourLabelsStandApartAtEveryZoomStep) {
  Start();
  Load();
  Show(0);
  auto* top = Gantt().findChild<QWidget*>("GanttTopBox");
  ASSERT_NE(top, nullptr);
  struct Step {
    int zoom, every;  // a label every so many hours
    std::vector<int> drawn;
  };
  std::vector<int> everyHour;
  for (int hour = 1; hour <= 23; ++hour) everyHour.push_back(hour);
  const Step steps[] = {{1, 4, {8, 16}},
                        {2, 4, {4, 8, 12, 16, 20}},
                        {3, 2, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22}},
                        {4, 1, everyHour},
                        {5, 1, everyHour}};
  for (const Step& step : steps) {
    ZoomIn(1);
    ASSERT_EQ(Gantt().GetGanttColSizeIndex(), step.zoom);
    const int width = Gantt().GetGanttColWidth();
    const QImage image = top->grab().toImage();
    const int shown = std::min(width - 1, image.width() - 20);  // a label reaches at most 14 right of its tick
    const std::string columns = InkLines(image, QRect(0, image.height() - 18, shown, 17));
    auto tick = [&](int hour) { return hour * width / 24 - 1; };
    std::vector<int> drawn, expected;
    for (int hour = step.every; tick(hour) < shown - 3; hour += step.every)
      if (columns.substr(tick(hour) - 3, 7).find('#') != std::string::npos) drawn.push_back(hour);
    for (int hour : step.drawn)
      if (tick(hour) < shown - 3) expected.push_back(hour);
    EXPECT_EQ(drawn, expected) << "step " << step.zoom << ": " << columns;
    for (size_t i = 1; i < drawn.size(); ++i) {
      const int middle = (tick(drawn[i - 1]) + tick(drawn[i])) / 2;
      const size_t from = columns.find_last_of('#', middle), to = columns.find('#', middle);
      EXPECT_GE(to - from - 1, 4u) << "step " << step.zoom << ", between " << drawn[i - 1] << " and " << drawn[i]
                                   << ": " << columns;
    }
    image.copy(0, 0, std::min(2 * width, image.width()), image.height())
        .save(QString::fromStdString(TestBinDir() + "t/" + name + "/step" + std::to_string(step.zoom) + ".png"));
  }
}

// The list's number and name of a lot lie apart inside their row, also
// where a long name reaches under the number: the dark rows of the cell
// make two bands with a clear row between them, and clear rows part them
// from the row above and the cell's own bottom line.
TEST_F(BoardPlug, TheListsNumberAndNameLieApartInTheirRow) {
  Start({"UPDATE T_ODRDETAIL SET PT_NM = '搬送コンベア組立ユニット' WHERE ODR_ID = 'O1' AND DRW_ID = 'D2';"});
  Load();
  Show(0);
  auto* list = Form()->findChild<QWidget*>("TFrm2");
  ASSERT_NE(list, nullptr);
  auto& grid = *static_cast<TStringGrid*>(list->findChild<QWidget*>("SGMain"));
  ASSERT_EQ(grid.Cell(1, 0), "図面番号");
  const int row = 3;  // the lots in key order: O1/D1 twice, then O1/D2
  ASSERT_NE(grid.Row(), row) << "not the current row: no focus frame over it";
  const QRect cell = grid.CellRect(1, row);
  ASSERT_EQ(cell.height(), 26);
  const QImage image = grid.viewport()->grab().toImage();
  image.copy(0, 0, image.width(), cell.bottom() + 27)
      .save(QString::fromStdString(TestBinDir() + "t/" + name + "/list.png"));
  const std::string rows = InkLines(image, QRect(cell.left() + 1, cell.top(), cell.width() - 3, 25), true);
  EXPECT_EQ(rows.front(), '.') << rows;
  EXPECT_EQ(rows.back(), '.') << "above the bottom line: " << rows;
  const size_t upperEnd = rows.find('.', rows.find('#'));
  const size_t lowerStart = rows.find('#', upperEnd);
  ASSERT_NE(lowerStart, std::string::npos) << "one band only: " << rows;
  EXPECT_EQ(rows.find('.', lowerStart), rows.find_last_of('#') + 1) << "two bands: " << rows;
}

// A planner's session: 割付, a look at the board, 保存, switching screens
// with and without changes elsewhere, undo back to the loaded plan.
TEST_F(BoardPlug, AllocateLookSaveSwitchAndUndo) {
  Start();
  Load();
  Show(0);
  TDatabaseData expected;
  TAllocReport report;
  EngineRun(expected, report);
  ASSERT_TRUE(report.Failures.empty()) << "the small shop has room for every lot";
  Click("SpbSave");
  EXPECT_TRUE(hook.Messages().empty()) << "no change: no question, nothing saved";

  Click("SpbAuto");
  EXPECT_TRUE(hook.Messages().empty()) << "every lot placed: no message";
  EXPECT_TRUE(Button("SpbUndo")->isEnabled());
  TLinkNodeManager shown;
  std::string error;
  ASSERT_TRUE(TUndoControl::LoadSnapshot(SnapshotFolder(), 1, shown, error)) << "the snapshot of the allocated plan "
                                                                             << error;
  EXPECT_EQ(Lines(shown), Lines(expected.LinkNodeManager)) << "the board's jobs are the engine's result";

  // A bar of a placed job, at the widest zoom, where GanttRect puts it.
  ZoomIn(5);
  ASSERT_EQ(Gantt().GetGanttColSizeIndex(), 5);
  const TLinkNode* job = expected.LinkNodeManager.FindBySpcId("26-A01");
  ASSERT_NE(job, nullptr);
  ASSERT_FALSE(job->RES_ID.empty());
  // Scrolled by the bar so that the job starts about 100 pixels in.
  const int minutes = static_cast<int>(MinutesBetween(Gantt().GanttLeftDate(), job->ST_TM));
  Gantt().GanttHorzBar()->setValue((minutes - 100) / TGanttSize::kScrollUnit);
  const TGanttMap map = Map();
  const std::vector<std::string> rows = Rows();
  const int row = static_cast<int>(std::find(rows.begin(), rows.end(), job->RES_ID) - rows.begin());
  TGanttBox bar;
  ASSERT_TRUE(JobBarBox(expected, *job, map.GanttRect(row, job->ST_TM, job->ED_TM), bar));
  ASSERT_GE(bar.right - bar.left, 40) << "two hours at a pixel a minute";
  const QImage image = Gantt().GanttMainBox()->grab().toImage();
  ASSERT_GE(bar.left, 0);
  ASSERT_LT(bar.left + 30, image.width());
  TGanttParams defaults;
  const int band = (bar.top + bar.bottom - 1) / 2;
  EXPECT_EQ(TColorOf(image.pixelColor(bar.left + 30, band)), defaults.Color(kColorNormal))
      << job->RES_ID << " " << job->ST_TM.YYYYMMDDHHNN();
  image.save(QString::fromStdString(TestBinDir() + "t/" + name + "/allocated.png"));
  Form()->grab().save(QString::fromStdString(TestBinDir() + "t/" + name + "/board.png"));

  // 保存, answered with the first button: the plan is in T_MNFINFO and the
  // job stamp moved.
  const std::vector<std::string> before = StoredPlan();
  hook.Press(2);
  Click("SpbSave");
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0].kind, kNoteboxQuestion2);
  EXPECT_EQ(hook.Messages()[0].lines[0].text, "保存確認");
  EXPECT_EQ(StoredPlan(), before) << "the second button saves nothing";
  hook.Clear();
  hook.Press(1);
  Click("SpbSave");
  EXPECT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(StoredPlan(), PlanOf(expected.LinkNodeManager));
  EXPECT_EQ(store.FindValue("T_MNFINFO_CHANGED"), "20261214100000");
  EXPECT_FALSE(Button("SpbUndo")->isEnabled()) << "reloaded after the save";
  hook.Clear();

  // Its own save does not reload it; a foreign stamp does, once.
  Click("SpbAuto");
  ASSERT_TRUE(Button("SpbUndo")->isEnabled());
  Reactivate();
  ASSERT_EQ(hook.Messages().size(), 1u) << "leaving with unsaved changes warns";
  const test::NoteMessage& warning = hook.Messages()[0];
  EXPECT_EQ(warning.kind, kNoteboxInfo);
  const std::vector<test::NoteLine> expectedLines = {
      {"計画立案画面の変更は保存されていません。", TNoteboxCall::clRed},
      {"", TNoteboxCall::clBlack},
      {"①　他の画面で変更を行うと現在の変更は破棄される場合があります。", TNoteboxCall::clBlue},
      {"②　未保存の変更は他の画面に反映されません。", TNoteboxCall::clBlue},
      {"", TNoteboxCall::clBlack},
      {"ご注意ください。", TNoteboxCall::clBlack}};
  EXPECT_EQ(warning.lines, expectedLines);
  EXPECT_TRUE(Button("SpbUndo")->isEnabled()) << "no stamp moved: the changes stay";
  store.SetValue("T_ORDER_CHANGED", "20261214101500");
  Reactivate();
  EXPECT_FALSE(Button("SpbUndo")->isEnabled()) << "a foreign stamp reloads";
  Click("SpbAuto");
  Reactivate();
  EXPECT_TRUE(Button("SpbUndo")->isEnabled()) << "once";

  // Undo back to the first snapshot: nothing left to undo, and leaving says
  // nothing.
  Click("SpbUndo");
  EXPECT_FALSE(Button("SpbUndo")->isEnabled());
  EXPECT_TRUE(Button("SpbRedo")->isEnabled());
  hook.Clear();
  Reactivate();
  EXPECT_TRUE(hook.Messages().empty());
  Click("SpbRedo");
  EXPECT_TRUE(Button("SpbUndo")->isEnabled());
  EXPECT_FALSE(Button("SpbRedo")->isEnabled());
}

TEST_F(BoardPlug, AFailedOrderReadStopsTheBoardAndLeavesTheFileAlone) {
  Start();
  Load();
  Show(0);
  ASSERT_TRUE(Button("SpbAuto")->isEnabled());
  ASSERT_EQ(Exec(db, "ALTER TABLE T_ODRDETAIL RENAME TO T_ODRDETAIL_AWAY"), "");
  const std::string before = FileBytes();
  store.SetValue("T_ODRDETAIL_CHANGED", "20261214093000");
  Reactivate();
  ASSERT_EQ(hook.Messages().size(), 1u);
  const test::NoteMessage& stop = hook.Messages()[0];
  EXPECT_EQ(stop.kind, kNoteboxStop);
  ASSERT_GE(stop.lines.size(), 3u);
  EXPECT_EQ(stop.lines[0], (test::NoteLine{"データを読み込めませんでした。", TNoteboxCall::clRed}));
  EXPECT_NE(stop.lines[2].text.find("T_ODRDETAIL"), std::string::npos) << "the database's text: " << stop.lines[2].text;
  for (const char* name : {"SpbAuto", "SpbSave", "SpbSpanFix", "SpbDragDrop", "SpbFix", "SpbUndo", "SpbRedo"})
    EXPECT_FALSE(Button(name)->isEnabled()) << name;
  EXPECT_TRUE(Button("SpbReload")->isEnabled());
  Click("SpbSave");
  Click("SpbAuto");
  EXPECT_EQ(hook.Messages().size(), 1u);
  EXPECT_TRUE(FileBytes() == before) << "nothing was written";

  hook.Clear();
  ASSERT_EQ(Exec(db, "ALTER TABLE T_ODRDETAIL_AWAY RENAME TO T_ODRDETAIL"), "");
  Click("SpbReload");
  EXPECT_TRUE(hook.Messages().empty());
  EXPECT_TRUE(Button("SpbAuto")->isEnabled()) << "a successful reload recovers";
  EXPECT_TRUE(Button("SpbSave")->isEnabled());
}

}  // namespace
}  // namespace mirelo
