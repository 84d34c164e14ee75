#!/usr/bin/env bash
# Types Japanese into the display through a real input method, as a Japanese user does, and
# prints what reached it. Run by hand in a private session (the input method's daemons and
# their settings stay there):
#   sh tests/e2e/private_session.sh bash scripts/input_method_check.sh CALCULATOR [ibus|fcitx5]
# It starts an X desktop (x_session.sh; X_SESSION_WINDOW_MANAGER picks the window manager),
# or uses the display in DISPLAY when IM_CHECK_DISPLAY_GIVEN=1, starts the input method with
# its anthy engine in hiragana, and runs the calculator with the variables in IM_CHECK_ENV
# (default: none set, as GNOME leaves Qt's). IM_CHECK_RUNNING=1 takes the IBus daemon the
# desktop started (GNOME's) and only selects its anthy engine, as choosing the input source
# does. In the display it types "ka" (an input method
# that reaches the display commits "か"), then "12" (committed as "１２") and Enter, then
# "+1" and Enter on the buttons, reading the display after each (its own Ctrl+A, Ctrl+C).
# Exits 0 when "１２" was read as 12 and the sum gave 13.
# Needs: ibus ibus-anthy, or fcitx5 fcitx5-frontend-qt6 fcitx5-anthy; xclip, xdotool.
set -euo pipefail

calculator=$(realpath "$1")
framework=${2:-ibus}
here=$(dirname "$(realpath "$0")")
# The engines are Python scripts that need the system's Python and its IBus bindings.
export PATH=/usr/bin:/bin:$PATH
work=$(mktemp -d)
pids=()

CleanUp() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    [[ ${IM_CHECK_DISPLAY_GIVEN:-0} == 1 ]] || XSessionStop
    rm -rf "$work"
}

Retry() {
    local tries=$1
    shift
    for ((; tries > 0; tries--)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

IbusRunsAnthy() {
    [[ $(ibus engine) == anthy ]]
}

StartIbus() {
    # Anthy starts in Latin; its hiragana mode, as the user picks it from the menu. (Its
    # hiragana key does not reach it under GNOME, whose keyboard layout takes back any key
    # code given to it.)
    gsettings set org.freedesktop.ibus.engine.anthy.common input-mode 0
    if [[ ${IM_CHECK_RUNNING:-0} != 1 ]]; then
        ibus-daemon --xim --panel disable --replace >"$work/ibus.log" 2>&1 &
        pids+=($!)
    fi
    Retry 100 ibus list-engine || {
        cat "$work/ibus.log" >&2
        return 1
    }
    # Setting the engine exits with 1 even when it took: ask which one runs.
    ibus engine anthy || true
    Retry 50 IbusRunsAnthy || {
        cat "$work/ibus.log" >&2
        return 1
    }
}

StartFcitx5() {
    mkdir -p "${XDG_CONFIG_HOME:-$HOME/.config}/fcitx5"
    cat >"${XDG_CONFIG_HOME:-$HOME/.config}/fcitx5/profile" <<'PROFILE'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=anthy

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=anthy
Layout=

[GroupOrder]
0=Default
PROFILE
    fcitx5 --replace -r >"$work/fcitx5.log" 2>&1 &
    pids+=($!)
    Retry 100 fcitx5-remote || {
        cat "$work/fcitx5.log" >&2
        return 1
    }
}

# The display's text, copied by the display itself, which has the focus.
Shown() {
    xdotool key ctrl+a ctrl+c
    sleep 0.3
    xclip -o -selection clipboard 2>/dev/null || true
}

trap CleanUp EXIT
if [[ ${IM_CHECK_DISPLAY_GIVEN:-0} != 1 ]]; then
    # shellcheck source=x_session.sh
    source "$here/x_session.sh"
    XSessionStart
fi
case $framework in
ibus) StartIbus ;;
fcitx5) StartFcitx5 ;;
*)
    echo "usage: $0 CALCULATOR [ibus|fcitx5]" >&2
    exit 2
    ;;
esac

# shellcheck disable=SC2086 # the variables are split into their words on purpose
env -u QT_IM_MODULE -u GTK_IM_MODULE -u XMODIFIERS ${IM_CHECK_ENV:-} "$calculator" \
    >"$work/calculator.log" 2>&1 &
calculator_pid=$!
pids+=("$calculator_pid")
window=
for _ in $(seq 100); do
    window=$(xdotool search --pid "$calculator_pid" --onlyvisible 2>/dev/null | head -n 1) || true
    [[ -n $window ]] && break
    sleep 0.1
done
[[ -n $window ]] || {
    cat "$work/calculator.log" >&2
    echo "input_method_check: no window" >&2
    exit 1
}
# A desktop may open on something else that holds the keys (GNOME's overview and its search
# field): leave it, until the calculator has the focus.
for _ in $(seq 20); do
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"
    sleep 0.3
    [[ $(xdotool getwindowfocus getwindowname 2>/dev/null) == 電卓 ]] && break
    xdotool key Escape
done
[[ $(xdotool getwindowfocus getwindowname 2>/dev/null) == 電卓 ]] || {
    echo "input_method_check: the calculator never got the focus" >&2
    exit 1
}
xdotool key Tab
sleep 0.3
[[ $framework == fcitx5 ]] && fcitx5-remote -o
sleep 0.5
xdotool type --delay 100 ka
sleep 0.3
xdotool key Return
sleep 0.3
kana=$(Shown)
xdotool key BackSpace
sleep 0.2
xdotool type --delay 100 12
sleep 0.3
xdotool key Return
sleep 0.3
committed=$(Shown)
# The sum on the buttons, the first one focused, then back to the display to read it.
xdotool key Tab
sleep 0.3
xdotool type --delay 100 +1
xdotool key Return
sleep 0.3
xdotool key shift+Tab
sleep 0.3
sum=$(Shown)
echo "input_method_check: $framework, ${IM_CHECK_ENV:-no variables}: \"ka\" gave \"$kana\"," \
    "\"12\" gave \"$committed\", + 1 = gave \"$sum\""
[[ $committed == 12 && $sum == 13 ]]
