#!/usr/bin/env bash
# Builds the libFuzzer targets in the sanitizer build (build-sanitize) and runs them side
# by side, each for FUZZ_SECONDS (default 60) on a scratch copy of its seed corpus, so the
# committed corpus never changes. FUZZ_TARGETS picks some of them (space-separated names);
# each target is one process, so with fewer cores than targets they share them. Exits
# non-zero when any target finds a crash, a failed check, a leak or a hang; the failing
# input goes to build-sanitize/fuzz-artifacts, the full logs to build-sanitize/fuzz-logs.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
all=(fuzz_text_to_value fuzz_value_to_text fuzz_placement_text)
read -r -a targets <<<"${FUZZ_TARGETS:-${all[*]}}"
for target in "${targets[@]}"; do
    case " ${all[*]} " in
    *" $target "*) ;;
    *)
        echo "fuzz: no target $target (there are ${all[*]})" >&2
        exit 2
        ;;
    esac
done

[ -f build-sanitize/build.ninja ] || bash scripts/sanitize.sh configure
cmake --build build-sanitize --target "${targets[@]}" >/dev/null

# A RAM folder when there is one, for the scratch corpora the targets add to.
parent=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then parent=/dev/shm; fi
scratch=$(mktemp -d "$parent/calculator-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
artifacts=$PWD/build-sanitize/fuzz-artifacts
logs=$PWD/build-sanitize/fuzz-logs
mkdir -p "$artifacts" "$logs"

start=$(date +%s)
pids=()
for target in "${targets[@]}"; do
    corpus=$scratch/corpus/$target
    mkdir -p "$corpus"
    cp -R "fuzz/corpus/$target/." "$corpus/"
    options=(-max_total_time="$seconds" -print_final_stats=1 -timeout=10
        -artifact_prefix="$artifacts/$target-")
    dict=fuzz/${target#fuzz_}.dict
    if [ -f "$dict" ]; then options+=(-dict="$dict"); fi
    "build-sanitize/fuzz/$target" "${options[@]}" "$corpus" >"$logs/$target.log" 2>&1 &
    pids+=($!)
done

failed=()
for i in "${!targets[@]}"; do
    target=${targets[i]}
    log=$logs/$target.log
    status=0
    wait "${pids[i]}" || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    echo "$target: ${runs:-unknown} executions in $seconds s"
    if [ "$status" -ne 0 ]; then
        failed+=("$target")
        echo "$target FAILED (exit $status), log $log:" >&2
        grep -E -A2 "check failed|ERROR:|SUMMARY:|Test unit written" "$log" >&2 || tail -n 30 "$log" >&2
    fi
done
echo "fuzz: ${#targets[@]} targets side by side in $(($(date +%s) - start)) s"

if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzz: failures in ${failed[*]}; reproduce with build-sanitize/fuzz/<target> <artifact>" >&2
    exit 1
fi
