/*
 * Builds the screen's two field messages by handing FieldMessage a field name and the text of its
 * problem.
 */
#include "logic/messages.h"

namespace mirelo::actuals {

TMessage PeriodSwappedMessage(const TReplaceStrings& replace) {
  return FieldMessage(replace, "予定作業期間", "の開始日と終了日が入れ替わっています。");
}

TMessage NoResourceMessage(const TReplaceStrings& replace) {
  return FieldMessage(replace, "作業リソース", "が選択されていません。");
}

}  // namespace mirelo::actuals
