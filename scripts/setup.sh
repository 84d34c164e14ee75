#!/usr/bin/env bash
# Installs the Debian packages the calculator needs to build, run and be tested.
# Idempotent: only what is missing is installed.
set -euo pipefail

packages=(
  # build
  cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev libgmp-dev
  clang libclang-rt-14-dev
  # end-to-end: X server, window manager, input, accessibility
  xvfb xauth openbox xdotool x11-utils dbus dbus-x11 at-spi2-core
  python3 python3-pyatspi gir1.2-atspi-2.0
  libx11-dev libxdamage-dev libxfixes-dev
  # desktop files
  desktop-file-utils appstream
  # glyphs for the caption, the full-width operators and the messages
  fonts-ipafont-gothic fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo=(sudo)
else
  echo "setup: cannot install packages without root. Run:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
