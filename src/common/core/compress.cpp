#include "core/compress.h"

#include <zstd.h>

namespace mirelo {

namespace {

// Level 1: a snapshot of 20,000 jobs compresses in milliseconds, and the
// higher levels gain little on its repetitive lines.
constexpr int kLevel = 1;

}  // namespace

void CompressBytes(std::string_view bytes, std::string& out) {
  const size_t start = out.size();
  out.resize(start + ZSTD_compressBound(bytes.size()));
  const size_t n = ZSTD_compress(out.data() + start, out.size() - start, bytes.data(), bytes.size(), kLevel);
  // Compressing into a buffer of ZSTD_compressBound cannot fail.
  out.resize(ZSTD_isError(n) ? start : start + n);
}

bool DecompressBytes(std::string_view frame, std::string& out, std::string& error) {
  const unsigned long long size = ZSTD_getFrameContentSize(frame.data(), frame.size());
  if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN ||
      ZSTD_findFrameCompressedSize(frame.data(), frame.size()) != frame.size()) {
    error = "圧縮データが壊れています。";
    return false;
  }
  out.resize(static_cast<size_t>(size));
  const size_t n = ZSTD_decompress(out.data(), out.size(), frame.data(), frame.size());
  if (ZSTD_isError(n) || n != out.size()) {
    error = std::string("圧縮データを展開できません (") + (ZSTD_isError(n) ? ZSTD_getErrorName(n) : "size") + ")。";
    out.clear();
    return false;
  }
  return true;
}

}  // namespace mirelo
