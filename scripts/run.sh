#!/usr/bin/env bash
# Sets up what the calculator needs to build and run, builds it and opens the window.
# A tree configured here has the tests and benchmarks off; scripts/test.sh turns them on.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh run
if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF -DCALCULATOR_WITH_BENCHMARKS=OFF
fi
cmake --build build --target calculator
exec build/app/calculator
