// Enter on a form with the shared rule, typed as a user types it: it moves
// through the edits, presses the focused button, reaches controls added
// later, and leaves other windows alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "qtprint.h"
#include "widgets/enterkeyrule.h"
#include "widgets/formcomponents.h"

using mirelo::TEnterKeyRule;

namespace {

class Form : public QWidget {
 public:
  Form() {
    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : std::initializer_list<QWidget*>{first, second, ok, cancel}) layout->addWidget(w);
    QObject::connect(ok, &QPushButton::clicked, [this] { ++okClicks; });
    QObject::connect(cancel, &QPushButton::clicked, [this] { ++cancelClicks; });
    TEnterKeyRule::Install(this);
  }

  void ShowActive() {
    show();
    QApplication::setActiveWindow(this);
    ASSERT_TRUE(QTest::qWaitForWindowActive(this));
  }

  // Enter where the focus is, as the keyboard sends it.
  void Enter(Qt::Key key = Qt::Key_Return) { QTest::keyClick(QApplication::focusWidget(), key); }

  QLineEdit* first = new QLineEdit(this);
  QLineEdit* second = new QLineEdit(this);
  QPushButton* ok = new QPushButton(QStringLiteral("OK"), this);
  QPushButton* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
  int okClicks = 0;
  int cancelClicks = 0;
};

}  // namespace

TEST(EnterKeyRule, MovesThroughTheEditsAndPressesTheFocusedButton) {
  Form form;
  form.ShowActive();
  form.first->setFocus();
  QTest::keyClicks(form.first, QStringLiteral("abc"));
  form.Enter();
  EXPECT_EQ(QApplication::focusWidget(), form.second);
  form.Enter(Qt::Key_Enter);  // the keypad's Enter does the same
  EXPECT_EQ(QApplication::focusWidget(), form.ok);
  EXPECT_EQ(form.okClicks, 0) << "reaching a button does not press it";
  form.Enter();
  EXPECT_EQ(form.okClicks, 1);
  EXPECT_EQ(form.cancelClicks, 0);
  EXPECT_EQ(QApplication::focusWidget(), form.ok) << "pressing does not move on";
  EXPECT_EQ(form.first->text(), QStringLiteral("abc"));

  form.cancel->setFocus();
  form.Enter();
  EXPECT_EQ(form.cancelClicks, 1);
  EXPECT_EQ(form.okClicks, 1);
}

TEST(EnterKeyRule, ReachesControlsAddedLaterAndIsInstalledOnce) {
  Form form;
  auto* later = new QPushButton(QStringLiteral("変更 >>"), &form);
  int laterClicks = 0;
  QObject::connect(later, &QPushButton::clicked, [&] { ++laterClicks; });
  auto* panel = new QWidget(&form);
  auto* nested = new QLineEdit(panel);  // inside a panel added later
  form.layout()->addWidget(later);
  form.layout()->addWidget(panel);
  form.ShowActive();
  later->setFocus();
  form.Enter();
  EXPECT_EQ(laterClicks, 1);
  nested->setFocus();
  form.Enter();
  EXPECT_NE(QApplication::focusWidget(), nested);
  EXPECT_EQ(TEnterKeyRule::Install(&form), TEnterKeyRule::Install(&form));
  EXPECT_EQ(form.findChildren<TEnterKeyRule*>().size(), 1);
}

TEST(EnterKeyRule, LeavesOtherWindowsToThemselves) {
  Form form;
  form.ShowActive();
  // A window of its own that belongs to the form, as a pop-up list does.
  QDialog other(&form);
  auto* edit = new QLineEdit(&other);
  auto* next = new QLineEdit(&other);
  next->move(0, 30);
  int returns = 0;
  QObject::connect(edit, &QLineEdit::returnPressed, [&] { ++returns; });
  other.show();
  QApplication::setActiveWindow(&other);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(returns, 1) << "the window's own edit got its Enter";
  EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST(EnterKeyRule, StaysInsideItsFormAndLeavesFormsOfTheirOwn) {
  // A form inside a window, as a plug-in's form sits in the host's panel,
  // with a form of its own inside it, as a side panel.
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* outside = new QLineEdit(&window);
  auto* form = new QWidget(&window);
  auto* formLayout = new QVBoxLayout(form);
  auto* a = new QLineEdit(form);
  auto* b = new QLineEdit(form);
  auto* panel = new QWidget(form);
  auto* c = new QLineEdit(panel);
  (new QVBoxLayout(panel))->addWidget(c);
  mirelo::MarkOwnForm(panel);
  for (QWidget* w : std::initializer_list<QWidget*>{a, b, panel}) formLayout->addWidget(w);
  layout->addWidget(outside);
  layout->addWidget(form);
  TEnterKeyRule::Install(form);
  int returnsInPanel = 0;
  QObject::connect(c, &QLineEdit::returnPressed, [&] { ++returnsInPanel; });
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  b->setFocus();
  QTest::keyClick(b, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), c) << "on to the next control of the form";
  QTest::keyClick(c, Qt::Key_Return);
  EXPECT_EQ(returnsInPanel, 1) << "the panel is a form of its own: its Enter is its own";
  EXPECT_EQ(QApplication::focusWidget(), c);
  a->setFocus();
  QTest::keyClick(a, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), b);
  panel->setEnabled(false);
  b->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), b);
  QTest::keyClick(b, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), a) << "round to the first control, never out to the window";
}
