// The background check box: toggled by click and keys, its OnClick on every
// setting, and what it draws over its picture, enabled, disabled and with
// the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <cstdlib>
#include <functional>

#include "components/transcheck.h"
#include "core/glyphmodule.h"
#include "testsupport.h"
#include "core/commatext.h"
#include "core/replacestrings.h"
#include "core/valstorecall.h"
#include "widgets/formbuilding.h"
#include "widgets/formreplace.h"
#include "widgets/resourcebitmap.h"

using mirelo::TTransCheck;

namespace {

// Fixture: a 200 by 60 window holding the check box at (10,10) with a 12-pixel font, and a line
// edit below it; OnClick counts its calls in clicks and checks it was given the fixture's own box
// as sender.
class CheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(200, 60);
    check = new TTransCheck(&window);
    check->move(10, 10);
    check->SetCaption(QStringLiteral("全選択"));
    QFont font("IPAGothic");
    font.setPixelSize(12);
    check->setFont(font);
    edit = new QLineEdit(&window);
    edit->setGeometry(10, 32, 100, 20);
    check->OnClick = [this](TTransCheck& sender) {
      EXPECT_EQ(&sender, check);
      ++clicks;
    };
    window.show();
    // Waiting for the window to be exposed and then active comes before any focus call, since
    // hasFocus only holds inside the active window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Each test starts with the focus on the edit, so a click moving the focus to the check box,
    // and a focus frame appearing, can both be seen.
    edit->setFocus();
  }

  // Loads "TOP_BACK" from the glyph module; a failed load is recorded as a test failure and still
  // returns the empty pixmap, so the size checks that follow fail.
  QPixmap TopBack() {
    mirelo::TResourceBitmap loader;
    loader.SetModule(mirelo::GetGlyphModule());
    QPixmap picture;
    EXPECT_TRUE(loader.Get(picture, "TOP_BACK"));
    return picture;
  }

  QWidget window;
  TTransCheck* check = nullptr;
  QLineEdit* edit = nullptr;
  int clicks = 0;
};

// Tallies the pixels in area for which is returns true, both edges included: QRect(19, 2, 40, 13)
// covers x 19..58 and y 2..14, that is 40 * 13 = 520 pixels.
int Count(const QImage& image, const QRect& area, const std::function<bool(QColor)>& is) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += is(image.pixelColor(x, y));
  return n;
}

}  // namespace

// Three clicks come from the left click, Space and Return; the right click and 'a' change nothing.
// OnKeyPress sees all three keys, but Space and Return arrive with the key set to 0 and 'a'
// unchanged.
TEST_F(CheckTest, ClickSpaceAndEnterToggle) {
  std::vector<int> keys;
  check->OnKeyPress = [&](TTransCheck&, QChar& key) { keys.push_back(key.unicode()); };
  QTest::mouseClick(check->PaintBox(), Qt::LeftButton, {}, QPoint(8, 8));
  EXPECT_TRUE(check->Checked());
  EXPECT_TRUE(check->hasFocus()) << "a tab stop takes the focus";
  QTest::mouseClick(check->PaintBox(), Qt::RightButton, {}, QPoint(8, 8));
  EXPECT_TRUE(check->Checked()) << "only the left button clicks";
  QTest::keyClick(check, Qt::Key_Space);
  EXPECT_FALSE(check->Checked());
  QTest::keyClick(check, Qt::Key_Return);
  EXPECT_TRUE(check->Checked());
  QTest::keyClick(check, Qt::Key_A);
  EXPECT_TRUE(check->Checked());
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(keys, (std::vector<int>{0, 0, 'a'})) << "the keys it used arrive as 0";
}

// Without a tab stop the click still toggles but the edit keeps the focus; once disabled the click
// is ignored, so only one OnClick is counted.
TEST_F(CheckTest, NoFocusWithoutTabStopAndNoClickWhileDisabled) {
  check->SetTabStop(false);
  QTest::mouseClick(check->PaintBox(), Qt::LeftButton, {}, QPoint(8, 8));
  EXPECT_TRUE(check->Checked());
  EXPECT_FALSE(check->hasFocus());
  check->setEnabled(false);
  QTest::mouseClick(check->PaintBox(), Qt::LeftButton, {}, QPoint(8, 8));
  EXPECT_TRUE(check->Checked());
  EXPECT_EQ(clicks, 1);
}

// SetChecked fires OnClick twice for the same false value, but not while a TFormBuilding for the
// window exists, although the value is still stored.
TEST_F(CheckTest, SettingFiresOnClickEveryTimeButNotWhileItsFormIsBuilt) {
  check->SetChecked(false);
  check->SetChecked(false);
  EXPECT_EQ(clicks, 2) << "also when the value stays";
  {
    // The object lives only to the end of this block, so only the SetChecked inside it is quiet.
    mirelo::TFormBuilding building(&window);
    check->SetChecked(true);
  }
  EXPECT_TRUE(check->Checked());
  EXPECT_EQ(clicks, 2) << "a value stored with the form";
}

TEST_F(CheckTest, ItsCaptionTakesTheTerminologyReplacement) {
  mirelo::TValStoreCall store;
  // The value is a comma text of pairs, each itself a comma text of from and to, here one pair
  // turning "選択" into "抽出".
  store.SetValue("REPLACE_STRINGS", mirelo::ToCommaText({mirelo::ToCommaText({"選択", "抽出"})}));
  mirelo::ApplyToForm(mirelo::TReplaceStrings(&store), &window);
  // The value is removed before the caption is read, so the check shows ApplyToForm rewrote the
  // caption at once: "全選択" becomes "全抽出".
  store.DeleteValue("REPLACE_STRINGS");
  EXPECT_EQ(check->Caption(), QStringLiteral("全抽出"));
}

TEST_F(CheckTest, DrawsOverItsPicture) {
  const std::string dir = mirelo::test::FreshFolder("transcheck");
  const QPixmap back = TopBack();
  // Only the width is asserted, but the reference lookups below wrap both coordinates by 8.
  ASSERT_EQ(back.width(), 8);
  check->SetBackBitmap(back);
  check->SetChecked(true);
  const QImage tile = back.toImage();
  QImage image = check->grab().toImage();
  image.save(QString::fromStdString(dir + "checked.png"));
  // Points right of the caption and at the corners must show the tile from the box's own origin:
  // (108,1) reads tile (4,1), (111,15) reads (7,7), (60,2) reads (4,2).
  for (QPoint at : {QPoint(108, 1), QPoint(111, 15), QPoint(0, 0), QPoint(60, 2)})
    EXPECT_EQ(image.pixelColor(at), tile.pixelColor(at.x() % 8, at.y() % 8)) << at.x() << "," << at.y();
  EXPECT_GT(Count(image, QRect(19, 2, 40, 13), [](QColor c) { return c.lightness() < 60; }), 10) << "the caption";
  // The mark area must hold over 40 pixels that match neither of two tile colours, so the mark is
  // drawn over the picture.
  EXPECT_GT(Count(image, QRect(2, 2, 13, 13), [&](QColor c) { return c != tile.pixelColor(0, 0) && c != tile.pixelColor(1, 1); }), 40)
      << "the check mark";

  // An empty pixmap removes the picture, and the box is then filled with the SetColor colour.
  check->SetBackBitmap(QPixmap());
  check->SetColor(QColor(0xf0, 0xd0, 0xd0));
  EXPECT_EQ(check->grab().toImage().pixelColor(108, 1), QColor(0xf0, 0xd0, 0xd0)) << "no picture: the colour";

  check->SetBackBitmap(back);
  check->setEnabled(false);
  image = check->grab().toImage();
  image.save(QString::fromStdString(dir + "disabled.png"));
  // Disabled, the caption must show near-white shadow pixels, mid-grey pixels with red close to
  // blue, and no dark pixels at all.
  const QRect caption(19, 1, 50, 15);
  EXPECT_GT(Count(image, caption, [](QColor c) { return c.lightness() > 250; }), 5) << "white shadow";
  EXPECT_GT(Count(image, caption, [](QColor c) {
              return std::abs(c.red() - c.blue()) < 12 && c.red() > 100 && c.red() < 170;
            }), 5)
      << "grey text";
  EXPECT_EQ(Count(image, caption, [](QColor c) { return c.lightness() < 60; }), 0) << "no black text";
}

TEST_F(CheckTest, AFocusFrameAroundTheCaptionWhileFocused) {
  check->SetBackBitmap(TopBack());
  const int h = check->height();
  auto frameInk = [&] {
    const QImage image = check->grab().toImage();
    // Counts dark pixels in the single column x = h, from y 0 to h - 1, where the frame's left
    // edge is expected.
    return Count(image, QRect(h, 0, 1, h), [](QColor c) { return c.lightness() < 60; });
  };
  EXPECT_EQ(frameInk(), 0);
  check->setFocus();
  EXPECT_GT(frameInk(), 3);
  check->grab().save(QString::fromStdString(mirelo::test::FreshFolder("transcheck_focus") + "focused.png"));
  edit->setFocus();
  // Moving the focus back to the edit must remove the frame again.
  EXPECT_EQ(frameInk(), 0);
}
