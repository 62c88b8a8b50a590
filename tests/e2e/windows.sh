#!/usr/bin/env bash
# The windows as the window manager (E2E_WM) sees them: placement measured
# from outside with the main window low, high and against the screen's right
# edge; the insides of the three windows and of both forms of the colour
# dialog, whatever frame the manager draws; every window on the screen; the
# preview beside, covering nothing and taking no focus; titles, no maximise,
# and the main window refusing input and closing while a dialog shows.
source "$(dirname "$0")/harness.sh"

# A laptop's screen, or the one E2E_SCREEN names (WIDTHxHEIGHT).
screen=${E2E_SCREEN:-1366x768}
screen_width=${screen%x*} screen_height=${screen#*x}
e2e_start_desktop "$screen_width" "$screen_height"
e2e_launch

read -r left top width height <<<"$(outer_geometry "$MAIN")"
same_left 0 "$left" || fail "main window's left edge: expected 0 px, got $left px"
near $(( screen_height - $(device_px 400) )) $(( top + height )) "main window's bottom edge"

inside() { xwininfo -id "$1" | grep -E 'Width|Height' | tr -s ' \n' ' '; }

# on_screen ID: the framed window lies wholly on the screen.
on_screen() {
    local l t w h
    read -r l t w h <<<"$(outer_geometry "$1")"
    (( l >= 0 && t >= 0 && l + w <= screen_width && t + h <= screen_height ))
}

# apart ID ID: the two framed windows do not overlap.
apart() {
    local al at aw ah bl bt bw bh
    read -r al at aw ah <<<"$(outer_geometry "$1")"
    read -r bl bt bw bh <<<"$(outer_geometry "$2")"
    (( al + aw <= bl || bl + bw <= al || at + ah <= bt || bt + bh <= at ))
}

active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# Titles; no maximise offered, by the program's hints (Motif functions 0x10,
# decorations 0x40) nor by the window manager, since the window's size is
# fixed; minimise kept.
assert_eq 'Zorvik' "$(xdotool getwindowname "$MAIN")" "main title"
client_size_is "$MAIN" 5400 705 || fail "main window's inside: $(inside "$MAIN")"
hints=$(xprop -id "$MAIN" _MOTIF_WM_HINTS | sed -n 's/.* = //p' | tr -d ' ')
IFS=, read -r flags functions decorations _ <<<"$hints"
(( (functions & 0x10) == 0 && (functions & 0x8) != 0 )) || fail "main window functions $hints (no maximize; minimize)"
(( (decorations & 0x40) == 0 && (decorations & 0x20) != 0 )) || fail "main window decorations $hints"
no_maximise() {
    ! xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE || fail "$2 offers maximise"
}
no_maximise "$MAIN" "the main window"
xprop -id "$MAIN" WM_NORMAL_HINTS >"$E2E_TMP/hints"
[ "$(sed -n 's/.*minimum size: //p' "$E2E_TMP/hints")" = "$(sed -n 's/.*maximum size: //p' "$E2E_TMP/hints")" ] \
    || fail "the main window's size is not fixed: $(cat "$E2E_TMP/hints")"

# open_dialog BUTTON: opens a dialog and prints its id.
open_dialog() {
    click_control "$MAIN" $1
    local id
    id=$(wait_for_dialog) || fail "no dialog after a click on $1"
    wait_for_frame "$id"
    echo "$id"
}

close_dialog() { # ID: the close box, through the window manager
    wmctrl -i -c "$1"
    wait_until 10 window_is_hidden "$1" || fail "dialog $1 did not close"
}

# move_main LEFT TOP: the main window's frame to that corner, display pixels.
# The window manager places the inside where the program's windows ask.
move_main() {
    local extents l r t b
    extents=$(xprop -id "$MAIN" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
    IFS=, read -r l r t b <<<"${extents:-0,0,0,0}"
    wmctrl -i -r "$MAIN" -e "0,$(( $1 + l )),$(( $2 + t )),-1,-1"
    wait_until 10 main_at "$1" "$2" || fail "main window did not move to $1 $2: $(outer_geometry "$MAIN")"
}
main_at() {
    local l t _w _h
    read -r l t _w _h <<<"$(outer_geometry "$MAIN")"
    (( l >= $1 - E2E_SLACK && l <= $1 + E2E_SLACK && t >= $2 - E2E_SLACK && t <= $2 + E2E_SLACK ))
}

# preview_clear: the preview is on the screen and clear of the main window
# and of the dialog shown, if any.
preview_clear() {
    on_screen "$PREVIEW" && apart "$PREVIEW" "$MAIN" && { [ -z "${1:-}" ] || apart "$PREVIEW" "$1"; }
}

for where in low high right; do
    case $where in
        high) move_main 40 30 ;;
        right) move_main $(( screen_width - width )) "$top" ;;
    esac
    read -r main_left main_top _ _ <<<"$(outer_geometry "$MAIN")"
    on_screen "$MAIN" || fail "main window ($where) off the screen: $(outer_geometry "$MAIN")"

    COLOR=$(open_dialog "$COLOR_BUTTON")
    wait_until 10 placed "$COLOR" "$main_left" "$main_top" \
        || fail "colour dialog ($where) at $(outer_geometry "$COLOR"), main at $main_left $main_top"
    wait_until 10 client_size_is "$COLOR" 2190 1755 || fail "compact inside ($where): $(inside "$COLOR")"
    on_screen "$COLOR" || fail "colour dialog ($where) off the screen: $(outer_geometry "$COLOR")"
    assert_eq '' "$(xdotool getwindowname "$COLOR")" "colour dialog title"
    xprop -id "$COLOR" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR || fail "colour dialog in the task bar"
    no_maximise "$COLOR" "the colour dialog"

    # While the dialog shows, the main window takes no click and refuses to
    # close; the dialog's own widening, seen afterwards, shows that the
    # program has handled both requests by then. An offer of ours holds the
    # clipboard meanwhile: had the click reached the program, it would have
    # taken it over.
    before="zorvik-e2e: before the click on the disabled window ($where)"
    offer_text "$before"
    click_control "$MAIN" $MAKE_TAG_BUTTON
    wmctrl -i -c "$MAIN"
    click_control "$COLOR" $COLOR_MAKE
    wait_until 10 client_size_is "$COLOR" 4365 1755 || fail "mixing inside ($where): $(inside "$COLOR")"
    on_screen "$COLOR" || fail "mixing colour dialog ($where) off the screen: $(outer_geometry "$COLOR")"
    kill -0 "$ZORVIK_PID" || fail "the program ended while a dialog was shown"
    window_is_hidden "$MAIN" && fail "the main window closed while a dialog was shown"
    offer_alive || fail "a click on the disabled main window took the clipboard"
    assert_eq "$before" "$(clipboard || true)" "clipboard after a click on the disabled main window"
    close_dialog "$COLOR"

    MOTION=$(open_dialog "$MOTION_BUTTON")
    wait_until 10 placed "$MOTION" "$main_left" "$main_top" \
        || fail "motion dialog ($where) at $(outer_geometry "$MOTION"), main at $main_left $main_top"
    client_size_is "$MOTION" 3630 915 || fail "motion dialog's inside ($where): $(inside "$MOTION")"
    on_screen "$MOTION" || fail "motion dialog ($where) off the screen: $(outer_geometry "$MOTION")"
    assert_eq 'ブリンク？マーキー？' "$(xdotool getwindowname "$MOTION")" "motion dialog title"
    xprop -id "$MOTION" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR || fail "motion dialog in the task bar"
    no_maximise "$MOTION" "the motion dialog"
    close_dialog "$MOTION"

    # The preview by its key: beside, on the screen, the keys still the main
    # window's; then clear of the colour dialog too while that shows.
    wait_until 10 active_is "$MAIN" || fail "the main window is not active after the dialogs ($where)"
    xdotool key ctrl+p
    # Each showing is a window of its own to X.
    PREVIEW=$(wait_for_window '^プレビュー$') || fail "the preview did not open ($where)"
    wait_until 20 framed "$PREVIEW" || fail "the preview was never framed"
    wait_until 10 preview_clear \
        || fail "the preview ($where) at $(outer_geometry "$PREVIEW") is off the screen or covers the main window at $(outer_geometry "$MAIN")"
    active_is "$MAIN" || fail "the preview ($where) took the focus: active $(xdotool getactivewindow)"
    COLOR=$(open_dialog "$COLOR_BUTTON")
    wait_until 10 preview_clear "$COLOR" \
        || fail "the preview ($where) at $(outer_geometry "$PREVIEW") is off the screen or covers the main window at $(outer_geometry "$MAIN") or the colour dialog at $(outer_geometry "$COLOR")"
    close_dialog "$COLOR"
    wait_until 10 active_is "$MAIN" || fail "the main window is not active after the colour dialog ($where)"
    xdotool key ctrl+p
    wait_until 10 window_is_hidden "$PREVIEW" || fail "Ctrl+P did not close the preview ($where)"
done

# The preview follows the main window back to the left, to stand right
# beside it again (a pixel apart), and takes the keys
# once clicked: Escape there closes it, and the keys go back to the main
# window.
xdotool key ctrl+p
PREVIEW=$(wait_for_window '^プレビュー$') || fail "the preview did not open again"
wait_until 20 framed "$PREVIEW" || fail "the preview was never framed"
move_main 0 "$top"
preview_right() {
    local pl ml mw _t _h
    read -r pl _t _w _h <<<"$(outer_geometry "$PREVIEW")"
    read -r ml _t mw _h <<<"$(outer_geometry "$MAIN")"
    preview_clear && (( pl >= ml + mw && pl <= ml + mw + 1 + 2 * E2E_SLACK ))
}
wait_until 10 preview_right || fail "the preview at $(outer_geometry "$PREVIEW") did not follow the main window to $(outer_geometry "$MAIN")"
read -r pl pt pw ph <<<"$(outer_geometry "$PREVIEW")"
xdotool mousemove $(( pl + pw / 2 )) $(( pt + ph - $(device_px 300) )) click 1
wait_until 10 active_is "$PREVIEW" || fail "a click did not give the preview the keys: active $(xdotool getactivewindow)"
xdotool key Escape
wait_until 10 window_is_hidden "$PREVIEW" || fail "Escape in the preview did not close it"
wait_until 10 active_is "$MAIN" || fail "the keys did not go back to the main window: active $(xdotool getactivewindow)"

close_main_expecting_exit_0
echo "windows ($e2e_wm): placement, insides, the preview, titles, maximize and modality passed"
