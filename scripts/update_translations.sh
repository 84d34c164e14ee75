#!/usr/bin/env bash
# Brings the translation files up to date with the names in the sources: new names are
# added as unfinished, names no longer used are marked vanished. Translate those, then run
# this again; the test run checks that nothing is left unfinished or vanished.
# Usage: update_translations.sh [TS-FILE ...]   (default: every file in the repository)
set -euo pipefail
cd "$(dirname "$0")/.."
# Qt 6's lupdate, from the folder Qt 6's qtpaths names for its tools, as the build finds
# lrelease: the lupdate on PATH may be qtchooser's, which runs Qt 5's.
qtpaths=$(command -v qtpaths6) || {
    echo "update_translations: qtpaths6 is missing; bash scripts/setup.sh installs it" >&2
    exit 1
}
lupdate=$("$qtpaths" --query QT_HOST_BINS)/lupdate
if [ $# -eq 0 ]; then set -- accessibility/translations/*.ts; fi
# No source locations: they would change with every edit of the sources.
"$lupdate" -silent -locations none -extensions cpp,h,ui ui accessibility -ts "$@"
