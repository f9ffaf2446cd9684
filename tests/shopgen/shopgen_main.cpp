// shopgen: writes the SQL of a realistic shop to standard output, for mkdata.
//
//   shopgen [--jobs N] [--seed S] [--today yyyymmdd] [--no-history] > shop.sql
//   mkdata t/x/MIRELO.DAT shop.sql
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shopgen/shopgen.h"

namespace {

// Reports the problem and the usage line on standard error. Exit status 2 marks bad options.
int Usage(const std::string& problem) {
  std::fprintf(stderr,
               "shopgen: %s\n"
               "使い方: shopgen [--jobs N] [--seed S] [--today yyyymmdd] [--no-history] > shop.sql\n",
               problem.c_str());
  return 2;
}

bool ReadNumber(const char* text, unsigned long long max, unsigned long long& value) {
  // A leading sign is refused, since strtoull would accept '-' and negate the value.
  if (!text || !*text || *text == '-' || *text == '+') return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoull(text, &end, 10);
  // errno catches overflow, and the end check refuses trailing characters.
  return errno == 0 && *end == '\0' && value <= max;
}

}  // namespace

int main(int argc, char** argv) {
  mirelo::shopgen::TShopParams params;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    unsigned long long number = 0;
    if (option == "--no-history") {
      params.history = false;
    } else if (option == "--jobs") {
      // Zero passes here and is refused by CheckParams.
      if (!ReadNumber(value, 200000, number)) return Usage("--jobs には 1 から 200000 までの数を指定してください。");
      params.jobs = static_cast<int>(number);
      ++i;
    } else if (option == "--seed") {
      if (!ReadNumber(value, ~0ull, number)) return Usage("--seed には 0 以上の整数を指定してください。");
      params.seed = number;
      ++i;
    } else if (option == "--today") {
      // Only presence is checked here; CheckParams validates the date.
      if (!value) return Usage("--today には yyyymmdd の日付を指定してください。");
      params.today = value;
      ++i;
    } else {
      return Usage("不明なオプションです: " + option);
    }
  }
  // Checking first makes bad values exit with 2 instead of GenerateShop throwing.
  const std::string problem = mirelo::shopgen::CheckParams(params);
  if (!problem.empty()) return Usage(problem);
  const std::string sql = mirelo::shopgen::GenerateShop(params);
  // A short write or a failed flush exits with 1.
  if (std::fwrite(sql.data(), 1, sql.size(), stdout) != sql.size() || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "shopgen: 出力を書き込めませんでした。\n");
    return 1;
  }
  return 0;
}
