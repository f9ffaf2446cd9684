// The heap accounting of a benchmark program: the global allocator replaced
// by one that counts the live bytes and their peak. Only one source file of
// a program may include it, since the replacement operators it defines may
// not be inline.
#pragma once
#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace mirelo::bench {

inline size_t gLive = 0;
inline size_t gPeak = 0;

// The peak of the live heap from its making on, above what was live then.
class THeapPeak {
 public:
  THeapPeak() : base_(gLive) { gPeak = gLive; }
  size_t Bytes() const { return gPeak - base_; }

 private:
  size_t base_;
};

inline void* CountedOrNull(void* p) {
  if (!p) return p;
  gLive += malloc_usable_size(p);
  if (gLive > gPeak) gPeak = gLive;
  return p;
}
inline void* Counted(void* p) {
  if (!p) throw std::bad_alloc();
  return CountedOrNull(p);
}
inline void Uncounted(void* p) {
  if (!p) return;
  gLive -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace mirelo::bench

// The replaced global allocator hands out malloc memory, so free is the match
// here, which the compiler cannot see through the replacement.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) { return mirelo::bench::Counted(std::malloc(n ? n : 1)); }
void* operator new[](size_t n) { return mirelo::bench::Counted(std::malloc(n ? n : 1)); }
// The library's temporary buffers (stable_sort) take the nothrow forms and
// give them back through the plain delete: they must come from malloc too.
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  return mirelo::bench::CountedOrNull(std::malloc(n ? n : 1));
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
  return mirelo::bench::CountedOrNull(std::malloc(n ? n : 1));
}
void operator delete(void* p) noexcept { mirelo::bench::Uncounted(p); }
void operator delete[](void* p) noexcept { mirelo::bench::Uncounted(p); }
void operator delete(void* p, size_t) noexcept { mirelo::bench::Uncounted(p); }
void operator delete[](void* p, size_t) noexcept { mirelo::bench::Uncounted(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { mirelo::bench::Uncounted(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { mirelo::bench::Uncounted(p); }
