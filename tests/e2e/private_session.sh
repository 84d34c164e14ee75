#!/bin/sh
# Runs a suite that starts desktop programs (the end-to-end suites, the voice check) apart
# from the desktop it is started from: a session bus, a home and a runtime folder of its own
# and no display, so that nothing the suite starts (the accessibility bus, window managers,
# the session manager, the voice's sound server) reaches the user's screen, bus or files,
# and the user's desktop settings do not change what the suite sees.
# Usage: private_session.sh PROGRAM [ARGUMENT ...]
set -u
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/home" "$scratch/runtime"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER ICEAUTHORITY XAUTHORITY \
    XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CURRENT_DESKTOP \
    XDG_SESSION_TYPE XDG_SESSION_DESKTOP DESKTOP_SESSION
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime"
status=0
dbus-run-session -- "$@" || status=$?
exit "$status"
