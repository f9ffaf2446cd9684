// The active edit: its colours while entered, after leaving and while
// disabled, as they show on screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QVBoxLayout>

#include "components/activeedit.h"
#include "qtprint.h"
#include "testsupport.h"

using mirelo::TActiveEdit;

namespace {

// Two active edits with text, so the background is read beside the text and not under it.
class EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    first = new TActiveEdit(&window);
    second = new TActiveEdit(&window);
    first->setText(QStringLiteral("受注番号"));
    second->setText(QStringLiteral("部品名"));
    layout->addWidget(first);
    layout->addWidget(second);
    window.resize(220, 90);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    // Focus changes need an active window, or the edits would never see an enter or a leave.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  // The edit's background as drawn, away from frame and text.
  QColor Ground(TActiveEdit* edit) {
    QImage image = edit->grab().toImage();
    // The text stands at the left, so 6 px in from the right edge at mid height is plain
    // background.
    return image.pixelColor(image.width() - 6, image.height() / 2);
  }

  QWidget window;
  TActiveEdit* first = nullptr;
  TActiveEdit* second = nullptr;
};

}  // namespace

TEST_F(EditTest, EnteringTakesTheActiveColoursAndLeavingGivesThemBack) {
  const std::string dir = mirelo::test::FreshFolder("activeedit");
  const QColor own(0xee, 0xf4, 0xe8), ownFont(0x30, 0x30, 0x90);
  second->setFocus();  // the window gave the first edit the focus
  // The colours are set while the first edit is left, so entering it saves exactly these as its
  // own.
  first->SetColor(own);
  first->SetFontColor(ownFont);
  first->SetActiveColor(QColor(0xff, 0xff, 0xc8));

  first->setFocus();
  ASSERT_TRUE(first->hasFocus());
  window.grab().save(QString::fromStdString(dir + "entered.png"));
  // While entered, the edit shows the active colour with black text, whatever its own font colour
  // is.
  EXPECT_EQ(first->Color(), QColor(0xff, 0xff, 0xc8));
  EXPECT_EQ(first->FontColor(), QColor(Qt::black));
  EXPECT_EQ(Ground(first), QColor(0xff, 0xff, 0xc8));

  second->setFocus();
  window.grab().save(QString::fromStdString(dir + "left.png"));
  EXPECT_EQ(first->Color(), own) << "the colours it had when entered";
  EXPECT_EQ(first->FontColor(), ownFont);
  EXPECT_EQ(Ground(first), own);
  // The second edit was never given its own colours, yet entering it still shows its active
  // colour.
  EXPECT_EQ(second->Color(), second->ActiveColor());
  EXPECT_EQ(Ground(second), second->ActiveColor());
}

// Disabling shows ButtonFaceColor whatever colour was set, and enabling shows WindowColor rather
// than the colour set earlier.
TEST_F(EditTest, EnablingAndDisablingSetTheSystemColours) {
  const std::string dir = mirelo::test::FreshFolder("activeedit_enabled");
  first->SetColor(QColor(0xff, 0xd0, 0xd0));
  first->setEnabled(false);
  window.grab().save(QString::fromStdString(dir + "disabled.png"));
  EXPECT_EQ(first->Color(), first->ButtonFaceColor());
  EXPECT_EQ(Ground(first), first->ButtonFaceColor());
  // The colour is set again while disabled, yet enabling still replaces it with the window colour.
  first->SetColor(QColor(0xff, 0xd0, 0xd0));
  first->setEnabled(true);
  EXPECT_EQ(first->Color(), first->WindowColor()) << "whatever it was before";
  EXPECT_EQ(Ground(first), first->WindowColor());
}

namespace {

// A form that gives its first edit the focus when it shows, as the login
// does: the edit is entered once by that and once more by the window's
// activation, without being left in between.
class FocusOnShow : public QDialog {
 public:
  FocusOnShow() {
    auto* layout = new QVBoxLayout(this);
    first = new TActiveEdit(this);
    second = new TActiveEdit(this);
    layout->addWidget(first);
    layout->addWidget(second);
  }
  TActiveEdit* first;
  TActiveEdit* second;

 protected:
  // The base class shows the dialog first; the edit is then focused before the window is active,
  // and activation enters it a second time.
  void showEvent(QShowEvent* event) override {
    QDialog::showEvent(event);
    first->setFocus();
  }
};

}  // namespace

TEST(ActiveEdit, AnEditFocusedOnShowGivesBackItsOwnColoursWhenLeft) {
  FocusOnShow form;
  const QColor own(0xe8, 0xf0, 0xff), ownFont(0x20, 0x40, 0x20);
  form.first->SetColor(own);
  form.first->SetFontColor(ownFont);
  form.show();
  // Activation delivers the second entering; the test then checks that only the first one saved
  // the colours.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  ASSERT_TRUE(form.first->hasFocus());
  EXPECT_EQ(form.first->Color(), form.first->ActiveColor());

  form.second->setFocus();
  EXPECT_EQ(form.first->Color(), own) << "not the highlight, saved by the second entering";
  EXPECT_EQ(form.first->FontColor(), ownFont);
  QImage image = form.first->grab().toImage();
  EXPECT_EQ(image.pixelColor(image.width() - 6, image.height() / 2), own);
}

// A password character masks each typed character while text() keeps the real input.
TEST_F(EditTest, APasswordCharacterIsShownForEveryTypedOne) {
  first->SetPasswordChar(QLatin1Char('*'));
  first->clear();
  first->setFocus();
  QTest::keyClicks(first, QStringLiteral("abc"));
  EXPECT_EQ(first->text(), QStringLiteral("abc"));
  // Three typed characters show as three '*'.
  EXPECT_EQ(first->displayText(), QStringLiteral("***")) << "the style's own mask is a bullet";
  EXPECT_EQ(first->Color(), first->ActiveColor()) << "the colours work as before";
  second->setFocus();
  // The edit never got its own colour, so after leaving it shows the window colour.
  EXPECT_EQ(first->Color(), first->WindowColor());

  // A null QChar turns the mask off, and the real text shows again.
  first->SetPasswordChar(QChar());
  EXPECT_EQ(first->displayText(), QStringLiteral("abc"));
}
