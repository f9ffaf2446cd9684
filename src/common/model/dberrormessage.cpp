/*
 * Passes a database error text through unchanged, except a duplicate-value error, which becomes a
 * notice naming the subject.
 */
#include "model/dberrormessage.h"

namespace mirelo {

std::string DbErrorMessage(std::string_view errorText, std::string_view subject) {
  if (errorText.find("値が重複している") == std::string_view::npos) return std::string(errorText);
  return std::string(subject) + "はすでに登録されています。重複登録はできません。";
}

}  // namespace mirelo
