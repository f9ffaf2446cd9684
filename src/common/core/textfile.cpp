/*
 * Wraps a C stdio stream with a writing flag that decides whether ReadLine or WriteLine may act,
 * so a file opened one way refuses the other. Each Assign goes through Open, which closes first
 * and, for writing or appending, adds the owner's write bit to an existing file before fopen.
 */
#include "core/textfile.h"

#include <sys/stat.h>

namespace mirelo {

namespace {

void MakeWritable(const std::string& file) {
  struct stat st {};
  // Only an existing file that lacks the owner write bit is changed; a failing stat, as for a file
  // not yet created, skips it.
  if (stat(file.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0) chmod(file.c_str(), st.st_mode | S_IWUSR);
}

}  // namespace

bool TTextFile::Open(const std::string& file, const char* mode, bool makeWritable) {
  Close();
  // The name is kept even when it is empty or opening fails.
  name_ = file;
  if (file.empty()) return false;
  if (makeWritable) MakeWritable(file);
  file_ = std::fopen(file.c_str(), mode);
  writing_ = mode[0] != 'r';
  return file_ != nullptr;
}

bool TTextFile::AssignRead(const std::string& file) { return Open(file, "rb", false); }

bool TTextFile::AssignWrite(const std::string& file) { return Open(file, "wb", true); }

bool TTextFile::AssignAppend(const std::string& file) { return Open(file, "ab", true); }

void TTextFile::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  writing_ = false;
}

bool TTextFile::ReadLine(std::string& line) {
  line.clear();
  if (file_ == nullptr || writing_) return false;
  for (;;) {
    int c = std::getc(file_);
    // At the end of the file a partial last line comes back with true, and a further call gives ""
    // and true again, so reading loops stop on GetIsEof.
    if (c == EOF) return !std::ferror(file_);
    if (c == '\n') return true;
    if (c == '\r') {
      int next = std::getc(file_);
      // Looks one byte ahead so that CR LF is one break; after a lone CR the byte is pushed back
      // for the next line.
      if (next != '\n' && next != EOF) std::ungetc(next, file_);
      return true;
    }
    line += static_cast<char>(c);
  }
}

bool TTextFile::WriteLine(const std::string& text) {
  if (file_ == nullptr || !writing_) return false;
  return std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fputs("\r\n", file_) >= 0;
}

void TTextFile::FlushFile() {
  if (file_ != nullptr) std::fflush(file_);
}

bool TTextFile::GetIsEof() {
  if (file_ == nullptr || writing_) return true;
  // Peeks one byte and pushes it back, so the read position is unchanged.
  int c = std::getc(file_);
  if (c == EOF) return true;
  std::ungetc(c, file_);
  return false;
}

}  // namespace mirelo
