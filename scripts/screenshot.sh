#!/usr/bin/env bash
# Makes the README's screenshot: the window after "12+3" and Enter, so it shows a result and
# its history, on a private X server with a window manager so the title bar is included.
# Usage: scripts/screenshot.sh [--scale N]   (N > 1 writes docs/screenshot@Nx.png)
set -euo pipefail
cd "$(dirname "$0")/.."

scale=1
while [ $# -gt 0 ]; do
    case $1 in
    --scale)
        scale=${2:-}
        shift 2 || true
        ;;
    *)
        echo "usage: $0 [--scale N]" >&2
        exit 2
        ;;
    esac
done
if ! [[ $scale =~ ^[1-9][0-9]*$ ]]; then
    echo "screenshot: the scale is a whole number from 1 up, not '$scale'" >&2
    exit 2
fi
if [ "$scale" -eq 1 ]; then out=docs/screenshot.png; else out=docs/screenshot@${scale}x.png; fi

build=${BUILD_DIR:-build}
# The grabbing tool is built with the program, so a tree from scripts/run.sh has it too.
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S . -B "$build" -G Ninja >/dev/null
fi
cmake --build "$build" --target calculator x11_screenshot

for tool in xdotool xwininfo wmctrl; do
    command -v "$tool" >/dev/null || {
        echo "screenshot: $tool is missing; bash scripts/setup.sh test installs it" >&2
        exit 1
    }
done

source scripts/x_session.sh
work=$(mktemp -d)
app=
Cleanup() {
    if [[ -n "$app" ]]; then
        kill "$app" 2>/dev/null || true
        wait "$app" 2>/dev/null || true
    fi
    XSessionStop
    rm -rf "$work"
}
trap Cleanup EXIT

# A child that has exited stays a zombie until waited for, and kill -0 still finds it.
Running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ $state != Z* ]]
}
Stopped() { ! Running "$1"; }

XSessionStart || exit 1

# A copy of its own, so the placement file it writes on closing lands in the scratch folder.
cp "$build/app/calculator" "$work/calculator"
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale LC_ALL=C.UTF-8 \
    "$work/calculator" >"$work/calculator.log" 2>&1 &
app=$!

window=
for ((i = 0; i < 100; i++)); do
    window=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.1
done
if [ -z "$window" ]; then
    cat "$work/calculator.log" >&2
    echo "screenshot: the calculator window did not appear" >&2
    exit 1
fi

xdotool windowactivate --sync "$window"
xdotool type --delay 80 '12+3'
xdotool key Return
sleep 1

# The frame the window manager put around the window holds the title bar: the window's
# ancestor just below the root.
root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
frame=$window
while :; do
    parent=$(xwininfo -children -id "$frame" | awk '/Parent window id:/ { print $4 }')
    [ -z "$parent" ] || [ $((parent)) -eq $((root)) ] && break
    frame=$parent
done

mkdir -p docs
env -u QT_SCALE_FACTOR XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb "$build/tools/x11_screenshot" "$work/shot.png" "$frame"
mv "$work/shot.png" "$out"

# A close request, as the title bar's button sends it: every window manager takes it, while
# a close key depends on the window manager's bindings.
wmctrl -i -c "$window"
XSessionRetry 100 Stopped "$app" || echo "screenshot: the window did not close; stopping it" >&2
echo "screenshot: wrote $out with $x_session_window_manager"
