// Module resources: the version record, the string table and the named
// pictures of a module, kept in one block in the module's "qmxres" ELF
// section. The block can be read from a file without loading it (what the
// plug-in loader's group check and the version page need), from the running
// module itself, or from a loaded module through its QmxResources export.
//
// Block layout (little endian): "QMXRES1\0", u32 entry count, then per entry
// u32 length + type, u32 length + name, u32 length + data. Types in use:
// "VERSION" (name = one of the ten version texts), "STRING" (name = the
// number in decimal), "BITMAP" and "CURSOR" (data = PNG bytes), and any
// other type a module defines for its own data.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern "C" {
// Exported by every module that has resources: the start and size of its block.
typedef const void* (*TQmxResources)(uint32_t* size);
}

namespace mirelo::qmxres {

// The ten texts of a version record, in their fixed order.
extern const char* const kVersionNames[10];

struct Entry {
  std::string type;
  std::string name;
  std::string data;
};

class Block {
 public:
  Block() = default;
  // Parses a block; an invalid or truncated block gives an empty one.
  static Block Parse(const void* data, size_t size);

  bool Empty() const { return entries_.empty(); }
  const std::vector<Entry>& Entries() const { return entries_; }

  // The data of an entry, or nullptr when the block has none of that type
  // and name. Types and names compare exactly, except that version names
  // ignore letter case.
  const std::string* Find(std::string_view type, std::string_view name) const;
  std::string Version(std::string_view name) const;
  std::string String(int id) const;

  void Add(std::string type, std::string name, std::string data);
  std::string Encode() const;

 private:
  std::vector<Entry> entries_;
};

// The block of a module file, read without loading it; nullopt when the file
// cannot be read, is not an ELF file or has no qmxres section.
std::optional<Block> ReadFromFile(const std::string& path);

// The block of the module that contains this code (empty when it has none).
Block OwnModule();

// The block of a module loaded with dlopen, through its QmxResources export.
Block FromLoadedModule(void* dlHandle);

}  // namespace mirelo::qmxres
