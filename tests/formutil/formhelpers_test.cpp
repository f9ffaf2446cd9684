// Work-area placement, the erase-suppression bookkeeping and the drag picture.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextEdit>

#include <set>

#include "widgets/dragobj.h"
#include "widgets/erasebkkillers.h"
#include "widgets/formcomponents.h"
#include "widgets/formcontrol.h"

using namespace mirelo;

namespace {

// A list box of a class of its own.
class ResourceList : public QListWidget {
  Q_OBJECT

 public:
  using QListWidget::QListWidget;
};

// Counts the Show events that reach the watched object; returning false passes every event on, so
// the filter only watches and never changes what the window does.
class ShowCounter : public QObject {
 public:
  int shows = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Show) ++shows;
    return false;
  }
};

// A picture of one colour throughout, so any pixel of the drag window tells which of the two
// pictures is up.
QPixmap Filled(QColor color) {
  QPixmap p(16, 12);
  p.fill(color);
  return p;
}

}  // namespace

// Before the form is shown its geometry fills the work area; once it is shown it is the frame
// geometry that must match, so the frame is counted inside the area.
TEST(FormControl, FitToWorkArea) {
  QWidget form;
  form.setGeometry(10, 20, 100, 80);
  FormControl().FitToWorkArea(&form);
  QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(form.geometry(), area);
  form.show();
  FormControl().FitToWorkArea(&form);
  EXPECT_EQ(form.frameGeometry(), area);
}

TEST(EraseBkKillers, WhichControlsAreCovered) {
  QWidget form;
  auto* edit = new QLineEdit(&form);
  auto* panel = new QFrame(&form);
  auto* grid = new QTableWidget(panel);
  auto* own = new ResourceList(&form);
  new QListWidget(&form);
  new QDateEdit(&form);
  new QStatusBar(&form);
  new QPlainTextEdit(&form);
  new QTextEdit(panel);
  auto* plugin = new QFrame(&form);
  MarkOwnForm(plugin);
  new QLineEdit(plugin);

  // By the expectation below, the form, the line edit, the panel, the table inside the panel and
  // the list box of its own class are covered; a plain list box, date edit, status bar, either
  // text edit and anything in a panel marked as its own form are left alone.
  TERASEBKKillers killers;
  killers.SetKill(&form);
  std::set<QWidget*> covered;
  for (const auto& k : killers.Killers()) {
    EXPECT_TRUE(k->Attached());
    covered.insert(k->Control());
  }
  EXPECT_EQ(covered, (std::set<QWidget*>{&form, edit, panel, grid, own}));
  // ResetKill detaches and drops every killer, so the list is empty afterwards.
  killers.ResetKill();
  EXPECT_TRUE(killers.Killers().empty());

  // A single killer stays on the first control it gets until ResetKill.
  TERASEBKKiller one;
  one.SetKill(edit);
  one.SetKill(panel);  // attached already: no change
  EXPECT_EQ(one.Control(), edit);
  one.ResetKill();
  EXPECT_FALSE(one.Attached());
}

// The picture follows the mouse and switches once per change of target.
TEST(DragObj, SwitchesPictureOncePerTargetChange) {
  QWidget source;
  TDragObj drag(&source);
  drag.SetPicture(Filled(Qt::green), Filled(Qt::red));
  drag.SetHotSpot(4, 3);
  // The window goes to the mouse position less the hot spot: (100 - 4, 100 - 3) = (96, 97).
  EXPECT_EQ(drag.GetDragCursor(true, 100, 100), -1);
  QWidget* window = drag.ImageWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->pos(), QPoint(96, 97));
  // Installed after the first show, so only later re-shows are counted.
  ShowCounter counter;
  window->installEventFilter(&counter);
  // Moves over the same kind of target only move the window: no Show event.
  drag.GetDragCursor(true, 110, 100);
  drag.GetDragCursor(true, 120, 100);
  EXPECT_EQ(counter.shows, 0);
  // The switch to a refusing target shows the window once; the two moves after it add no Show.
  drag.GetDragCursor(false, 130, 100);
  drag.GetDragCursor(false, 140, 100);
  drag.GetDragCursor(false, 150, 105);
  EXPECT_EQ(counter.shows, 1);
  EXPECT_EQ(drag.Shown(), 1);
  // Same rule as before: (150 - 4, 105 - 3) = (146, 102).
  EXPECT_EQ(window->pos(), QPoint(146, 102));
  // The second picture given to SetPicture is the one shown over a refusing target.
  EXPECT_EQ(window->grab().toImage().pixelColor(5, 5), QColor(Qt::red));
  drag.HideDragImage();
  EXPECT_FALSE(window->isVisible());
  DisplayDragImage(&source);
  EXPECT_TRUE(source.property("displayDragImage").toBool());
}

#include "formhelpers_test.moc"
