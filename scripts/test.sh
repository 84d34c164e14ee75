#!/usr/bin/env bash
# Sets up, builds and runs every test suite: the main build with the end-to-end suite, the
# same suites under AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded run of
# each fuzzer (FUZZ_SECONDS, default 60, each).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja
cmake --build build
ctest --test-dir build --output-on-failure -j 2
bash scripts/sanitize.sh
bash scripts/fuzz.sh
