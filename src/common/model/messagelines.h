// A message box's text as lines with their colours, built without widgets:
// the logic of a screen decides what to say, the form hands the lines to
// the message client. The lines every data screen shares live here: an
// input check that failed, a statement that failed, a roll-up that failed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/replacestrings.h"

namespace mirelo {

struct TMessageLine {
  std::string Text;
  int32_t Color = 0;  // 0x00BBGGRR: titles red, text black, notes blue
  bool operator==(const TMessageLine&) const = default;
};
using TMessage = std::vector<TMessageLine>;

// An input check that failed: the field's caption in double quotes (red),
// then what is wrong with it (black), both through the replacement.
TMessage FieldMessage(const TReplaceStrings& replace, const std::string& field, const std::string& problem);

// A statement that failed: its error text in red (a duplicate key reworded
// with the subject, itself through the replacement; any other text as the
// database gave it), an empty line, "エラーが発生しました。".
TMessage QueryErrorMessage(const TReplaceStrings& replace, const std::string& error, const std::string& subject);

// A roll-up that failed: its ErrorText in red as it is, an empty line,
// "エラーが発生しました。".
TMessage RollUpErrorMessage(const TReplaceStrings& replace, const std::string& error);

}  // namespace mirelo
