#!/bin/sh
# The first benchmark of a benchmark program, run briefly: the program must
# list its benchmarks, run that one and end with 0. Usage: first.sh PROGRAM
program=$1
first=$("$program" --benchmark_list_tests | grep -E '^[A-Za-z_][A-Za-z0-9_]*(/|$)' | head -n 1)
if [ -z "$first" ]; then
  echo "$program lists no benchmark" >&2
  exit 1
fi
pattern=$(printf '%s' "$first" | sed 's/[][\.*^$+?(){}|]/\\&/g')
exec "$program" --benchmark_filter="^$pattern\$" --benchmark_min_time=0.01
