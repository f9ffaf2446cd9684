// The code page 932 helpers on a typical field text (kanji, kana, ASCII):
// what a width check, a cut and a sort key cost.
#include <benchmark/benchmark.h>

#include "core/cp932.h"

namespace {

const std::string kText = "受注番号 A-2024-001 ｶﾞｲﾁｭｳ 部品加工（旋盤）第２工程";

void BM_ToCp932(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(mirelo::ToCp932(kText));
}
BENCHMARK(BM_ToCp932);

void BM_Cp932Length(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(mirelo::Cp932Length(kText));
}
BENCHMARK(BM_Cp932Length);

void BM_Cp932Cut(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(mirelo::Cp932Cut(kText, 20));
}
BENCHMARK(BM_Cp932Cut);

void BM_FromCp932(benchmark::State& state) {
  std::string bytes = mirelo::ToCp932(kText);
  for (auto _ : state) benchmark::DoNotOptimize(mirelo::FromCp932(bytes));
}
BENCHMARK(BM_FromCp932);

}  // namespace

BENCHMARK_MAIN();
