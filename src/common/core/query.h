// TQuery: one record-set or statement handle of dbbridge.so at a time, with
// SQL execution and row reading. It uses the entry points of the library that
// its TDatabase loaded, so it must not outlive that TDatabase.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/dbbridgeapi.h"
#include "core/dynlib.h"

namespace mirelo {

class TDatabase;

enum TParamType { PARAM_IN = 0, PARAM_OUT = 1, PARAM_INOUT = 2 };
enum TServerType { TYPE_VARCHAR2 = 0, TYPE_NUMBER = 1, TYPE_DATE = 2 };

class TQuery {
 public:
  // Binds the entry points of the database's library; with a null database
  // or an unloaded library every member answers its default (false, 0, "").
  explicit TQuery(TDatabase* database);
  // Closes the handle and frees the library's parameters.
  ~TQuery();
  TQuery(const TQuery&) = delete;
  TQuery& operator=(const TQuery&) = delete;

  // Closes the current handle, if any; the handle is -1 afterwards.
  void CheckIndex();

  // Each closes the current handle first. True when the statement ran; on
  // false GetLastError gives the engine's message, two line breaks and the SQL.
  bool OpenRecordSet(const std::string& sql);
  bool ExecuteSQL(const std::string& sql);
  // ExecuteSQL that also gives the number of rows changed, or the error text.
  bool ExecuteSQLEx(const std::string& sql, int32_t& count, std::string& error);

  // True when there is no handle, the library cannot tell, or the handle
  // holds an error.
  bool IsErrorFound() const;
  std::string GetLastError() const;
  int32_t GetLastErrorCode() const;

  // The text of the column (letter case ignored) in the current row; "" alike
  // for an empty value, a NULL, an unknown column and a row past the end.
  std::string Fetch(const char* column) const;
  std::string Fetch(const std::string& column) const { return Fetch(column.c_str()); }
  // Fetch into `value`, whose memory is kept: for readers of many rows.
  void FetchInto(const char* column, std::string& value) const;

  // The library's answers; false without a handle or entry point. IsEOF is
  // true for a failed record set, so a reading loop ends at once.
  bool IsEOF() const;
  bool IsBOF() const;
  bool MoveNext();
  bool MovePrev();
  bool MoveFirst();
  bool MoveLast();

  // Rows changed by the last ExecuteSQL; 0 for anything else.
  int32_t ExecuteCount() const;

  // Kept for the interface; the library implements neither.
  bool SetFileToBlob(const std::string& sql, const std::string& field, const std::string& file);
  bool GetFileFromBlob(const std::string& sql, const std::string& field, const std::string& file);
  bool ParamAppend(const std::string& name, TParamType direction, TServerType type, const std::string& value,
                   std::string& error);
  bool ParamRemove();
  bool ParamGetRemove(const std::string& name, TServerType type, std::string& value, std::string& error);

  int32_t Handle() const { return handle_; }

 private:
  // The binding table: export name and slot of every entry point.
  std::array<TEntryPoint, 28> EntryPoints();
  bool Run(TdlinkOpenRecordSet fn, const std::string& sql);
  std::string ParamError(int32_t index) const;

  int32_t handle_ = -1;
  TdlinkOpenRecordSet openRecordSet_ = nullptr;
  TdlinkExecuteSQL executeSQL_ = nullptr;
  TdlinkClose close_ = nullptr;
  TdlinkIsErr isErr_ = nullptr;
  TdlinkGetErrLength getErrLength_ = nullptr;
  TdlinkGetErr getErr_ = nullptr;
  TdlinkGetValueLength getValueLength_ = nullptr;
  TdlinkGetValue getValue_ = nullptr;
  TdlinkMoveNext moveNext_ = nullptr;
  TdlinkMovePrev movePrev_ = nullptr;
  TdlinkMoveFirst moveFirst_ = nullptr;
  TdlinkMoveLast moveLast_ = nullptr;
  TdlinkIsEOF isEOF_ = nullptr;
  TdlinkIsBOF isBOF_ = nullptr;
  TdlinkGetCount getCount_ = nullptr;
  TdlinkSetFileToBlob setFileToBlob_ = nullptr;
  TdlinkGetFileFromBlob getFileFromBlob_ = nullptr;
  TdlinkGetErrCode getErrCode_ = nullptr;
  TdlinkStrParamAppend strParamAppend_ = nullptr;
  TdlinkNumParamAppend numParamAppend_ = nullptr;
  TdlinkParamRemove paramRemove_ = nullptr;
  TdlinkParamGetStrRemove paramGetStrRemove_ = nullptr;
  TdlinkParamGetNumRemove paramGetNumRemove_ = nullptr;
  TdlinkParamIsErr paramIsErr_ = nullptr;
  TdlinkParamGetErrLength paramGetErrLength_ = nullptr;
  TdlinkParamGetErr paramGetErr_ = nullptr;
  TdlinkParamGetValueLength paramGetValueLength_ = nullptr;
  TdlinkParamGetValue paramGetValue_ = nullptr;
};

}  // namespace mirelo
