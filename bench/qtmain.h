// main() of a benchmark program with widgets: one QApplication for the whole
// run, on the offscreen platform unless the environment names one.
#pragma once
#include <benchmark/benchmark.h>

#include <QApplication>

namespace mirelo::bench {

// The QApplication around a runner of the benchmarks (RunWithDoubling, say).
template <class Run>
inline int RunWithApplication(int argc, char** argv, Run run) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return run(argc, argv);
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
