// The entry points of valstore.so, shared by the library and its client.
#pragma once
#include <cstdint>

extern "C" {

// code: 0 set or inserted, 1 deleted, 2 cleared, 4 loaded from a file.
// module, key and value are the caller's own pointers, never null.
typedef void (*TValStoreCallBack)(int32_t code, const char* module, const char* key, const char* value);

typedef TValStoreCallBack (*TValStoreSetCallBackProc)(TValStoreCallBack proc);
typedef int32_t (*TValStoreFindValue)(const char* module, const char* key, char* dest);
typedef int32_t (*TValStoreInsertValue)(const char* module, const char* key, const char* value);
typedef void (*TValStoreSetValue)(const char* module, const char* key, const char* value);
typedef void (*TValStoreDeleteValue)(const char* module, const char* key);
typedef void (*TValStoreClearValue)(const char* module);
typedef int32_t (*TValStoreSizeOfValue)(const char* module, const char* key);
typedef int32_t (*TValStoreCountOfValue)(const char* module);
typedef int32_t (*TValStoreSaveToFile)(const char* module, const char* file);
typedef int32_t (*TValStoreLoadFromFile)(const char* module, const char* file);
}
