# Shared by the benchmarks that run programs on a private X desktop; sourced, after
# `set -euo pipefail`, by a script that sets `name` first. Gives root, build (BENCH_BUILD,
# else the tree's build/, configured when missing), Die, Median, Field and BenchDesktop.

# A desktop session has its session bus; without one, each program would first start a bus
# of its own (D-Bus autolaunch), and that would be most of what is measured. Re-runs the
# calling script under a bus of its own.
if [[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]] && command -v dbus-run-session >/dev/null; then
    exec dbus-run-session -- bash "$0" "$@"
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BENCH_BUILD:-$root/build}"

Die() { echo "$name: $*" >&2; exit 1; }

command -v cmake >/dev/null || Die "cmake is not installed"

if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$root" -B "$build" -G Ninja >/dev/null || Die "cannot configure $build"
fi

# The median of the numbers on standard input, one a line.
Median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The value of key=value in a probe's line ("1.5", or "1.5,2.0" for a list).
Field() { sed -n "s/.*$1=\([0-9.,]*\).*/\1/p" <<<"$2"; }

# Copies the programs given into $work/bin and starts the desktop. The programs run from
# copies, so the placement file the calculator writes on closing ($placement) is a scratch
# one and never the user's own build/app/calculator.ini. Every program sees the same
# private, empty runtime folder. What the script starts in the background and lists in
# bench_pids ends with the desktop.
BenchDesktop() {
    source "$root/scripts/x_session.sh"
    work="$(mktemp -d)"
    bench_pids=()
    trap BenchCleanUp EXIT
    trap 'exit 130' INT TERM HUP
    mkdir "$work/bin"
    cp "$@" "$work/bin/"
    placement="$work/bin/calculator.ini"
    XSessionStart || Die "the X desktop did not start"
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}

BenchCleanUp() {
    local pid
    # One may have ended by itself already; that is no failure of the run.
    for pid in "${bench_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    XSessionStop
    rm -rf "$work"
    return 0
}
