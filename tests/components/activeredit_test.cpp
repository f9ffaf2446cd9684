// The numeric edit: what typing and pasting leave in it, where its text
// stands, and the active edit's colours it keeps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "components/activeredit.h"
#include "testsupport.h"

using mirelo::TActiveREdit;

namespace {

// Two numeric edits, so focus can be moved away from the one under test.
class NumberEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    edit = new TActiveREdit(&window);
    other = new TActiveREdit(&window);
    layout->addWidget(edit);
    layout->addWidget(other);
    window.resize(200, 90);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    // Clearing after focusing leaves every test an empty, entered edit.
    edit->clear();
  }

  void Paste(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    // The paste goes through the edit's own key handling, the path a user's shortcut takes, so the
    // edit's filter applies.
    QTest::keySequence(edit, QKeySequence::Paste);
  }

  // The edit's background as drawn, away from frame and text.
  QColor Ground(QWidget* w) {
    const QImage image = w->grab().toImage();
    // The text stands at the right, so 6 px in from the left at mid height is plain background.
    return image.pixelColor(6, image.height() / 2);
  }

  QWidget window;
  TActiveREdit* edit = nullptr;
  TActiveREdit* other = nullptr;
};

}  // namespace

TEST_F(NumberEditTest, TypedLettersAreRefused) {
  // Only digits pass a keystroke: letters, the space, the minus and the point are all refused,
  // leaving "12345".
  QTest::keyClicks(edit, "12a3 b-4.5");
  // A key press that carries only text, with no key code, as an input method delivers it; the
  // full-width digit is refused when typed.
  QKeyEvent wide(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("６"));  // a full-width digit
  QApplication::sendEvent(edit, &wide);
  EXPECT_EQ(edit->text(), "12345");
  // Ctrl+A and Backspace are commands, not characters, so the filter lets them through.
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);  // commands still work
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), "") << "an empty text is allowed";
}

TEST_F(NumberEditTest, APasteIsTakenOnlyWhenItIsANumber) {
  struct Row {
    const char* pasted;
    const char* text;  // what the edit holds after "12" and the paste at its end
  };
  // Each pasted text is taken whole or not at all; refused texts leave "12" unchanged rather than
  // keeping any digits they contain.
  const Row rows[] = {
      {"34", "1234"},
      {"３４", "1234"},           // full-width digits are mapped
      {" 34\r\n", "1234"},       // as copied from a sheet's cell
      {"2026/02/30", "12"},      // its digits would be 20260230
      {"' OR 1=1 --", "12"},     // would be 11
      {"12a", "12"},
      {"受注 12-34 個", "12"},
      {"-5", "12"},
      {"", "12"},
  };
  for (const Row& row : rows) {
    edit->setText("12");
    // end(false) puts the cursor after "12" without selecting, so an accepted paste is appended.
    edit->end(false);
    Paste(QString::fromUtf8(row.pasted));
    EXPECT_EQ(edit->text().toStdString(), row.text) << row.pasted;
  }
  edit->setCursorPosition(1);
  Paste("9");
  // With the cursor after "1", pasting "9" gives "192".
  EXPECT_EQ(edit->text(), "192") << "inserted where the cursor stands";

  // The context menu's paste, "貼り付け" in Qt's Japanese, takes the same way.
  edit->clear();
  QGuiApplication::clipboard()->setText("7 kg 8");
  bool found = false;
  // sendEvent below blocks inside the context menu's own loop, so a zero timer is the way to act
  // on the menu while it is open.
  QTimer::singleShot(0, [&found] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* menu = qobject_cast<QMenu*>(w);
      if (!menu || !menu->isVisible()) continue;
      for (QAction* action : menu->actions()) {
        // startsWith is used because the action text may carry a shortcut after the label.
        if (!action->text().startsWith(QStringLiteral("貼り付け(&P)"))) continue;
        found = true;
        action->trigger();
      }
      // Closing every visible menu ends its loop, so sendEvent returns whether or not the action
      // was found.
      menu->close();
    }
  });
  QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(edit, &menuEvent);
  ASSERT_TRUE(found);
  // "7 kg 8" is refused whole, and the edit was cleared before, so nothing is pasted.
  EXPECT_EQ(edit->text(), "") << "refused whole";
}

TEST_F(NumberEditTest, TextSetByTheProgramIsShownAsGivenRightAligned) {
  // Text set by the program is not filtered: "A-12" stays as given.
  edit->setText("A-12");
  EXPECT_EQ(edit->text(), "A-12");
  EXPECT_TRUE(edit->alignment() & Qt::AlignRight);
  edit->setText("42");
  other->setFocus();
  const QImage image = edit->grab().toImage();
  // The scan finds the leftmost and rightmost dark pixels (grey below 100), skipping a 3 px border
  // at both sides.
  int left = image.width(), right = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 3; x < image.width() - 3; ++x)
      if (qGray(image.pixel(x, y)) < 100) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  // The leftmost digit pixel lies in the right half, and the rightmost lies within 12 px of the
  // edge.
  EXPECT_GT(left, image.width() / 2) << "the digits stand at the right";
  EXPECT_GT(right, image.width() - 12);
}

TEST_F(NumberEditTest, KeepsItsColoursOnEnterExitAndDisable) {
  const std::string dir = mirelo::test::FreshFolder("activeredit");
  const QColor own(0xee, 0xf4, 0xe8);
  other->setFocus();
  // The colours are set while the edit is left, so entering saves them.
  edit->SetColor(own);
  edit->SetActiveColor(QColor(0xff, 0xff, 0xc8));
  edit->setText("120");
  edit->setFocus();
  window.grab().save(QString::fromStdString(dir + "entered.png"));
  EXPECT_EQ(Ground(edit), QColor(0xff, 0xff, 0xc8));
  EXPECT_EQ(edit->FontColor(), QColor(Qt::black));
  other->setFocus();
  EXPECT_EQ(Ground(edit), own);
  edit->setEnabled(false);
  window.grab().save(QString::fromStdString(dir + "disabled.png"));
  // Disabled, the numeric edit shows the button face colour, as the plain active edit does.
  EXPECT_EQ(Ground(edit), edit->ButtonFaceColor());
  edit->setEnabled(true);
  // Re-enabled, it shows the window colour, not the colour set before.
  EXPECT_EQ(Ground(edit), edit->WindowColor());
}
