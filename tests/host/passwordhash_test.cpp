// The stored forms of a password: a salted hash for every new one, and the
// original encoding, verified exactly (letter case included).
#include "passwordhash.h"

#include <gtest/gtest.h>

#include "core/password.h"

using namespace mirelo;

namespace {

TEST(PasswordHash, NewPasswordsAreSaltedHashes) {
  std::string hash = HashPassword("Abc!~9");
  EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
  EXPECT_TRUE(IsPasswordHash(hash));
  EXPECT_NE(HashPassword("Abc!~9"), hash) << "a salt of its own each time";
  EXPECT_TRUE(VerifyPassword(hash, "Abc!~9"));
  EXPECT_FALSE(VerifyPassword(hash, "abc!~9"));
  EXPECT_FALSE(VerifyPassword(hash, ""));
  EXPECT_TRUE(VerifyPassword(HashPassword(""), ""));
}

TEST(PasswordHash, TheOriginalEncodingIsVerifiedExactly) {
  struct Case {
    std::string stored, plain;
    bool ok;
  } cases[] = {
      {"0000", "", true},       // the first-start row
      {"0000", "0000", false},  // the stored text is no password
      {TPassword("mirelo").Encoded(), "mirelo", true},
      {"0288B8BEC6A89C84", "mirelo", true},   // as an old data file holds it
      {"0288b8bec6a89c84", "mirelo", false},  // equal only when case is ignored
      {"0288B8BEC6A89C84", "mirelO", false},
      {"", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(VerifyPassword(c.stored, c.plain), c.ok) << c.stored << " / " << c.plain;
  EXPECT_FALSE(IsPasswordHash("0000"));
}

}  // namespace
