#include "logic/messages.h"

#include "core/noteboxcall.h"
#include "model/dberrormessage.h"

namespace mirelo::actuals {

TMessage FieldMessage(const TReplaceStrings& replace, const std::string& field, const std::string& problem) {
  return {{replace.Replace("\"" + field + "\""), TNoteboxCall::clRed}, {replace.Replace(problem), TNoteboxCall::clBlack}};
}

TMessage PeriodSwappedMessage(const TReplaceStrings& replace) {
  return FieldMessage(replace, "予定作業期間", "の開始日と終了日が入れ替わっています。");
}

TMessage NoResourceMessage(const TReplaceStrings& replace) {
  return FieldMessage(replace, "作業リソース", "が選択されていません。");
}

TMessage QueryErrorMessage(const TReplaceStrings& replace, const std::string& error, const std::string& subject) {
  return {{DbErrorMessage(error, replace.Replace(subject)), TNoteboxCall::clRed},
          {"", TNoteboxCall::clBlack},
          {replace.Replace("エラーが発生しました。"), TNoteboxCall::clBlack}};
}

TMessage RollUpErrorMessage(const TReplaceStrings& replace, const std::string& error) {
  return {{error, TNoteboxCall::clRed},
          {"", TNoteboxCall::clBlack},
          {replace.Replace("エラーが発生しました。"), TNoteboxCall::clBlack}};
}

}  // namespace mirelo::actuals
