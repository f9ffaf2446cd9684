/*
 * Maps status and result flag values to their display words, and runs each word through the
 * caller's terminology replacement.
 */
#include "model/flagtexts.h"

namespace mirelo {

namespace {

struct TWords {
  const char* longForm;
  const char* shortForm;
};

constexpr TWords kOther = {"------", "--"};
constexpr TWords kStsWords[] = {{"未着手", "未"}, {"仕掛中", "掛"}, {"完了", "完"}};
constexpr TWords kIndWords[] = {{"未作成", "未"}, {"作成済", "済"}};

template <size_t N>
std::string Word(const TWords (&table)[N], int value, const TReplaceStrings& replace, bool longForm) {
  // Values outside the table, negative ones included, get the dashes.
  const TWords& words = value >= 0 && static_cast<size_t>(value) < N ? table[value] : kOther;
  return replace.Replace(longForm ? words.longForm : words.shortForm);
}

}  // namespace

std::string GetStsFgText(int value, const TReplaceStrings& replace, bool longForm) {
  return Word(kStsWords, value, replace, longForm);
}

std::string GetIndFgText(int value, const TReplaceStrings& replace, bool longForm) {
  return Word(kIndWords, value, replace, longForm);
}

int GetRltFgKind(int value) {
  if (value < 1 || value > 3) return 0;
  // 1 and 3 are odd and give 1; 2 gives 2.
  return value % 2 == 1 ? 1 : 2;
}

std::string GetRltFgText(int value, const TReplaceStrings& replace) {
  static constexpr const char* kTexts[] = {"（不備なし）", "予定外作業", "工順不備"};
  // The kind is always 0 to 2 and indexes the three texts, so kind 0 gets the no-deficiency text.
  return replace.Replace(kTexts[GetRltFgKind(value)]);
}

}  // namespace mirelo
