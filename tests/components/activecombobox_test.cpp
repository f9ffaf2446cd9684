// The active combo box: its colours while entered (also while its list is
// open) and after leaving, as they show on screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "components/activecombobox.h"
#include "testsupport.h"

using mirelo::TActiveComboBox;

namespace {

class ComboTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    edit = new QLineEdit(&window);
    combo = new TActiveComboBox(&window);
    combo->addItems({QStringLiteral("切削機１"), QStringLiteral("研磨機２")});
    editable = new TActiveComboBox(&window);
    editable->setEditable(true);
    editable->addItem(QStringLiteral("田中商事"));
    layout->addWidget(edit);
    layout->addWidget(combo);
    layout->addWidget(editable);
    window.resize(220, 110);
    window.show();
    // Focus moves send focus-in and focus-out events only inside the active window, so the fixture
    // waits for activation before any focus change.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The plain line edit takes the focus, so neither combo box has been entered when a test
    // starts.
    edit->setFocus();
  }

  // The field's ground as drawn, left of the arrow and away from the text.
  static QColor Ground(QWidget* w) {
    QImage image = w->grab().toImage();
    // The point 30 px in from the right edge and 5 px up from the bottom is read from the box's
    // own grab, so window position does not matter.
    return image.pixelColor(image.width() - 30, image.height() - 5);
  }
  // A box that is not editable is drawn as a button, shaded from its colour.
  static bool Shaded(const QColor& drawn, const QColor& color) {
    // Each channel may differ by up to 24. Against the colours below, active (0xff,0xff,0xc8) and
    // own (0xe8,0xf0,0xff) differ by 23, 15 and 55, so blue alone keeps one from passing for the
    // other.
    return std::abs(drawn.red() - color.red()) <= 24 && std::abs(drawn.green() - color.green()) <= 24 &&
           std::abs(drawn.blue() - color.blue()) <= 24;
  }

  QWidget window;
  QLineEdit* edit = nullptr;
  TActiveComboBox* combo = nullptr;
  TActiveComboBox* editable = nullptr;
};

}  // namespace

TEST_F(ComboTest, HighlightOnlyWhileEnteredAndItsOwnColoursBack) {
  const std::string dir = mirelo::test::FreshFolder("activecombobox");
  const QColor own(0xe8, 0xf0, 0xff), ownFont(0x20, 0x40, 0x80), active(0xff, 0xff, 0xc8);
  // The colours are set while both boxes are left, so the colours each box saves on entering are
  // these.
  for (TActiveComboBox* box : {combo, editable}) {
    box->SetColor(own);
    box->SetFontColor(ownFont);
    box->SetActiveColor(active);
  }
  window.grab().save(QString::fromStdString(dir + "left.png"));
  EXPECT_TRUE(Shaded(Ground(combo), own));
  // An editable box draws its field in the colour itself, so the check is exact here but shaded
  // for the button-style box.
  EXPECT_EQ(Ground(editable), own);

  combo->setFocus();
  EXPECT_EQ(combo->Color(), active);
  EXPECT_EQ(combo->FontColor(), QColor(Qt::black));
  EXPECT_TRUE(Shaded(Ground(combo), active));
  EXPECT_FALSE(Shaded(Ground(combo), own));
  combo->showPopup();
  // Events are processed so the list really opens before the colour is read; the box must still
  // count as entered.
  QApplication::processEvents();
  EXPECT_EQ(combo->Color(), active) << "an open list keeps the box entered";
  combo->hidePopup();
  QApplication::processEvents();
  window.grab().save(QString::fromStdString(dir + "entered.png"));

  editable->setFocus();
  // Focusing the editable box leaves the plain one, which must take back the colour and font
  // colour it had before entering.
  EXPECT_EQ(combo->Color(), own) << "the colours it had when entered";
  EXPECT_EQ(combo->FontColor(), ownFont);
  EXPECT_TRUE(Shaded(Ground(combo), own));
  EXPECT_EQ(Ground(editable), active);
  window.grab().save(QString::fromStdString(dir + "editable.png"));

  // Leaving the editable box for the line edit restores its own colour too, both in the property
  // and on screen.
  edit->setFocus();
  EXPECT_EQ(editable->Color(), own);
  EXPECT_EQ(Ground(editable), own);
}
