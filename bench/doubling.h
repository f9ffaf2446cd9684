// The console report of a benchmark program, followed by the growth per
// doubling of its size argument: for each benchmark run at sizes n and 2n
// (other arguments equal), the time at 2n over the time at n, real and CPU
// (on a machine shared with other work the CPU ratio is the steadier one).
// Linear growth is x2.0; that is measured here, where a fitted complexity
// line would only repeat the curve it was told to fit. With
// --benchmark_repetitions the ratios are of the medians.
#pragma once
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace mirelo::bench {

class TDoublingReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, as the library's own reporter does.
  TDoublingReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Color : OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (!median && !single) continue;
      anyMedian_ = anyMedian_ || median;
      // "5000", "16/1" or "jobs:5000/history:1": the size is the first
      // argument; a run without a number there has no size.
      const std::string& args = run.run_name.args;
      const size_t slash = args.find('/');
      std::string first = args.substr(0, slash);
      if (const size_t colon = first.find(':'); colon != std::string::npos) first = first.substr(colon + 1);
      if (first.empty() || first.find_first_not_of("0123456789") != std::string::npos) continue;
      const int64_t size = std::stoll(first);
      const std::string rest = slash == std::string::npos ? "" : args.substr(slash);
      times_[{run.run_name.function_name, rest}][size] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
    }
  }

  void Finalize() override {
    std::ostream& out = GetOutputStream();
    out << "\nGrowth per doubling of the size, real time (CPU time)" << (anyMedian_ ? ", of the medians" : "")
        << ":\n";
    for (const auto& [name, sizes] : times_) {
      std::string line;
      for (const auto& [size, time] : sizes) {
        auto twice = sizes.find(size * 2);
        if (twice == sizes.end()) continue;
        char part[80];
        std::snprintf(part, sizeof part, "  %lld->%lld x%.2f (x%.2f)", static_cast<long long>(size),
                      static_cast<long long>(size * 2), twice->second.first / time.first,
                      twice->second.second / time.second);
        line += part;
      }
      if (!line.empty()) out << name.first << name.second << ":" << line << "\n";
    }
    ConsoleReporter::Finalize();
  }

 private:
  bool anyMedian_ = false;
  // (function, other arguments) -> size -> real and CPU time per iteration
  std::map<std::pair<std::string, std::string>, std::map<int64_t, std::pair<double, double>>> times_;
};

// main() of a benchmark program that ends with the growth per doubling. The
// repetitions of all sizes run interleaved in random order unless the
// command line says otherwise, so that a change of the machine's load
// during the run spreads over every size instead of bending one ratio; give
// --benchmark_repetitions=N for medians.
inline int RunWithDoubling(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);  // before the caller's own flags, which win
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  TDoublingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace mirelo::bench
