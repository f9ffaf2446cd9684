// The period edits on real widgets, offscreen: leaving the start edit
// rewrites it and sets the end edit, a text that is no date is emptied and
// its label flashes, leaving the end edit leaves the start alone, the
// pickers follow and set the edits, and the labels' flashing colours.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "components/activeedit.h"
#include "components/flashlabel.h"
#include "core/clock.h"
#include "reportframe/periodedits.h"

namespace mirelo {
namespace {

using report::TPeriodEdits;

// The widgets live in a window that is shown and active, so moving the focus delivers the
// focus-out events that the period edits react to.
class PeriodEdits : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* w : std::initializer_list<QWidget*>{startLabel, start, startPicker, endLabel, end, endPicker, other})
      layout->addWidget(w);
    // These label settings are what TheLabelsFlashInBlues checks.
    for (TFlashLabel* label : {startLabel, endLabel}) TPeriodEdits::SetupFlashLabel(label);
    edits.AttachPickers(startPicker, endPicker);
    window.show();
    QApplication::setActiveWindow(&window);
    // Focus events only arrive in an active window, so the tests cannot run without this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  // Types the text into the edit and tabs out of it to another widget.
  void TypeAndLeave(TActiveEdit* edit, const QString& text) {
    edit->setFocus();
    // The edit is cleared before the insert, so the typed text replaces the old text instead of
    // adding to it.
    edit->clear();
    edit->insert(text);
    other->setFocus();
    // Delivers the queued focus change, so its effects are visible before the next check.
    QApplication::processEvents();
  }

  // Fixes today at 2026-12-14 09:00. It supplies the year for "0301" and the picker date for an
  // empty edit.
  TFixedClock clock{TDateTimeEx::FromParts(2026, 12, 14, 9, 0)};
  QWidget window;
  TFlashLabel* startLabel = new TFlashLabel(&window);
  TFlashLabel* endLabel = new TFlashLabel(&window);
  TActiveEdit* start = new TActiveEdit(&window);
  TActiveEdit* end = new TActiveEdit(&window);
  QDateEdit* startPicker = new QDateEdit(&window);
  QDateEdit* endPicker = new QDateEdit(&window);
  QWidget* other = new QLineEdit(&window);
  // Declared last, so the widgets and clock it takes already exist when it is built.
  TPeriodEdits edits{start, end, startLabel, endLabel, clock};
};

TEST_F(PeriodEdits, LeavingTheStartSetsTheEnd) {
  struct Case {
    const char* typed;
    const char* start;
    const char* end;
  };
  // The end is the start plus a month, less one day, with the day clamped: 01/31 gives 02/28 in
  // 2006, so 02/27. In 2008 it gives 02/29, less one day, 02/28. Full-width digits and two-digit
  // years are read.
  const Case cases[] = {{"060101", "2006/01/01", "2006/01/31"},
                        {"06/1/15", "2006/01/15", "2006/02/14"},
                        {"20060131", "2006/01/31", "2006/02/27"},
                        {"２００８０１３１", "2008/01/31", "2008/02/28"},
                        {"061210", "2006/12/10", "2007/01/09"}};
  for (const Case& c : cases) {
    // The end is set to an unrelated date first, so each case shows the end being overwritten.
    end->setText("2099/01/01");
    TypeAndLeave(start, QString::fromUtf8(c.typed));
    EXPECT_EQ(start->text().toStdString(), c.start) << c.typed;
    EXPECT_EQ(end->text().toStdString(), c.end) << c.typed;
    EXPECT_FALSE(startLabel->Flash());
  }
  // Left again unchanged: the end is written again.
  end->setText("2099/01/01");
  start->setFocus();
  other->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(end->text().toStdString(), "2007/01/09");
}

TEST_F(PeriodEdits, NoDateIsEmptiedAndItsLabelFlashes) {
  TypeAndLeave(start, "2006/01/01");
  TypeAndLeave(end, "2006/02/10");
  EXPECT_FALSE(endLabel->Flash());
  TypeAndLeave(start, "abc");
  EXPECT_EQ(start->text(), "");
  EXPECT_TRUE(startLabel->Flash());
  EXPECT_EQ(end->text(), "2006/02/10") << "the end stays";
  TypeAndLeave(end, "13/45/99");
  EXPECT_EQ(end->text(), "");
  EXPECT_TRUE(endLabel->Flash());
  TypeAndLeave(end, "0301");
  EXPECT_EQ(end->text(), "2026/03/01") << "a day without a year stays in this year";
  EXPECT_EQ(start->text(), "") << "leaving the end never changes the start";
  EXPECT_FALSE(endLabel->Flash());
}

TEST_F(PeriodEdits, PickersFollowAndSetTheEdits) {
  start->setText("2006/01/15");
  // Entering a picker copies its edit's date into it.
  startPicker->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(startPicker->date(), QDate(2006, 1, 15));
  EXPECT_EQ(start->text(), "2006/01/15") << "entering the picker changes no edit";
  end->clear();
  endPicker->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(endPicker->date(), QDate(2026, 12, 14)) << "today for an empty edit";
  // Setting a picker date writes it into the edit. Leaving the start then gives 03/31 plus a month
  // (04/30), less one day: 04/29.
  startPicker->setDate(QDate(2006, 3, 31));
  EXPECT_EQ(start->text(), "2006/03/31");
  start->setFocus();
  other->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(end->text(), "2006/04/29");
}

TEST_F(PeriodEdits, TheLabelsFlashInBlues) {
  // The labels flash every 100 units, reversed, and the colours step from pure blue toward pale
  // blue.
  EXPECT_EQ(startLabel->Interval(), 100);
  EXPECT_TRUE(startLabel->Reverse());
  EXPECT_EQ(startLabel->FlashColor(1), QColor(0, 0, 255));
  EXPECT_EQ(startLabel->FlashColor(2), QColor(0x20, 0x20, 0xFF));
  EXPECT_EQ(startLabel->FlashColor(8), QColor(0xE0, 0xE0, 0xFF));
}

}  // namespace
}  // namespace mirelo
