#!/usr/bin/env bash
# Start-up time and memory of the calculator against the floor (the same widgets with no
# logic), on a private X desktop (scripts/x_session.sh), STARTUP_RUNS (20) runs each.
# Prints every run, the medians and the ratios.
# It reports figures only; it fails only when something could not run.
set -euo pipefail

name=startup.sh
source "$(dirname "${BASH_SOURCE[0]}")/desktop_bench.sh"
runs=${STARTUP_RUNS:-20}
probe="$build/bench/startup/startup_probe"

cmake --build "$build" --target calculator floor_window startup_probe >/dev/null ||
    Die "cannot build the targets"

BenchDesktop "$build/app/calculator" "$build/bench/startup/floor_window"
calculator="$work/bin/calculator"
floor="$work/bin/floor_window"

# Runs the probe once; prints "startup_ms=... rss_kib=..." or fails the script.
Measure() {
    rm -f "$placement"
    local line
    line="$("$probe" -- "$1" 2>"$work/probe.err")" ||
        Die "the probe failed on $1: $(cat "$work/probe.err")"
    rm -f "$placement"
    echo "$line"
}

echo "display $DISPLAY with $x_session_window_manager; $runs runs each, alternating"
# The first launch pays for reading the libraries from disk; it is not counted.
line="$(Measure "$calculator")"
echo "warm-up calculator: $line"
line="$(Measure "$floor")"
echo "warm-up floor:      $line"

calc_ms=() calc_kib=() floor_ms=() floor_kib=()
for ((i = 1; i <= runs; i++)); do
    line="$(Measure "$calculator")"
    printf 'run %2d calculator: %s\n' "$i" "$line"
    calc_ms+=("$(Field startup_ms "$line")")
    calc_kib+=("$(Field rss_kib "$line")")
    line="$(Measure "$floor")"
    printf 'run %2d floor:      %s\n' "$i" "$line"
    floor_ms+=("$(Field startup_ms "$line")")
    floor_kib+=("$(Field rss_kib "$line")")
done

med_calc_ms="$(printf '%s\n' "${calc_ms[@]}" | Median)"
med_calc_kib="$(printf '%s\n' "${calc_kib[@]}" | Median)"
med_floor_ms="$(printf '%s\n' "${floor_ms[@]}" | Median)"
med_floor_kib="$(printf '%s\n' "${floor_kib[@]}" | Median)"

echo "median calculator: startup_ms=$med_calc_ms rss_kib=$med_calc_kib"
echo "median floor:      startup_ms=$med_floor_ms rss_kib=$med_floor_kib"
awk -v a="$med_calc_ms" -v b="$med_floor_ms" \
    'BEGIN { printf "ratio time calculator/floor: %.2f (target <= 1.05)\n", a / b }'
awk -v a="$med_calc_kib" -v b="$med_floor_kib" \
    'BEGIN { printf "ratio rss calculator/floor: %.2f\n", a / b }'
