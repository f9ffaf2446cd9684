// The self-drawn radio buttons as a form uses them: two groups on two
// panels, driven by code, mouse and keys, while the form is built and after;
// and how they look on the background picture of the screens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>
#include <functional>

#include "components/transradio.h"
#include "core/commatext.h"
#include "core/glyphmodule.h"
#include "core/valstorecall.h"
#include "testsupport.h"
#include "widgets/formbuilding.h"
#include "widgets/formreplace.h"
#include "widgets/resourcebitmap.h"

using mirelo::TTransRadio;

namespace {

// A panel that notes the keys its radios pass on.
class Panel : public QWidget {
 public:
  using QWidget::QWidget;
  // Collects the text of each key press that reaches the panel, so a key a radio did not use shows
  // up here.
  std::string keys;

 protected:
  void keyPressEvent(QKeyEvent* event) override { keys += event->text().toStdString(); }
};

// Fixture: radios A, B, C on the left panel and D, E on the right, 24 pixels apart from y 8, held
// in radios in that order.
class RadioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(280, 120);
    left = new Panel(&window);
    right = new Panel(&window);
    left->setGeometry(0, 0, 140, 120);
    right->setGeometry(140, 0, 140, 120);
    int y = 8;
    // The comma expression pushes the radio and then steps y, giving A at 8, B at 32, C at 56.
    for (const char* name : {"A", "B", "C"}) radios.push_back(Make(left, name, y)), y += 24;
    y = 8;
    for (const char* name : {"D", "E"}) radios.push_back(Make(right, name, y)), y += 24;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  TTransRadio* Make(QWidget* parent, const char* name, int y) {
    auto* r = new TTransRadio(parent);
    r->setObjectName(name);
    r->SetCaption(name);
    r->move(8, y);
    // OnClick appends the radio's object name, so clicks reads like "C" and shows which radio
    // fired and in which order.
    r->OnClick = [this](TTransRadio& radio) { clicks += radio.objectName().toStdString(); };
    return r;
  }
  // Indexes by letter: R('D') is radios[3]; only 'A' to 'E' are valid.
  TTransRadio* R(char name) { return radios[static_cast<size_t>(name - 'A')]; }
  // "ABC|DE" as 0 and 1.
  std::string States() {
    std::string s;
    // The bar goes before index 3, where the right panel's radios start; A and E checked gives
    // "100|01".
    for (size_t i = 0; i < radios.size(); ++i) s += std::string(i == 3 ? "|" : "") + (radios[i]->Checked() ? "1" : "0");
    return s;
  }
  void Key(char name, Qt::Key key) {
    R(name)->setFocus();
    QTest::keyClick(R(name), key);
  }

  QWidget window;
  Panel* left = nullptr;
  Panel* right = nullptr;
  std::vector<TTransRadio*> radios;
  std::string clicks;
};

}  // namespace

// Rows run in order, each starting from the states the last one left; clicks is cleared per row.
// Inside TFormBuilding, A and B both stay checked and nothing fires; afterwards checking C clears
// A and B but not D, and a disabled C checked by code still fires and clears A.
TEST_F(RadioTest, GroupsAreSiblingsAndOnClickFollowsTheCheck) {
  struct Row {
    const char* what;
    std::function<void()> action;
    const char* states;
    const char* clicks;
  };
  const std::vector<Row> rows = {
      {"values of the form's description",
       [&] {
         // Ends with the lambda, so only these three values are set while the form is built.
         mirelo::TFormBuilding building(&window);
         R('A')->SetChecked(true);
         R('B')->SetChecked(true);
         R('D')->SetChecked(true);
       },
       "110|10", ""},
      {"checking one unchecks its siblings", [&] { R('C')->SetChecked(true); }, "001|10", "C"},
      {"checking a checked one fires again", [&] { R('C')->SetChecked(true); }, "001|10", "C"},
      {"unchecking never fires", [&] { R('C')->SetChecked(false); }, "000|10", ""},
      {"a click", [&] { QTest::mouseClick(R('B'), Qt::LeftButton); }, "010|10", "B"},
      {"another panel is another group", [&] { QTest::mouseClick(R('E'), Qt::LeftButton); }, "010|01", "E"},
      {"space", [&] { Key('A', Qt::Key_Space); }, "100|01", "A"},
      {"Enter", [&] { Key('A', Qt::Key_Return); }, "100|01", "A"},
      {"another key", [&] { Key('C', Qt::Key_X); }, "100|01", ""},
      {"a click on a disabled one",
       [&] {
         R('C')->setEnabled(false);
         // The click on the disabled C changes nothing and fires nothing.
         QTest::mouseClick(R('C'), Qt::LeftButton);
       },
       "100|01", ""},
      {"a disabled one checked by code", [&] { R('C')->SetChecked(true); }, "001|01", "C"},
  };
  for (const Row& row : rows) {
    clicks.clear();
    row.action();
    EXPECT_EQ(States(), row.states) << row.what;
    EXPECT_EQ(clicks, row.clicks) << row.what;
  }
  // Only the X sent to C, a radio of the left panel, reaches the panel; the Space and Enter sent
  // to A never arrive.
  EXPECT_EQ(left->keys, "x") << "space and Enter are used up, other keys go on";
}

// Clicking B, which has no tab stop, checks it while D keeps the focus; clicking A, a tab stop,
// takes the focus.
TEST_F(RadioTest, FocusByClickOnlyForATabStop) {
  R('D')->setFocus();
  R('B')->SetTabStop(false);
  QTest::mouseClick(R('B'), Qt::LeftButton);
  EXPECT_TRUE(R('D')->hasFocus());
  EXPECT_TRUE(R('B')->Checked());
  QTest::mouseClick(R('A'), Qt::LeftButton);
  EXPECT_TRUE(R('A')->hasFocus());
}

// The replacement is applied to the tooltip as well as the caption, "未完了" becoming "未終了" in both.
TEST_F(RadioTest, CaptionTakesTheFormsTerminology) {
  mirelo::TValStoreCall store;
  store.SetValue("REPLACE_STRINGS", mirelo::ToCommaText({mirelo::ToCommaText({"完了", "終了"})}));
  R('A')->SetCaption(QStringLiteral("未完了"));
  R('A')->setToolTip(QStringLiteral("状態が未完了の情報のみを表示します"));
  mirelo::ApplyToForm(mirelo::TReplaceStrings(&store), &window);
  store.DeleteValue("REPLACE_STRINGS");
  EXPECT_EQ(R('A')->Caption(), QStringLiteral("未終了"));
  EXPECT_EQ(R('A')->toolTip(), QStringLiteral("状態が未終了の情報のみを表示します"));
}

// The three status buttons of the actual-results screen on "TOP_BACK", and
// each state of one button, kept as pictures to look at.
TEST(RadioLook, OnTheScreensBackground) {
  const std::string dir = mirelo::test::FreshFolder("transradio");
  mirelo::TResourceBitmap bitmaps;
  bitmaps.SetModule(mirelo::GetGlyphModule());
  QPixmap back;
  ASSERT_TRUE(bitmaps.Get(back, "TOP_BACK"));

  QWidget form;
  // The font is set on the form, and the radios take it from there.
  form.setFont([] {
    QFont f(QStringLiteral("IPAPGothic"));
    f.setPixelSize(12);
    return f;
  }());
  form.resize(130, 100);
  std::vector<TTransRadio*> radios;
  int y = 4;
  for (const char* caption : {"未完了", "完了", "すべて"}) {
    auto* r = new TTransRadio(&form);
    r->SetCaption(QString::fromUtf8(caption));
    r->SetBackBitmap(back);
    r->move(4, y);
    y += 20;
    radios.push_back(r);
  }
  // This radio gets no background picture, so the engraved caption is checked on the plain panel
  // colour.
  auto* disabled = new TTransRadio(&form);
  disabled->SetCaption(QStringLiteral("使用不可"));
  disabled->move(4, y);
  disabled->setEnabled(false);
  radios[0]->SetChecked(true);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QApplication::setActiveWindow(&form);
  radios[1]->setFocus();
  // Lets the focus change be handled before the grabs are taken.
  QApplication::processEvents();

  QImage shot = form.grab().toImage();
  ASSERT_TRUE(shot.save(QString::fromStdString(dir + "radios.png")));
  for (int i = 0; i < 3; ++i) radios[static_cast<size_t>(i)]->grab().save(QString::fromStdString(dir + "radio" + std::to_string(i) + ".png"));

  // The background picture shows through right of the captions, tiled from
  // each button's own corner.
  QImage top = radios[2]->grab().toImage();
  // (110,2) must match the picture at (110 mod width, 2 mod height), measured from the third
  // button's own corner and not from the form's.
  EXPECT_EQ(top.pixelColor(110, 2), back.toImage().pixelColor(110 % back.width(), 2 % back.height()));
  // Without a picture the panel colour; a disabled caption is engraved:
  // grey strokes with a light shadow.
  QImage off = disabled->grab().toImage();
  EXPECT_EQ(off.pixelColor(110, 2), disabled->Color());
  int grey = 0, light = 0;
  for (int yy = 0; yy < off.height(); ++yy)
    for (int xx = 17; xx < off.width(); ++xx) {
      QColor c = off.pixelColor(xx, yy);
      // grey counts pixels with every channel at most 0xa0; light counts pixels whose red is more
      // than 8 above the panel colour's red.
      grey += c.red() <= 0xa0 && c.green() <= 0xa0 && c.blue() <= 0xa0;
      light += c.red() > disabled->Color().red() + 8;
    }
  EXPECT_GT(grey, 10);
  EXPECT_GT(light, 10);
  // The focus frame, dotted along its left edge (x = H), around "完了" only.
  auto dots = [](const QImage& image) {
    int n = 0;
    // Counts pure black pixels in column 17.
    for (int yy = 0; yy < image.height(); ++yy) n += image.pixelColor(17, yy) == QColor(Qt::black);
    return n;
  };
  // The focused second button must show at least 6 dots and the unfocused third none.
  EXPECT_GE(dots(radios[1]->grab().toImage()), 6);
  EXPECT_EQ(dots(radios[2]->grab().toImage()), 0);
}
