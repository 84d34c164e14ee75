#!/usr/bin/env bash
# Installs the Debian packages the calculator needs, at one of two levels:
#   run   what building and opening the calculator need (the default)
#   test  that and the test toolchain: test libraries, clang with the sanitizer runtimes,
#         the virtual displays and the accessibility stack of the end-to-end suites
# Idempotent: only what is missing is installed.
set -euo pipefail

level=${1:-run}
run_packages=(
    # build
    cmake g++ ninja-build pkg-config
    # the toolkit and its platform plugins: X11 (in qt6-qpa-plugins) and Wayland
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-wayland
    # lrelease, which compiles the names screen readers speak in the user's language
    qt6-l10n-tools
    # glyphs for the caption, the full-width operators and the messages
    fonts-ipafont-gothic fonts-dejavu-core
)
test_packages=(
    # test and benchmark libraries, the exact reference of the differential suite
    libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev libgmp-dev
    # the sanitizer build and the fuzzers; the format check
    clang libclang-rt-14-dev clang-format
    # end-to-end on X: server, window manager, input
    xvfb xauth openbox xdotool x11-utils libx11-dev libxdamage-dev libxfixes-dev
    # the window managers of Xfce and two lighter desktops, and the requests a taskbar sends
    xfwm4 fluxbox icewm wmctrl
    # a real session manager that ends the session, and the ICE authorization it needs
    x11-session-utils x11-xserver-utils
    # end-to-end on Wayland: a compositor with a headless backend
    weston
    # reading the window as a screen reader does
    dbus dbus-x11 at-spi2-core python3 python3-pyatspi gir1.2-atspi-2.0
    # the voice screen readers speak with, to check that it reads every name as words
    espeak-ng
    # checking the desktop files
    desktop-file-utils appstream
    strace # the killed-save suite: a save killed at each of its file-system calls
)
case $level in
run) packages=("${run_packages[@]}") ;;
test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
*)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac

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
    echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
