// The data-retirement form built in the test's own process with a clock
// that breaks inside the deletion: the exception is caught by the form,
// which shows the error box, writes no stamp, keeps the marks and leaves
// every table as it was.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <stdexcept>

#include "components/gridhelpers.h"
#include "core/clock.h"
#include "core/valstorecall.h"
#include "frmmain.h"
#include "noteboxhook.h"
#include "pluginhost.h"
#include "retirerfixture.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using Strings = std::vector<std::string>;

const Strings kAllStamps = {"T_ORDER_CHANGED",   "T_ODRDETAIL_CHANGED", "T_MNFINFO_CHANGED",
                            "T_MNFDATA_CHANGED", "M_CALENDAR_CHANGED",  "M_RESCALENDAR_CHANGED"};

// Today 2026-12-14 09:00 until it breaks.
class TBreakingClock : public TClock {
 public:
  TDateTimeEx Now() const override {
    if (broken) throw std::runtime_error("時計が壊れました");
    return TDateTimeEx::FromParts(2026, 12, 14, 9, 0);
  }
  bool broken = false;
};

class RetirerForm : public test::DbTest {};

TEST_F(RetirerForm, AnExceptionInsideTheDeletionLeavesEveryTableAsItWas) {
  OpenOwnFile({test::ReadFileBytes(RETIRER_FIXTURE)});
  TValStoreCall store;
  test::DeleteValues(store, kAllStamps);
  test::DeleteValues(store, {"PLUGIN_READING", "REPLACE_STRINGS"});
  test::NoteboxHook hook;
  ASSERT_TRUE(hook.Installed());
  TBreakingClock clock;
  QWidget panel;
  panel.resize(1000, 600);
  auto* form = new retirer::TFrmMain(&panel, clock);
  form->resize(panel.size());
  form->Activate();
  auto* grid = form->findChild<TStringGrid*>("SGT_ORDER");
  ASSERT_NE(grid, nullptr);
  auto marks = [&] {
    Strings rows;
    for (int r = 1; r < grid->RowCount(); ++r)
      rows.push_back(GetCellByTitle(*grid, "削除", r) + GetCellByTitle(*grid, "受注番号", r));
    return rows;
  };
  ASSERT_EQ(marks(), (Strings{"1A1", "1A2", "1A3"}));
  SetCellByTitle(*grid, "削除", 2, "");
  const Strings before = test::DumpTables(db);

  clock.broken = true;
  hook.Press(1);
  form->BtnDeleteClick();
  ASSERT_EQ(hook.Messages().size(), 2u);
  const test::NoteMessage& box = hook.Messages()[1];
  EXPECT_EQ(box.kind, kNoteboxWarn);
  ASSERT_FALSE(box.lines.empty());
  EXPECT_EQ(box.lines[0].text, "時計が壊れました");
  EXPECT_EQ(test::DumpTables(db), before);
  for (const std::string& key : kAllStamps) EXPECT_EQ(store.FindValue(key), "") << key;
  EXPECT_EQ(marks(), (Strings{"1A1", "A2", "1A3"}));
  EXPECT_FALSE(db.InTransaction());
}

}  // namespace
}  // namespace mirelo
