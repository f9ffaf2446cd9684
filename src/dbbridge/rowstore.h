// TRowStore: the memory of one record set's rows. It hands out room from
// blocks of 2 MiB and keeps the blocks of closed record sets (up to 64 MiB)
// for the next one: a large set is read again and again (every reload of the
// planning board), and taking fresh pages from the system each time would cost
// more than reading the rows.
#pragma once
#include <cstddef>
#include <vector>

namespace mirelo::bridge {

class TRowStore {
 public:
  TRowStore() = default;
  // Gives its blocks back for the next store.
  ~TRowStore();
  TRowStore(const TRowStore&) = delete;
  TRowStore& operator=(const TRowStore&) = delete;

  // Room for `size` bytes, valid as long as the store; throws std::bad_alloc.
  char* Allocate(size_t size);

 private:
  struct Block {
    char* data;
    bool shared;  // a block of the standard size, kept for reuse
  };
  std::vector<Block> blocks_;
  char* current_ = nullptr;  // the standard block rows are cut from
  size_t used_ = 0;          // bytes taken from it
};

}  // namespace mirelo::bridge
