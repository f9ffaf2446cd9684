// main() of a benchmark program with widgets: one QApplication for the whole
// run, on the offscreen platform unless the environment names one.
#pragma once
#include <benchmark/benchmark.h>

#include <QApplication>

namespace mirelo::bench {

inline int RunWithApplication(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace mirelo::bench
