// The 38 entry points of dbbridge.so, shared by the library and its client.
// Texts are zero-terminated UTF-8; a text handed out is copied into the
// caller's buffer, which the caller sizes by the matching length call plus 1.
#pragma once
#include <cstdint>

extern "C" {

// Database level.
typedef int32_t (*TdlinkGetDatabaseErrLength)();
typedef void (*TdlinkGetDatabaseErr)(char* dest);
typedef void (*TdlinkClearDatabaseErr)();
typedef int32_t (*TdlinkOpenDatabase)(const char* file, const char* user, const char* password);
typedef void (*TdlinkCloseDatabase)();
typedef int32_t (*TdlinkCompactDatabase)(const char* source, const char* destination, const char* password);
typedef int32_t (*TdlinkBeginTrans)();
typedef int32_t (*TdlinkCommitTrans)();
typedef int32_t (*TdlinkRollbackTrans)();
typedef int32_t (*TdlinkInTransaction)();

// Record sets and statements.
typedef int32_t (*TdlinkOpenRecordSet)(const char* sql);
typedef int32_t (*TdlinkExecuteSQL)(const char* sql);
typedef void (*TdlinkClose)(int32_t handle);
typedef int32_t (*TdlinkIsErr)(int32_t handle);
typedef int32_t (*TdlinkGetErrLength)(int32_t handle);
typedef void (*TdlinkGetErr)(int32_t handle, char* dest);
typedef int32_t (*TdlinkGetValueLength)(int32_t handle, const char* column);
typedef void (*TdlinkGetValue)(int32_t handle, const char* column, char* dest);
typedef int32_t (*TdlinkMoveNext)(int32_t handle);
typedef int32_t (*TdlinkMovePrev)(int32_t handle);
typedef int32_t (*TdlinkMoveFirst)(int32_t handle);
typedef int32_t (*TdlinkMoveLast)(int32_t handle);
typedef int32_t (*TdlinkIsEOF)(int32_t handle);
typedef int32_t (*TdlinkIsBOF)(int32_t handle);
typedef int32_t (*TdlinkGetCount)(int32_t handle);
typedef int32_t (*TdlinkGetErrCode)(int32_t handle);
typedef int32_t (*TdlinkSetFileToBlob)(const char* sql, const char* field, const char* file);
typedef int32_t (*TdlinkGetFileFromBlob)(const char* sql, const char* field, const char* file);

// Parameters (the library's connection keeps none).
typedef int32_t (*TdlinkStrParamAppend)(const char* name, const char* value, int32_t direction);
typedef int32_t (*TdlinkNumParamAppend)(const char* name, int32_t value, int32_t direction);
typedef int32_t (*TdlinkParamRemove)();
typedef int32_t (*TdlinkParamGetStrRemove)(const char* name);
typedef int32_t (*TdlinkParamGetNumRemove)(const char* name, int32_t* value);
typedef int32_t (*TdlinkParamIsErr)(int32_t index);
typedef int32_t (*TdlinkParamGetErrLength)(int32_t index);
typedef void (*TdlinkParamGetErr)(int32_t index, char* dest);
typedef int32_t (*TdlinkParamGetValueLength)(int32_t index);
typedef void (*TdlinkParamGetValue)(int32_t index, char* dest);
}
