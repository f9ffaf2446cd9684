#include "core/cp932.h"
#include "core/utf8.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace mirelo {

namespace {

// One pair of conversion handles for the module, opened once (opening costs
// far more than a conversion). Not thread_local: a thread-local object with a
// destructor keeps a plug-in mapped after dlclose until its thread ends, and
// at process exit it is then torn down after the libraries it uses.
class Converters {
 public:
  Converters()
      : toCp932_(iconv_open("CP932", "UTF-8")), fromCp932_(iconv_open("UTF-8", "CP932")) {}
  ~Converters() {
    if (toCp932_ != Invalid()) iconv_close(toCp932_);
    if (fromCp932_ != Invalid()) iconv_close(fromCp932_);
  }
  Converters(const Converters&) = delete;
  Converters& operator=(const Converters&) = delete;

  iconv_t ToCp932() const { return toCp932_; }
  iconv_t FromCp932() const { return fromCp932_; }
  static iconv_t Invalid() { return reinterpret_cast<iconv_t>(-1); }

 private:
  iconv_t toCp932_;
  iconv_t fromCp932_;
};

// iconv_t keeps shift state, so one conversion at a time.
std::mutex& ConvMutex() {
  static std::mutex m;
  return m;
}

Converters& Conv() {
  static Converters conv;
  return conv;
}

// The code page 932 bytes of the one character s[i, i+len) into out[0..1];
// returns their count (1 or 2). Unconvertible characters give '?'.
size_t CharToCp932(std::string_view s, size_t i, size_t len, char out[2]) {
  auto c0 = static_cast<unsigned char>(s[i]);
  if (len == 1) {
    out[0] = static_cast<char>(c0);
    return 1;
  }
  // Half-width kana U+FF61..U+FF9F map straight to 0xA1..0xDF.
  if (len == 3 && c0 == 0xEF) {
    unsigned cp = (0xFu << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                  (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
    if (cp >= 0xFF61 && cp <= 0xFF9F) {
      out[0] = static_cast<char>(cp - 0xFF61 + 0xA1);
      return 1;
    }
  }
  std::lock_guard<std::mutex> lock(ConvMutex());
  iconv_t cd = Conv().ToCp932();
  if (cd != Converters::Invalid()) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(s.data() + i);
    size_t inLeft = len;
    char buf[8];
    char* o = buf;
    size_t outLeft = sizeof buf;
    if (iconv(cd, &in, &inLeft, &o, &outLeft) != static_cast<size_t>(-1) && inLeft == 0) {
      size_t n = static_cast<size_t>(o - buf);
      if (n == 1 || n == 2) {
        std::copy(buf, buf + n, out);
        return n;
      }
    }
  }
  out[0] = '?';
  return 1;
}

// Calls f(utf8Pos, utf8Len, bytes, byteCount) for each character in order;
// an invalid UTF-8 byte is a character of length 1 that converts to '?'.
template <class F>
void ForEachChar(std::string_view s, F f) {
  size_t i = 0;
  char out[2];
  while (i < s.size()) {
    size_t len = Utf8CharLen(s, i);
    size_t n;
    if (len == 0) {
      len = 1;
      out[0] = '?';
      n = 1;
    } else {
      n = CharToCp932(s, i, len, out);
    }
    if (!f(i, len, out, n)) return;
    i += len;
  }
}

}  // namespace

std::string ToCp932(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  ForEachChar(utf8, [&](size_t, size_t, const char* bytes, size_t n) {
    out.append(bytes, n);
    return true;
  });
  return out;
}

std::string FromCp932(std::string_view cp932) {
  static const char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  std::lock_guard<std::mutex> lock(ConvMutex());
  iconv_t cd = Conv().FromCp932();
  if (cd == Converters::Invalid()) return std::string(cp932);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(cp932.data());
  size_t inLeft = cp932.size();
  char buf[1024];
  while (inLeft > 0) {
    char* o = buf;
    size_t outLeft = sizeof buf;
    size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    out.append(buf, static_cast<size_t>(o - buf));
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: the byte at `in` starts nothing valid.
    out += kReplacement;
    ++in;
    --inLeft;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

size_t Cp932Length(std::string_view utf8) {
  size_t total = 0;
  ForEachChar(utf8, [&](size_t, size_t, const char*, size_t n) {
    total += n;
    return true;
  });
  return total;
}

std::string Cp932Cut(std::string_view utf8, size_t maxBytes) {
  size_t used = 0, end = 0;
  ForEachChar(utf8, [&](size_t pos, size_t len, const char*, size_t n) {
    if (used + n > maxBytes) return false;
    used += n;
    end = pos + len;
    return true;
  });
  return std::string(utf8.substr(0, end));
}

int Cp932Compare(std::string_view a, std::string_view b) {
  int c = ToCp932(a).compare(ToCp932(b));
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace mirelo
