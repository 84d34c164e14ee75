#!/usr/bin/env bash
# Sets up the test toolchain, then runs every check: the format check, the main build's
# suites (unit, writing against MPFR, the randomized engine check, the offscreen window, end
# to end on X and on Wayland), the sanitizer build's suites, and a short run of each
# fuzzer (FUZZ_SECONDS, 20 here; scripts/fuzz.sh alone runs 60). The three run side by
# side; the main suites' output comes last, then how long each phase took. Before them the
# program is also built under CMake's default generator.
set -euo pipefail
cd "$(dirname "$0")/.."

logs=$(mktemp -d)
run_start=$SECONDS

# Runs a phase and notes its duration.
Timed() {
    local name=$1 start=$SECONDS status=0
    shift
    "$@" || status=$?
    printf '%-18s %4d s%s\n' "$name" $((SECONDS - start)) "$([ $status -eq 0 ] || echo "  FAILED")" \
        >>"$logs/timings"
    return $status
}
PrintTimings() {
    echo "--- time per phase"
    cat "$logs/timings"
    printf '%-18s %4d s\n' "whole run" $((SECONDS - run_start))
}
trap 'PrintTimings; rm -rf "$logs"' EXIT

MainBuild() {
    cmake -S . -B build -G Ninja -DBUILD_TESTING=ON -DCALCULATOR_WITH_BENCHMARKS=ON >/dev/null &&
        cmake --build build
}

# The program once more under CMake's default generator (Make, as Debian's packaging
# uses), installed into a scratch prefix: the main build's Ninja would hide what Make lacks.
DefaultGeneratorBuild() {
    local prefix status=0
    prefix=$(mktemp -d)
    cmake -S . -B build-default -DBUILD_TESTING=OFF -DCALCULATOR_WITH_BENCHMARKS=OFF >/dev/null &&
        cmake --build build-default --target calculator --parallel "$(nproc)" >/dev/null &&
        cmake --install build-default --prefix "$prefix" >/dev/null || status=$?
    rm -rf "$prefix"
    return $status
}

Timed "set-up" bash scripts/setup.sh test
# A format fault fails the run but does not hold back the suites.
format=0
Timed "format check" bash scripts/check_format.sh || format=1
Timed "main build" MainBuild
Timed "default generator" DefaultGeneratorBuild
Timed "sanitizer build" bash scripts/sanitize.sh build

echo "test: sanitizer suites, fuzzers and main suites side by side"
Timed "sanitizer suites" bash scripts/sanitize.sh test >"$logs/sanitize.log" 2>&1 &
sanitize=$!
Timed "fuzzers" env FUZZ_SECONDS="${FUZZ_SECONDS:-20}" bash scripts/fuzz.sh >"$logs/fuzz.log" 2>&1 &
fuzz=$!
status=$format
Timed "main suites" ctest --test-dir build --output-on-failure -j 2 >"$logs/main.log" 2>&1 || status=1
wait $sanitize || status=1
wait $fuzz || status=1

echo "--- sanitizer suites"
cat "$logs/sanitize.log"
echo "--- fuzzers"
cat "$logs/fuzz.log"
echo "--- main suites"
cat "$logs/main.log"
exit $status
