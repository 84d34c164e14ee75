#!/usr/bin/env bash
# How fast the window answers, against the floor (the same widgets with no logic) measured
# in the same run, on a private X desktop (scripts/x_session.sh) with the accessibility bus
# running and every Qt program registered on it, as under a screen reader:
#   - a close: from a close request, as a taskbar sends it, to the window off the screen
#     (gone) and to the program's end (exit), with the disk as it is and with every sync
#     taking SLOW_SYNC_MS (200) ms (tools/slow_sync, loaded into both programs alike);
#     CLOSE_RUNS (15) runs of each;
#   - a key: from a key press to the window's first changed pixels, KEY_RUNS (7) launches of
#     KEY_PRESSES (90) presses each, at each window size of KEY_SIZES ("320x240 3840x2160",
#     on a screen of X_SESSION_SCREEN, 4096x2304x24), for the calculator, the calculator
#     with its frames sent through the X socket instead of shared memory
#     (calculator_socket), the floor, and a plain window of the same shape built on Qt 6
#     and, where Qt 5's development files are found (pkg-config Qt5Widgets, or an unpacked
#     qtbase5-dev under QT5_ROOT), on Qt 5; with the resident memory after the presses.
# The accessibility bus runs with accessibility on and no screen reader; LATENCY_READER=on
# adds a reader that listens for keys and lets each through at once
# (tests/e2e/late_reader.py); LATENCY_ACCESSIBILITY=off leaves the bus out, to show what it
# costs; CLOSE_RUNS=0 leaves the close rows out;
# CLOSE_EARLIER=PATH adds another build of the calculator (an earlier version, say) to the
# close rows, as "earlier", and KEY_EARLIER=PATH to the key rows.
# Prints every run, the medians and the ratios to the floor. It reports figures only; it
# fails only when something could not run.
set -euo pipefail

name=latency.sh
# Room for the largest window and its frame.
export X_SESSION_SCREEN="${X_SESSION_SCREEN:-4096x2304x24}"
source "$(dirname "${BASH_SOURCE[0]}")/desktop_bench.sh"
close_runs=${CLOSE_RUNS:-15}
key_runs=${KEY_RUNS:-7}
key_presses=${KEY_PRESSES:-90}
read -r -a key_sizes <<<"${KEY_SIZES:-320x240 3840x2160}"
slow_ms=${SLOW_SYNC_MS:-200}
probe="$build/bench/startup/startup_probe"

cmake --build "$build" --target calculator floor_window plain_window_qt6 startup_probe slow_sync \
    >/dev/null || Die "cannot build the targets"

BenchDesktop "$build/app/calculator" "$build/bench/startup/floor_window" \
    "$build/bench/latency/plain_window_qt6"
slow_sync="$build/tools/libslow_sync.so"
close_programs=(calculator floor_window)
if [[ -n "${CLOSE_EARLIER:-}" ]]; then
    # A folder of its own, for a placement file of its own.
    mkdir "$work/bin/earlier"
    cp "$CLOSE_EARLIER" "$work/bin/earlier/calculator"
    close_programs+=(earlier)
fi

# The same plain window on Qt 5, linked against the Qt 5 libraries the system has.
qt5_flags=
if pkg-config --exists Qt5Widgets 2>/dev/null; then
    qt5_flags="$(pkg-config --cflags --libs Qt5Widgets)"
elif [[ -n "${QT5_ROOT:-}" && -d "$QT5_ROOT/usr/lib/x86_64-linux-gnu/pkgconfig" ]]; then
    libs=/usr/lib/x86_64-linux-gnu
    qt5_flags="$(PKG_CONFIG_PATH="$QT5_ROOT/usr/lib/x86_64-linux-gnu/pkgconfig" \
        pkg-config --define-variable=prefix="$QT5_ROOT/usr" --cflags Qt5Widgets) \
        $libs/libQt5Widgets.so.5 $libs/libQt5Gui.so.5 $libs/libQt5Core.so.5"
fi
key_programs=(calculator calculator_socket floor_window plain_window_qt6)
if [[ -n "${KEY_EARLIER:-}" ]]; then
    mkdir -p "$work/bin/key_earlier"
    cp "$KEY_EARLIER" "$work/bin/key_earlier/calculator"
    key_programs+=(earlier)
fi
if [[ -n "$qt5_flags" ]]; then
    # shellcheck disable=SC2086 # the flags are words
    if c++ -std=c++17 -O2 -fPIC "$root/bench/latency/plain_window.cpp" -o "$work/bin/plain_window_qt5" \
        $qt5_flags; then
        key_programs+=(plain_window_qt5)
    else
        echo "the Qt 5 plain window did not build: it is left out"
    fi
else
    echo "Qt 5's development files not found: the Qt 5 plain window is left out"
fi

accessibility=on
if [[ ${LATENCY_ACCESSIBILITY:-on} == off ]]; then
    accessibility=off
else
    # Qt programs register with the accessibility bus only when asked to or when a reader runs.
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    bench_pids+=($!)
    for ((i = 0; i < 200; i++)); do
        dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus \
            org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
        sleep 0.05
    done
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    if [[ ${LATENCY_READER:-off} == on ]]; then
        /usr/bin/python3 -B "$root/tests/e2e/late_reader.py" "$work/reader.log" 0 &
        bench_pids+=($!)
        for ((i = 0; i < 400; i++)); do
            grep -q '^ready' "$work/reader.log" 2>/dev/null && break
            sleep 0.05
        done
        grep -q '^ready' "$work/reader.log" 2>/dev/null || Die "the reader did not start"
        accessibility="on with a reader listening for keys"
    else
        accessibility="on, no reader"
    fi
fi

# Runs the probe once on a program with extra probe arguments; prints its line.
Measure() {
    local program=$1
    shift
    rm -f "$placement" "$work/bin/earlier/calculator.ini" "$work/bin/key_earlier/calculator.ini"
    local line
    line="$("$probe" "$@" 2>"$work/probe.err")" ||
        Die "the probe failed on $program: $(cat "$work/probe.err")"
    echo "$line"
}

Ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "display $DISPLAY ($X_SESSION_SCREEN) with $x_session_window_manager, accessibility bus $accessibility; $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

# --- close
if ((close_runs > 0)); then
    echo "close: $close_runs runs each, alternating; the calculator saves a new file on each"
    declare -A gone exit_
    for sync in disk slow; do
        for program in "${close_programs[@]}"; do gone[$program.$sync]= exit_[$program.$sync]=; done
        for ((i = 0; i <= close_runs; i++)); do
            for program in "${close_programs[@]}"; do
                command=("$work/bin/$program")
                [[ $program == earlier ]] && command=("$work/bin/earlier/calculator")
                [[ $sync == slow ]] && command=(env LD_PRELOAD="$slow_sync" SLOW_SYNC_MS="$slow_ms" "${command[@]}")
                line="$(Measure "$program" --close -- "${command[@]}")"
                # The first round pays for reading the libraries from disk; it is not counted.
                ((i == 0)) && continue
                # Whether the calculator's save, done after its window went, holds the placement.
                if [[ $program != floor_window ]]; then
                    file="$placement"
                    [[ $program == earlier ]] && file="$work/bin/earlier/calculator.ini"
                    if grep -q '^H=[0-9]' "$file" 2>/dev/null; then line+=" saved=yes"; else line+=" saved=NO"; fi
                fi
                printf 'close %-4s run %2d %-12s %s\n' "$sync" "$i" "$program:" "$line"
                gone[$program.$sync]+="$(Field gone_ms "$line") "
                exit_[$program.$sync]+="$(Field exit_ms "$line") "
            done
        done
    done
    for sync in disk slow; do
        label="disk as it is"
        [[ $sync == slow ]] && label="every sync ${slow_ms} ms"
        for what in gone exit; do
            declare -n values="${what/exit/exit_}"
            floor="$(tr ' ' '\n' <<<"${values[floor_window.$sync]}" | grep . | Median)"
            for program in "${close_programs[@]}"; do
                [[ $program == floor_window ]] && continue
                calc="$(tr ' ' '\n' <<<"${values[$program.$sync]}" | grep . | Median)"
                printf 'median close to %-4s (%s): %s %.2f ms, floor %.2f ms, ratio %s\n' \
                    "$what" "$label" "$program" "$calc" "$floor" "$(Ratio "$calc" "$floor")"
            done
            unset -n values
        done
    done

fi

# --- keys
# The command that runs a program of the key rows.
KeyCommand() {
    key_command=("$work/bin/$1")
    [[ $1 == calculator_socket ]] && key_command=(env QT_XCB_NO_MITSHM=1 "$work/bin/calculator")
    [[ $1 == earlier ]] && key_command=("$work/bin/key_earlier/calculator")
    return 0
}

for size in "${key_sizes[@]}"; do
    echo "keys at $size: $key_runs launches of $key_presses presses each, alternating"
    unset keys rss
    declare -A keys rss
    for ((i = 0; i <= key_runs; i++)); do
        for program in "${key_programs[@]}"; do
            KeyCommand "$program"
            line="$(Measure "$program" --size "$size" --keys "$key_presses" -- "${key_command[@]}")"
            ((i == 0)) && continue
            values="$(Field key_ms "$line" | tr ',' '\n')"
            printf 'keys %s run %d %-17s median %s ms, resident %s KiB\n' "$size" "$i" "$program:" \
                "$(Median <<<"$values")" "$(Field rss_after_kib "$line")"
            keys[$program]+="$values"$'\n'
            rss[$program]+="$(Field rss_after_kib "$line")"$'\n'
        done
    done
    floor_keys="$(grep . <<<"${keys[floor_window]}" | Median)"
    for program in "${key_programs[@]}"; do
        all="$(grep . <<<"${keys[$program]}")"
        printf 'median key to pixels at %s %-17s %.3f ms over %d presses, ratio to the floor %s, resident %s KiB\n' \
            "$size" "$program:" "$(Median <<<"$all")" "$(wc -l <<<"$all")" \
            "$(Ratio "$(Median <<<"$all")" "$floor_keys")" "$(grep . <<<"${rss[$program]}" | Median)"
    done
done
