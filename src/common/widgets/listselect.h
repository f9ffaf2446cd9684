// Selecting a list box's item by its key: the data screens' list boxes hold
// one comma text per item whose first field is the row's key (a resource
// group's RESGRP_ID, then its remark).
#pragma once
#include <string>

class QListWidget;

namespace mirelo {

// Makes current the first item whose first comma field equals the key
// (byte for byte); with none, no item is current or selected afterwards,
// also when one was before. An item without fields is skipped.
void SelectListItemByKey(QListWidget& box, const std::string& key);

}  // namespace mirelo
