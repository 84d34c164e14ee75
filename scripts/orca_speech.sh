#!/usr/bin/env bash
# Runs the built calculator with the Orca screen reader on a private X desktop, types the
# steps a blind user would, and prints, step by step, what Orca said and put on the braille
# line (from its debug log), then what the voice got and says. Speech takes Orca's real
# path: a private speech-dispatcher with its espeak-ng module, whose text processing comes
# before the voice; nothing is played (no sound card is needed). Braille goes to a brltty
# without a display, when brltty is installed. Not part of the test run: a manual check
# (apt-get install orca speech-dispatcher speech-dispatcher-espeak-ng brltty).
#   usage: scripts/orca_speech.sh build/app/calculator [LOCALE, default C.UTF-8]
# With ORCA_KEYPAD_PRESSES=N it instead checks Orca's keypad Enter (Where Am I), which is
# also "＝": after 12 + 3 ＝ it presses keypad Enter N times, a second apart, while
# ORCA_BUSY_LOOPS (16) busy loops load the machine, then types + 1 Enter, and prints
# whether the display and the history line read 16 and "15 + 1 = 16", as when no keypad
# Enter pressed "＝".
set -u
if [ -z "${ORCA_SPEECH_SESSION:-}" ]; then
    ORCA_SPEECH_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi
calc=$(realpath "$1") locale=${2:-C.UTF-8}
# Orca runs once per user: a second one refuses to start, and --replace would kill every
# other Orca of the user, in any session. One run at a time, then.
if pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "orca_speech: another Orca is running for this user; run again once it has ended" >&2
    exit 1
fi
out=$(mktemp -d /tmp/orca-speech.XXXXXX)
export HOME=$out/home XDG_RUNTIME_DIR=$out/run XDG_CONFIG_HOME=$out/home/.config
mkdir -p "$XDG_RUNTIME_DIR" "$HOME" "$out/speechd-log"
chmod 700 "$XDG_RUNTIME_DIR"
# speech-dispatcher with every utterance in its log, and its sound sent nowhere.
cp -r /etc/speech-dispatcher "$out/speechd"
sed -i -e 's/^LogLevel .*/LogLevel 5/' -e 's/^#\?DefaultModule .*/DefaultModule espeak-ng/' \
    -e 's/^# *AudioOutputMethod .*/AudioOutputMethod "libao"/' "$out/speechd/speechd.conf"
echo 'default_driver=null' >"$HOME/.libao"
socket=$XDG_RUNTIME_DIR/speechd.sock
export SPEECHD_ADDRESS=unix_socket:$socket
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
    XSessionStop
}
trap Cleanup EXIT
XSessionStart || exit 1
speech-dispatcher -s -C "$out/speechd" -L "$out/speechd-log" -S "$socket" -t 0 \
    >/dev/null 2>&1 &
pids+=($!)
if command -v brltty >/dev/null; then
    # A BrlAPI port of this run's own, from the display number.
    export BRLAPI_HOST=:$((${DISPLAY#:} + 100))
    brltty -n -e -b no -s no -x no -A "auth=none,host=$BRLAPI_HOST" -P "$out/brltty.pid" \
        >"$out/brltty.log" 2>&1 &
    pids+=($!)
fi
/usr/libexec/at-spi-bus-launcher --launch-immediately &
pids+=($!)
sleep 1
export LANG=$locale LC_ALL=$locale QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
orca -u "$out/prefs" --debug-file="$out/orca.log" >"$out/orca.out" 2>&1 &
pids+=($!)
sleep 6
"$calc" &
pids+=($!)
sleep 3
win=$(xdotool search --onlyvisible --pid "${pids[-1]}" --name 電卓 | head -1)
xdotool windowactivate --sync "$win"
sleep 2

separator=$(LC_ALL=$locale locale decimal_point 2>/dev/null || echo .)
Step() { echo "$(date +%H:%M:%S.%N | cut -c1-15) ==== $1" >>"$out/steps"; }
Type() { xdotool type --delay 150 "$1"; }
Key() { xdotool key --delay 150 "$@"; }
if [ -n "${ORCA_KEYPAD_PRESSES:-}" ]; then
    calc_pid=${pids[-1]}
    busy=()
    for _ in $(seq "${ORCA_BUSY_LOOPS:-16}"); do
        sh -c 'while :; do :; done' &
        busy+=($!)
        pids+=($!)
    done
    Type "12+3"; Key Return; sleep 2
    for _ in $(seq "$ORCA_KEYPAD_PRESSES"); do Key KP_Enter; sleep 1; done
    sleep 3
    Type "+1"; Key Return; sleep 3
    kill "${busy[@]}"
    nodes=$(/usr/bin/python3 -B "$(dirname "$0")/../tests/e2e/read_accessible.py" "$calc_pid")
    display=$(printf '%s\n' "$nodes" | awk -F'\t' '$1 == "text" { print $3; exit }')
    history=$(printf '%s\n' "$nodes" | awk -F'\t' '$1 == "label" && $2 ~ / = / { print $2; exit }')
    verdict=unchanged
    [ "$display" = 16 ] && [ "$history" = "15 + 1 = 16" ] || verdict=CHANGED
    echo "$locale: keypad Enter $ORCA_KEYPAD_PRESSES times under ${#busy[@]} busy loops" \
        "(load $(cut -d' ' -f1 /proc/loadavg)): display \"$display\", history \"$history\": $verdict"
    exit 0
fi
Step "Tab round: the display and the sixteen buttons, back to the window"
for _ in $(seq 18); do Key Tab; sleep 1.2; done
# Ten results, each followed by the window's notification and time for the voice to get it
# after the key echo (a key typed sooner cuts it off); the operands are typed and Minus is
# pressed with Space on its button, where the focus stays.
Step "12, then Tab on to Minus"; Type "12"; for _ in $(seq 13); do Key Tab; done; sleep 2
# EXPRESSION RESULT, both written with "." for the separator; in the expression "-" is
# Space on Minus.
Result() {
    local part
    for part in $(echo "$1" | sed 's/-/ - /g; s/+/ + /g'); do
        if [ "$part" = - ]; then Key space; else Type "${part//./$separator}"; fi
    done
    Step "result: $1 = $2"; Key Return; sleep 6
}
Key space; Type "3"; Step "result: 12-3 = 9"; Key Return; sleep 6
Result 3-12 -9; Result 1.5+3 4.5; Result 0.5-1 -0.5; Result 2.5+0.25 2.75
Result 0.25-3 -2.75; Result 100+23 123; Result 0.1+0.2 0.3; Result 0.00001-0.0001 -9E-5
Result 0.00001+0.00008 9E-5
Step "Tab on to the display"; for _ in $(seq 6); do Key Tab; done; sleep 3
Step "Flat review: on, the line above (the history line), off"
Key KP_Subtract; sleep 2; Key KP_Home; sleep 3; Key KP_Subtract; sleep 2
Step "Where Am I (keypad Enter), three times, a pause between"
for _ in 1 2 3; do Key KP_Enter; sleep 3; done
Step "The window's title (Insert+keypad Enter), twice"
for _ in 1 2; do Key Insert+KP_Enter; sleep 3; done
Step "Overflow: + 1, e308 typed into the display, Enter twice (x + 1E308, then + 1E308)"
Key shift+Tab; Type "+1"; sleep 1
xdotool mousemove --window "$win" 100 40 click 1; Type "e308"; Key Return; sleep 2
Key Return; sleep 6
Step "Enter on OK"; Key Return; sleep 2
Step "end"

{
    grep -a -o "^[0-9:.]* - SPEECH OUTPUT: .*" "$out/orca.log" | sed "s/{'established'.*//; s/ - SPEECH OUTPUT: /    said: /"
    grep -a -o "^[0-9:.]* - BRAILLE LINE: .*" "$out/orca.log" | sed "s/ - BRAILLE LINE: */    braille: /"
    cat "$out/steps"
} | sort | sed 's/^[0-9:.]* *//'
# What speech-dispatcher gave the voice, and what the voice says for it (espeak-ng's
# phonemes, in the voice speech-dispatcher chose for the language).
echo "==== what the voice got, and its phonemes"
# Chinese is judged in Mandarin: Debian's default voice for it reads hanzi as English pinyin.
case $locale in
de*) voice=de ;; fr*) voice=fr-fr ;; es*) voice=es ;; ja*) voice=ja ;; zh*) voice=cmn-latn-pinyin ;;
*) voice=en-us ;;
esac
grep -a -o 'Command sent to output module: |<speak>.*</speak>|' "$out/speechd-log/speech-dispatcher.log" |
    sed 's/^Command sent to output module: |//; s/|$//; s/<[^>]*>//g; s/&lt;/</g; s/&gt;/>/g; s/&amp;/\&/g' |
    while IFS= read -r text; do
        printf '    %s  ->  %s\n' "$text" "$(espeak-ng -q -x -v "$voice" "$text" | tr '\n' ' ')"
    done
# The table of the results and the display's steps, given the tool that tells a number's
# spoken form (built with the tests).
spoken_text=${SPOKEN_TEXT:-$(dirname "$calc")/../tests/accessibility/spoken_text}
if [ -x "$spoken_text" ]; then
    python3 "$(dirname "$0")/orca_results.py" "$out" "$spoken_text" "${locale%%.*}" "$voice"
fi
echo "(logs: $out)"
