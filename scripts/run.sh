#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program from its folder.
# With --demo it starts from build/demo/ on a generated shop instead.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  "") demo= target=program ;;
  --demo) demo=1 target=demo ;;
  *) echo "usage: scripts/run.sh [--demo]" >&2; exit 2 ;;
esac

# The demo's program folder: the deliverables of build/bin copied again at
# every run, so that they follow the build; the data file (2,000 open jobs
# and their history around the day it was made) made once, then kept with
# what was planned and entered on it.
prepare_demo() {
  source scripts/progfolder.sh
  mkdir -p build/demo
  copy_program build/bin build/demo
  [ -e build/demo/MIRELO.DAT ] || make_shop_data build/demo build/testbin/shopgen 2000 "$(date +%Y%m%d)"
}

scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELO_SANITIZE=OFF
# Only the program (and for --demo the shop generator), not the tests.
cmake --build build -j "$(nproc)" --target "$target"
if [ -x build/bin/mirelo ]; then
  if [ -n "$demo" ]; then
    prepare_demo
    cd build/demo
  else
    cd build/bin
    ./mkdata   # makes MIRELO.DAT on the first run, leaves an existing one alone
  fi
  exec ./mirelo
fi
echo "The host program is not built yet; the program folder build/bin/ holds:"
ls -l build/bin
