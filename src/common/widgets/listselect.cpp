/*
 * Clears the current row and the selection first. Then it splits each item's text as comma text
 * and makes current the first item whose first field matches the key.
 */
#include "widgets/listselect.h"

#include <QListWidget>

#include "core/commatext.h"

namespace mirelo {

void SelectListItemByKey(QListWidget& box, const std::string& key) {
  box.setCurrentRow(-1);
  box.clearSelection();
  for (int i = 0; i < box.count(); ++i) {
    const std::vector<std::string> fields = FromCommaText(box.item(i)->text().toStdString());
    if (fields.empty() || fields[0] != key) continue;
    box.setCurrentRow(i);
    return;
  }
}

}  // namespace mirelo
