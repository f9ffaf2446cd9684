/*
 * Gives TDatabase its generic parts: the blob file methods, which only report the not-implemented
 * text, that text itself, and the format of SQL error texts.
 */
#include "bridgedatabase.h"

#include "core/asciicase.h"

namespace mirelo::bridge {

bool TDatabase::SetFileToBlob(TRecordSet*, const std::string&, const std::string&, std::string& error) {
  return GetNotImplementedText(error);
}

bool TDatabase::GetFileFromBlob(TRecordSet*, const std::string&, const std::string&, std::string& error) {
  return GetNotImplementedText(error);
}

bool TDatabase::GetNotImplementedText(std::string& error) const {
  // ClassName "TDatabaseCipher" gives "THIS METHOD IS NOT IMPLEMENTED IN TDATABASECIPHER CLASS".
  error = "THIS METHOD IS NOT IMPLEMENTED IN " + AsciiUpper(ClassName()) + " CLASS";
  return false;
}

std::string TDatabase::MakeSqlErrorText(const std::string& message, const std::string& sql) {
  // Message "no such table" and SQL "SELECT 1" give "no such table\r\n\r\nSELECT 1".
  return sql.empty() ? message : message + "\r\n\r\n" + sql;
}

}  // namespace mirelo::bridge
