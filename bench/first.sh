#!/bin/sh
# The first benchmark of a benchmark program, run briefly: the program must
# list its benchmarks, run that one and end with 0. Usage: first.sh PROGRAM
# The shops and files the run made (t/bench* of the program's folder, none
# of which was there before) are removed after it, so that a test run does
# not keep a few gigabytes of shops; shops kept from earlier runs stay.
program=$1
files=$(dirname "$program")/t
before=$(ls -1 "$files" 2>/dev/null | grep '^bench')
clean() {
  for made in $(ls -1 "$files" 2>/dev/null | grep '^bench'); do
    printf '%s\n' "$before" | grep -qxF "$made" || rm -rf "${files:?}/$made"
  done
}
first=$("$program" --benchmark_list_tests | grep -E '^[A-Za-z_][A-Za-z0-9_]*(/|$)' | head -n 1)
if [ -z "$first" ]; then
  echo "$program lists no benchmark" >&2
  clean
  exit 1
fi
pattern=$(printf '%s' "$first" | sed 's/[][\.*^$+?(){}|]/\\&/g')
"$program" --benchmark_filter="^$pattern\$" --benchmark_min_time=0.01
code=$?
clean
exit $code
