// TCommon: small unrelated utilities every module compiles in: a guard
// against a second start, version texts of a program file, fixed date
// texts, a character filter for line edits, plausibility checks of mail
// addresses and server names, cutting a text at a code page 932 byte count,
// the first and last day of a month, and a window adjustment for forms.
// (Its two string-grid operations belong to the shared string grid.)
#pragma once
#include <QLineEdit>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "core/datetimeex.h"

class QLockFile;

namespace mirelo {

class TCommon {
 public:
  TCommon();
  // CanBoot; a held guard lock is released with the object.
  virtual ~TCommon();
  TCommon(const TCommon&) = delete;
  TCommon& operator=(const TCommon&) = delete;

  // True for an empty name. Otherwise takes the named lock for this program
  // folder (a lock file in the user's runtime folder, freed when the process
  // ends, even by a crash) and keeps it: true when it was free. When another
  // holder has it: false; if that holder is this very process, its first
  // visible window is restored and brought forward. When the lock file
  // cannot be made at all: false with GuardError() saying why.
  bool DualBootCheck(const std::string& name);
  // Why the last DualBootCheck could not make its lock file (its folder and
  // the system's reason, in Japanese); "" when it took the lock or another
  // holder has it.
  const std::string& GuardError() const { return guardError_; }
  // Gives up the guard mark of the application (the lock itself stays).
  void CanBoot();

  // The version text of that index (0 CompanyName ... 9 Comments) of the
  // running program's file, or of the given file; "" when there is none.
  std::string GetVersionInfo(int index) const;
  std::string GetVersionInfo(const std::string& file, int index) const;
  // The running program's FileVersion.
  std::string GetVersion() const;

  // "yyyymmdd" → "yyyy/mm/dd"; parts a short text lacks stay empty
  // ("2008" → "2008//"); "" gives "".
  static std::string YYYYMMDDSep(const std::string& day);
  // "yyyymmddhhnn" → "yyyy/mm/dd hh:nn".
  static std::string YYYYMMDDHHNNSep(const std::string& instant);
  // "yyyymmddhhnnss" → "yyyy/mm/dd hh:nn:ss".
  static std::string YYYYMMDDHHNNSSSep(const std::string& stamp);
  // The date of "yyyymmdd"; throws std::invalid_argument for a text that is
  // no valid date.
  static TDateTimeEx YYYYMMDDToDate(const std::string& day);

  // Remembers the edit's text as its last accepted one; call before the
  // edit's changes go through CheckEdit.
  void SetCheckEdit(QLineEdit* edit);
  // For the edit's change signal. Tests the code page 932 bytes of the text
  // in order: a byte is found when it is among the bytes of chars and is not
  // the second byte of a double-byte character. With allow, the first byte
  // not found rejects the text; without, the first byte found. A rejected
  // text gives way to the last accepted one, with the cursor where the
  // rejected character was; otherwise the text becomes the accepted one.
  void CheckEdit(QLineEdit* edit, const std::string& chars, bool allow);

  // One character among 0-9, A-Z, a-z.
  static bool FirstCheck(const std::string& c);
  // One character among 0-9, A-Z, a-z, "-", ".", "_".
  static bool SMTPSecondCheck(const std::string& c);
  // 1 for "@", 0 for one of 0-9, A-Z, a-z, "-", ".", "?", "_", else -1.
  static int MailSecondCheck(const std::string& c);
  // The part after the last "." is one of the accepted top-level domains
  // (letter case ignored).
  static bool DomainCheck(const std::string& text);
  static bool SMTPServerCheck(const std::string& text);
  // The empty text is valid (an address is optional).
  static bool MailAddressCheck(const std::string& text);

  // The leading part whose code page 932 form has at most count bytes,
  // without half a double-byte character.
  static std::string CutString(const std::string& text, int count);
  // The first day of the date's month, time of day zero.
  static TDateTimeEx FirstDay(TDateTimeEx date);
  // The last day of the date's month, time of day zero.
  static TDateTimeEx LastDay(TDateTimeEx date);

  // For a top-level form of a plain window type (not a dialog, tool window
  // or frameless window): detaches it from its parent's window before it is
  // shown, so that it stands as a window of its own; ownership stays.
  static void CallOnCreateParams(QWidget* form);

 private:
  std::string guardName_;
  std::string guardError_;
  std::string savedText_;
  bool busy_ = false;
  std::vector<std::unique_ptr<QLockFile>> locks_;
};

// The module's own instance, made at its first use.
TCommon& Common();

}  // namespace mirelo
