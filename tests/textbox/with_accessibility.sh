#!/usr/bin/env bash
# Runs a window test where assistive technology is active: a private X
# server, a private session bus with its accessibility bus, and Qt's X11
# platform told to keep its accessibility bridge on; all with a home of the
# test's own, so that neither the buses nor Qt read or write the tester's.
# Usage: with_accessibility.sh TEST_BINARY [ARGS...]
set -euo pipefail
unset WAYLAND_DISPLAY
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "with_accessibility.sh: $launcher is missing (at-spi2-core)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/zorvik-a11y.XXXXXX")
source "$(dirname "$0")/../private_home.sh"
private_home "$work"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || { echo "with_accessibility.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
export QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The buses and their services get no terminal of the test's: only the test
# writes to it, so nothing left behind holds its output open.
exec 5>&1 6>&2
timeout 120 dbus-run-session -- bash -c '
    "$0" --launch-immediately >/dev/null 2>&1 &
    launcher=$!
    status=0
    "$@" >&5 2>&6 || status=$?
    kill "$launcher" 2>/dev/null || true
    exit "$status"' "$launcher" "$@" >/dev/null 2>&1
