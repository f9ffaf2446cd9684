// The properties panel inside the real board form (built in-process from
// the board's library over a data file with the panel orders), applying
// through a move that follows the engine's contract, since the plug-in's
// own move comes with the engine's hand operations: a new resource and day
// move and fix the job, a new time alone moves it and leaves its fix
// state, and the panels refresh and an undo snapshot follows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "core/clock.h"
#include "core/database.h"
#include "datafile.h"
#include "frmmain.h"
#include "jobprint.h"
#include "model/databasedata.h"
#include "noteboxhook.h"
#include "panels/propertiespanel.h"
#include "panelshop.h"
#include "smallshop.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using test::Show;

class PanelsForm : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CACHE_HOME", test::FreshFolder("panelsform-cache").c_str(), 1);
    std::string error;
    const std::string file = test::MakeDataFile("panelsform", {test::kSmallShop, test::kPanelShop}, &error);
    ASSERT_FALSE(file.empty()) << error;
    ASSERT_EQ(db.OpenDatabase(file), "");
    form = std::make_unique<TFrmMain>(nullptr, clock);
    form->resize(1280, 720);
    form->show();
    form->Activate();
    ASSERT_TRUE(form->Board().Loaded());
    panel = dynamic_cast<TFrm4*>(form->findChild<QWidget*>("TFrm4"));
    ASSERT_NE(panel, nullptr);
    form->MoveJob = [this](TLinkNode* job, const std::string& resId, int dnFg, TDateTimeEx start) {
      moves.push_back(job->SPC_ID + " " + resId + " " + std::to_string(dnFg) + " " + Show(start));
      TLinkNodeManager& jobs = form->Board().Data().LinkNodeManager;
      const TDateTimeEx end = start.AddMinutes(jobs.Linker.TotalMinutes(job));
      jobs.Linker.ForEachMember(job, [&](TLinkNode* m) {
        m->RES_ID = resId;
        m->DN_FG = dnFg;
        m->ST_TM = start;
        m->ED_TM = end;
      });
      return true;
    };
  }
  void TearDown() override {
    form.reset();
    db.ForceCloseDatabase();
  }
  TLinkNode* Select(const char* spcId) {
    TLinkNode* job = form->Board().Data().LinkNodeManager.FindBySpcId(spcId);
    form->Params().SelectJob(job);
    form->BroadcastSelection(form.get(), job);
    return job;
  }
  QLineEdit* Edit(const char* name) { return panel->findChild<QLineEdit*>(name); }

  TFixedClock clock{test::Dec(14, 10)};
  TDatabase db;
  test::NoteboxHook hook;
  std::unique_ptr<TFrmMain> form;
  TFrm4* panel = nullptr;
  std::vector<std::string> moves;
};

TEST_F(PanelsForm, ANewResourceAndDayMoveAndFixTheJob) {
  TLinkNode* job = Select("26-C01");
  ASSERT_EQ(panel->Job(), job);
  panel->findChild<QComboBox*>("CBRES_ID")->setCurrentText("M2");
  Edit("EdtST_TM")->setText("2027/01/06");
  QTest::mouseClick(panel->findChild<QPushButton*>("BtnOK"), Qt::LeftButton);
  EXPECT_EQ(moves, (std::vector<std::string>{"26-C01 M2 0 2027-01-06 00:00"}));
  EXPECT_EQ(job->SC_FG.Value() & 6u, 6u) << "bits 2 and 4";
  EXPECT_EQ(job->RES_ID, "M2");
  EXPECT_TRUE(form->Board().UndoControl().CanUndo()) << "an undo snapshot follows";
  EXPECT_EQ(panel->findChild<QComboBox*>("CBRES_ID")->currentText().toStdString(), "M2") << "the panel refreshed";
  EXPECT_TRUE(hook.Messages().empty());
}

TEST_F(PanelsForm, ATimeChangeAloneMovesWithoutFixing) {
  TLinkNode* job = Select("26-C02");
  Edit("EdtMNF_TM1")->setText("3");
  QTest::mouseClick(panel->findChild<QPushButton*>("BtnOK"), Qt::LeftButton);
  EXPECT_EQ(moves, (std::vector<std::string>{"26-C02 M1 0 2027-01-05 10:00"}));
  EXPECT_EQ(job->MNF_TM, 36);
  EXPECT_EQ(job->SC_FG.Value(), 0u);
  EXPECT_EQ(Edit("EdtMNF_TM1")->text().toStdString(), "3");
  EXPECT_TRUE(hook.Messages().empty());
}

}  // namespace
}  // namespace mirelo
