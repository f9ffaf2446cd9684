// TMemoryIniFile: settings in the INI layout (sections of name=value lines)
// held in memory only, filled from and written to lists of lines. Names of
// sections and keys match without regard to ASCII letter case; the first
// match wins.
#pragma once
#include <string>
#include <vector>

namespace mirelo {

class TMemoryIniFile {
 public:
  TMemoryIniFile() = default;
  virtual ~TMemoryIniFile() = default;

  // The text after "name=" in the first line of that name; the default when
  // the section or the name is missing (an empty value is not missing).
  std::string ReadString(const std::string& section, const std::string& name, const std::string& def) const;
  // Replaces the first line of that name or appends one; a missing section
  // is appended first.
  void WriteString(const std::string& section, const std::string& name, const std::string& value);
  // Empties list, then adds the name of each line of the section (the text
  // before "=", empty for a line without one).
  void ReadSection(const std::string& section, std::vector<std::string>& list) const;
  // list becomes exactly the section names, in order.
  void ReadSections(std::vector<std::string>& list) const;
  // Empties list, then adds the section's lines.
  void ReadSectionValues(const std::string& section, std::vector<std::string>& list) const;
  void EraseSection(const std::string& section);
  void DeleteKey(const std::string& section, const std::string& name);
  // Nothing to write: the settings live in memory only.
  void UpdateFile() {}

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& name) const;
  // Typed values through ReadString/WriteString: integers also as "$1F" or
  // "0x1F"; booleans as "1"/"0" (any other integer reads true); floats with
  // "." as the decimal separator. An unreadable value gives the default.
  int ReadInteger(const std::string& section, const std::string& name, int def) const;
  void WriteInteger(const std::string& section, const std::string& name, int value);
  bool ReadBool(const std::string& section, const std::string& name, bool def) const;
  void WriteBool(const std::string& section, const std::string& name, bool value);
  double ReadFloat(const std::string& section, const std::string& name, double def) const;
  void WriteFloat(const std::string& section, const std::string& name, double value);

  // Appends a new empty section (even when one of that name exists) and
  // returns its lines; valid until the sections change.
  std::vector<std::string>& AddSection(const std::string& name);
  void Clear() { sections_.clear(); }
  // Appends "[name]", the section's lines and one empty line per section.
  void GetStrings(std::vector<std::string>& list) const;
  // Replaces everything by the lines: empty lines and lines starting with
  // ";" are skipped, "[name]" opens a section, other lines go as they are
  // into the section opened last (before the first one they are dropped).
  void SetStrings(const std::vector<std::string>& list);

 private:
  struct Section {
    std::string name;
    std::vector<std::string> lines;
  };
  const Section* Find(const std::string& section) const;
  Section* Find(const std::string& section);

  std::vector<Section> sections_;
};

}  // namespace mirelo
