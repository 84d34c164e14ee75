#!/bin/sh
# Fails when a translation file is not current with the sources (lupdate would change it)
# or holds a name left unfinished or no longer used.
# Usage: check_translations.sh SOURCE-DIR TS-FILE ...
set -eu
top=$1
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for ts in "$@"; do
    cp "$ts" "$scratch/"
done
bash "$top/scripts/update_translations.sh" "$scratch"/*.ts
for ts in "$@"; do
    name=$(basename "$ts")
    if ! cmp -s "$ts" "$scratch/$name"; then
        echo "$name is not current: run scripts/update_translations.sh" >&2
        diff -u "$ts" "$scratch/$name" >&2 || true
        status=1
    fi
    if grep -n -E 'type="(unfinished|vanished|obsolete)"' "$scratch/$name" >&2; then
        echo "$name has names left unfinished or no longer used" >&2
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "check_translations: $# files complete and current"
exit "$status"
