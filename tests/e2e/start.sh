#!/usr/bin/env bash
# How the program starts: no display at all, a Wayland session with X11
# compatibility, where it must run through X11, Qt without its Wayland
# plugin, a Wayland display without its runtime folder; --copy on a platform
# other than X11; and how it ends when the X server goes.
source "$(dirname "$0")/harness.sh"

set +e
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$ZORVIK" 2>&1 >/dev/null)
status=$?
set -e
assert_eq 1 "$status" "exit status without a display"
assert_eq 1 "$(printf '%s\n' "$message" | wc -l)" "lines on standard error"
[[ "$message" == zorvik:* ]] || fail "unexpected message: $message"

# A Wayland display with no runtime folder to find it in: one line too.
set +e
message=$(env -u DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=wayland-zorvik-absent \
    timeout 20 "$ZORVIK" 2>&1 >/dev/null)
status=$?
set -e
assert_eq 1 "$status" "exit status without a Wayland runtime folder"
assert_eq 1 "$(printf '%s\n' "$message" | wc -l)" "lines on standard error without a Wayland runtime folder"
[[ "$message" == zorvik:* ]] || fail "unexpected message: $message"

e2e_start_desktop
WAYLAND_DISPLAY=wayland-zorvik-absent XDG_SESSION_TYPE=wayland e2e_launch
geometry=$(outer_geometry "$MAIN")
[ "${geometry%% *}" = 0 ] || fail "main window not at the left edge: $geometry"
# It went to X11 at once, without trying the absent Wayland display first.
grep -qi wayland "$E2E_TMP/zorvik.log" && fail "tried Wayland: $(cat "$E2E_TMP/zorvik.log")"

# The icon comes just after the first frame, in the three sizes drawn.
has_icons() {
    local icons
    icons=$(xprop -id "$MAIN" _NET_WM_ICON) || return 1
    for size in 16 32 48; do grep -q "Icon ($size x $size)" <<<"$icons" || return 1; done
}
wait_until 10 has_icons || fail "the main window has no icon of 16, 32 and 48 pixels"

# A display that cannot be reached: one line naming it, status 1.
set +e
message=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4711 timeout 20 "$ZORVIK" 2>&1 >/dev/null)
status=$?
set -e
assert_eq 1 "$status" "exit status with an unreachable display"
assert_eq 1 "$(printf '%s\n' "$message" | wc -l)" "lines on standard error for an unreachable display"
[[ "$message" == *":4711"* ]] || fail "the message does not name the display: $message"

# Wayland alone where Qt finds no Wayland plugin (here: a qt.conf beside a
# copy of the program sends Qt to an empty plugin folder): the package is
# named.
mkdir -p "$E2E_TMP/alone/plugins"
cp "$ZORVIK" "$E2E_TMP/alone/zorvik"
printf '[Paths]\nPlugins=%s\n' "$E2E_TMP/alone/plugins" >"$E2E_TMP/alone/qt.conf"
set +e
message=$(env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=wayland-zorvik-absent timeout 20 "$E2E_TMP/alone/zorvik" 2>&1 >/dev/null)
status=$?
set -e
assert_eq 1 "$status" "exit status without Qt's Wayland plugin"
[[ "$message" == "zorvik: "*qt6-wayland* && "$message" != *$'\n'* ]] || fail "no package named in one line: $message"

# --copy where QT_QPA_PLATFORM chooses a platform other than X11 although
# DISPLAY is set: the variable is named.
set +e
message=$(QT_QPA_PLATFORM=offscreen timeout 20 "$ZORVIK" --copy x 2>&1 >/dev/null)
status=$?
set -e
assert_eq 1 "$status" "exit status of --copy off X11"
[[ "$message" == *QT_QPA_PLATFORM=offscreen* ]] || fail "--copy off X11 said: $message"

close_main_expecting_exit_0

# The X server gone while the window runs: each line the program leaves says
# who speaks.
e2e_launch
kill "${E2E_PIDS[0]}"
wait_until 20 program_ended || fail "the program outlived the X server"
[ -s "$E2E_TMP/zorvik.log" ] || fail "nothing said when the X server went"
grep -v '^zorvik: ' "$E2E_TMP/zorvik.log" && fail "lines without the program's name"
echo "start: no display, Wayland through X11 or without its plugin or its folder, --copy off X11, a clean close and the X server's end passed"
