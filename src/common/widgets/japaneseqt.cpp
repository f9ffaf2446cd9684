/*
 * UseJapaneseQt sets the default locale first, so the locale holds even when there is no
 * application or the translation fails. It then loads a new translator and swaps it in for any
 * earlier one, which it finds by object name among the application's direct children. The calendar
 * helpers set the text foreground of single weekdays and keep each day's other format settings.
 */
#include "widgets/japaneseqt.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextCharFormat>
#include <QTranslator>

#include "widgets/drawhelpers.h"

namespace mirelo {

namespace {

void SetForeground(QCalendarWidget* calendar, Qt::DayOfWeek day, TColor color) {
  QTextCharFormat format = calendar->weekdayTextFormat(day);
  format.setForeground(ColorOf(color));
  calendar->setWeekdayTextFormat(day, format);
}

}  // namespace

bool UseJapaneseQt(const QString& folder) {
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return false;
  // Parented to the application, so it lives as long as the application and a later call can find
  // it among its children.
  auto* translator = new QTranslator(app);
  const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
  if (!translator->load(QString::fromLatin1(kQtTranslatorName), from)) {
    delete translator;
    return false;
  }
  // Plug-ins carry their own copy of this code: the application's children,
  // not a static here, tell what was installed before.
  for (QTranslator* before : app->findChildren<QTranslator*>(kQtTranslatorName, Qt::FindDirectChildrenOnly)) {
    QCoreApplication::removeTranslator(before);
    delete before;
  }
  translator->setObjectName(kQtTranslatorName);
  QCoreApplication::installTranslator(translator);
  return true;
}

void ColorWeekends(QCalendarWidget* calendar) {
  SetForeground(calendar, Qt::Saturday, clBlue);
  SetForeground(calendar, Qt::Sunday, clRed);
}

void SetCalendarPopup(QDateEdit* edit) {
  edit->setCalendarPopup(true);
  ColorWeekends(edit->calendarWidget());
}

}  // namespace mirelo
