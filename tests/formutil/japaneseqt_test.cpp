// Qt's own texts and calendars after the start-up that the host and every
// test program share (UseJapaneseQt, run by the test main): Japanese dialog
// texts and locale, a translation file that cannot be read, and the weekend
// colours of the date pickers' calendars.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTranslator>

#include "calendarlook.h"
#include "qtprint.h"
#include "testsupport.h"
#include "widgets/japaneseqt.h"

using namespace mirelo;

namespace {

std::vector<QTranslator*> Installed() {
  auto found = QCoreApplication::instance()->findChildren<QTranslator*>(kQtTranslatorName, Qt::FindDirectChildrenOnly);
  return {found.begin(), found.end()};
}

QString QtCancel() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }

QStringList Texts(const QWidget& dialog) {
  QStringList texts;
  for (const QLabel* label : dialog.findChildren<QLabel*>())
    if (!label->text().trimmed().isEmpty()) texts << label->text();
  for (const QPushButton* button : dialog.findChildren<QPushButton*>()) texts << button->text();
  return texts;
}

}  // namespace

TEST(JapaneseQt, QtsColourDialogAndTheLocaleAreJapanese) {
  EXPECT_EQ(QLocale().language(), QLocale::Japanese);
  EXPECT_EQ(QLocale().territory(), QLocale::Japan);
  EXPECT_EQ(QLocale().firstDayOfWeek(), Qt::Sunday);
  EXPECT_EQ(Installed().size(), 1u);
  QColorDialog dialog;
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("色を選択"));
  const QStringList texts = Texts(dialog);
  for (const char* text : {"基本カラー(&B)", "カスタムカラー(&C)", "色相(&E):", "OK", "キャンセル"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text << " in " << texts.join(" / ").toStdString();
  for (const char* english : {"Basic colors", "&Basic colors", "Cancel", "Select Color"})
    EXPECT_FALSE(texts.contains(QString::fromLatin1(english))) << english;
}

// A program whose translation is missing or damaged runs on: at start-up
// Qt's dialogs stay English, later the translation installed before stays.
TEST(JapaneseQt, ATranslationThatCannotBeReadChangesNothing) {
  const std::string empty = test::FreshFolder("japaneseqt-empty");
  const std::string damaged = test::FreshFolder("japaneseqt-damaged");
  test::WriteFileBytes(damaged + kQtTranslatorName + std::string(".qm"), "not a translation\n");
  const std::vector<std::pair<const char*, std::string>> folders = {
      {"no folder", test::TestBinDir() + "t/japaneseqt-none"}, {"no file", empty}, {"damaged file", damaged}};

  for (const auto& [what, folder] : folders) {
    EXPECT_FALSE(UseJapaneseQt(QString::fromStdString(folder))) << what;
    EXPECT_EQ(Installed().size(), 1u) << what;
    EXPECT_EQ(QtCancel(), QStringLiteral("キャンセル")) << what;
  }
  for (QTranslator* translator : Installed()) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
  ASSERT_EQ(QtCancel(), QStringLiteral("Cancel"));
  for (const auto& [what, folder] : folders) {
    EXPECT_FALSE(UseJapaneseQt(QString::fromStdString(folder))) << what;
    EXPECT_TRUE(Installed().empty()) << what;
    EXPECT_EQ(QtCancel(), QStringLiteral("Cancel")) << what << ": English, and on";
    EXPECT_EQ(QLocale().language(), QLocale::Japanese) << what;
  }
  EXPECT_TRUE(UseJapaneseQt());
  EXPECT_TRUE(UseJapaneseQt()) << "a second call replaces the first";
  EXPECT_EQ(Installed().size(), 1u);
  EXPECT_EQ(QtCancel(), QStringLiteral("キャンセル"));
}

// Qt's own calendar paints Saturday red; the board paints it blue.
TEST(JapaneseQt, CalendarsShowJapaneseNamesSaturdayBlueAndSundayRed) {
  QCalendarWidget calendar;
  calendar.setSelectedDate(QDate(2026, 12, 14));
  EXPECT_EQ(test::CalendarLook(&calendar), "12月 2026 | 日:red 月 火 水 木 金 土:red | 6:red 7 8 9 10 11 12:red");
  ColorWeekends(&calendar);
  EXPECT_EQ(test::CalendarLook(&calendar), "12月 2026 | 日:red 月 火 水 木 金 土:blue | 6:red 7 8 9 10 11 12:blue");

  QDateEdit picker;
  picker.setDate(QDate(2027, 1, 5));
  SetCalendarPopup(&picker);
  EXPECT_TRUE(picker.calendarPopup());
  EXPECT_EQ(test::CalendarLook(picker.calendarWidget()), "1月 2027 | 日:red 月 火 水 木 金 土:blue | 3:red 4 5 6 7 8 9:blue");
}
