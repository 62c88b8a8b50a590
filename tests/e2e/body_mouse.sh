#!/usr/bin/env bash
# The text box by the mouse in the real program: a selection dragged to
# another place moves there in one step, and one undo puts it back.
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
