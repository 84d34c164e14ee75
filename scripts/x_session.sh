#!/usr/bin/env bash
# A private X desktop: an Xvfb server on a free display number (two sessions never take the
# same one) and a window manager, so that windows get real frames and title bars.
# X_SESSION_WINDOW_MANAGER picks it: openbox (the default), xfwm4, fluxbox or icewm, which
# setup.sh installs, or mutter, kwin_x11, metacity or marco. Each runs with its default
# settings in a home folder of its own, so that neither the user's settings change the
# desktop nor the window manager writes into them. X_SESSION_SCREEN sets the screen's
# size and depth (1280x1024x24).
#
# Sourced, it gives two functions:
#   XSessionStart   starts the desktop, exports DISPLAY and sets x_session_window_manager
#                   to the window manager's name; returns 1, with the reason on standard
#                   error, when the server or the window manager does not start
#   XSessionStop    ends it (call it from the script's own clean-up)
# Run, as `x_session.sh --ready-file FILE`, it starts the desktop, writes ":N" to FILE once
# the desktop is ready, and keeps it until it is terminated: the end-to-end suite's form.

x_session_pids=()
x_session_work=
x_session_window_manager=

# Tries a command every 0.05 s, up to $1 times.
XSessionRetry() {
    local tries=$1
    shift
    for ((; tries > 0; tries--)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    return 1
}

XSessionWindowManagerReady() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Starts Xvfb on the first display number from 100 up that it can take. Numbers below are
# left to the desktops people expect there. A number that another server takes first makes
# Xvfb fail at once, and the next is tried; -displayfd says when the server listens.
XSessionStartServer() {
    local n pid
    for ((n = 100; n < 200; n++)); do
        [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
        : >"$x_session_work/display"
        Xvfb ":$n" -displayfd 3 -screen 0 "${X_SESSION_SCREEN:-1280x1024x24}" -nolisten tcp -noreset \
            3>"$x_session_work/display" 2>"$x_session_work/xvfb.log" &
        pid=$!
        # Up to 20 s: a loaded machine may be slow to start the server.
        XSessionRetry 400 XSessionServerSettled "$pid" || break
        if [[ -s "$x_session_work/display" ]]; then
            x_session_pids+=("$pid")
            return 0
        fi
        wait "$pid" 2>/dev/null
    done
    kill "$pid" 2>/dev/null
    cat "$x_session_work/xvfb.log" >&2
    echo "x_session: Xvfb did not start" >&2
    return 1
}

# The server either listens (it wrote its number) or has ended.
XSessionServerSettled() {
    [[ -s "$x_session_work/display" ]] || ! kill -0 "$1" 2>/dev/null
}

# The window manager's command line, on a session bus of its own where it wants one: the
# services it starts there (xfwm4's settings store, dconf) get the private home, while on
# the bus of whoever runs the script they would write into that user's settings.
XSessionWindowManagerCommand() {
    case $1 in
    openbox) echo openbox --sm-disable && return ;;
    fluxbox | icewm) echo "$1" && return ;;
    # Installed by hand only: mutter, kwin_x11 (with kwin-style-breeze, or it draws no
    # frame), metacity and marco (with mate-settings-daemon-common).
    xfwm4 | mutter | kwin_x11 | metacity | marco) ;;
    *) return 1 ;;
    esac
    echo dbus-run-session --
    case $1 in
    xfwm4) echo xfwm4 --replace ;;
    mutter) echo mutter --x11 --replace --sm-disable ;;
    kwin_x11) echo env QT_QPA_PLATFORM=xcb kwin_x11 --replace ;;
    *) echo "$1" --replace --sm-disable ;;
    esac
}

XSessionStart() {
    local tool wm=${X_SESSION_WINDOW_MANAGER:-openbox} wm_command
    wm_command=$(XSessionWindowManagerCommand "$wm") || {
        echo "x_session: unknown window manager $wm" >&2
        return 1
    }
    for tool in Xvfb "$wm" xprop xdpyinfo; do
        command -v "$tool" >/dev/null || {
            echo "x_session: $tool is missing; bash scripts/setup.sh test installs it" >&2
            return 1
        }
    done
    x_session_work=$(mktemp -d)
    XSessionStartServer || return 1
    export DISPLAY=":$(tr -d '[:space:]' <"$x_session_work/display")"
    unset WAYLAND_DISPLAY
    XSessionRetry 400 xdpyinfo || {
        echo "x_session: Xvfb on $DISPLAY does not answer" >&2
        return 1
    }
    mkdir -p "$x_session_work/home"
    # shellcheck disable=SC2086 # the command is split into its words on purpose
    HOME="$x_session_work/home" XDG_CONFIG_HOME="$x_session_work/home/.config" \
        XDG_CACHE_HOME="$x_session_work/home/.cache" XDG_DATA_HOME="$x_session_work/home/.local" \
        $wm_command >"$x_session_work/wm.log" 2>&1 &
    x_session_pids+=($!)
    XSessionRetry 400 XSessionWindowManagerReady || {
        cat "$x_session_work/wm.log" >&2
        echo "x_session: $wm did not start on $DISPLAY" >&2
        return 1
    }
    x_session_window_manager=$wm
}

# Ends the children of $1 when $1 is a dbus-run-session this script started.
XSessionStopChildren() {
    local child
    [[ $(ps -o comm= -p "$1" 2>/dev/null) == dbus-run-sessio* ]] || return 0
    for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
        kill "$child" 2>/dev/null || true
    done
}

XSessionStop() {
    local i
    # Newest first: the window manager, then the server. A window manager on a bus of its
    # own runs under dbus-run-session, which a signal ends at once, leaving its bus daemon
    # and the window manager behind: its children go first, and it then ends by itself.
    for ((i = ${#x_session_pids[@]} - 1; i >= 0; i--)); do
        XSessionStopChildren "${x_session_pids[i]}"
        kill "${x_session_pids[i]}" 2>/dev/null || true
        wait "${x_session_pids[i]}" 2>/dev/null || true
    done
    x_session_pids=()
    [[ -n "$x_session_work" ]] && rm -rf "$x_session_work"
    x_session_work=
    return 0
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
    set -euo pipefail
    if [[ $# -ne 2 || $1 != --ready-file ]]; then
        echo "usage: $0 --ready-file FILE   (or source it for XSessionStart and XSessionStop)" >&2
        exit 2
    fi
    trap XSessionStop EXIT
    trap 'exit 143' TERM
    trap 'exit 130' INT
    trap 'exit 129' HUP
    XSessionStart
    echo "$DISPLAY" >"$2.tmp"
    mv "$2.tmp" "$2"
    # A waited-for background sleep lets the traps run as soon as a signal comes.
    while :; do
        sleep 3600 &
        x_session_pids+=($!)
        wait $! || true
    done
fi
