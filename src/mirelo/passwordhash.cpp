/*
 * Hashes passwords with crypto_pwhash_str and verifies either such hashes or the TPassword
 * encoding, choosing between them by the "$argon2" prefix.
 */
#include "passwordhash.h"

#include <sodium.h>

#include "core/password.h"

namespace mirelo {

namespace {

bool Ready() { return sodium_init() >= 0; }  // 1 when already done: harmless to repeat

}  // namespace

std::string HashPassword(const std::string& plain) {
  if (!Ready()) return std::string();
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, plain.data(), plain.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return std::string();
  return out;
}

// rfind from position 0 matches only at the start.
bool IsPasswordHash(const std::string& stored) { return stored.rfind("$argon2", 0) == 0; }

bool VerifyPassword(const std::string& stored, const std::string& plain) {
  if (IsPasswordHash(stored))
    return Ready() && crypto_pwhash_str_verify(stored.c_str(), plain.data(), plain.size()) == 0;
  std::string encoded = TPassword(plain).Encoded();
  // Lengths are compared first because sodium_memcmp needs equal sizes.
  return encoded.size() == stored.size() && sodium_memcmp(encoded.data(), stored.data(), encoded.size()) == 0;
}

}  // namespace mirelo
