/*
 * Refills a customer combo from the distinct customer names of the orders, keeping the chosen text
 * when it is still listed.
 */
#include "reportframe/customercombo.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "core/query.h"

namespace mirelo::report {

void RefillCustomerCombo(TDatabase& database, QComboBox* combo) {
  const QString chosen = combo->currentText();
  TQuery q(&database);
  if (!q.OpenRecordSet("SELECT DISTINCT CST_NM FROM T_ORDER WHERE CST_NM IS NOT NULL ORDER BY CST_NM")) return;
  // Blocking the combo's signals keeps clearing and refilling from firing change handlers.
  const QSignalBlocker quiet(combo);
  combo->clear();
  combo->addItem(QString());
  for (; !q.IsEOF(); q.MoveNext()) combo->addItem(QString::fromStdString(q.Fetch("CST_NM")));
  const int index = chosen.isEmpty() ? -1 : combo->findText(chosen, Qt::MatchExactly);
  // No earlier choice, or no match, selects the empty first item.
  combo->setCurrentIndex(index > 0 ? index : 0);
}

}  // namespace mirelo::report
