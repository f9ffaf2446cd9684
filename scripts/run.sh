#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program from its folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELO_SANITIZE=OFF
cmake --build build -j "$(nproc)"
if [ -x build/bin/mirelo ]; then
  cd build/bin
  ./mkdata   # makes MIRELO.DAT on the first run, leaves an existing one alone
  exec ./mirelo
fi
echo "The host program is not built yet; the program folder build/bin/ holds:"
ls -l build/bin
