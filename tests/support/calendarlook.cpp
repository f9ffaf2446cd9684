/*
 * Reads a QCalendarWidget through its inner children, found by their object names: the month and
 * year tool buttons, and the table view whose model holds the grid. Of that model, the header row
 * 0 and row 2 are written cell by cell, each with a mark for its foreground colour. A missing
 * calendar, view or model gives a bracketed placeholder instead of a crash.
 */
#include "calendarlook.h"

#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QColor>
#include <QTableView>
#include <QToolButton>

namespace mirelo::test {

namespace {

std::string ColorMark(const QVariant& value) {
  const QColor color = value.value<QColor>();
  // Black adds no mark, red and blue add their names, and any other colour adds its #rrggbb name.
  if (color == QColor(Qt::black)) return "";
  if (color == QColor(Qt::red)) return ":red";
  if (color == QColor(Qt::blue)) return ":blue";
  return ":" + color.name().toStdString();
}

// The columns of a weekday each, not the week numbers.
std::string Row(const QAbstractItemModel& model, int row) {
  std::string line;
  for (int col = 0; col < model.columnCount(); ++col) {
    // A column whose row-0 text is empty is skipped, and that is how the week-number column is
    // left out.
    if (model.index(0, col).data(Qt::DisplayRole).toString().isEmpty()) continue;
    const QModelIndex cell = model.index(row, col);
    const QString text = cell.data(Qt::DisplayRole).toString();
    if (!line.empty()) line += " ";
    line += text.toStdString() + ColorMark(cell.data(Qt::ForegroundRole));
  }
  return line;
}

std::string ButtonText(QCalendarWidget* calendar, const char* name) {
  auto* button = calendar->findChild<QToolButton*>(name);
  // A button that is not found shows as "?".
  return button != nullptr ? button->text().toStdString() : "?";
}

}  // namespace

std::string CalendarLook(QCalendarWidget* calendar) {
  if (calendar == nullptr) return "(no calendar)";
  auto* view = calendar->findChild<QTableView*>("qt_calendar_calendarview");
  if (view == nullptr || view->model() == nullptr) return "(no calendar view)";
  return ButtonText(calendar, "qt_calendar_monthbutton") + " " + ButtonText(calendar, "qt_calendar_yearbutton") +
         " | " + Row(*view->model(), 0) + " | " + Row(*view->model(), 2);
}

}  // namespace mirelo::test
