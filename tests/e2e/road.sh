#!/usr/bin/env bash
# A typical use from start to clipboard: text, face, size and bold; a swatch
# from the colour dialog; a configured marquee; the tag read by another process.
source "$(dirname "$0")/harness.sh"

e2e_start_desktop
e2e_launch

# 1. Text, face, size, bold.
click_control "$MAIN" $BODY_EDIT
xdotool type --delay 20 "Welcome"
paste_into "$MAIN" $FACE_BOX "DejaVu Sans"
click_control "$MAIN" $SIZE_BOX
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "5"
click_control "$MAIN" $BOLD_BUTTON

# 2. The colour dialog opens; the main window is disabled.
click_control "$MAIN" $COLOR_BUTTON
COLOR=$(wait_for_dialog) || fail "no colour dialog"
wait_for_frame "$COLOR"

# 3. A swatch, then OK: the dialog hides.
click_control "$COLOR" $(swatch 20)
click_control "$COLOR" $COLOR_OK
wait_until 10 window_is_hidden "$COLOR" || fail "OK left the colour dialog shown"

# 4. The marquee with direction, behaviour, speed and width.
click_control "$MAIN" $MOTION_BUTTON
MOTION=$(wait_for_window '^ブリンク？マーキー？$') || fail "no motion dialog"
wait_for_frame "$MOTION"
click_control "$MOTION" $MOTION_MARQUEE
paste_into "$MOTION" $MOTION_DIRECTION "←"
paste_into "$MOTION" $MOTION_BEHAVIOUR "往復"
click_control "$MOTION" $MOTION_SPEED
xdotool type --delay 20 "5"
click_control "$MOTION" $MOTION_WIDTH
xdotool type --delay 20 "50"
click_control "$MOTION" $MOTION_OK
wait_until 10 window_is_hidden "$MOTION" || fail "OK left the motion dialog shown"

# 5. The tag.
make_tag_gives '<FONT COLOR=#FF8000 FACE="DejaVu Sans" SIZE=5><B><MARQUEE DIRECTION=left BEHAVIOR=alternate SCROLLAMOUNT=5 WIDTH=50%>Welcome</MARQUEE></B></FONT>'
echo "road of a typical use passed"
