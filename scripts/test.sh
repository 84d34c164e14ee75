#!/usr/bin/env bash
# Sets up, builds and runs every test suite: the suites under AddressSanitizer and
# UndefinedBehaviorSanitizer, a bounded run of each fuzzer (FUZZ_SECONDS, default 60,
# each), then the main build with the end-to-end suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja
cmake --build build
bash scripts/sanitize.sh
bash scripts/fuzz.sh
ctest --test-dir build --output-on-failure -j 2
