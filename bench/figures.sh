#!/bin/bash
# Every benchmark of every benchmark program of a build, one program after
# the other, as a table for the testing document: one line per benchmark
# with its median real and CPU time and the load average before the
# program ran (or, for a benchmark that keeps it in the counter "load", the
# median of the load at its runs).
#
#   bench/figures.sh TESTBIN [PROGRAM...]
#
# Each benchmark runs REPETITIONS times (3 unless the environment says;
# a benchmark that sets its own repetitions keeps them) and its median is
# printed.
#
# TESTBIN is the test program folder of a build (build/testbin). Without
# PROGRAM every bench_* there runs. A program that does not end with 0
# prints a line saying so.
set -u
repetitions=${REPETITIONS:-3}
bin=$(cd "$1" && pwd)
shift
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
  for p in "$bin"/bench_*; do programs+=("$(basename "$p")"); done
fi

echo "| program | benchmark | real (median) | CPU | load |"
echo "| --- | --- | --- | --- | --- |"
for program in "${programs[@]}"; do
  load=$(cut -d' ' -f1 /proc/loadavg)
  # The file reporter in JSON, not the display: some programs print their
  # own table, and CSV refuses counters that not every run has.
  out_file=$(mktemp)
  (cd "$bin" && QT_QPA_PLATFORM=offscreen "./$program" --benchmark_out="$out_file" --benchmark_out_format=json \
    --benchmark_repetitions="$repetitions" >/dev/null 2>&1)
  code=$?
  if [ $code -ne 0 ]; then
    rm -f "$out_file"
    echo "| $program | (ended with $code) | | | $load |"
    continue
  fi
  # One field a line: a run's fields end at its closing brace. A repeated
  # benchmark gives its runs, then aggregates of which the median is kept.
  awk -v program="$program" -v load="$load" '
    function fmt(t, unit) {
      t += 0
      if (unit == "ns") t /= 1e6; else if (unit == "us") t /= 1e3; else if (unit == "s") t *= 1e3
      if (t >= 100) return sprintf("%.0f ms", t)
      if (t >= 1) return sprintf("%.1f ms", t)
      if (t >= 0.001) return sprintf("%.1f us", t * 1e3)
      return sprintf("%.0f ns", t * 1e6)
    }
    function value(line) { sub(/^[^:]*: */, "", line); sub(/,$/, "", line); gsub(/"/, "", line); return line }
    /"benchmarks": \[/ { inside = 1; next }
    !inside { next }
    /"run_name":/ { name = value($0) }
    /"run_type":/ { type = value($0) }
    /"aggregate_name":/ { aggregate = value($0) }
    /"real_time":/ { real = value($0) }
    /"cpu_time":/ { cpu = value($0) }
    /"time_unit":/ { unit = value($0) }
    /"load":/ { ownLoad = value($0) }
    /^    }/ {
      keep = type == "iteration" ? !(name in seen) : aggregate == "median"
      if (keep && name != "") {
        if (!(name in seen)) names[++n] = name
        seen[name] = 1
        realOf[name] = fmt(real, unit); cpuOf[name] = fmt(cpu, unit)
        loadOf[name] = ownLoad == "" ? load : sprintf("%.2f", ownLoad)
      }
      name = type = aggregate = real = cpu = unit = ownLoad = ""
    }
    END { for (i = 1; i <= n; ++i) printf "| %s | %s | %s | %s | %s |\n", program, names[i], realOf[names[i]], cpuOf[names[i]], loadOf[names[i]] }' "$out_file" |
    sort -t'|' -k3,3V  # by name, sizes in numeric order (some programs run in random order)
  rm -f "$out_file"
done
