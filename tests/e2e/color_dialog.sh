#!/usr/bin/env bash
# The colour dialog through the real program: a swatch and OK, a mixed colour
# from the arrows and the trough, keys that press nothing, and no colour; each
# time the tag read back from the clipboard.
source "$(dirname "$0")/harness.sh"

# Controls of the colour dialog: left top width height, twips.
SWATCH_20="600 600 200 200"
C_OK="1395 1095 765 300"
C_NO="45 1425 1020 300"
C_MAKE="1095 1425 1065 300"
C_THIS="3225 1095 1125 300"
SLIDER_LEFT=2835 SLIDER_WIDTH=1140
SLIDER_TOPS=(75 300 525) SLIDER_HEIGHT=255

# The program's visible window other than the main window (no title to find).
colour_dialog() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$ZORVIK_PID" || true); do
        if [ "$id" != "$MAIN" ]; then E2E_FOUND=$id; return 0; fi
    done
    return 1
}

open_colour_dialog() {
    click_control "$MAIN" $COLOR_BUTTON
    DIALOG=$(wait_until 20 colour_dialog && echo "$E2E_FOUND") || fail "the colour dialog did not open"
    wait_for_frame "$DIALOG"
}

hidden() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }

# click_slider INDEX TWIPS_FROM_LEFT: a click at a point along a slider.
click_slider() {
    click_at "$DIALOG" $(( SLIDER_LEFT + $2 )) $(( SLIDER_TOPS[$1] + SLIDER_HEIGHT / 2 ))
}

e2e_start_desktop
e2e_launch

# 1. Compact form: a client area 2190 twips wide, which leaves the separator
#    at 2265 (and all right of it) outside.
open_colour_dialog
wait_until 10 client_size_is "$DIALOG" 2190 || fail "compact width: $(xwininfo -id "$DIALOG" | grep Width)"
client_width=$(xwininfo -id "$DIALOG" | sed -n 's/.*Width: *//p')
(( client_width <= 2265 / 15 )) || fail "the separator shows in the compact form (client width $client_width)"
(( client_width >= 2160 / 15 )) || fail "the palette and its buttons are cut in the compact form (client width $client_width)"

# 2. A swatch, then OK; the tag carries its code.
click_control "$DIALOG" $SWATCH_20
click_control "$DIALOG" $C_OK
wait_until 10 hidden "$DIALOG" || fail "OK left the dialog shown"
make_tag_gives "<FONT COLOR=#FF8000></FONT>"

# 3. The mixer: one arrow step down on red, one trough step down on blue.
open_colour_dialog
click_control "$DIALOG" $C_MAKE
wait_until 10 client_size_is "$DIALOG" 4365 || fail "mixing width: $(xwininfo -id "$DIALOG" | grep Width)"
click_slider 0 60
click_slider 2 $(( SLIDER_WIDTH / 3 ))
click_control "$DIALOG" $C_THIS
wait_until 10 hidden "$DIALOG" || fail "この色にする left the dialog shown"
make_tag_gives "<FONT COLOR=#FEFFF5></FONT>"

# 4. Reopened compact; Enter and Escape press no button and do not close the
#    dialog (if they did, the clicks below would miss it and the tag would
#    still carry the mixed colour); then "色なし" leaves no colour in the tag.
open_colour_dialog
wait_until 10 client_size_is "$DIALOG" 2190 || fail "reopened width: $(xwininfo -id "$DIALOG" | grep Width)"
click_at "$DIALOG" 60 1150 # on the label: the dialog has the keyboard
xdotool key --clearmodifiers Return KP_Enter Escape
click_control "$DIALOG" $C_NO
wait_until 10 hidden "$DIALOG" || fail "色なし left the dialog shown"
make_tag_gives "<FONT></FONT>"

echo "colour dialog: swatch, mixer, keys and no colour passed"
