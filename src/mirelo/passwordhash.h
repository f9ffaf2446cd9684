// The stored form of user passwords (M_USER.PASS_WD) and its check. A new or
// changed password is stored as a salted libsodium crypto_pwhash_str hash;
// the original encoding (TPassword), which the first-start row of a new data
// file holds, is only ever verified. The check runs here, in code: the
// password never goes into an SQL text.
#pragma once
#include <string>

namespace mirelo {

// The hash to store for the password: "$argon2id$..." (Argon2id, a random
// salt inside, libsodium's interactive limits: about a tenth of a second and
// 64 MiB, right for a desktop login). "" when it could not be made (no memory).
std::string HashPassword(const std::string& plain);

// True when `stored` is a stored form of `plain`: a crypto_pwhash_str hash
// it verifies, or else exactly (letter case included) the original
// encoding of `plain`.
bool VerifyPassword(const std::string& stored, const std::string& plain);

// Whether a stored form is a hash (rather than the original encoding).
bool IsPasswordHash(const std::string& stored);

}  // namespace mirelo
