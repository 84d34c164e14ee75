#!/usr/bin/env bash
# Sets up, builds and opens the calculator.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja
cmake --build build --target calculator
exec build/app/calculator
