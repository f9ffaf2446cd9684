/*
 * Builds the message lines shared by screens for a failed input check, statement or roll-up, each
 * line's colour taken from TNoteboxCall.
 */
#include "model/messagelines.h"

#include "core/noteboxcall.h"
#include "model/dberrormessage.h"

namespace mirelo {

TMessage FieldMessage(const TReplaceStrings& replace, const std::string& field, const std::string& problem) {
  return {{replace.Replace("\"" + field + "\""), TNoteboxCall::clRed},
          {replace.Replace(problem), TNoteboxCall::clBlack}};
}

// Only the subject passes the replacement before DbErrorMessage; the error text goes in as
// received.
TMessage QueryErrorMessage(const TReplaceStrings& replace, const std::string& error, const std::string& subject) {
  return {{DbErrorMessage(error, replace.Replace(subject)), TNoteboxCall::clRed},
          {"", TNoteboxCall::clBlack},
          {replace.Replace("エラーが発生しました。"), TNoteboxCall::clBlack}};
}

// The error goes in as given, with neither DbErrorMessage nor the replacement applied.
TMessage RollUpErrorMessage(const TReplaceStrings& replace, const std::string& error) {
  return {{error, TNoteboxCall::clRed},
          {"", TNoteboxCall::clBlack},
          {replace.Replace("エラーが発生しました。"), TNoteboxCall::clBlack}};
}

}  // namespace mirelo
