/*
 * Parses, looks up and encodes a module's resource block, and finds that block in three places:
 * the qmxres section of an ELF file on disk, the section the linker placed in the running module,
 * and a loaded module's QmxResources export. Reader walks a byte range with bounds checks for
 * Parse, and Encode writes the same layout back. Each failure gives an empty Block or nullopt,
 * never a partial one.
 */
#include "core/qmxres.h"

#include <dlfcn.h>
#include <elf.h>

#include <cstring>
#include <fstream>

#include "core/asciicase.h"

// Bounds of this module's own section, placed by the linker; weak so that a
// module without resources still links (they are then null).
extern "C" {
// These weak references resolve to null when no qmxres section was linked into the module, which
// OwnModule tests.
extern const unsigned char __start_qmxres[] __attribute__((weak, visibility("hidden")));
extern const unsigned char __stop_qmxres[] __attribute__((weak, visibility("hidden")));
}

namespace mirelo::qmxres {

const char* const kVersionNames[10] = {
    "CompanyName",      "FileDescription", "FileVersion", "InternalName",   "LegalCopyright",
    "LegalTrademarks",  "OriginalFilename", "ProductName", "ProductVersion", "Comments"};

namespace {

constexpr char kMagic[8] = {'Q', 'M', 'X', 'R', 'E', 'S', '1', '\0'};

class Reader {
 public:
  Reader(const unsigned char* p, size_t n) : p_(p), n_(n) {}
  bool U32(uint32_t& v) {
    // The checks compare against the remaining size; pos_ never passes n_, so n_ - pos_ cannot
    // wrap around.
    if (n_ - pos_ < 4) return false;
    v = uint32_t(p_[pos_]) | uint32_t(p_[pos_ + 1]) << 8 | uint32_t(p_[pos_ + 2]) << 16 |
        uint32_t(p_[pos_ + 3]) << 24;
    pos_ += 4;
    return true;
  }
  bool Text(std::string& s) {
    uint32_t len;
    if (!U32(len) || n_ - pos_ < len) return false;
    s.assign(reinterpret_cast<const char*>(p_ + pos_), len);
    pos_ += len;
    return true;
  }
  bool Skip(size_t k) {
    if (n_ - pos_ < k) return false;
    pos_ += k;
    return true;
  }

 private:
  const unsigned char* p_;
  size_t n_;
  size_t pos_ = 0;
};

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PutText(std::string& out, const std::string& s) {
  PutU32(out, static_cast<uint32_t>(s.size()));
  out += s;
}

// Reads `size` bytes at `offset`; false on a short read.
bool ReadAt(std::ifstream& f, uint64_t offset, void* buf, size_t size) {
  f.seekg(static_cast<std::streamoff>(offset));
  f.read(static_cast<char*>(buf), static_cast<std::streamsize>(size));
  return f.good();
}

std::optional<std::string> ReadSection(std::ifstream& f, const char* wanted) {
  Elf64_Ehdr eh;
  if (!ReadAt(f, 0, &eh, sizeof eh)) return std::nullopt;
  // Only 64-bit little-endian ELF with the standard section header size is read. The test
  // e_shstrndx >= e_shnum also rejects a file that has no section headers.
  if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64 ||
      eh.e_ident[EI_DATA] != ELFDATA2LSB || eh.e_shentsize != sizeof(Elf64_Shdr) ||
      eh.e_shstrndx >= eh.e_shnum)
    return std::nullopt;
  std::vector<Elf64_Shdr> sh(eh.e_shnum);
  if (!ReadAt(f, eh.e_shoff, sh.data(), sh.size() * sizeof(Elf64_Shdr))) return std::nullopt;
  const Elf64_Shdr& names = sh[eh.e_shstrndx];
  // The name table is capped at 64 MiB, and the section below at 256 MiB, before a buffer of that
  // size is allocated.
  if (names.sh_size > (64u << 20)) return std::nullopt;
  std::string strtab(names.sh_size, '\0');
  if (!ReadAt(f, names.sh_offset, strtab.data(), strtab.size())) return std::nullopt;
  for (const Elf64_Shdr& s : sh) {
    // The std::string copy ends in a NUL, so strcmp stays inside it even when the table's last
    // name has no terminator.
    if (s.sh_name >= strtab.size() || std::strcmp(strtab.c_str() + s.sh_name, wanted) != 0) continue;
    // A NOBITS section has no bytes in the file, so it counts as having no block.
    if (s.sh_type == SHT_NOBITS || s.sh_size > (256u << 20)) return std::nullopt;
    std::string data(s.sh_size, '\0');
    if (!ReadAt(f, s.sh_offset, data.data(), data.size())) return std::nullopt;
    return data;
  }
  return std::nullopt;
}

}  // namespace

Block Block::Parse(const void* data, size_t size) {
  Block b;
  if (data == nullptr || size < sizeof kMagic || std::memcmp(data, kMagic, sizeof kMagic) != 0) return b;
  Reader r(static_cast<const unsigned char*>(data), size);
  uint32_t count;
  if (!r.Skip(sizeof kMagic) || !r.U32(count)) return b;
  std::vector<Entry> entries;
  for (uint32_t i = 0; i < count; ++i) {
    Entry e;
    // A truncated entry drops the whole block, including the entries already read, because they
    // stay in a local vector until the end.
    if (!r.Text(e.type) || !r.Text(e.name) || !r.Text(e.data)) return b;
    entries.push_back(std::move(e));
  }
  b.entries_ = std::move(entries);
  return b;
}

const std::string* Block::Find(std::string_view type, std::string_view name) const {
  const bool version = type == "VERSION";
  for (const Entry& e : entries_) {
    // When a type and name occur twice, the first matching entry wins.
    if (e.type != type || e.name.size() != name.size()) continue;
    bool same = version ? EqualsIgnoringCase(e.name, name) : e.name == name;
    if (same) return &e.data;
  }
  return nullptr;
}

std::string Block::Version(std::string_view name) const {
  const std::string* v = Find("VERSION", name);
  return v ? *v : std::string();
}

std::string Block::String(int id) const {
  // String ids are looked up by their decimal text, so id 12 matches the name "12".
  const std::string* v = Find("STRING", std::to_string(id));
  return v ? *v : std::string();
}

void Block::Add(std::string type, std::string name, std::string data) {
  entries_.push_back({std::move(type), std::move(name), std::move(data)});
}

std::string Block::Encode() const {
  std::string out(kMagic, sizeof kMagic);
  PutU32(out, static_cast<uint32_t>(entries_.size()));
  for (const Entry& e : entries_) {
    PutText(out, e.type);
    PutText(out, e.name);
    PutText(out, e.data);
  }
  return out;
}

std::optional<Block> ReadFromFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::nullopt;
  auto data = ReadSection(f, "qmxres");
  if (!data) return std::nullopt;
  return Block::Parse(data->data(), data->size());
}

Block OwnModule() {
  // Both bounds are null when the module has no qmxres section.
  if (__start_qmxres == nullptr || __stop_qmxres == nullptr) return Block();
  return Block::Parse(__start_qmxres, static_cast<size_t>(__stop_qmxres - __start_qmxres));
}

Block FromLoadedModule(void* dlHandle) {
  if (dlHandle == nullptr) return Block();
  auto fn = reinterpret_cast<TQmxResources>(dlsym(dlHandle, "QmxResources"));
  if (fn == nullptr) return Block();
  uint32_t size = 0;
  // Parse returns an empty block for a null pointer or for a size too small to hold the magic.
  const void* p = fn(&size);
  return Block::Parse(p, size);
}

}  // namespace mirelo::qmxres
