#!/usr/bin/env bash
# The motion dialog through the real program: a marquee with direction,
# behaviour, speed and width, kept for the next opening, then discarded by the
# close box.
source "$(dirname "$0")/harness.sh"

# The motion dialog's controls: left top width height, twips.
OPT_MARK_ROUND="45 360 180 180"
CBX_MD_ARROW="660 600 240 300"
CBX_MB="1005 600 855 300"
TXT_SP="2295 600 375 270"
TXT_WIDTH="2985 600 495 270"
COM_OK="2850 90 735 350"
MOTION_TITLE='^ブリンク？マーキー？$'

motion_hidden() { ! xdotool search --onlyvisible --name "$MOTION_TITLE" >/dev/null 2>&1; }

open_motion() {
    click_control "$MAIN" $MOTION_BUTTON
    DLG=$(wait_for_window "$MOTION_TITLE") || fail "the motion button opened no motion dialog"
    wait_for_frame "$DLG"
}

# set_body TEXT: the body, typed over what was there (ASCII only).
set_body() {
    click_control "$MAIN" $BODY_EDIT
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$1"
}

e2e_start_desktop
e2e_launch

open_motion
# The title alone, as the window names itself.
assert_eq "WM_NAME(COMPOUND_TEXT) = \"ブリンク？マーキー？\"" "$(xprop -id "$DLG" WM_NAME)" "dialog title"
click_control "$DLG" $OPT_MARK_ROUND
# The direction from the drop-down list, the behaviour typed in.
click_control "$DLG" $CBX_MD_ARROW
xdotool key --delay 100 Home Return
paste_into "$DLG" $CBX_MB "連続"
click_control "$DLG" $TXT_SP
xdotool type --delay 20 "6"
click_control "$DLG" $TXT_WIDTH
xdotool type --delay 20 "75"
click_control "$DLG" $COM_OK
wait_until 10 motion_hidden || fail "OK did not hide the motion dialog"

set_body "Hi"
make_tag_gives "<FONT><MARQUEE DIRECTION=left BEHAVIOR=scroll SCROLLAMOUNT=6 WIDTH=75%>Hi</MARQUEE></FONT>"

# OK hid the dialog with its choices; OK again at once gives the same marquee.
open_motion
click_control "$DLG" $COM_OK
wait_until 10 motion_hidden || fail "OK did not hide the motion dialog"
set_body "Again"
make_tag_gives "<FONT><MARQUEE DIRECTION=left BEHAVIOR=scroll SCROLLAMOUNT=6 WIDTH=75%>Again</MARQUEE></FONT>"

# The close box empties the motion fragments and gives the main window back.
open_motion
wmctrl -i -c "$DLG"
wait_until 10 motion_hidden || fail "the close box did not close the motion dialog"
make_tag_gives "<FONT>Again</FONT>"

# The next opening is a new dialog: the marquee with OK at once carries none of
# the earlier texts, only the default width.
open_motion
click_control "$DLG" $OPT_MARK_ROUND
click_control "$DLG" $COM_OK
wait_until 10 motion_hidden || fail "OK did not hide the motion dialog"
make_tag_gives "<FONT><MARQUEE WIDTH=100%>Again</MARQUEE></FONT>"

echo "motion dialog: marquee to the clipboard, kept by OK, dropped by the close box passed"
