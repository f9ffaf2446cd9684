// The byte limit of the edits, as a user meets it: full-width characters
// typed, committed by the input method and pasted into an edit of 30 bytes
// and a combo box of 20; what the program sets is shown whole. The cut
// itself as a table first.
#include "components/bytelimit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "components/activecombobox.h"
#include "components/activeedit.h"

namespace mirelo {
namespace {

QString Times(const QString& s, int n) { return s.repeated(n); }

TEST(ByteLimit, TheInsertedPartIsCutToFit) {
  const struct {
    const char* what;
    QString before, after;
    int cursor, max;
    std::optional<QString> kept;
    int keptCursor;
  } cases[] = {
      {"fits", "ab", "abc", 3, 4, "abc", 3},
      {"typed past the limit", "abcd", "abcde", 5, 4, std::nullopt, 0},
      {"a kanji into one free byte", "abc", "abcあ", 4, 4, std::nullopt, 0},
      {"pasted at the end", "", Times("か", 20), 20, 30, Times("か", 15), 15},
      {"pasted in the middle", "ab", "a" + Times("か", 20) + "b", 21, 30, "a" + Times("か", 14) + "b", 15},
      {"over a selection", "abcd", "a" + Times("か", 3) + "d", 4, 6, "aかかd", 3},
      {"half-width kana count one", "", "ｱｲｳｴｵ", 5, 3, "ｱｲｳ", 3},
      {"a longer stored text may shrink", Times("か", 20), Times("か", 19), 19, 30, Times("か", 19), 19},
      {"no limit", "", Times("か", 40), 40, 0, Times("か", 40), 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<TLimitedText> fitted = FitToByteLimit(c.before, c.after, c.cursor, c.max);
    ASSERT_EQ(fitted.has_value(), c.kept.has_value());
    if (!fitted) continue;
    EXPECT_EQ(fitted->text, *c.kept);
    EXPECT_EQ(fitted->cursor, c.keptCursor);
  }
}

class LimitedFields : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    edit = new TActiveEdit(&window);
    combo = new TActiveComboBox(&window);
    layout->addWidget(edit);
    layout->addWidget(combo);
    edit->SetMaxBytes(30);
    combo->SetMaxBytes(20);
    window.resize(300, 90);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    edit->setFocus();
  }

  // A key as a keyboard layout without an input method sends it.
  static void Type(QWidget* target, const QString& text) {
    for (QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(target, &press);
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(target, &release);
    }
  }
  static void Commit(QWidget* target, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(target, &event);
  }
  static void Paste(QWidget* target, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(target, QKeySequence::Paste);
  }

  QWidget window;
  TActiveEdit* edit = nullptr;
  TActiveComboBox* combo = nullptr;
};

TEST_F(LimitedFields, AnEditOf30BytesTakes15FullWidthCharacters) {
  EXPECT_EQ(edit->MaxBytes(), 30);
  Type(edit, Times("あ", 15));
  EXPECT_EQ(edit->text(), Times("あ", 15));
  Type(edit, "い");
  EXPECT_EQ(edit->text(), Times("あ", 15));
  Commit(edit, "う");
  EXPECT_EQ(edit->text(), Times("あ", 15));

  edit->clear();
  Paste(edit, Times("か", 20));
  EXPECT_EQ(edit->text(), Times("か", 15));
  EXPECT_EQ(edit->cursorPosition(), 15);

  // Typing on: half-width characters fill what is left byte by byte.
  edit->setText(Times("か", 14));
  Type(edit, "abc");
  EXPECT_EQ(edit->text(), Times("か", 14) + "ab");
  edit->setText(Times("か", 14));
  Commit(edit, "さしす");
  EXPECT_EQ(edit->text(), Times("か", 14) + "さ");
}

TEST_F(LimitedFields, TextSetByTheProgramIsShownWhole) {
  edit->setText(Times("長", 20));
  EXPECT_EQ(edit->text(), Times("長", 20));
  edit->end(false);
  Type(edit, "x");
  EXPECT_EQ(edit->text(), Times("長", 20));
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), Times("長", 19));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(edit->hasAcceptableInput());
  // Without a limit the edit takes anything, as before.
  edit->SetMaxBytes(0);
  edit->clear();
  Paste(edit, Times("か", 40));
  EXPECT_EQ(edit->text(), Times("か", 40));
}

// The program's own text set while a key is being handled: the edit shows
// an amount with its separators when Tab leaves it, and the combo box's
// field takes a stored name when a typed key completes it.
TEST_F(LimitedFields, TextTheProgramSetsDuringAKeyIsShownWhole) {
  edit->SetMaxBytes(7);
  struct Reformat : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::FocusOut) static_cast<QLineEdit*>(watched)->setText("1,234,567");
      return false;
    }
  } reformat;
  edit->installEventFilter(&reformat);
  Type(edit, "12345678");
  EXPECT_EQ(edit->text(), "1234567") << "the eighth digit is refused";
  QTest::keyClick(edit, Qt::Key_Tab);
  ASSERT_NE(QApplication::focusWidget(), edit);
  EXPECT_EQ(edit->text(), "1,234,567");
  edit->removeEventFilter(&reformat);

  combo->setFocus();
  QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [this](const QString& text) {
    if (text == "x") combo->lineEdit()->setText(Times("長", 12));
  });
  Type(combo, "x");
  EXPECT_EQ(combo->currentText(), Times("長", 12));
  Type(combo, "y");
  EXPECT_EQ(combo->currentText(), Times("長", 12)) << "typed past the limit: refused";
}

TEST_F(LimitedFields, AComboBoxOf20BytesTakes10FullWidthCharacters) {
  ASSERT_TRUE(combo->isEditable());
  combo->addItems({"取引先A", Times("長", 12)});
  combo->setFocus();
  combo->setEditText("");
  Type(combo, Times("あ", 11));
  EXPECT_EQ(combo->currentText(), Times("あ", 10));
  combo->setEditText("");
  Paste(combo, Times("か", 20));
  EXPECT_EQ(combo->currentText(), Times("か", 10));
  // An item chosen by the program is shown whole.
  combo->setCurrentIndex(1);
  EXPECT_EQ(combo->currentText(), Times("長", 12));
}

}  // namespace
}  // namespace mirelo
