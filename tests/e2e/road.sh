#!/usr/bin/env bash
# A typical use from start to clipboard: text, face, size and bold; a swatch
# from the colour dialog; a configured marquee; the tag read by another process.
source "$(dirname "$0")/harness.sh"

e2e_start_desktop
e2e_launch

# 1. Text, face, size, bold.
click_control "$MAIN" $TXT1
xdotool type --delay 20 "Welcome"
paste_into "$MAIN" $CBX1 "DejaVu Sans"
click_control "$MAIN" $CBX2
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "5"
click_control "$MAIN" $CHK_BOLD

# 2. The colour dialog opens; the main window is disabled.
click_control "$MAIN" $COM_COLOR
COLOR=$(wait_for_dialog) || fail "no colour dialog"
wait_for_frame "$COLOR"

# 3. A swatch, then OK: the dialog hides.
click_control "$COLOR" $(swatch 20)
click_control "$COLOR" $COLOR_OK
wait_until 10 window_is_hidden "$COLOR" || fail "OK left the colour dialog shown"

# 4. The marquee with direction, behaviour, speed and width.
click_control "$MAIN" $COM_MOVE
MOVE=$(wait_for_window '^ブリンク？マーキー？$') || fail "no motion dialog"
wait_for_frame "$MOVE"
click_control "$MOVE" $MOVE_MARK
paste_into "$MOVE" $MOVE_MD "←"
paste_into "$MOVE" $MOVE_MB "往復"
click_control "$MOVE" $MOVE_SP
xdotool type --delay 20 "5"
click_control "$MOVE" $MOVE_WIDTH
xdotool type --delay 20 "50"
click_control "$MOVE" $MOVE_OK
wait_until 10 window_is_hidden "$MOVE" || fail "OK left the motion dialog shown"

# 5. The tag.
make_tag_gives '<FONT COLOR=#FF8000 FACE="DejaVu Sans" SIZE=5><B><MARQUEE DIRECTION=left BEHAVIOR=alternate SCROLLAMOUNT=5 WIDTH=50%>Welcome</MARQUEE></B></FONT>'
echo "road of a typical use passed"
