#!/usr/bin/env bash
# Checks that every C++ file git tracks is formatted as .clang-format says, with the
# clang-format version it names; lists the files that are not. `--fix` formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."

wanted=$(sed -n 's/^# clang-format \([0-9]*\)$/\1/p' .clang-format)
have=$(clang-format --version 2>/dev/null | sed -n 's/.*clang-format version \([0-9]*\)\..*/\1/p')
if [[ -z "$have" ]]; then
    echo "check_format: clang-format is missing; bash scripts/setup.sh test installs it" >&2
    exit 1
fi
if [[ "$have" != "$wanted" ]]; then
    echo "check_format: .clang-format is written for clang-format $wanted, this is $have" >&2
    exit 1
fi

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [[ ${1:-} == --fix ]]; then
    clang-format -i "${files[@]}"
    exit 0
fi
# One clang-format for every file; only when it finds something, one per file to name them.
if ! clang-format --dry-run --Werror "${files[@]}" >/dev/null 2>&1; then
    unformatted=()
    for f in "${files[@]}"; do
        clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
    done
    echo "check_format: not formatted (bash scripts/check_format.sh --fix formats them):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "check_format: ${#files[@]} files formatted"
