#!/usr/bin/env bash
# The windows as the window manager sees them: placement measured from
# outside, the colour dialog's two widths, titles and the missing maximize
# button, and the main window refusing input and closing while a dialog shows.
source "$(dirname "$0")/harness.sh"

screen_height=800
e2e_start_desktop 1280 $screen_height
e2e_launch

read -r left top width height <<<"$(outer_geometry "$MAIN")"
same_left 0 "$left" || fail "main window's left edge: expected 0 px, got $left px"
near $(( screen_height - $(device_px 400) )) $(( top + height )) "main window's bottom edge"

# Titles, and no maximize in the Motif hints (functions 0x10, decorations 0x40).
assert_eq 'Zorvik' "$(xdotool getwindowname "$MAIN")" "main title"
hints=$(xprop -id "$MAIN" _MOTIF_WM_HINTS | sed -n 's/.* = //p' | tr -d ' ')
IFS=, read -r flags functions decorations _ <<<"$hints"
(( (functions & 0x10) == 0 && (functions & 0x8) != 0 )) || fail "main window functions $hints (no maximize; minimize)"
(( (decorations & 0x40) == 0 && (decorations & 0x20) != 0 )) || fail "main window decorations $hints"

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

main_moved() { xwininfo -id "$MAIN" | grep -q 'Absolute upper-left X: *4[01]$'; }

for where in low high; do
    if [ "$where" = high ]; then
        wmctrl -i -r "$MAIN" -e 0,40,30,-1,-1
        wait_until 10 main_moved || fail "main window did not move"
    fi
    read -r main_left main_top _ _ <<<"$(outer_geometry "$MAIN")"

    COLOR=$(open_dialog "$COLOR_BUTTON")
    wait_until 10 placed "$COLOR" "$main_left" "$main_top" \
        || fail "colour dialog ($where) at $(outer_geometry "$COLOR"), main at $main_left $main_top"
    wait_until 10 client_width_is "$COLOR" 2190 || fail "compact width: $(outer_geometry "$COLOR")"
    assert_eq '' "$(xdotool getwindowname "$COLOR")" "colour dialog title"
    xprop -id "$COLOR" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR || fail "colour dialog in the task bar"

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
    wait_until 10 client_width_is "$COLOR" 4365 || fail "mixing width: $(outer_geometry "$COLOR")"
    kill -0 "$ZORVIK_PID" || fail "the program ended while a dialog was shown"
    window_is_hidden "$MAIN" && fail "the main window closed while a dialog was shown"
    offer_alive || fail "a click on the disabled main window took the clipboard"
    assert_eq "$before" "$(clipboard || true)" "clipboard after a click on the disabled main window"
    close_dialog "$COLOR"

    MOTION=$(open_dialog "$MOTION_BUTTON")
    wait_until 10 placed "$MOTION" "$main_left" "$main_top" \
        || fail "motion dialog ($where) at $(outer_geometry "$MOTION"), main at $main_left $main_top"
    assert_eq 'ブリンク？マーキー？' "$(xdotool getwindowname "$MOTION")" "motion dialog title"
    xprop -id "$MOTION" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR || fail "motion dialog in the task bar"
    close_dialog "$MOTION"
done

close_main_expecting_exit_0
echo "windows: placement, widths, titles, maximize and modality passed"
