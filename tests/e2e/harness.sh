# Sourced by the end-to-end scenarios: a private X server with a real window
# manager, the real program, and the clipboard read by another process.
# Every wait polls a condition with a bound; no sleep decides a result.
set -euo pipefail

: "${ZORVIK:?ZORVIK must name the zorvik binary}"
export LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

E2E_PIDS=()
ZORVIK_PID=
E2E_TMP=$(mktemp -d)
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR=$E2E_TMP/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

e2e_cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# wait_until SECONDS COMMAND...: polls COMMAND every 0.1 s until it succeeds.
wait_until() {
    local limit=$(( $1 * 10 )); shift
    local i
    for (( i = 0; i < limit; i++ )); do
        if "$@" >/dev/null 2>&1; then return 0; fi
        sleep 0.1
    done
    return 1
}

assert_eq() { # EXPECTED ACTUAL WHAT
    [ "$1" == "$2" ] || fail "$3: expected [$1], got [$2]"
}

# Starts Xvfb on a free display and openbox on it.
e2e_start_desktop() {
    local width=${1:-1280} height=${2:-800}
    exec 9>"$E2E_TMP/displayfd"
    Xvfb -displayfd 9 -screen 0 "${width}x${height}x24" -nolisten tcp -noreset >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_PIDS+=($!)
    exec 9>&-
    wait_until 20 test -s "$E2E_TMP/displayfd" || fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
    export DISPLAY=":$(head -n1 "$E2E_TMP/displayfd")"
    openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
    E2E_PIDS+=($!)
    wait_until 20 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' \
        || fail "openbox did not start"
}

# Starts the program and waits for its main window; sets MAIN to its id.
e2e_launch() {
    "$ZORVIK" >"$E2E_TMP/zorvik.log" 2>&1 &
    ZORVIK_PID=$!
    E2E_PIDS+=("$ZORVIK_PID")
    MAIN=$(wait_for_window '^Zorvik$') || fail "no main window"
    wait_for_frame "$MAIN"
}

# wait_for_window TITLE_REGEX: prints the id of the visible window with that title.
wait_for_window() {
    local id i
    for (( i = 0; i < 200; i++ )); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        sleep 0.1
    done
    return 1
}

# wait_for_frame ID: the window manager has framed the window, and the program
# has placed it again with that frame: the main window by its start rule, a
# dialog above or below the main window. Clicks before that could miss.
wait_for_frame() {
    wait_until 20 sh -c "xprop -id $1 _NET_FRAME_EXTENTS | grep -q ' = '" || fail "window $1 was never framed"
    if [ "$1" = "${MAIN:-}" ]; then
        wait_until 10 started_in_place || fail "main window not at its start place: $(outer_geometry "$1")"
    elif [ -n "${MAIN:-}" ]; then
        local main_left main_top _w _h
        read -r main_left main_top _w _h <<<"$(outer_geometry "$MAIN")"
        wait_until 10 placed "$1" "$main_left" "$main_top" \
            || fail "dialog $1 at $(outer_geometry "$1"), main window at $main_left $main_top"
    fi
}

# started_in_place: the main window's bottom edge 400 twips above the screen's
# bottom (to the pixel), its left edge at the screen's left.
started_in_place() {
    local l t w h screen
    read -r l t w h <<<"$(outer_geometry "$MAIN")"
    screen=$(xwininfo -root | sed -n 's/.*Height: *//p')
    local gap=$(( screen - t - h - 400 / 15 ))
    (( l == 0 && gap >= -1 && gap <= 1 ))
}

# placed ID MAIN_LEFT MAIN_TOP: the dialog is above the main window when it
# fits, else below, by the outer heights (pixels, within twips rounding).
placed() {
    local l t w h expected
    read -r l t w h <<<"$(outer_geometry "$1")"
    if (( $3 >= h )); then expected=$(( ($3 * 15 - h * 15 + 10) / 15 ))
    else expected=$(( ($3 * 15 + h * 15 + 10) / 15 )); fi
    (( t - expected >= -1 && t - expected <= 1 && l == $2 ))
}

# outer_geometry ID: prints "left top width height" of the framed window, pixels.
outer_geometry() {
    local info x y w h extents l r t b
    info=$(xwininfo -id "$1")
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/.*Width: *//p' <<<"$info")
    h=$(sed -n 's/.*Height: *//p' <<<"$info")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
    IFS=, read -r l r t b <<<"${extents:-0,0,0,0}"
    echo "$(( x - l )) $(( y - t )) $(( w + l + r )) $(( h + t + b ))"
}

# click_at ID LEFT TOP: a click at a point of the window's client area, twips.
click_at() {
    xdotool mousemove --window "$1" $(( $2 / 15 )) $(( $3 / 15 )) click 1
}

# click_control ID LEFT TOP WIDTH HEIGHT: a click in the middle of a control, twips.
click_control() {
    click_at "$1" $(( $2 + $4 / 2 )) $(( $3 + $5 / 2 ))
}

# A reader that asks while the owner changes can wait forever: the old owner
# exits without answering. The callers poll, so a stuck read is only retried.
clipboard() { timeout 10 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null; }

clipboard_is() { [ "$(clipboard)" == "$1" ]; }

# wait_clipboard EXPECTED: waits for the clipboard to hold exactly EXPECTED.
wait_clipboard() {
    wait_until 15 clipboard_is "$1" || fail "clipboard: expected [$1], got [$(clipboard)]"
}

# paste_into ID LEFT TOP WIDTH HEIGHT TEXT: replaces a field's text through the
# clipboard, since typing drops characters outside ASCII.
paste_into() {
    local id=$1 text=$6
    printf '%s' "$text" | xclip -i -selection clipboard -t UTF8_STRING
    wait_until 10 clipboard_is "$text" || fail "could not put text on the clipboard"
    click_control "$id" "$2" "$3" "$4" "$5"
    xdotool key --clearmodifiers ctrl+a ctrl+v
}

# The main window's controls: left top width height, twips.
COM_COLOR="30 30 330 330"
CHK_BOLD="405 30 330 330"
CHK_ITALIC="780 30 330 330"
CHK_UNDER="1155 30 330 330"
CBX1="1575 60 2055 300"
CBX2="3675 60 765 300"
COM1="4530 45 855 330"
TXT1="45 390 2475 300"
COM_MOVE="2550 375 1200 330"
CHK_BR="3810 345 855 375"
RESET="4530 375 855 330"

# wait_for_dialog: prints the id of the visible program window that is not
# the main window (the colour dialog has no title to search for).
wait_for_dialog() {
    local id i
    for (( i = 0; i < 200; i++ )); do
        for id in $(xdotool search --onlyvisible --class '^zorvik$' 2>/dev/null || true); do
            if [ "$id" != "$MAIN" ]; then echo "$id"; return 0; fi
        done
        sleep 0.1
    done
    return 1
}

window_is_hidden() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }

# near EXPECTED ACTUAL WHAT: equal to within a pixel (twips rounding).
near() {
    local d=$(( $1 - $2 ))
    (( d >= -1 && d <= 1 )) || fail "$3: expected $1 px, got $2 px"
}

# The dialogs' controls: left top width height, twips.
swatch() { # INDEX: the cell of a palette swatch
    local -a cells=(0:0 0:1 0:2 1:0 0:3 0:4 0:5 2:0 3:0 0:6 0:7 2:1 1:1 3:1 1:2 1:3
                    1:4 1:5 1:6 1:7 2:2 2:3 2:4 2:5 2:6 2:7 3:2 3:3 3:4 3:5 3:6 3:7)
    local row=${cells[$1]%:*} column=${cells[$1]#*:}
    local left=$(( 60 + column * 270 ))
    (( row == 3 && column == 0 )) && left=75
    echo "$left $(( 60 + row * 270 )) 200 200"
}
COLOR_OK="1395 1095 765 300"
COLOR_NO="45 1425 1020 300"
COLOR_MAKE="1095 1425 1065 300"
COLOR_RESET="2310 1095 885 300"
COLOR_THIS="3225 1095 1125 300"
MOVE_BLINK="45 75 2175 180"
MOVE_MARK="45 360 2535 180"
MOVE_OK="2850 90 735 350"
MOVE_MD="165 600 735 300"
MOVE_MB="1005 600 855 300"
MOVE_SP="2295 600 375 270"
MOVE_WIDTH="2985 600 495 270"

# close_main_expecting_exit_0: a close request from the window manager with no
# dialog shown ends the program, with status 0.
close_main_expecting_exit_0() {
    wmctrl -i -c "$MAIN"
    wait_until 20 sh -c "! kill -0 $ZORVIK_PID" || fail "the program did not end after its window closed"
    local status=0
    wait "$ZORVIK_PID" || status=$?
    assert_eq 0 "$status" "exit status after closing"
}

# outer_width_is ID TWIPS: the framed window is that wide, to the pixel.
outer_width_is() {
    local w
    w=$(outer_geometry "$1" | cut -d' ' -f3)
    (( w - $2 / 15 >= -1 && w - $2 / 15 <= 1 ))
}
