#!/usr/bin/env bash
# The text box by the mouse in the real program: a selection dragged to
# another place moves there in one step, and one undo puts it back; one
# dragged into another program moves there.
source "$(dirname "$0")/harness.sh"

e2e_start_desktop
e2e_launch

read -r box_x box_y _ _ <<<"$BODY_EDIT"
left=$(( box_x / 15 + 8 )) # on the first character, inside the frame and margin
middle=$(( box_y / 15 + 10 ))

click_control "$MAIN" $BODY_EDIT
xdotool type --delay 20 "aaaaaaaaaabb"
xdotool key --clearmodifiers Home
for _ in {1..10}; do xdotool key --clearmodifiers shift+Right; done

xdotool mousemove --window "$MAIN" "$left" "$middle" mousedown 1
for x in 30 60 90 120 140; do
    xdotool mousemove --window "$MAIN" $(( box_x / 15 + x )) "$middle"
    sleep 0.05
done
xdotool mouseup 1
make_tag_gives "<FONT>bbaaaaaaaaaa</FONT>"

click_control "$MAIN" $BODY_EDIT
xdotool key --clearmodifiers ctrl+z
make_tag_gives "<FONT>aaaaaaaaaabb</FONT>"

echo "body by mouse: a dragged selection moves, and one undo puts it back passed"

# Moved by drag and drop into another program (here a second zorvik's text
# box): the text arrives there and leaves this box.
first=$MAIN
e2e_spawn "$E2E_TMP/zorvik.2.log" "$ZORVIK"
other_main_shown() {
    E2E_FOUND=$(xdotool search --all --onlyvisible --pid "$E2E_SPAWNED" --name '^Zorvik$' | head -n1) \
        && [ -n "$E2E_FOUND" ]
}
wait_until 20 other_main_shown || fail "no second main window"
second=$E2E_FOUND
MAIN=$second wait_for_frame "$second"
# Both start at the same place: the second goes up and to the right.
xdotool windowmove "$second" 500 200
moved_away() { local l t _w _h; read -r l t _w _h <<<"$(outer_geometry "$second")"; (( l >= 400 && t < 400 )); }
wait_until 10 moved_away || fail "the second main window did not move: $(outer_geometry "$second")"

click_control "$first" $BODY_EDIT
xdotool key --clearmodifiers ctrl+a BackSpace
xdotool type --delay 20 "MOVEkeep"
xdotool key --clearmodifiers Home shift+Right shift+Right shift+Right shift+Right
xdotool mousemove --window "$first" "$left" "$middle" mousedown 1
for x in 20 40; do
    xdotool mousemove --window "$first" $(( box_x / 15 + x )) "$middle"
    sleep 0.05
done
for x in 10 30 50 60; do
    xdotool mousemove --window "$second" $(( box_x / 15 + x )) "$middle"
    sleep 0.05
done
xdotool mouseup 1

# tag_is ID EXPECTED: that window's make-tag button puts exactly EXPECTED on
# the clipboard.
tag_is() {
    local MAIN=$1
    offer_alive || offer_text "zorvik-e2e: no tag yet"
    click_control "$MAIN" $MAKE_TAG_BUTTON
    wait_until 10 program_owns || return 1
    clipboard 10 >"$E2E_TMP/got" && [ "$(cat "$E2E_TMP/got")" == "$2" ]
}
wait_until 10 tag_is "$second" "<FONT>MOVE</FONT>" || fail "the other program got [$(cat "$E2E_TMP/got")], not MOVE"
wait_until 10 tag_is "$first" "<FONT>keep</FONT>" || fail "the moved text stayed: [$(cat "$E2E_TMP/got")]"

echo "body by mouse: a selection moved into another program leaves the box passed"
