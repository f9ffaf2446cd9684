#!/bin/bash
# Every benchmark of every benchmark program of a build, one program after
# the other, as a table for the testing document: one line per benchmark
# with its median real time (the aggregate's median where the benchmark
# repeats, else its one figure), its CPU time and the load average before
# the program ran.
#
#   bench/figures.sh TESTBIN [PROGRAM...]
#
# TESTBIN is the test program folder of a build (build/testbin). Without
# PROGRAM every bench_* there runs. A program that does not end with 0
# prints a line saying so.
set -u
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
  # The file reporter, not the display: some programs print their own table.
  out_file=$(mktemp)
  (cd "$bin" && QT_QPA_PLATFORM=offscreen "./$program" --benchmark_out="$out_file" --benchmark_out_format=csv \
    >/dev/null 2>&1)
  code=$?
  out=$(cat "$out_file")
  rm -f "$out_file"
  if [ $code -ne 0 ]; then
    echo "| $program | (ended with $code) | | | $load |"
    continue
  fi
  # CSV: name,iterations,real_time,cpu_time,time_unit,...; a repeated
  # benchmark gives its runs and then _mean, _median, _stddev, _cv lines.
  printf '%s\n' "$out" | awk -F, -v program="$program" -v load="$load" '
    function fmt(t, unit) {
      if (unit == "ns") t /= 1e6; else if (unit == "us") t /= 1e3; else if (unit == "s") t *= 1e3
      if (t >= 100) return sprintf("%.0f ms", t)
      if (t >= 1) return sprintf("%.1f ms", t)
      if (t >= 0.001) return sprintf("%.1f us", t * 1e3)
      return sprintf("%.0f ns", t * 1e6)
    }
    /^name,/ { header = 1; next }
    !header || NF < 5 { next }
    {
      name = $1; gsub(/"/, "", name)
      if (name ~ /_(mean|stddev|cv)$/) next
      if (name ~ /_median$/) { sub(/_median$/, "", name); median[name] = 1 }
      else if (name in seen) next
      seen[name] = 1
      if (!(name in order)) { order[name] = ++n; names[n] = name }
      real[name] = fmt($3, $5); cpu[name] = fmt($4, $5)
    }
    END { for (i = 1; i <= n; ++i) printf "| %s | %s | %s | %s | %s |\n", program, names[i], real[names[i]], cpu[names[i]], load }'
done
