// The real message window (no hook), driven under the offscreen platform:
// its look (kept as a PNG under t/noteboxdialog/) and its buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

#include "core/noteboxcall.h"
#include "testsupport.h"

using mirelo::TNoteboxCall;

namespace {

// Runs `act` on the modal window once it is up (the box's exec() is running).
void WhenModal(std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    act(w);
  });
  timer->start();
}

QPushButton* Button(QWidget* box, int n) {
  return box->findChild<QPushButton*>(QStringLiteral("NoteboxButton%1").arg(n));
}

bool IsRed(QRgb p) { return qRed(p) > 200 && qGreen(p) < 100 && qBlue(p) < 100; }
bool IsDark(QRgb p) { return qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100; }

struct Rows {
  int firstRed = -1, lastRed = -1, firstDark = -1, lastDark = -1;
};

Rows InkRows(const QImage& img) {
  Rows r;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      QRgb p = img.pixel(x, y);
      if (IsRed(p)) {
        if (r.firstRed < 0) r.firstRed = y;
        r.lastRed = y;
      } else if (IsDark(p)) {
        if (r.firstDark < 0) r.firstDark = y;
        r.lastDark = y;
      }
    }
  }
  return r;
}

}  // namespace

TEST(NoteboxDialog, StopMessageScreenshot) {
  TNoteboxCall note;
  note.AddLine("データベースを開けません。", TNoteboxCall::clRed);
  note.AddLine("", TNoteboxCall::clBlack);
  note.AddLine("システムを起動することができません。処理を終了します。", TNoteboxCall::clBlack);
  std::string png = mirelo::test::FreshFolder("noteboxdialog") + "stop.png";
  QString family, title;
  Rows rows;
  bool saved = false;
  WhenModal([&](QWidget* box) {
    title = box->windowTitle();
    auto* text = box->findChild<QLabel*>(QStringLiteral("NoteboxText"));
    if (text) {
      family = QFontInfo(text->font()).family();
      QImage shot = box->grab().toImage();
      saved = shot.save(QString::fromStdString(png));
      rows = InkRows(shot.copy(text->geometry()));
    }
    QTest::keyClick(box, Qt::Key_Return);
  });
  note.StopMessage(nullptr, note.GetText());
  EXPECT_EQ(title, QStringLiteral("エラー"));
  EXPECT_EQ(family, QStringLiteral("IPAGothic"));
  EXPECT_TRUE(saved) << png;
  // A red title line on top, black text below it, nothing red among the text.
  ASSERT_GE(rows.firstRed, 0);
  ASSERT_GE(rows.firstDark, 0);
  EXPECT_LT(rows.lastRed, rows.firstDark);
  EXPECT_GT(rows.lastDark - rows.firstDark, 6);  // the glyphs were drawn, not a stray pixel
}

TEST(NoteboxDialog, ButtonsGiveTheirAnswers) {
  TNoteboxCall note;
  note.AddLine("この作業は予定外作業ですか？", TNoteboxCall::clBlack);
  QWidget owner;
  QWidget* parent = nullptr;
  struct Case {
    int button;  // 0: Escape
    int32_t answer;
  } cases[] = {{1, 6}, {2, 7}, {3, 2}, {0, 2}};
  for (const Case& c : cases) {
    QStringList captions;
    WhenModal([&](QWidget* box) {
      parent = box->parentWidget();
      for (int n = 1; n <= 3; ++n)
        if (QPushButton* b = Button(box, n)) captions << b->text();
      if (c.button == 0) QTest::keyClick(box, Qt::Key_Escape);
      else QTest::mouseClick(Button(box, c.button), Qt::LeftButton);
    });
    int32_t answer = note.SelMessage3(&owner, note.GetText(), "", "はい（予定外作業）", "", "中止（再入力）");
    EXPECT_EQ(answer, c.answer) << c.button;
    EXPECT_EQ(parent, &owner);
    EXPECT_EQ(captions, (QStringList{"はい（予定外作業）", "いいえ", "中止（再入力）"}));
  }
}

// Enter takes the first button, as the callers' "press OK" texts expect.
TEST(NoteboxDialog, EnterChoosesTheFirstButton) {
  TNoteboxCall note;
  note.AddLine("変更する場合は OK ボタンを押して下さい。", TNoteboxCall::clBlack);
  QString first;
  WhenModal([&](QWidget* box) {
    first = Button(box, 1)->text();
    QTest::keyClick(box, Qt::Key_Return);
  });
  EXPECT_EQ(note.SelMessage2(nullptr, note.GetText()), 6);
  EXPECT_EQ(first, QStringLiteral("OK"));
}

// A question listing hundreds of orders scrolls inside the box: the box and
// its buttons stay on the screen, and the keys still answer.
TEST(NoteboxDialog, ALongListScrollsAndKeepsTheButtonsOnTheScreen) {
  TNoteboxCall note;
  note.AddLine("以下の受注も削除されます。", TNoteboxCall::clRed);
  for (int i = 0; i < 400; ++i) note.AddLine("A-" + std::to_string(i) + "  製品名  2026/12/20", TNoteboxCall::clBlack);
  QRect box, screen, button;
  bool scrolls = false;
  WhenModal([&](QWidget* w) {
    box = w->frameGeometry();
    screen = w->screen()->availableGeometry();
    button = QRect(Button(w, 1)->mapTo(w, QPoint(0, 0)), Button(w, 1)->size());
    scrolls = w->findChild<QWidget*>(QStringLiteral("NoteboxScroll")) != nullptr &&
              w->findChild<QLabel*>(QStringLiteral("NoteboxText")) != nullptr;
    QTest::keyClick(w, Qt::Key_Return);
  });
  EXPECT_EQ(note.SelMessage2(nullptr, note.GetText()), 6);
  EXPECT_TRUE(scrolls);
  EXPECT_LE(box.height(), screen.height());
  EXPECT_LE(button.bottom(), box.height());
}
