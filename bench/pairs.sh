#!/bin/bash
# Medians of benchmarks of two builds, run in pairs: for each benchmark the
# old program and the new one alternately, five times each, so that a
# machine shared with others weighs on both alike. Prints one line per
# benchmark (old and new median of the real time, in ms) and the load
# average before and after.
#
#   bench/pairs.sh OLD_TESTBIN NEW_TESTBIN [LIST]
#
# OLD_TESTBIN and NEW_TESTBIN are test program folders (build/testbin of two
# builds, or copies of them with the modules beside them: the benchmarks make
# their shops in t/ there). LIST is a file of lines "program filter" (the
# list below when not given); a benchmark missing from one build shows "-".
# PAIRS_ROUNDS sets the pairs per benchmark (5): 1 for programs that repeat
# each benchmark in fresh processes themselves, such as bench_waits.
set -u
old=$(cd "$1" && pwd)
new=$(cd "$2" && pwd)
list=${3:-}
rounds=${PAIRS_ROUNDS:-5}

default_list() {
  cat <<'EOF'
bench_startup BM_LoginToFirstBoard/history:1/password:1
bench_startup BM_LoginToFirstBoard/history:1/password:0
bench_startup BM_ExitToProcessEnd/every_screen:1
bench_board BM_Reload/jobs:20000/history:1$
bench_board BM_Save/jobs:20000/history:1$
bench_board BM_SaveAfterAllocation
bench_ordamtrep BM_FirstActivation
bench_ordamtrep BM_Rebuild/0/
bench_ordamtrep BM_Rebuild/1/
bench_loadrep BM_FirstActivation/
bench_schedsheets BM_SheetFirstActivation
bench_orderlistrep BM_EveryOrder
bench_reportpages BM_RecordPages
bench_backup BM_ExitBackup/page:4096
EOF
}

# The median of the real time of one run's output (the aggregate when the
# benchmark repeats, else the one line), in ms.
median_ms() {
  awk '
    /_median/ { m = $2; u = $3; found = 1 }
    /^BM_/ && !/_mean|_median|_stddev|_cv/ { if (!found) { m = $2; u = $3 } }
    END {
      if (m == "") { print "-"; exit }
      if (u == "s") m *= 1000; else if (u == "us") m /= 1000; else if (u == "ns") m /= 1e6
      printf "%.1f", m
    }'
}

run() {  # folder program filter
  (cd "$1" && QT_QPA_PLATFORM=offscreen "./$2" --benchmark_filter="$3" 2>/dev/null)
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-22s %-48s %10s %10s\n' program benchmark old_ms new_ms
while read -r program filter; do
  [ -z "$program" ] && continue
  olds=() news=()
  for ((i = 0; i < rounds; i++)); do
    olds+=("$(run "$old" "$program" "$filter" | median_ms)")
    news+=("$(run "$new" "$program" "$filter" | median_ms)")
  done
  med() { printf '%s\n' "$@" | grep -v '^-$' | sort -n | awk '{a[NR] = $1} END { if (NR == 0) print "-"; else print a[int((NR + 1) / 2)] }'; }
  printf '%-22s %-48s %10s %10s\n' "$program" "$filter" "$(med "${olds[@]}")" "$(med "${news[@]}")"
done < <(if [ -n "$list" ]; then cat "$list"; else default_list; fi)
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
