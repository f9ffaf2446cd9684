#!/usr/bin/env bash
# Installs every Debian package the build and the tests need; skips what is present.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config binutils
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
  libsqlcipher-dev sqlcipher libsodium-dev libzstd-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-ipafont-gothic fonts-ipafont-mincho qt6-translations-l10n
  xvfb xauth xdotool x11-utils imagemagick poppler-utils libxcb1-dev libxcb-xtest0-dev libxcb-damage0-dev faketime
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
