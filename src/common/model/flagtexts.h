// The words the data screens show for the status columns of orders, order
// lines and jobs: STS_FG and IND_FG in a long form (legends, labels) and a
// short one (narrow grid cells), and the kind and text of a result flag
// RLT_FG. Every word passes through the screen's terminology replacement.
#pragma once
#include <string>

#include "core/replacestrings.h"

namespace mirelo {

// STS_FG: 0 "未着手" / "未", 1 "仕掛中" / "掛", 2 "完了" / "完", any other value
// "------" / "--".
std::string GetStsFgText(int value, const TReplaceStrings& replace, bool longForm);

// IND_FG: 0 "未作成" / "未", 1 "作成済" / "済", any other value "------" / "--".
std::string GetIndFgText(int value, const TReplaceStrings& replace, bool longForm);

// The kind of a result flag: 1 unplanned work for 1 and 3 (the unplanned
// bit wins), 2 deficient routing for 2, 0 for anything else (0, the held 4,
// values below 0 or above 3).
int GetRltFgKind(int value);

// The kind's text: "予定外作業", "工順不備" or "（不備なし）".
std::string GetRltFgText(int value, const TReplaceStrings& replace);

}  // namespace mirelo
