#!/usr/bin/env bash
# Installs the Debian packages the calculator needs, at one of two levels:
#   run   what building and opening the calculator need (the default)
#   test  that and the test toolchain: test libraries, clang with the sanitizer runtimes,
#         the virtual displays and the accessibility stack of the end-to-end suites
# Idempotent: only what is missing is installed. When another package manager (an
# unattended upgrade, a software centre) holds apt's lock, it waits for it, up to
# SETUP_LOCK_WAIT seconds (default 300) in all, then gives up.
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
    xclip # reading and offering the clipboard and the primary selection as other programs do
    libxtst-dev # the benchmarks' key presses, sent as the keyboard sends them
    # the window managers of Xfce and two lighter desktops, and the requests a taskbar sends
    xfwm4 fluxbox icewm wmctrl
    # a real session manager that ends the session, and the ICE authorization it needs
    x11-session-utils x11-xserver-utils
    # end-to-end on Wayland: a compositor with a headless backend
    weston
    # reading the window as a screen reader does
    dbus dbus-x11 at-spi2-core python3 python3-pyatspi gir1.2-atspi-2.0
    # the speech path screen readers take, to check that every name and number is heard as
    # words: speech-dispatcher's text processing, then its espeak-ng voice (7 packages, 4 MB)
    espeak-ng speech-dispatcher speech-dispatcher-espeak-ng
    # checking the desktop files
    desktop-file-utils appstream
    strace # the killed-save suite: a save killed at each of its file-system calls
    xsettingsd # the look suite: an X settings manager whose theme name changes, as Xfce's does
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

lock_wait=${SETUP_LOCK_WAIT:-300}
deadline=$((SECONDS + lock_wait))
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

# Runs apt-get; while another package manager holds a lock it needs, says so once and tries
# again until the deadline. apt itself waits for dpkg's lock (its lock-timeout option); the
# package lists' lock, which an update takes, it gives up at once, so this loop waits for it.
# The first try does not wait, so that the line saying why comes before the wait.
AptGet() {
    local status waiting=0 timeout held holder="another package manager"
    while :; do
        timeout=0
        if [ "$waiting" -eq 1 ] && [ "$SECONDS" -lt "$deadline" ]; then
            timeout=$((deadline - SECONDS))
        fi
        status=0
        # sudo drops the environment; apt's messages in English, to be recognized.
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 apt-get -qq \
            -o DPkg::Lock::Timeout="$timeout" "$@" 2>"$errors" || status=$?
        if [ "$status" -eq 0 ] || ! grep -Eq 'Could not get lock|Unable to (lock|acquire)' "$errors"; then
            cat "$errors" >&2
            return "$status"
        fi
        # After apt's own wait its message no longer names the holder: keep the last one.
        held=$(sed -n 's/.*It is held by \(.*\)$/\1/p' "$errors" | head -n 1)
        [ -z "$held" ] || holder=$held
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "setup: $holder still holds apt's lock after $lock_wait s;" \
                "run this again once it has finished" >&2
            return 1
        fi
        if [ "$waiting" -eq 0 ]; then
            echo "setup: $holder holds apt's lock; waiting up to $lock_wait s for it"
            waiting=1
        fi
        sleep 2
    done
}

AptGet update
AptGet install -y --no-install-recommends "${missing[@]}"
