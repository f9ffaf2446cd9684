// The board's colour settings: the thirteen items of the colour panel with
// their captions and settings keys, and the storing of one colour in its
// M_SYSTEM row. Colours are stored as the system's integers (blue-green-red
// order, pure blue 16711680) in REC_CT.
#pragma once
#include <string>

#include "core/sqlhelpers.h"

namespace mirelo {

class TDatabase;

// The caption of item `row` (1 to 13: "通常" ... "工程順序不正"); "" outside.
const char* GanttColorCaption(int row);

enum class TStoreColor {
  Updated,   // the row was there and now holds the colour
  Inserted,  // the row was missing and was made with the colour
  Failed,    // the database refused: `error` holds its text
  NoItem,    // `row` is outside 1..13: nothing written
};

// Writes the colour of item `row` into its M_SYSTEM row (SYS_ID the item's
// key) with the audit columns of `audit`; a missing row is inserted (as a
// 'SYSTEM' setting), since an update that changes nothing would leave the
// colour to the board until it is loaded again. Each statement runs on its
// own, as the settings are written everywhere.
TStoreColor StoreGanttColor(TDatabase& database, int row, int32_t color, const TAuditInfo& audit,
                            std::string& error);

}  // namespace mirelo
