#!/usr/bin/env bash
# The preview through the real program: opened by its key, beside the main
# window and without taking the focus; it follows a swatch, the body and a
# colour typed as a code, in its pixels and its HTML. Then a colour taken
# from a known pixel on the screen, and a pick cancelled by Escape.
source "$(dirname "$0")/harness.sh"

CODE_EDIT="2310 1425 885 300"
PICK_BUTTON="4065 840 285 225"

# count_colour ID RRGGBB: how many pixels of the window's client area have
# exactly that colour.
count_colour() {
    import -window "$1" "$E2E_TMP/shot.png"
    convert "$E2E_TMP/shot.png" -fill black +opaque "#$2" -fill white -opaque "#$2" \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
shows_colour() { (( $(count_colour "$1" "$2") >= ${3:-20} )); }
shows_no_colour() { (( $(count_colour "$1" "$2") == 0 )); }
more_of_colour_than() { (( $(count_colour "$1" "$2") > $3 )); }
fewer_of_colour_than() { (( $(count_colour "$1" "$2") < $3 )); }

menu_shown() { xdotool search --onlyvisible --pid "$ZORVIK_PID" 2>/dev/null | grep -qvxE "$MAIN|$PREVIEW"; }
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

e2e_start_desktop
e2e_launch

# 1. Ctrl+P opens it; the main window keeps the focus and stays usable, and
#    the preview stands right of where the dialogs open.
click_control "$MAIN" $BODY_EDIT
xdotool type --delay 30 "HH"
xdotool key ctrl+p
PREVIEW=$(wait_for_window '^プレビュー$') || fail "the preview did not open"
wait_until 20 framed "$PREVIEW" || fail "the preview was never framed"
wait_until 5 active_is "$MAIN" || fail "the preview took the focus: active $(xdotool getactivewindow)"
read -r ml mt mw mh <<<"$(outer_geometry "$MAIN")"
read -r pl pt pw ph <<<"$(outer_geometry "$PREVIEW")"
(( pl >= ml + mw && pl >= ml + 4455 / 15 )) || fail "the preview at $pl $pt covers the main window or the dialogs' place"
(( pt + ph <= mt + mh + 1 )) || fail "the preview reaches below the main window: $pt+$ph, main $mt+$mh"
xdotool type --delay 30 "HH"   # the keys still go to the body
wait_until 10 shows_colour "$PREVIEW" 000000 || fail "no black text in the preview"

# 2. A swatch: the preview's text turns red at once, before OK.
click_control "$MAIN" $COLOR_BUTTON
COLOR=$(wait_for_dialog)
wait_for_frame "$COLOR"
click_control "$COLOR" $(swatch 11)
wait_until 10 shows_colour "$PREVIEW" FF0000 || fail "the swatch's red is not in the preview"
click_control "$COLOR" $COLOR_OK
wait_until 10 window_is_hidden "$COLOR" || fail "OK left the dialog shown"

# 3. More body: more red ink, and the tag the button copies is what shows.
red_before=$(count_colour "$PREVIEW" FF0000)
click_control "$MAIN" $BODY_EDIT
xdotool key End
xdotool type --delay 30 "HHHH"
wait_until 10 more_of_colour_than "$PREVIEW" FF0000 "$red_before" || fail "the preview did not follow the body"
make_tag_gives "<FONT COLOR=#FF0000>HHHHHHHH</FONT>"

# 4. A colour typed as its code in the mixer, then "この色にする".
click_control "$MAIN" $COLOR_BUTTON
wait_until 20 dialog_shown || fail "the colour dialog did not open again"
click_control "$COLOR" $COLOR_MAKE
wait_until 10 client_size_is "$COLOR" 4365 || fail "mixing width: $(xwininfo -id "$COLOR" | grep Width)"
xdotool key ctrl+l
xdotool type --delay 30 "#1d486c"
xdotool key Return
click_control "$COLOR" $COLOR_USE_MIXED
wait_until 10 window_is_hidden "$COLOR" || fail "この色にする left the dialog shown"
wait_until 10 shows_colour "$PREVIEW" 1D486C || fail "the typed colour is not in the preview"
wait_until 10 shows_no_colour "$PREVIEW" FF0000 || fail "the red is still in the preview"
make_tag_gives "<FONT COLOR=#1D486C>HHHHHHHH</FONT>"

# 5. A colour from the screen: the pick button, then a click on a known
#    pixel (swatch 24, 0000FF, of the dialog itself).
click_control "$MAIN" $COLOR_BUTTON
wait_until 20 dialog_shown || fail "the colour dialog did not open a third time"
click_control "$COLOR" $COLOR_MAKE
wait_until 10 client_size_is "$COLOR" 4365 || fail "mixing width: $(xwininfo -id "$COLOR" | grep Width)"
# Before it the mixer holds 1D486C: only swatch 24 is 0000FF.
blue_before=$(count_colour "$COLOR" 0000FF)
# The grab is taken as the button's click is handled, before the next click
# is read.
click_control "$COLOR" $PICK_BUTTON
click_control "$COLOR" $(swatch 24)
# Now the blue strip and the mixed colour's box are 0000FF too.
wait_until 10 more_of_colour_than "$COLOR" 0000FF $(( blue_before + 300 )) || fail "the picked colour is not in the mixer"
blue_after=$(count_colour "$COLOR" 0000FF)
green_before=$(count_colour "$COLOR" 00FF00)
# By keys: Ctrl+K, the pointer onto swatch 22 (00FF00), Escape: nothing
# changes; Ctrl+K again and Return there takes it.
read -r sl st sw sh <<<"$(swatch 22)"
xdotool key ctrl+k
xdotool mousemove --window "$COLOR" $(( (sl + sw / 2) / 15 )) $(( (st + sh / 2) / 15 ))
xdotool key Escape
xdotool key ctrl+l   # a key the dialog handles only once the pick has ended
assert_eq "$blue_after" "$(count_colour "$COLOR" 0000FF)" "blue pixels after Escape"
assert_eq "$green_before" "$(count_colour "$COLOR" 00FF00)" "green pixels after Escape"
xdotool key ctrl+k Return
wait_until 10 more_of_colour_than "$COLOR" 00FF00 $(( green_before + 300 )) || fail "Return did not take the pixel"
click_control "$COLOR" $COLOR_USE_MIXED
wait_until 10 window_is_hidden "$COLOR" || fail "この色にする left the dialog shown after the pick"
make_tag_gives "<FONT COLOR=#00FF00>HHHHHHHH</FONT>"
wait_until 10 shows_colour "$PREVIEW" 00FF00 || fail "the picked colour is not in the preview"

# 6. Ctrl+P closes it again; a right click on a button and its menu's entry
#    open it by mouse.
click_control "$MAIN" $BODY_EDIT
xdotool key ctrl+p
wait_until 10 window_is_hidden "$PREVIEW" || fail "Ctrl+P did not close the preview"
read -r bl bt bw bh <<<"$MAKE_TAG_BUTTON"
xdotool mousemove --window "$MAIN" $(( (bl + bw / 2) / 15 )) $(( (bt + bh / 2) / 15 )) click 3
wait_until 10 menu_shown || fail "no menu on a right click"
xdotool mousemove_relative 20 10 click 1
PREVIEW=$(wait_for_window '^プレビュー$') || fail "the menu's entry did not open the preview"
wait_until 20 framed "$PREVIEW" || fail "the preview was never framed"
wait_until 5 active_is "$MAIN" || fail "the preview took the focus when opened by mouse"
wmctrl -i -c "$PREVIEW"
wait_until 10 window_is_hidden "$PREVIEW" || fail "the close box did not close the preview"
close_main_expecting_exit_0
echo "preview: ok"
