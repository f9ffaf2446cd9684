// TTextFile: a line-oriented text file with an open flag, opened for reading,
// writing or appending. Lines are bytes as they stand (UTF-8 in this system);
// written lines end in CR LF, read lines end at LF, CR LF or a lone CR.
#pragma once
#include <cstdio>
#include <string>

namespace mirelo {

class TTextFile {
 public:
  TTextFile() = default;
  ~TTextFile() { Close(); }
  TTextFile(const TTextFile&) = delete;
  TTextFile& operator=(const TTextFile&) = delete;

  // Each Assign closes what was open and keeps the name; the result is the
  // open flag afterwards. An empty name gives false.
  // Read: false as well for a missing file.
  bool AssignRead(const std::string& file);
  // Write: creates the file or empties it; a read-only file is made writable.
  bool AssignWrite(const std::string& file);
  // Append: writes after the end of an existing file (made writable first) or
  // creates it.
  bool AssignAppend(const std::string& file);
  // Closes when open (a failure is ignored); the open flag becomes false.
  void Close();

  // The next line without its line break ("" at the end of the file). False
  // only when the file is not open for reading or reading failed.
  bool ReadLine(std::string& line);
  // Writes the text and CR LF; false when not open for writing or on failure.
  bool WriteLine(const std::string& text);
  void FlushFile();
  // True at the end of the file, and for a file that is not open.
  bool GetIsEof();

  bool IsOpen() const { return file_ != nullptr; }
  const std::string& FileName() const { return name_; }

 private:
  bool Open(const std::string& file, const char* mode, bool makeWritable);

  std::FILE* file_ = nullptr;
  bool writing_ = false;
  std::string name_;
};

}  // namespace mirelo
