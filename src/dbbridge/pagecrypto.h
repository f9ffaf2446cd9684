// The engine's page cipher and page MAC, with OpenSSL's algorithms fetched
// once per thread. The engine's own glue builds a cipher and a MAC context
// for every page, and OpenSSL 3 looks each algorithm up again for each:
// when a deletion reads and writes tens of thousands of pages, that lookup
// cost more than the encryption itself. Same algorithms, keys and IVs, so
// the file's bytes are what the engine's own glue would write (the IVs come
// from OpenSSL's generator as before, a block of them at a time); any other
// cipher than the default one still goes through the engine's glue.
#pragma once

namespace mirelo::bridge {

// Puts the faster glue in place for the data files keyed from now on (the
// engine drops its table of functions when its last file closes, so every
// keying calls this first).
void UsePageCrypto();

// The functions of the engine's table that differ, the engine's own and
// ours, for the tests: the same inputs must give the same bytes.
using TPageHmac = int (*)(void* ctx, unsigned char* key, int keySize, unsigned char* in, int inSize,
                          unsigned char* in2, int in2Size, unsigned char* out);
using TPageCipher = int (*)(void* ctx, int mode, unsigned char* key, int keySize, unsigned char* iv,
                            unsigned char* in, int inSize, unsigned char* out);
using TPageRandom = int (*)(void* ctx, void* buffer, int length);
struct TPageCryptoPair {
  TPageRandom random = nullptr;
  TPageHmac hmac = nullptr;
  TPageCipher cipher = nullptr;
  // The engine's context, its cipher by name, and its release.
  int (*contextNew)(void** ctx) = nullptr;
  int (*setCipher)(void* ctx, const char* name) = nullptr;
  int (*contextFree)(void** ctx) = nullptr;
};
TPageCryptoPair EnginePageCrypto();
TPageCryptoPair OurPageCrypto();
// True when the engine's current table is ours.
bool PageCryptoInUse();

}  // namespace mirelo::bridge
