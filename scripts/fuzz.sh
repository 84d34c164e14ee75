#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them one after another, each for
# FUZZ_SECONDS (default 60) on a scratch copy of its seed corpus, so the committed corpus
# never changes. Exits non-zero when any target finds a crash, a failed check, a leak or a
# hang; the failing input goes to build-fuzz/artifacts, the full logs to build-fuzz/logs.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
targets=(fuzz_text_to_value fuzz_value_to_text fuzz_ini_file)

CC=clang CXX=clang++ cmake -S fuzz -B build-fuzz -G Ninja >/dev/null
cmake --build build-fuzz

# A RAM disk when there is one: the settings target syncs a file four times per input.
parent=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then parent=/dev/shm; fi
scratch="$(mktemp -d "$parent/calculator-fuzz.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
artifacts="$PWD/build-fuzz/artifacts"
logs="$PWD/build-fuzz/logs"
mkdir -p "$artifacts" "$logs"

failed=()
for target in "${targets[@]}"; do
  corpus="$scratch/corpus/$target"
  mkdir -p "$corpus"
  cp "fuzz/corpus/$target/." "$corpus/" -R
  options=(-max_total_time="$seconds" -print_final_stats=1 -timeout=10
           -artifact_prefix="$artifacts/$target-")
  dict="fuzz/${target#fuzz_}.dict"
  if [ -f "$dict" ]; then options+=(-dict="$dict"); fi
  log="$logs/$target.log"
  start=$(date +%s)
  status=0
  TMPDIR="$scratch" "build-fuzz/$target" "${options[@]}" "$corpus" >"$log" 2>&1 || status=$?
  elapsed=$(( $(date +%s) - start ))
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  echo "$target: ${runs:-unknown} executions in $elapsed s"
  if [ "$status" -ne 0 ]; then
    failed+=("$target")
    echo "$target FAILED (exit $status), log $log:" >&2
    grep -E -A2 "check failed|ERROR:|SUMMARY:|Test unit written" "$log" >&2 || tail -n 30 "$log" >&2
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: failures in ${failed[*]}; reproduce with build-fuzz/<target> <artifact>" >&2
  exit 1
fi
