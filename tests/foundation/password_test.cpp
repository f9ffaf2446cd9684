// The stored password encoding, pinned by vectors computed independently
// from the algorithm (sum head, 4.3BSD additive generator seeded with the
// sum, one part per byte).
#include <gtest/gtest.h>

#include "core/password.h"

using mirelo::TPassword;

TEST(Password, Vectors) {
  struct Case {
    std::string plain, encoded;
  } cases[] = {
      {"", "0000"},  // the stored value of the first login
      {"a", "006162"},
      {"password", "0373C28D89CBD08BA68D"},
      {"Admin123", "027F75B899C5CB5B5264"},
      {"~~~~~~~~", "03F0B5879E89BE9BD3A2"},
      // Same sum, same sequence: they differ only where their bytes differ.
      {"ab", "00C3976A"},
      {"ba", "00C39869"},
      // Bytes of 128 and above count negative, in the sum and in their part.
      {"漢字", "FFFFFE71FFFFFF9F15FFFFFFEDFFFFFFA4"},
  };
  for (const Case& c : cases) {
    TPassword p(c.plain);
    EXPECT_EQ(p.Plain(), c.plain);
    EXPECT_EQ(p.Encoded(), c.encoded) << c.plain;
  }
}

// A sum above 0xFFFF gives a longer head.
TEST(Password, LongPasswordHead) {
  TPassword p(std::string(600, '~'));
  EXPECT_EQ(p.Encoded().substr(0, 5), "12750");
  EXPECT_EQ(p.Encoded().size(), 5u + 2 * 600);
}
