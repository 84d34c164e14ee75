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
# The grabbing tool is built with the tests, which a tree from scripts/run.sh leaves out.
cmake -S . -B "$build" -G Ninja -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" --target calculator x11_screenshot

for tool in Xvfb openbox xdotool xwininfo xprop; do
    command -v "$tool" >/dev/null || {
        echo "screenshot: $tool is missing; bash scripts/setup.sh test installs it" >&2
        exit 1
    }
done

work=$(mktemp -d)
pids=()
cleanup() {
    # Newest first: the program, then the window manager, then the server.
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# A child that has exited stays a zombie until waited for, and kill -0 still finds it.
running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ $state != Z* ]]
}
stopped() { ! running "$1"; }

# Tries a command every 0.1 s, up to $1 times.
retry() {
    local tries=$1
    shift
    for ((; tries > 0; tries--)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# The server picks a free display itself and reports its number.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
retry 100 test -s "$work/display" || {
    cat "$work/xvfb.log" >&2
    echo "screenshot: Xvfb did not start" >&2
    exit 1
}
display=$(cat "$work/display")
export DISPLAY=":$display"
unset WAYLAND_DISPLAY
retry 100 xdotool getdisplaygeometry

openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
retry 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || {
    echo "screenshot: openbox did not start" >&2
    exit 1
}

# A copy of its own, so the placement file it writes on closing lands in the scratch folder.
cp "$build/app/calculator" "$work/calculator"
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale LC_ALL=C.UTF-8 \
    "$work/calculator" >"$work/calculator.log" 2>&1 &
app=$!
pids+=("$app")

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

# The frame openbox put around the window holds the title bar: the window's ancestor
# just below the root.
root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
frame=$window
while :; do
    parent=$(xwininfo -children -id "$frame" | awk '/Parent window id:/ { print $4 }')
    [ -z "$parent" ] || [ $((parent)) -eq $((root)) ] && break
    frame=$parent
done

mkdir -p docs
env -u QT_SCALE_FACTOR XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb "$build/tests/e2e/x11_screenshot" "$work/shot.png" "$frame"
mv "$work/shot.png" "$out"

xdotool windowactivate --sync "$window"
xdotool key alt+F4
retry 50 stopped "$app" || echo "screenshot: the window did not close; stopping it" >&2
echo "screenshot: wrote $out"
