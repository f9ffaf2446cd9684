// Qt's own dialogs and calendars made to match the Japanese screens. The host
// and the test programs set Qt up with the same call, so that the tests see
// what the user sees; every date picker of the screens takes its calendar
// pop-up from here, coloured like the board's day header.
#pragma once
#include <QString>

class QCalendarWidget;
class QDateEdit;

namespace mirelo {

// The name of the translator that UseJapaneseQt installs on the application.
inline constexpr const char* kQtTranslatorName = "qtbase_ja";

// Makes Japanese (Japan) the default locale and installs Qt's Japanese
// translation ("qtbase_ja" from `folder`, by default Qt's translations
// folder) on the application; without a QApplication only the locale is set.
// Call it before any widget is made: a widget keeps the locale it was made
// with. A later call whose file reads replaces the translation installed
// before. False when the file is missing or unreadable: Qt's dialogs then
// keep the texts they had (English at start-up) and the program runs on.
bool UseJapaneseQt(const QString& folder = QString());

// Saturday blue and Sunday red, in the day numbers and in the weekday names
// of the header, as the board colours its days.
void ColorWeekends(QCalendarWidget* calendar);

// Dates picked from a calendar pop-up that ColorWeekends coloured.
void SetCalendarPopup(QDateEdit* edit);

}  // namespace mirelo
