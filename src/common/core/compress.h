// Compression of the files a module keeps for itself (the board's undo
// snapshots): zstd frames, fast level. Its own unit so that the library is
// named in one place.
#pragma once
#include <string>
#include <string_view>

namespace mirelo {

// `bytes` as one zstd frame appended to `out`.
void CompressBytes(std::string_view bytes, std::string& out);

// The bytes of one zstd frame written by CompressBytes. False, with `error`
// saying why, for anything else (a cut or damaged frame, trailing bytes).
bool DecompressBytes(std::string_view frame, std::string& out, std::string& error);

}  // namespace mirelo
