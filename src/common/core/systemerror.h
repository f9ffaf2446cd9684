// The operating system's failures in the user's language: its own texts
// ("No space left on device") are English and say nothing of what to check.
#pragma once
#include <string>

namespace mirelo {

// A Japanese sentence for the error number (a full disk, a read-only file
// system, a missing right, a missing file or folder; a general sentence for
// the others), followed by the system's own text in parentheses, as the
// data file's errors are given.
std::string SystemErrorText(int err);

}  // namespace mirelo
