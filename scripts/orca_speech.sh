#!/usr/bin/env bash
# Runs the built calculator with the Orca screen reader on a private X desktop, types
# the steps a blind user would, and prints what Orca said, step by step, from its debug log.
# Not part of the test run: a manual check (apt-get install orca). No sound card is needed:
# speech goes to speech-dispatcher's silent module, and the log records every utterance.
#   usage: scripts/orca_speech.sh build/app/calculator [LOCALE, default C.UTF-8]
set -u
if [ -z "${ORCA_SPEECH_SESSION:-}" ]; then
    ORCA_SPEECH_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi
calc=$(realpath "$1") locale=${2:-C.UTF-8}
out=$(mktemp -d /tmp/orca-speech.XXXXXX)
export HOME=$out/home XDG_RUNTIME_DIR=$out/run XDG_CONFIG_HOME=$out/home/.config
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/speech-dispatcher"
chmod 700 "$XDG_RUNTIME_DIR"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
Include "/etc/speech-dispatcher/clients/*.conf"
CONF
# A locale that is not installed is compiled for this run only, never into the system.
if ! locale -a | grep -qix "$(echo "$locale" | sed 's/UTF-8/utf8/')"; then
    mkdir -p "$out/locale"
    localedef -i "${locale%%.*}" -f UTF-8 "$out/locale/$locale" || exit 1
    export LOCPATH=$out/locale
fi
source "$(dirname "$0")/x_session.sh"
pids=()
Cleanup() {
    kill "${pids[@]}" 2>/dev/null
    kill "$(cat "$XDG_RUNTIME_DIR"/speech-dispatcher/pid/*.pid 2>/dev/null)" 2>/dev/null
    XSessionStop
}
trap Cleanup EXIT
XSessionStart || exit 1
/usr/libexec/at-spi-bus-launcher --launch-immediately & pids+=($!)
sleep 1
export LANG=$locale LC_ALL=$locale QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
orca --replace -u "$out/prefs" --debug-file="$out/orca.log" >"$out/orca.out" 2>&1 & pids+=($!)
sleep 6
"$calc" & pids+=($!)
sleep 3
win=$(xdotool search --onlyvisible --pid "${pids[-1]}" --name 電卓 | head -1)
xdotool windowactivate --sync "$win"
sleep 2

Step() { echo "$(date +%H:%M:%S.%N | cut -c1-15) ==== $1" >>"$out/steps"; }
Type() { xdotool type --delay 150 "$1"; }
Key() { xdotool key --delay 150 "$@"; }
Step "Tab round: the display and the sixteen buttons, back to the window"
for _ in $(seq 18); do Key Tab; sleep 1.2; done
Step "12, then Tab on to Minus"; Type "12"; for _ in $(seq 13); do Key Tab; done; sleep 2
Step "Space on Minus"; Key space; sleep 2
Step "3 Enter"; Type "3"; Key Return; sleep 2
Step "Tab on to the display"; for _ in $(seq 6); do Key Tab; done; sleep 2
Step "Overflow: + 1, e308 typed into the display, Enter twice (9 + 1E308, then + 1E308)"
Key shift+Tab; Type "+1"; sleep 1
xdotool mousemove --window "$win" 100 40 click 1; Type "e308"; Key Return; sleep 2
Key Return; sleep 6
Step "Enter on OK"; Key Return; sleep 2
Step "end"

grep -o "^[0-9:.]* - SPEECH OUTPUT: .*" "$out/orca.log" | sed "s/{'established'.*//; s/ - SPEECH OUTPUT: /    /" |
    cat - "$out/steps" | sort | sed 's/^[0-9:.]* *//'
echo "(log: $out/orca.log)"
