#include "rowstore.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace mirelo::bridge {

namespace {

constexpr size_t kBlockSize = size_t(2) << 20;
constexpr size_t kMaxSpares = 32;

// Blocks of closed stores; freed when the library is unloaded.
struct Spares {
  std::vector<char*> blocks;
  ~Spares() {
    for (char* b : blocks) std::free(b);
  }
};

Spares& SpareBlocks() {
  static Spares spares;
  return spares;
}

char* NewBlock() {
  auto& spares = SpareBlocks().blocks;
  if (!spares.empty()) {
    char* b = spares.back();
    spares.pop_back();
    return b;
  }
  void* b = std::aligned_alloc(kBlockSize, kBlockSize);
  if (b == nullptr) throw std::bad_alloc();
  // One page fault per block where the system has large pages to give.
  madvise(b, kBlockSize, MADV_HUGEPAGE);
  return static_cast<char*>(b);
}

}  // namespace

TRowStore::~TRowStore() {
  auto& spares = SpareBlocks().blocks;
  for (const Block& b : blocks_) {
    if (b.shared && spares.size() < kMaxSpares)
      spares.push_back(b.data);
    else
      std::free(b.data);
  }
}

char* TRowStore::Allocate(size_t size) {
  if (blocks_.size() == blocks_.capacity()) blocks_.reserve(2 * blocks_.size() + 8);  // no block is lost below
  if (size > kBlockSize / 4) {          // a row of its own
    char* b = static_cast<char*>(std::malloc(size == 0 ? 1 : size));
    if (b == nullptr) throw std::bad_alloc();
    blocks_.push_back({b, false});
    return b;
  }
  // Rows stay aligned for the uint32_t ends at their start.
  size_t aligned = (size + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
  if (current_ == nullptr || used_ + aligned > kBlockSize) {
    current_ = NewBlock();
    blocks_.push_back({current_, true});
    used_ = 0;
  }
  char* p = current_ + used_;
  used_ += aligned;
  return p;
}

}  // namespace mirelo::bridge
