// TPassword: the encoding of user passwords of the original data files
// (column PASS_WD of M_USER). A stored format: every digit must come out as
// the original wrote it, so it is kept apart and pinned by vectors.
#pragma once
#include <string>

namespace mirelo {

class TPassword {
 public:
  // plain is UTF-8; the encoding works on its code page 932 bytes, as the
  // original did (identical for the ASCII that the password change allows).
  explicit TPassword(std::string plain);

  const std::string& Plain() const { return plain_; }
  // Upper-case hexadecimal: the byte sum in at least four digits, then two
  // digits per byte (eight for a negative part).
  const std::string& Encoded() const { return encoded_; }

 private:
  std::string plain_;
  std::string encoded_;
};

}  // namespace mirelo
