/*
 * Wraps the record-set and statement calls of a dynamically loaded library behind one handle per
 * TQuery. The constructor binds the library's exports into function-pointer members through the
 * table EntryPoints builds. A slot left null makes the methods that need it answer false, 0 or "".
 * Each statement method first closes the previous handle through CheckIndex and then stores the
 * new one, so row reading, error text and counts refer to the last statement run. Texts come back
 * through a length call followed by a copy call, done by ReadText and FetchInto.
 */
#include "core/query.h"

#include <cstdlib>
#include <new>

#include "core/database.h"

namespace mirelo {

namespace {

// Reads a text of the library: the length call, then the text call into a
// buffer of that length plus its terminator. Any failure gives "".
template <class LengthFn, class TextFn>
std::string ReadText(LengthFn length, TextFn text) {
  // Any exception from the two calls or from allocating the buffer ends in "" instead of leaving
  // the function.
  try {
    int32_t n = length();
    // A length of 0 or less skips the copy call and gives "".
    if (n <= 0) return std::string();
    // n zero bytes. The library writes the n characters and then its terminator, which falls on
    // the string's own terminator slot at s[n], so the size stays n.
    std::string s(static_cast<size_t>(n), '\0');
    text(s.data());
    return s;
  } catch (...) {
    return std::string();
  }
}

}  // namespace

// Pairs each export name with the member it is bound into. The array size of 28 must match the
// count of entries, so a new entry point needs a line here and a member in the class.
std::array<TEntryPoint, 28> TQuery::EntryPoints() {
  return {Entry("dlinkOpenRecordSet", openRecordSet_),
          Entry("dlinkExecuteSQL", executeSQL_),
          Entry("dlinkClose", close_),
          Entry("dlinkIsErr", isErr_),
          Entry("dlinkGetErrLength", getErrLength_),
          Entry("dlinkGetErr", getErr_),
          Entry("dlinkGetValueLength", getValueLength_),
          Entry("dlinkGetValue", getValue_),
          Entry("dlinkMoveNext", moveNext_),
          Entry("dlinkMovePrev", movePrev_),
          Entry("dlinkMoveFirst", moveFirst_),
          Entry("dlinkMoveLast", moveLast_),
          Entry("dlinkIsEOF", isEOF_),
          Entry("dlinkIsBOF", isBOF_),
          Entry("dlinkGetCount", getCount_),
          Entry("dlinkSetFileToBlob", setFileToBlob_),
          Entry("dlinkGetFileFromBlob", getFileFromBlob_),
          Entry("dlinkGetErrCode", getErrCode_),
          Entry("dlinkStrParamAppend", strParamAppend_),
          Entry("dlinkNumParamAppend", numParamAppend_),
          Entry("dlinkParamRemove", paramRemove_),
          Entry("dlinkParamGetStrRemove", paramGetStrRemove_),
          Entry("dlinkParamGetNumRemove", paramGetNumRemove_),
          Entry("dlinkParamIsErr", paramIsErr_),
          Entry("dlinkParamGetErrLength", paramGetErrLength_),
          Entry("dlinkParamGetErr", paramGetErr_),
          Entry("dlinkParamGetValueLength", paramGetValueLength_),
          Entry("dlinkParamGetValue", paramGetValue_)};
}

// With no database or an unloaded library nothing is bound, so every slot stays null and each
// method takes its early exit.
TQuery::TQuery(TDatabase* database) {
  if (database == nullptr || !database->Library().IsOpen()) return;
  database->Library().Bind(EntryPoints());
}

TQuery::~TQuery() {
  // Closes any open handle, then calls paramRemove_ only when it was bound.
  CheckIndex();
  if (paramRemove_) paramRemove_();
}

void TQuery::CheckIndex() {
  // Without close_ the handle is dropped rather than closed; either way handle_ becomes -1, so
  // later calls see no handle.
  if (handle_ != -1 && close_) close_(handle_);
  handle_ = -1;
}

// Shared by OpenRecordSet and ExecuteSQL, whose entry points Run takes as one function type. A
// missing entry point leaves handle_ at -1 once the old handle is closed.
bool TQuery::Run(TdlinkOpenRecordSet fn, const std::string& sql) {
  CheckIndex();
  if (!fn) return false;
  handle_ = fn(sql.c_str());
  // Success is judged by IsErrorFound on the new handle, so a returned -1 counts as failure.
  return !IsErrorFound();
}

bool TQuery::OpenRecordSet(const std::string& sql) { return Run(openRecordSet_, sql); }

bool TQuery::ExecuteSQL(const std::string& sql) { return Run(executeSQL_, sql); }

bool TQuery::ExecuteSQLEx(const std::string& sql, int32_t& count, std::string& error) {
  count = 0;
  error.clear();
  CheckIndex();
  // Unlike ExecuteSQL, all five entry points must be bound, since both the success path and the
  // failure path read from the library.
  if (!executeSQL_ || !getCount_ || !getErrLength_ || !getErr_ || !getErrCode_) return false;
  handle_ = executeSQL_(sql.c_str());
  if (IsErrorFound()) {
    error = GetLastError();
    // On failure, count carries the library's error code rather than a row count, and error
    // carries its text.
    count = GetLastErrorCode();
    return false;
  }
  count = ExecuteCount();
  return true;
}

// Reports an error in three cases: no handle, no isErr_ to ask, or isErr_ answering 0. Any other
// answer counts as no error.
bool TQuery::IsErrorFound() const { return handle_ == -1 || !isErr_ || isErr_(handle_) == 0; }

std::string TQuery::GetLastError() const {
  if (handle_ == -1 || !getErrLength_ || !getErr_) return std::string();
  int32_t h = handle_;
  return ReadText([&] { return getErrLength_(h); }, [&](char* dest) { getErr_(h, dest); });
}

int32_t TQuery::GetLastErrorCode() const { return handle_ != -1 && getErrCode_ ? getErrCode_(handle_) : 0; }

std::string TQuery::Fetch(const char* column) const {
  std::string value;
  FetchInto(column, value);
  return value;
}

void TQuery::FetchInto(const char* column, std::string& value) const {
  // Cleared first so every early exit leaves "", while the string keeps its capacity.
  value.clear();
  if (handle_ == -1 || !getValueLength_ || !getValue_ || column == nullptr) return;
  try {
    const int32_t n = getValueLength_(handle_, column);
    if (n <= 0) return;
    // resize reuses the existing capacity when it is large enough, which is why readers of many
    // rows pass the same string.
    value.resize(static_cast<size_t>(n));
    getValue_(handle_, column, value.data());
  } catch (...) {
    // Any exception gives "", as in ReadText.
    value.clear();
  }
}

// Only an answer of exactly 1 counts as true; the cursor moves below follow the same rule.
bool TQuery::IsEOF() const { return handle_ != -1 && isEOF_ && isEOF_(handle_) == 1; }

bool TQuery::IsBOF() const { return handle_ != -1 && isBOF_ && isBOF_(handle_) == 1; }

bool TQuery::MoveNext() { return handle_ != -1 && moveNext_ && moveNext_(handle_) == 1; }

bool TQuery::MovePrev() { return handle_ != -1 && movePrev_ && movePrev_(handle_) == 1; }

bool TQuery::MoveFirst() { return handle_ != -1 && moveFirst_ && moveFirst_(handle_) == 1; }

bool TQuery::MoveLast() { return handle_ != -1 && moveLast_ && moveLast_(handle_) == 1; }

int32_t TQuery::ExecuteCount() const { return handle_ != -1 && getCount_ ? getCount_(handle_) : 0; }

// Same order as Run: close the old handle, call, then judge the new handle.
bool TQuery::SetFileToBlob(const std::string& sql, const std::string& field, const std::string& file) {
  CheckIndex();
  if (!setFileToBlob_) return false;
  handle_ = setFileToBlob_(sql.c_str(), field.c_str(), file.c_str());
  return !IsErrorFound();
}

bool TQuery::GetFileFromBlob(const std::string& sql, const std::string& field, const std::string& file) {
  CheckIndex();
  if (!getFileFromBlob_) return false;
  handle_ = getFileFromBlob_(sql.c_str(), field.c_str(), file.c_str());
  return !IsErrorFound();
}

std::string TQuery::ParamError(int32_t index) const {
  // index is the negative result of an append or get-remove call, handed back to the library to
  // fetch its message.
  return ReadText([&] { return paramGetErrLength_(index); }, [&](char* dest) { paramGetErr_(index, dest); });
}

bool TQuery::ParamAppend(const std::string& name, TParamType direction, TServerType type, const std::string& value,
                         std::string& error) {
  error.clear();
  // Both append entry points and the error pair must be bound, whichever type is asked for.
  if (!strParamAppend_ || !numParamAppend_ || !paramGetErrLength_ || !paramGetErr_) return false;
  // Only TYPE_VARCHAR2 goes as text. TYPE_NUMBER and TYPE_DATE both go through the numeric call,
  // with the value parsed as a base-10 integer: "42abc" gives 42 and "abc" gives 0.
  int32_t index = type == TYPE_VARCHAR2
                      ? strParamAppend_(name.c_str(), value.c_str(), direction)
                      : numParamAppend_(name.c_str(), static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10)),
                                        direction);
  // A non-negative index means the parameter was added; a negative one is the key to its error
  // text.
  if (index >= 0) return true;
  error = ParamError(index);
  return false;
}

bool TQuery::ParamRemove() {
  // Nothing reports whether freeing worked, so true only means the entry point was bound.
  if (!paramRemove_) return false;
  paramRemove_();
  return true;
}

bool TQuery::ParamGetRemove(const std::string& name, TServerType type, std::string& value, std::string& error) {
  error.clear();
  if (!paramGetStrRemove_ || !paramGetNumRemove_ || !paramGetValueLength_ || !paramGetValue_ ||
      !paramGetErrLength_ || !paramGetErr_)
    return false;
  int32_t number = 0;
  // For a number the value comes back through `number`; for text, the returned index is used
  // afterwards to read it.
  int32_t index = type == TYPE_VARCHAR2 ? paramGetStrRemove_(name.c_str())
                                        : paramGetNumRemove_(name.c_str(), &number);
  if (index < 0) {
    error = ParamError(index);
    return false;
  }
  if (type != TYPE_VARCHAR2) {
    // A number of -7 gives "-7".
    value = std::to_string(number);
  } else {
    // The text is read by length and copy on the returned index, the same way as the error texts.
    value = ReadText([&] { return paramGetValueLength_(index); }, [&](char* dest) { paramGetValue_(index, dest); });
  }
  return true;
}

}  // namespace mirelo
