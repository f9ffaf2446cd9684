#include "core/cp932.h"
#include "core/utf8.h"

#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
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

// The forms of the characters of the basic plane, found once each: the
// conversion takes a lock and a call into iconv. 0 while unknown, else
// kKnown | count << 16 | the bytes (the first in the high byte of two).
constexpr uint32_t kKnown = 0x80000000u;
std::atomic<uint32_t> planeForms[0x10000];

size_t ConvertChar(std::string_view s, size_t i, size_t len, char out[2]);

// The code page 932 bytes of the one character s[i, i+len) into out[0..1];
// returns their count (1 or 2). Unconvertible characters give '?'.
size_t CharToCp932(std::string_view s, size_t i, size_t len, char out[2]) {
  auto c0 = static_cast<unsigned char>(s[i]);
  if (len == 1) {
    out[0] = static_cast<char>(c0);
    return 1;
  }
  if (len > 3) return ConvertChar(s, i, len, out);
  const auto byte = [&](size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(s[i + k])) & 0x3Fu; };
  const unsigned cp = len == 2 ? (c0 & 0x1Fu) << 6 | byte(1) : (c0 & 0x0Fu) << 12 | byte(1) << 6 | byte(2);
  std::atomic<uint32_t>& known = planeForms[cp];
  uint32_t form = known.load(std::memory_order_relaxed);
  if (form == 0) {
    const size_t n = ConvertChar(s, i, len, out);
    form = kKnown | static_cast<uint32_t>(n) << 16 |
           (n == 2 ? static_cast<uint32_t>(static_cast<unsigned char>(out[0])) << 8 |
                         static_cast<unsigned char>(out[1])
                   : static_cast<unsigned char>(out[0]));
    known.store(form, std::memory_order_relaxed);
    return n;
  }
  const size_t n = (form >> 16) & 0x3u;
  if (n == 2) {
    out[0] = static_cast<char>((form >> 8) & 0xFFu);
    out[1] = static_cast<char>(form & 0xFFu);
  } else {
    out[0] = static_cast<char>(form & 0xFFu);
  }
  return n;
}

size_t ConvertChar(std::string_view s, size_t i, size_t len, char out[2]) {
  auto c0 = static_cast<unsigned char>(s[i]);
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

namespace {

// The code page 932 bytes of a text from a character on, one at a time.
class TCp932Bytes {
 public:
  TCp932Bytes(std::string_view s, size_t from) : s_(s), pos_(from) {}
  // False past the end.
  bool Next(unsigned char& byte) {
    if (at_ == count_) {
      if (pos_ >= s_.size()) return false;
      size_t len = Utf8CharLen(s_, pos_);
      if (len == 0) {
        len = 1;
        bytes_[0] = '?';
        count_ = 1;
      } else {
        count_ = CharToCp932(s_, pos_, len, bytes_);
      }
      pos_ += len;
      at_ = 0;
    }
    byte = static_cast<unsigned char>(bytes_[at_++]);
    return true;
  }

 private:
  std::string_view s_;
  size_t pos_;
  char bytes_[2] = {};
  size_t count_ = 0, at_ = 0;
};

}  // namespace

int Cp932CompareFrom(std::string_view a, std::string_view b, size_t from) {
  TCp932Bytes x(a, from), y(b, from);
  for (;;) {
    unsigned char p = 0, q = 0;
    const bool more = x.Next(p), moreToo = y.Next(q);
    if (!more || !moreToo) return more == moreToo ? 0 : more ? 1 : -1;
    if (p != q) return p < q ? -1 : 1;
  }
}

int Cp932Compare(std::string_view a, std::string_view b) { return Cp932CompareFrom(a, b, 0); }

}  // namespace mirelo
