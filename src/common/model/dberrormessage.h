// DbErrorMessage: the database's error text turned into a message for the
// user. A duplicate key, which the database reports with the wording
// "値が重複している", names what was being saved instead of quoting SQL.
#pragma once
#include <string>
#include <string_view>

namespace mirelo {

// When errorText contains "値が重複している": subject followed directly by
// "はすでに登録されています。重複登録はできません。" (nothing of the error
// text). Otherwise errorText unchanged, also when it is empty.
std::string DbErrorMessage(std::string_view errorText, std::string_view subject);

}  // namespace mirelo
