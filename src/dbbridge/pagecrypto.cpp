#include "pagecrypto.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <sqlite3.h>
#include <openssl/rand.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>

// The engine's table of crypto functions and its entry points to it.
extern "C" {
int sqlcipher_openssl_setup(void* provider);
int sqlcipher_register_provider(void* provider);
void* sqlcipher_get_provider();
}

namespace mirelo::bridge {

namespace {

// The table as the engine lays it out: twenty functions, the random bytes
// fifth, the MAC sixth, the cipher eighth, the cipher's choice and name ninth and tenth, the context's
// making and freeing seventeenth and eighteenth. The engine frees a table it
// replaces by that size.
struct TProvider {
  void* fn[20];
};
static_assert(sizeof(TProvider) == 160);
constexpr int kRandom = 4, kHmac = 5, kCipher = 7, kSetCipher = 8, kCipherName = 9, kContextNew = 16, kContextFree = 17;

// The page size is a multiple of the cipher block; the engine encrypts
// without padding.
constexpr char kDefaultCipher[] = "AES-256-CBC";
constexpr int kKeySize = 32;
constexpr int kMaxHmacKey = 64;

const TProvider& Engine() {
  static const TProvider engine = [] {
    TProvider p{};
    sqlcipher_openssl_setup(&p);
    return p;
  }();
  return engine;
}

TPageHmac EngineHmac() { return reinterpret_cast<TPageHmac>(Engine().fn[kHmac]); }
TPageCipher EngineCipher() { return reinterpret_cast<TPageCipher>(Engine().fn[kCipher]); }

// A cipher context of one direction with the key it was given: a page of
// the same file only needs its IV.
struct TCipherSide {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  unsigned char key[kKeySize] = {};
  bool keyed = false;
};

// The cipher contexts (encrypting and decrypting) and the MAC context of a
// thread, each made once.
struct TThreadCrypto {
  EVP_CIPHER* aes = EVP_CIPHER_fetch(nullptr, kDefaultCipher, nullptr);
  TCipherSide sides[2];  // by the engine's mode: 0 decrypts, 1 encrypts
  EVP_MAC* hmac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
  EVP_MAC_CTX* mac = hmac != nullptr ? EVP_MAC_CTX_new(hmac) : nullptr;
  bool cipherReady = aes != nullptr && Begin(0) && Begin(1);
  // The MAC key the context holds, to tell when a page of another file comes.
  unsigned char key[kMaxHmacKey] = {};
  int keySize = 0;

  TThreadCrypto() = default;
  TThreadCrypto(const TThreadCrypto&) = delete;
  TThreadCrypto& operator=(const TThreadCrypto&) = delete;
  ~TThreadCrypto() {
    OPENSSL_cleanse(key, sizeof key);
    EVP_MAC_CTX_free(mac);
    EVP_MAC_free(hmac);
    for (TCipherSide& side : sides) {
      OPENSSL_cleanse(side.key, sizeof side.key);
      EVP_CIPHER_CTX_free(side.ctx);
    }
    EVP_CIPHER_free(aes);
  }

 private:
  bool Begin(int mode) {
    EVP_CIPHER_CTX* ctx = sides[mode].ctx;
    return ctx != nullptr && EVP_CipherInit_ex(ctx, aes, nullptr, nullptr, nullptr, mode) == 1 &&
           EVP_CIPHER_CTX_set_padding(ctx, 0) == 1;
  }
};

// Random bytes (the IV of every page written) taken from OpenSSL's
// generator a block at a time: a call of its own for each page cost as
// much as encrypting the page. A process made by fork starts a block of its
// own, so no two processes hand out the same bytes.
struct TRandomBlock {
  unsigned char bytes[4096] = {};
  size_t used = sizeof bytes;
  pid_t owner = 0;

  TRandomBlock() = default;
  TRandomBlock(const TRandomBlock&) = delete;
  TRandomBlock& operator=(const TRandomBlock&) = delete;
  ~TRandomBlock() { OPENSSL_cleanse(bytes, sizeof bytes); }

  bool Take(unsigned char* out, size_t size) {
    const pid_t pid = getpid();
    if (pid != owner) used = sizeof bytes;
    while (size > 0) {
      if (used == sizeof bytes) {
        if (RAND_bytes(bytes, sizeof bytes) != 1) return false;
        used = 0;
        owner = pid;
      }
      const size_t n = std::min(size, sizeof bytes - used);
      std::memcpy(out, bytes + used, n);
      OPENSSL_cleanse(bytes + used, n);
      used += n;
      out += n;
      size -= n;
    }
    return true;
  }
};

TThreadCrypto& Crypto() {
  thread_local TThreadCrypto crypto;
  return crypto;
}

int PageRandom(void*, void* buffer, int length) {
  thread_local TRandomBlock block;
  if (length < 0) return SQLITE_ERROR;
  return block.Take(static_cast<unsigned char*>(buffer), static_cast<size_t>(length)) ? SQLITE_OK : SQLITE_ERROR;
}

int PageHmac(void* ctx, unsigned char* key, int keySize, unsigned char* in, int inSize, unsigned char* in2,
             int in2Size, unsigned char* out) {
  TThreadCrypto& c = Crypto();
  if (c.mac == nullptr || keySize <= 0 || keySize > kMaxHmacKey)
    return EngineHmac()(ctx, key, keySize, in, inSize, in2, in2Size, out);
  if (c.keySize != keySize || std::memcmp(c.key, key, static_cast<size_t>(keySize)) != 0) {
    char digest[] = "SHA1";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                 OSSL_PARAM_construct_end()};
    c.keySize = 0;
    if (EVP_MAC_init(c.mac, key, static_cast<size_t>(keySize), params) != 1) return SQLITE_ERROR;
    std::memcpy(c.key, key, static_cast<size_t>(keySize));
    c.keySize = keySize;
  } else if (EVP_MAC_init(c.mac, nullptr, 0, nullptr) != 1) {  // the same key again
    return SQLITE_ERROR;
  }
  size_t size = 0;
  if (EVP_MAC_update(c.mac, in, static_cast<size_t>(inSize)) != 1 ||
      (in2 != nullptr && EVP_MAC_update(c.mac, in2, static_cast<size_t>(in2Size)) != 1) ||
      EVP_MAC_final(c.mac, out, &size, EVP_MAC_CTX_get_mac_size(c.mac)) != 1)
    return SQLITE_ERROR;
  return SQLITE_OK;
}

int PageCipher(void* ctx, int mode, unsigned char* key, int keySize, unsigned char* iv, unsigned char* in,
               int inSize, unsigned char* out) {
  TThreadCrypto& c = Crypto();
  using TName = const char* (*)(void*);
  const char* name = reinterpret_cast<TName>(Engine().fn[kCipherName])(ctx);
  if (!c.cipherReady || (mode != 0 && mode != 1) || keySize != kKeySize || name == nullptr ||
      strcasecmp(name, kDefaultCipher) != 0)
    return EngineCipher()(ctx, mode, key, keySize, iv, in, inSize, out);
  TCipherSide& side = c.sides[mode];
  // A new key is expanded once; the same key keeps its schedule.
  const bool sameKey = side.keyed && std::memcmp(side.key, key, kKeySize) == 0;
  side.keyed = false;
  int written = 0, last = 0;
  if (EVP_CipherInit_ex(side.ctx, nullptr, nullptr, sameKey ? nullptr : key, iv, mode) != 1) return SQLITE_ERROR;
  std::memcpy(side.key, key, kKeySize);
  side.keyed = true;
  if (EVP_CipherUpdate(side.ctx, out, &written, in, inSize) != 1 ||
      EVP_CipherFinal_ex(side.ctx, out + written, &last) != 1)
    return SQLITE_ERROR;
  return SQLITE_OK;
}

}  // namespace

void UsePageCrypto() {
  static std::mutex mutex;
  const std::lock_guard<std::mutex> lock(mutex);
  if (PageCryptoInUse()) return;
  // The engine releases its table with sqlite3_free.
  auto* ours = static_cast<TProvider*>(sqlite3_malloc(sizeof(TProvider)));
  if (ours == nullptr) return;
  *ours = Engine();
  ours->fn[kRandom] = reinterpret_cast<void*>(&PageRandom);
  ours->fn[kHmac] = reinterpret_cast<void*>(&PageHmac);
  ours->fn[kCipher] = reinterpret_cast<void*>(&PageCipher);
  sqlcipher_register_provider(ours);
}

bool PageCryptoInUse() {
  const auto* current = static_cast<const TProvider*>(sqlcipher_get_provider());
  return current != nullptr && current->fn[kHmac] == reinterpret_cast<void*>(&PageHmac);
}

TPageCryptoPair EnginePageCrypto() {
  const TProvider& e = Engine();
  TPageCryptoPair p;
  p.random = reinterpret_cast<TPageRandom>(e.fn[kRandom]);
  p.hmac = EngineHmac();
  p.cipher = EngineCipher();
  p.contextNew = reinterpret_cast<int (*)(void**)>(e.fn[kContextNew]);
  p.setCipher = reinterpret_cast<int (*)(void*, const char*)>(e.fn[kSetCipher]);
  p.contextFree = reinterpret_cast<int (*)(void**)>(e.fn[kContextFree]);
  return p;
}

TPageCryptoPair OurPageCrypto() {
  TPageCryptoPair p = EnginePageCrypto();
  p.random = &PageRandom;
  p.hmac = &PageHmac;
  p.cipher = &PageCipher;
  return p;
}

}  // namespace mirelo::bridge
