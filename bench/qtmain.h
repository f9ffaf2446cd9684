// main() of a benchmark program with widgets: one QApplication for the whole
// run, on the offscreen platform unless the environment names one.
#pragma once
#include <benchmark/benchmark.h>

#include <QApplication>
#include <functional>
#include <vector>

namespace mirelo::bench {

// Deleters of what the benchmarks keep from one to the next (KeptUntilExit).
inline std::vector<std::function<void()>>& KeptDeleters() {
  static std::vector<std::function<void()>> deleters;
  return deleters;
}

// The object `make` gives (a std::unique_ptr), made at the first call of
// this call site and kept for the benchmarks that follow; deleted, the last
// made first, when RunWithApplication ends. For forms and what holds them: a
// static would be destroyed after the QApplication, which no widget may
// outlive (the program would crash at its end).
template <class Make>
auto& KeptUntilExit(Make make) {
  using T = typename decltype(make())::element_type;
  static T* kept = nullptr;
  if (kept == nullptr) {
    kept = make().release();
    KeptDeleters().push_back([] {
      delete kept;
      kept = nullptr;
    });
  }
  return *kept;
}

// The QApplication around a runner of the benchmarks (RunWithDoubling, say).
template <class Run>
inline int RunWithApplication(int argc, char** argv, Run run) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int code = run(argc, argv);
  std::vector<std::function<void()>>& deleters = KeptDeleters();
  while (!deleters.empty()) {
    const std::function<void()> remove = std::move(deleters.back());
    deleters.pop_back();
    remove();
  }
  return code;
}

inline int RunWithApplication(int argc, char** argv) {
  return RunWithApplication(argc, argv, [](int c, char** v) {
    benchmark::Initialize(&c, v);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
  });
}

}  // namespace mirelo::bench
