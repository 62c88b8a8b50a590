#!/usr/bin/env bash
# A road by keyboard alone: the text, a blink chosen in the motion dialog and
# left by OK, a line break, the tag; between the steps the focus is where the
# keys put it, and back on the opener after the dialog.
source "$(dirname "$0")/harness.sh"

e2e_start_desktop
e2e_launch

active_is() { [ "$(xdotool getactivewindow)" == "$1" ]; }
keys() { xdotool key --clearmodifiers --delay 30 "$@"; }
wait_until 10 active_is "$MAIN" || fail "the main window is not active at start"

# The colour button has the focus; six Tabs reach the text box.
keys Tab Tab Tab Tab Tab Tab
xdotool type --delay 20 "Hi"
# Then the motion button, pressed with Space.
keys Tab space
MOTION=$(wait_for_window '^ブリンク？マーキー？$') || fail "Space on the motion button opened no dialog"
wait_for_frame "$MOTION"
wait_until 10 active_is "$MOTION" || fail "the motion dialog did not become active"

# Blink with Space, then past the marquee option (its inputs stay disabled)
# to OK.
keys space Tab Tab space
wait_until 10 window_is_hidden "$MOTION" || fail "OK by keys left the motion dialog shown"
wait_until 10 active_is "$MAIN" || fail "the main window is not active after the dialog"

# The focus is back on the motion button: the line break and the make-tag
# button are the next two stops.
keys Tab space Tab
offer_text "zorvik-e2e: no tag yet"
keys space
wait_until 10 program_owns || fail "Space on the make-tag button did not take the clipboard"
assert_eq '<FONT><BLINK>Hi</BLINK></FONT><BR>' "$(clipboard)" "tag made by keys alone"
echo "keyboard road passed"
