// The shop generator: the same seed gives the same text; a generated shop
// loads through mkdata and the real data-file library, the master cache and
// the plan query read it, its fixed and running jobs take exactly their
// stored time on the built frames, its statuses and flags obey the roll-up,
// the proportions asked of it hold, and its resources' names can be read on
// every background the screens draw them on.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/database.h"
#include "core/glyphmodule.h"
#include "core/query.h"
#include "datafile.h"
#include "model/databasedata.h"
#include "model/jobidgenerator.h"
#include "shopgen/shopgen.h"
#include "widgets/drawhelpers.h"
#include "widgets/resourcebitmap.h"

namespace mirelo {
namespace {

using shopgen::GenerateShop;
using shopgen::TShopParams;

constexpr int kJobs = 2000;
const TDateTimeEx kToday = TDateTimeEx::FromParts(2026, 12, 14);

TShopParams Params(int jobs, uint64_t seed, bool history = true) {
  TShopParams p;
  p.jobs = jobs;
  p.seed = seed;
  p.history = history;
  return p;
}

// The rows of an SQL text (lines starting with "  ("), without the separator after them.
std::vector<std::string> Rows(const std::string& sql) {
  std::vector<std::string> rows;
  std::istringstream in(sql);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("  (", 0) != 0) continue;
    if (!line.empty() && (line.back() == ',' || line.back() == ';')) line.pop_back();
    rows.push_back(line);
  }
  return rows;
}

TEST(ShopText, SameSeedSameTextOtherSeedOtherText) {
  const std::string a = GenerateShop(Params(400, 7));
  EXPECT_EQ(GenerateShop(Params(400, 7)), a);
  EXPECT_NE(GenerateShop(Params(400, 8)), a);
  TShopParams later = Params(400, 7);
  later.today = "20270301";
  EXPECT_NE(GenerateShop(later), a);
  EXPECT_EQ(a.rfind("-- shopgen --jobs 400 --seed 7 --today 20261214\n", 0), 0u);
}

// Without history the shop is the same shop without its past orders and
// without actual results: every row it has, the full shop has too.
TEST(ShopText, NoHistoryIsTheShopWithoutItsPast) {
  const std::string full = GenerateShop(Params(400, 7));
  const std::string bare = GenerateShop(Params(400, 7, false));
  EXPECT_EQ(bare.find("T_MNFDATA"), std::string::npos);
  EXPECT_NE(full.find("INSERT INTO T_MNFDATA"), std::string::npos);
  const std::vector<std::string> fullRows = Rows(full);
  const std::set<std::string> all(fullRows.begin(), fullRows.end());
  const std::vector<std::string> bareRows = Rows(bare);
  ASSERT_LT(bareRows.size(), fullRows.size());
  for (const std::string& row : bareRows) ASSERT_EQ(all.count(row), 1u) << row;
}

TEST(ShopText, ParamsAreChecked) {
  struct Case {
    int jobs;
    std::string today;
    bool ok;
  } cases[] = {
      {1, "20261214", true},   {200000, "20260101", true}, {0, "20261214", false}, {200001, "20261214", false},
      {10, "2026121", false},  {10, "20260230", false},     {10, "2026-12-1", false}, {10, "19491231", false},
  };
  for (const Case& c : cases) {
    TShopParams p = Params(c.jobs, 1);
    p.today = c.today;
    EXPECT_EQ(shopgen::CheckParams(p).empty(), c.ok) << c.jobs << " " << c.today;
    if (!c.ok) {
      EXPECT_THROW(GenerateShop(p), std::invalid_argument);
    }
  }
}

// The program writes what the library makes; a bad option ends it with 2.
TEST(ShopProgram, WritesTheLibrarysText) {
  std::string out;
  ASSERT_EQ(test::RunProgram("shopgen", {"--jobs", "300", "--seed", "5", "--no-history"}, &out), 0);
  EXPECT_EQ(out, GenerateShop(Params(300, 5, false)));
  EXPECT_EQ(test::RunProgram("shopgen", {"--jobs", "x"}, &out), 2);
  EXPECT_EQ(test::RunProgram("shopgen", {"--today", "20261332"}, &out), 2);
  EXPECT_EQ(test::RunProgram("shopgen", {"--what"}, &out), 2);
}

// The contrast ratio of two colours by their relative luminance (WCAG 2):
// 1 for equal colours, 21 for black on white.
double Contrast(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& c) {
    auto channel = [](int v) {
      const double s = v / 255.0;
      return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(TextContrast, KnownRatios) {
  struct Case {
    QRgb text, back;
    double ratio;
  } cases[] = {
      {0x000000, 0xFFFFFF, 21.0}, {0xFFFFFF, 0x000000, 21.0}, {0x5E5E5E, 0x5E5E5E, 1.0},
      {0x767676, 0xFFFFFF, 4.54},  // the lightest grey that is readable on white
      {0x777777, 0xFFFFFF, 4.48},  // one step lighter is not
      {0x808080, 0xFFFFFF, 3.95},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Contrast(QColor(c.text), QColor(c.back)), c.ratio, 0.005)
        << QColor(c.text).name().toStdString() << " on " << QColor(c.back).name().toStdString();
}

// Every colour a resource's name is drawn on, with where it comes from:
// white lists and combos, and each pixel of the board's row-header pictures
// (in-house, outside, member of the selected job's group).
std::map<QRgb, std::string> NameBackgrounds() {
  std::map<QRgb, std::string> colours{{QColor(Qt::white).rgb(), "white"}};
  TResourceBitmap glyphs;
  glyphs.SetModule(GetGlyphModule());
  for (const char* name : {"GRID_FIXED", "GANTT_OUTRES", "GRID_SELECT"}) {
    QPixmap picture;
    EXPECT_TRUE(glyphs.Get(picture, name)) << name;
    const QImage image = picture.toImage();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) colours.emplace(image.pixel(x, y), name);
  }
  return colours;
}

// One generated shop with history, made by mkdata and read through dbbridge.so.
class ShopFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    file_ = new std::string(test::MakeDataFile("shopgen", {GenerateShop(Params(kJobs, 3))}, &error));
    ASSERT_FALSE(file_->empty()) << error;
  }
  static void TearDownTestSuite() {
    delete file_;
    file_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(file_ && !file_->empty());
    ASSERT_EQ(db.OpenDatabase(*file_), "");
  }
  void TearDown() override { db.ForceCloseDatabase(); }

  // The first column of every row of a query.
  std::vector<std::string> Column(const std::string& sql) {
    std::vector<std::string> values;
    TQuery q(&db);
    EXPECT_TRUE(q.OpenRecordSet(sql)) << q.GetLastError() << "\n" << sql;
    for (; !q.IsEOF(); q.MoveNext()) values.push_back(q.Fetch("N"));
    return values;
  }
  int64_t Count(const std::string& sql) {
    const std::vector<std::string> v = Column(sql);
    return v.empty() ? -1 : std::stoll(v.front());
  }
  void LoadCache() {
    ASSERT_EQ(data.ReadResource(db), 1) << data.LastError();
    ASSERT_EQ(data.ReadResGroup(db), 1) << data.LastError();
    ASSERT_EQ(data.ReadOrder(db), 1) << data.LastError();
    ASSERT_EQ(data.BuildTime(db, kToday.AddDays(-180), kToday.AddDays(365)), 1) << data.LastError();
    std::string error;
    ASSERT_TRUE(data.LinkNodeManager.ReadPlan(db, &error)) << error;
  }

  static std::string* file_;
  TDatabase db;
  TDatabaseData data;
};
std::string* ShopFile::file_ = nullptr;

TEST_F(ShopFile, CacheAndPlanQueryReadIt) {
  LoadCache();
  EXPECT_EQ(data.LastError(), "");
  // The plan query finds exactly the released jobs asked for.
  EXPECT_EQ(data.LinkNodeManager.Count(), static_cast<size_t>(kJobs));

  std::vector<std::string> resources;
  data.GetResourceList(resources);
  ASSERT_EQ(resources.size(), 30u);
  EXPECT_EQ(data.InHouseResources().Count(), 27u);
  for (const std::string& res : resources) {
    const bool out = data.Resources().Find(res)->OUT_FG != 0;
    EXPECT_NE(data.TimeManager.GetChain(res, 0), nullptr) << res;
    if (out) {
      EXPECT_EQ(data.TimeManager.GetChain(res, 1), nullptr) << res;
    }
  }
  for (const char* res : {"MC01", "MC02", "MC03", "MC04"}) EXPECT_NE(data.TimeManager.GetChain(res, 1), nullptr) << res;
  EXPECT_EQ(data.LastDay() - data.FirstDay() + 1, 546);
  EXPECT_GT(data.Holidays().Count(), 150u);
  EXPECT_GT(data.ResCalDetails().Count(), 50u);

  // Groups of one to five members, distinct priorities, members shared.
  std::map<std::string, int> groupsOf;
  for (const auto& [group, members] : data.ResGrpDetails()) {
    EXPECT_GE(members.Count(), 1u);
    EXPECT_LE(members.Count(), 5u);
    EXPECT_EQ(data.ResGrpPriorities().Find(group)->Count(), members.Count()) << group;
    for (const auto& member : members) ++groupsOf[member.first];
  }
  EXPECT_EQ(data.ResGroups().Count(), data.ResGrpDetails().Count());
  int shared = 0;
  for (const auto& [res, n] : groupsOf) shared += n >= 3 ? 1 : 0;  // its own group and two more
  EXPECT_GE(shared, 5);

  // Every job loaded belongs to a loaded order line.
  for (const auto& [key, job] : data.LinkNodeManager.Jobs())
    ASSERT_TRUE(data.OdrDetails().Exists(job->ODR_ID, job->DRW_ID)) << key;
}

// A job that keeps its stored start (fixed with a start, or in progress)
// takes, from its start on, exactly the time from its start to its end on
// the chains as built, once per link group with the group's minutes, with
// the earlier ones already taken: so the allocation keeps them as stored.
TEST_F(ShopFile, KeptJobsTakeExactlyTheirStoredTime) {
  LoadCache();
  std::set<std::string> linksDone;
  int kept = 0;
  for (const auto& [key, job] : data.LinkNodeManager.Jobs()) {
    const bool keeps = job->ST_TM.DayNumber() != 0 &&
                       (job->STS_FG == 1 || (job->STS_FG == 0 && (job->SC_FG.Value() & 2) != 0));
    if (!keeps || !linksDone.insert(job->LNK_ID).second) continue;
    ++kept;
    TTimeNode* head = data.TimeManager.GetChain(job->RES_ID, job->DN_FG);
    ASSERT_NE(head, nullptr) << key;
    const TM_RESGRPDETAIL_DATA* member = data.ResGrpDetails().Find(job->RESGRP_ID, job->RES_ID);
    const double factor = member ? static_cast<double>(member->RES_AV) * 0.0001 : 1.0;
    const int minutes = data.LinkNodeManager.Linker.RequiredMinutes(job.get(), factor);
    TDateTimeEx earliest = job->ST_TM, start, end;
    TTimeNode* first = head->FindAtOrAfter(earliest);
    ASSERT_NE(first, nullptr) << key;
    ASSERT_TRUE(first->AllocateForward(minutes, earliest, start, end, nullptr)) << key;
    EXPECT_EQ(start.YYYYMMDDHHNN(), job->ST_TM.YYYYMMDDHHNN()) << key;
    EXPECT_EQ(end.YYYYMMDDHHNN(), job->ED_TM.YYYYMMDDHHNN()) << key << " " << minutes << " minutes";
    if (data.Resources().Find(job->RES_ID)->OUT_FG)
      head->PopChain();
    else
      head->CommitChain();
  }
  EXPECT_GT(kept, kJobs / 10);
  data.TimeManager.RestoreAll();
}

TEST_F(ShopFile, ProportionsHold) {
  LoadCache();
  int keeping = 0, inProgress = 0, forward = 0;
  std::map<std::string, std::set<std::string>> lotsOfLink;
  for (const auto& [key, job] : data.LinkNodeManager.Jobs()) {
    if (job->STS_FG == 1) ++inProgress;
    if (job->STS_FG == 1 || (job->STS_FG == 0 && (job->SC_FG.Value() & 2))) ++keeping;
    if (job->SC_FG.Value() & 8) ++forward;
    lotsOfLink[job->LNK_ID].insert(job->ODR_ID + "," + job->DRW_ID + "," + std::to_string(job->CNT_ID));
  }
  // A fifth fixed or in progress, some of each.
  EXPECT_NEAR(keeping * 100.0 / kJobs, 20.0, 2.0);
  EXPECT_GT(inProgress, kJobs / 100);
  EXPECT_GT(forward, 0);
  // A tenth of the link groups span lots.
  int spanning = 0;
  for (const auto& [link, lots] : lotsOfLink) spanning += lots.size() > 1 ? 1 : 0;
  EXPECT_NEAR(spanning * 100.0 / static_cast<double>(lotsOfLink.size()), 10.0, 1.5);

  // Due dates crowd together: the busiest eight weeks hold more than half
  // of the open lines (spread evenly over the horizon they would hold a fifth).
  std::map<int32_t, int> perWeek;
  int lines = 0;
  for (const auto& [odr, details] : data.OdrDetails())
    for (const auto& [drw, line] : details) {
      ++perWeek[line.PAY_DT.DayNumber() / 7];
      ++lines;
      if (line.COM_DT.DayNumber()) {
        EXPECT_LE(line.COM_DT.DayNumber(), line.PAY_DT.DayNumber()) << odr << " " << drw;
      }
    }
  std::vector<int> weeks;
  for (const auto& [week, n] : perWeek) weeks.push_back(n);
  std::sort(weeks.rbegin(), weeks.rend());
  int busiest = 0;
  for (size_t i = 0; i < weeks.size() && i < 8; ++i) busiest += weeks[i];
  EXPECT_GT(busiest * 2, lines);

  // About 7.5 actual results per open job, reaching back before the board's span.
  EXPECT_NEAR(static_cast<double>(Count("SELECT COUNT(*) AS N FROM T_MNFDATA")) / kJobs, 7.5, 0.5);
  EXPECT_LT(Column("SELECT MIN(ST_TM) AS N FROM T_MNFDATA").front(), kToday.AddDays(-180).YYYYMMDDHHNN());
}

// Statuses and flags as the roll-up of the actual results keeps them.
TEST_F(ShopFile, StatusesAndFlagsObeyTheRollUp) {
  const char* const kChecks[] = {
      // An order line's status is the common status of its jobs, else 1; 0 without jobs.
      "SELECT COUNT(*) AS N FROM T_ODRDETAIL D LEFT JOIN (SELECT ODR_ID, DRW_ID, MIN(STS_FG) AS L, MAX(STS_FG) AS H "
      "FROM T_MNFINFO GROUP BY ODR_ID, DRW_ID) J ON J.ODR_ID = D.ODR_ID AND J.DRW_ID = D.DRW_ID "
      "WHERE D.STS_FG <> CASE WHEN J.L IS NULL THEN 0 WHEN J.L = J.H THEN J.L ELSE 1 END",
      // An order's status the same from its lines.
      "SELECT COUNT(*) AS N FROM T_ORDER O LEFT JOIN (SELECT ODR_ID, MIN(STS_FG) AS L, MAX(STS_FG) AS H "
      "FROM T_ODRDETAIL GROUP BY ODR_ID) D ON D.ODR_ID = O.ODR_ID "
      "WHERE O.STS_FG <> CASE WHEN D.L IS NULL THEN 0 WHEN D.L = D.H THEN D.L ELSE 1 END",
      // IND_FG: 1 when the line has jobs and none is flagged (RLT_FG 1, 2 or 3).
      "SELECT COUNT(*) AS N FROM T_ODRDETAIL D WHERE D.IND_FG <> CASE WHEN EXISTS (SELECT 1 FROM T_MNFINFO J "
      "WHERE J.ODR_ID = D.ODR_ID AND J.DRW_ID = D.DRW_ID) AND NOT EXISTS (SELECT 1 FROM T_MNFINFO J WHERE "
      "J.ODR_ID = D.ODR_ID AND J.DRW_ID = D.DRW_ID AND J.RLT_FG IN (1, 2, 3)) THEN 1 ELSE 0 END",
      // RLT_FG of a lot: 0 before its first flagged job, not 0 from it on.
      "SELECT COUNT(*) AS N FROM T_MNFINFO J LEFT JOIN (SELECT ODR_ID, DRW_ID, CNT_ID, MIN(MNF_ID * 10000 + DTL_ID) "
      "AS F FROM T_MNFINFO WHERE RLT_FG IN (1, 2, 3) GROUP BY ODR_ID, DRW_ID, CNT_ID) K ON K.ODR_ID = J.ODR_ID AND "
      "K.DRW_ID = J.DRW_ID AND K.CNT_ID = J.CNT_ID WHERE CASE WHEN K.F IS NULL OR J.MNF_ID * 10000 + J.DTL_ID < K.F "
      "THEN J.RLT_FG <> 0 ELSE J.RLT_FG = 0 END",
      // Unplanned orders and lines carry RLT_FG 1 and have only unplanned jobs.
      "SELECT COUNT(*) AS N FROM T_ODRDETAIL D JOIN T_MNFINFO J ON J.ODR_ID = D.ODR_ID AND J.DRW_ID = D.DRW_ID "
      "WHERE D.RLT_FG = 1 AND (J.RLT_FG <> 1 OR J.CNT_ID <> 0 OR J.RESGRP_ID IS NOT NULL)",
      // An actual: without an end exactly when its STS_FG is 1; minutes and minutes per piece from its times.
      "SELECT COUNT(*) AS N FROM T_MNFDATA WHERE (ED_TM IS NULL) <> (STS_FG = 1) OR MNF_CT < 1 OR MNF_TM <> MNF_SM / MNF_CT "
      "OR MNF_SM <> CASE WHEN ED_TM IS NULL THEN 0 ELSE CAST((julianday(substr(ED_TM, 1, 4) || '-' || substr(ED_TM, 5, 2) "
      "|| '-' || substr(ED_TM, 7, 2) || ' ' || substr(ED_TM, 9, 2) || ':' || substr(ED_TM, 11, 2)) - "
      "julianday(substr(ST_TM, 1, 4) || '-' || substr(ST_TM, 5, 2) || '-' || substr(ST_TM, 7, 2) || ' ' || "
      "substr(ST_TM, 9, 2) || ':' || substr(ST_TM, 11, 2))) * 1440 + 0.5 AS INTEGER) END OR RESGRP_ID IS NOT NULL",
      // An actual belongs to its job's order line, on an in-house resource; a job not started has none.
      "SELECT COUNT(*) AS N FROM T_MNFDATA A LEFT JOIN T_MNFINFO J ON J.SPC_ID = A.SPC_ID LEFT JOIN M_RESOURCE R "
      "ON R.RES_ID = A.RES_ID WHERE J.SPC_ID IS NULL OR J.ODR_ID <> A.ODR_ID OR J.DRW_ID <> A.DRW_ID OR "
      "J.STS_FG = 0 OR R.OUT_FG <> 0",
      // A finished job on an in-house resource has its actuals, and a job with an open actual is in progress.
      "SELECT COUNT(*) AS N FROM T_MNFINFO J JOIN M_RESOURCE R ON R.RES_ID = J.RES_ID WHERE R.OUT_FG = 0 AND "
      "J.STS_FG = 2 AND NOT EXISTS (SELECT 1 FROM T_MNFDATA A WHERE A.SPC_ID = J.SPC_ID)",
      "SELECT COUNT(*) AS N FROM T_MNFDATA A JOIN T_MNFINFO J ON J.SPC_ID = A.SPC_ID WHERE A.ED_TM IS NULL AND "
      "J.STS_FG <> 1",
      // Link mates share resource, times, frame kind, flags and status.
      "SELECT COUNT(*) AS N FROM (SELECT LNK_ID FROM T_MNFINFO GROUP BY LNK_ID HAVING COUNT(DISTINCT "
      "IFNULL(RES_ID, '') || '/' || IFNULL(ST_TM, '') || '/' || IFNULL(ED_TM, '') || '/' || DN_FG || '/' || SC_FG "
      "|| '/' || STS_FG) > 1)",
  };
  for (const char* sql : kChecks) EXPECT_EQ(Count(sql), 0) << sql;
  // Every kind the checks speak of is there.
  EXPECT_GT(Count("SELECT COUNT(*) AS N FROM T_MNFINFO WHERE RLT_FG = 1"), 0);
  EXPECT_GT(Count("SELECT COUNT(*) AS N FROM T_MNFINFO WHERE RLT_FG = 2"), 0);
  EXPECT_GT(Count("SELECT COUNT(*) AS N FROM T_MNFINFO WHERE RLT_FG = 4"), 0);
  EXPECT_GT(Count("SELECT COUNT(*) AS N FROM T_MNFDATA WHERE ED_TM IS NULL"), 0);
  for (int sts : {0, 1, 2}) {
    EXPECT_GT(Count("SELECT COUNT(*) AS N FROM T_ORDER WHERE STS_FG = " + std::to_string(sts)), 0) << sts;
    EXPECT_GT(Count("SELECT COUNT(*) AS N FROM T_ODRDETAIL WHERE STS_FG = " + std::to_string(sts)), 0) << sts;
  }
  EXPECT_GT(Count("SELECT COUNT(*) AS N FROM T_ODRDETAIL WHERE IND_FG = 0"), 0);
}

// Work recorded on one resource never overlaps other work there (link
// mates are one piece of work).
TEST_F(ShopFile, ActualsOfAResourceDoNotOverlap) {
  TQuery q(&db);
  ASSERT_TRUE(q.OpenRecordSet("SELECT A.RES_ID AS RES_ID, A.ST_TM AS ST_TM, IFNULL(A.ED_TM, A.ST_TM) AS ED_TM, J.LNK_ID "
                              "AS LNK_ID FROM T_MNFDATA A JOIN T_MNFINFO J ON J.SPC_ID = A.SPC_ID "
                              "ORDER BY A.RES_ID, A.ST_TM"))
      << q.GetLastError();
  std::string res, end, link;
  int rows = 0;
  for (; !q.IsEOF(); q.MoveNext(), ++rows) {
    if (q.Fetch("RES_ID") == res && q.Fetch("LNK_ID") != link) {
      ASSERT_LE(end, q.Fetch("ST_TM")) << res << " " << q.Fetch("ST_TM");
    }
    if (q.Fetch("RES_ID") != res || q.Fetch("ED_TM") > end) end = q.Fetch("ED_TM");
    res = q.Fetch("RES_ID");
    link = q.Fetch("LNK_ID");
  }
  EXPECT_GT(rows, kJobs);
}

// A resource's display colour is the colour of its name: readable (4.5:1 at
// least) on white and on every row header of the board.
TEST_F(ShopFile, ResourceNamesAreReadable) {
  const std::map<QRgb, std::string> backgrounds = NameBackgrounds();
  ASSERT_GE(backgrounds.size(), 4u);
  TQuery q(&db);
  ASSERT_TRUE(q.OpenRecordSet("SELECT RES_ID, DISP_CL FROM M_RESOURCE ORDER BY RES_ID")) << q.GetLastError();
  int resources = 0;
  for (; !q.IsEOF(); q.MoveNext(), ++resources) {
    const QColor text = ColorOf(std::stoi(q.Fetch("DISP_CL")));
    for (const auto& [back, name] : backgrounds)
      EXPECT_GE(Contrast(text, QColor(back)), 4.5)
          << q.Fetch("RES_ID") << " " << text.name().toStdString() << " on " << name << " "
          << QColor(back).name().toStdString();
  }
  EXPECT_EQ(resources, 30);
}

// The next job number drawn is new: in the shop's year it follows the seed,
// in a later year it starts that year afresh.
TEST_F(ShopFile, NextJobNumbersAreNew) {
  EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM T_MNFINFO WHERE SPC_ID NOT GLOB '[0-9][0-9]-[A-Z][A-Z][A-Z][A-Z]'"), 0);
  const std::string last = Column("SELECT MAX(SPC_ID) AS N FROM T_MNFINFO WHERE SPC_ID LIKE '26-%'").front();
  for (const TDateTimeEx& when : {kToday.AddMinutes(600), TDateTimeEx::FromParts(2027, 1, 5, 9, 0)}) {
    TFixedClock clock(when);
    const TJobIDResult id = TJobIDGenerator(clock).GetID(db);
    ASSERT_TRUE(id.Ok()) << id.error;
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM T_MNFINFO WHERE SPC_ID = '" + id.id + "'"), 0) << id.id;
    if (when.FormatString("yy") == "26") {
      EXPECT_GT(id.id, last);
    } else {
      EXPECT_EQ(id.id, "27-AAAA");
    }
  }
}

}  // namespace
}  // namespace mirelo
