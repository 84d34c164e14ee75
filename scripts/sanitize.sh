#!/usr/bin/env bash
# The sanitizer pass: the whole project and the fuzzers built once with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize, then every test suite
# there but the end-to-end ones. Any report stops the test that made it and fails the run.
# The random suites run a twentieth of their cases here (CALCULATOR_CASE_DIVISOR): this pass
# looks for memory faults, and the main build runs their full breadth. Each target's files
# are compiled as one (a unity build), which halves the time of this tree; the main build
# compiles them one by one, so each file still has to stand on its own.
# Usage: scripts/sanitize.sh [configure|build|test]   (no argument: build, then test)
set -euo pipefail
cd "$(dirname "$0")/.."

step=${1:-all}
case $step in
configure | build | test | all) ;;
*)
    echo "usage: $0 [configure|build|test]" >&2
    exit 2
    ;;
esac

if [ "$step" != test ]; then
    cmake -S . -B build-sanitize -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
        -DBUILD_TESTING=ON -DCALCULATOR_WITH_BENCHMARKS=OFF -DCALCULATOR_WITH_FUZZERS=ON \
        -DCMAKE_UNITY_BUILD=ON \
        -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
        >/dev/null
fi
[ "$step" = configure ] && exit 0
if [ "$step" != test ]; then cmake --build build-sanitize; fi
[ "$step" = build ] && exit 0

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen
export CALCULATOR_CASE_DIVISOR=${CALCULATOR_CASE_DIVISOR:-20}
ctest --test-dir build-sanitize --output-on-failure -LE e2e -j 2
