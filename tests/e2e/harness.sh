# Sourced by the end-to-end scenarios: a private X server with a real window
# manager, the real program, and the clipboard read by another process.
# Every wait polls a condition with a bound, and every command it polls has a
# bound of its own; no sleep decides a result.
#
# E2E_USE_DISPLAY=:5 runs a scenario on that X server and the window manager
# already running there (E2E_WM naming it, where it is not openbox), to
# watch it or to try another desktop, instead of starting Xvfb and openbox;
# its X authority is taken from XAUTHORITY or ~/.Xauthority. The screen is
# then the display's, whatever size a scenario asks for, the scenario uses
# that display's clipboard, and one that ends the X server itself
# (clipboard_after_exit) fails at that step.
#
# A failed scenario keeps its logs: the program's, the X server's, the
# window manager's, the sanitizers' reports and the other files it left at
# the top of its temporary folder (but data of a mebibyte or more) are
# copied to E2E_LOGS (ctest sets one folder a test in the build tree; by
# default e2e-logs/SCENARIO in the working folder) before that folder is
# removed, and the harness says where. A scenario that passes removes what
# an earlier failure left there.
set -euo pipefail

: "${ZORVIK:?ZORVIK must name the zorvik binary}"
# The locale of the people the program is for, unless a scenario asks for
# another (E2E_LOCALE); where the system lacks it, it is compiled into LOCPATH.
e2e_locale=${E2E_LOCALE:-ja_JP.UTF-8}
if [ "$(LC_ALL=$e2e_locale locale charmap 2>/dev/null)" != UTF-8 ]; then
    : "${LOCPATH:?LOCPATH must name a folder for the $e2e_locale locale}"
    mkdir -p "$LOCPATH"
    localedef -i "${e2e_locale%%.*}" -f UTF-8 "$LOCPATH/$e2e_locale" || [ -d "$LOCPATH/$e2e_locale" ] \
        || { echo "FAIL: could not make the $e2e_locale locale" >&2; exit 1; }
    export LOCPATH
fi
export LC_ALL=$e2e_locale LANG=$e2e_locale
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# The scale the program runs at (E2E_SCALE, given to Qt as QT_SCALE_FACTOR).
# The program's pixels are then that many of the display's, which xwininfo
# and xdotool count; E2E_SCALE_100 holds it in hundredths.
e2e_scale=${E2E_SCALE:-1}
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
[ "$e2e_scale" = 1 ] || export QT_SCALE_FACTOR=$e2e_scale
E2E_SCALE_100=$(awk -v s="$e2e_scale" 'BEGIN { printf "%d", s * 100 + 0.5 }')
(( E2E_SCALE_100 >= 100 )) || { echo "FAIL: E2E_SCALE must be 1 or more, not $e2e_scale" >&2; exit 1; }

E2E_PIDS=()
ZORVIK_PID=
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/zorvik-e2e.XXXXXX")
: >"$E2E_TMP/pids"
E2E_LOGS=$(realpath -m "${E2E_LOGS:-e2e-logs/$(basename "$0" .sh)}")
# A display of the tester's own needs the tester's X authority, which the
# private home below leaves behind.
e2e_xauthority=${XAUTHORITY:-$HOME/.Xauthority}
source "$(dirname "${BASH_SOURCE[0]}")/../private_home.sh"
private_home "$E2E_TMP"
# Under the sanitizers (E2E_SANITIZED), every process of the program (its
# keepers too, which nobody waits for) writes what it finds into a folder of
# the scenario's, and any report fails the scenario.
if [ -n "${E2E_SANITIZED:-}" ]; then
    mkdir -p "$E2E_TMP/sanitizer"
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}log_path=$E2E_TMP/sanitizer/asan"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}log_path=$E2E_TMP/sanitizer/ubsan"
fi

# Everything the harness starts runs in a session of its own, so that ending
# its process group also ends whatever it spawned in turn.
e2e_cleanup() {
    local status=$? pid
    trap '' TERM INT HUP
    # The program's clipboard keepers run in sessions of their own; they would
    # end with the X server, but are ended first so that none is seen alive.
    if [ -n "${E2E_DISPLAY:-}" ]; then
        for pid in $(keepers); do
            kill "$pid" 2>/dev/null || true
            wait_until 5 process_gone "$pid" || true
        done
    fi
    for pid in "${E2E_PIDS[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || true; done
    wait_until 5 e2e_all_ended || true
    for pid in "${E2E_PIDS[@]}"; do kill -KILL -- "-$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    if [ -n "${E2E_SANITIZED:-}" ] && [ -n "$(ls -A "$E2E_TMP/sanitizer" 2>/dev/null)" ]; then
        echo "FAIL: the sanitizers reported:" >&2
        cat "$E2E_TMP"/sanitizer/* >&2
        status=1
    fi
    if (( status != 0 )); then e2e_keep_logs; else rm -rf "$E2E_LOGS"; fi
    rm -rf "$E2E_TMP"
    exit "$status"
}
# e2e_keep_logs [QUIET]: copies what a failed scenario leaves to read into
# E2E_LOGS, emptied first, and says where unless QUIET.
e2e_keep_logs() {
    rm -rf "$E2E_LOGS" && mkdir -p "$E2E_LOGS" || return 0
    find "$E2E_TMP" -maxdepth 1 -type f \( -name '*.log' -o -name '*.err' -o -size -1024k \) \
        -exec cp -p {} "$E2E_LOGS/" \; 2>/dev/null || true
    [ ! -d "$E2E_TMP/sanitizer" ] || cp -rp "$E2E_TMP/sanitizer" "$E2E_LOGS/" 2>/dev/null || true
    [ -n "${1:-}" ] || echo "e2e: the logs of this failed scenario are in $E2E_LOGS" >&2
}
e2e_all_ended() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do ! kill -0 "$pid" 2>/dev/null || return 1; done
}
trap e2e_cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# A scenario killed outright runs no trap (ctest's timeout sends SIGKILL to
# its whole process tree), so a watcher outside that tree ends the process
# groups it had started, keeps its logs as of a failure and removes its
# temporary directory. A zombie counts as gone: its parent may be dead too,
# and slow to be reaped.
( setsid bash -c '
    alive() { local _p _c state; read -r _p _c state _ <"/proc/$1/stat" && [ "$state" != Z ]; } 2>/dev/null
    while alive "$1"; do sleep 0.5; done
    [ -d "$2" ] || exit 0
    while read -r pid; do kill -KILL -- "-$pid" 2>/dev/null; done <"$2/pids"
    E2E_TMP=$2 E2E_LOGS=$3
    '"$(declare -f e2e_keep_logs)"'
    e2e_keep_logs quiet
    rm -rf "$2"' e2e-watcher "$$" "$E2E_TMP" "$E2E_LOGS" </dev/null >/dev/null 2>&1 & )

# e2e_spawn LOG COMMAND...: starts COMMAND in the background in a session of
# its own, output to LOG; sets E2E_SPAWNED to its id (also its group's).
e2e_spawn() {
    local log=$1; shift
    setsid "$@" </dev/null >"$log" 2>&1 &
    E2E_SPAWNED=$!
    E2E_PIDS+=("$E2E_SPAWNED")
    echo "$E2E_SPAWNED" >>"$E2E_TMP/pids"
}

fail() { echo "FAIL: $*" >&2; exit 1; }

# wait_until SECONDS COMMAND...: polls COMMAND every 0.1 s until it succeeds,
# for SECONDS of wall time however long each try takes.
wait_until() {
    local deadline=$(( ${EPOCHREALTIME/./} + $1 * 1000000 )); shift
    while :; do
        if "$@" >/dev/null 2>&1; then return 0; fi
        (( ${EPOCHREALTIME/./} < deadline )) || return 1
        sleep 0.1
    done
}

# The X clients, each with a bound: a request that is never answered (as when
# a selection owner vanishes mid-transfer) must not outlast the wait that
# asked it.
E2E_X_BOUND=5
xdotool() { timeout "$E2E_X_BOUND" xdotool "$@"; }
xprop() { timeout "$E2E_X_BOUND" xprop "$@"; }
xwininfo() { timeout "$E2E_X_BOUND" xwininfo "$@"; }
wmctrl() { timeout "$E2E_X_BOUND" wmctrl "$@"; }

assert_eq() { # EXPECTED ACTUAL WHAT
    [ "$1" == "$2" ] || fail "$3: expected [$1], got [$2]"
}

# Starts Xvfb on a free display and a window manager on it: openbox, or the
# one E2E_WM names (openbox, xfwm4 or icewm). Their frames differ: openbox
# draws one pixel at the sides, xfwm4 and icewm five, icewm adds a task bar.
e2e_wm=${E2E_WM:-openbox}
e2e_start_desktop() {
    local width=${1:-1280} height=${2:-800}
    local -a wm
    if [ -n "${E2E_USE_DISPLAY:-}" ]; then
        export DISPLAY=$E2E_USE_DISPLAY
        E2E_DISPLAY=$DISPLAY
        [ ! -f "$e2e_xauthority" ] || export XAUTHORITY=$e2e_xauthority
        wait_until 5 wm_running || fail "no window manager runs on $DISPLAY (E2E_USE_DISPLAY)"
        return 0
    fi
    case $e2e_wm in
        openbox) wm=(openbox --sm-disable) ;;
        # xfwm4 reads its settings from xfconfd, which a bus of its own starts.
        xfwm4) wm=(env NO_AT_BRIDGE=1 dbus-run-session -- xfwm4 --compositor=off --sm-client-disable) ;;
        icewm) wm=(icewm) ;;
        *) fail "E2E_WM must be openbox, xfwm4 or icewm, not $e2e_wm" ;;
    esac
    exec 9>"$E2E_TMP/displayfd"
    e2e_spawn "$E2E_TMP/xvfb.log" Xvfb -displayfd 9 -screen 0 "${width}x${height}x24" -nolisten tcp -noreset
    exec 9>&-
    wait_until 20 test -s "$E2E_TMP/displayfd" || fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
    export DISPLAY=":$(head -n1 "$E2E_TMP/displayfd")"
    E2E_DISPLAY=$DISPLAY
    e2e_spawn "$E2E_TMP/wm.log" "${wm[@]}"
    wait_until 20 wm_running || fail "$e2e_wm did not start: $(cat "$E2E_TMP/wm.log")"
}
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"; }

# keepers: the pids of the clipboard keepers (zorvik --serve-clipboard) that
# the program left on this test's display.
keepers() {
    local pid environment
    for pid in $(pgrep -x zorvik || true); do
        # A process may end between pgrep and these reads.
        [ "$( { tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null)" == "zorvik --serve-clipboard " ] || continue
        # Read whole first: grep -q ending the pipe early would fail it under pipefail.
        environment=$( { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null) || continue
        # On a display of the tester's own, only those of a home in this
        # scenario's folder.
        grep -qxF "DISPLAY=$E2E_DISPLAY" <<<"$environment" && grep -q "^HOME=$E2E_TMP/" <<<"$environment" \
            && echo "$pid"
    done
    return 0
}

process_gone() { ! kill -0 "$1" 2>/dev/null; }

# Starts the program and waits for its main window; sets MAIN to its id.
e2e_launch() {
    e2e_spawn "$E2E_TMP/zorvik.log" "$ZORVIK"
    ZORVIK_PID=$E2E_SPAWNED
    MAIN=$(wait_for_window '^Zorvik$') || fail "no main window"
    wait_for_frame "$MAIN"
}

# wait_for_window TITLE_REGEX: prints the id of the visible window with that title.
wait_for_window() {
    wait_until 20 window_titled "$1" && echo "$E2E_FOUND"
}
window_titled() {
    E2E_FOUND=$(xdotool search --onlyvisible --name "$1" | head -n1) && [ -n "$E2E_FOUND" ]
}

# wait_for_frame ID: the window manager has framed the window, and the program
# has placed it again with that frame: the main window by its start rule, a
# dialog above or below the main window. Clicks before that could miss.
wait_for_frame() {
    wait_until 20 framed "$1" || fail "window $1 was never framed"
    if [ "$1" = "${MAIN:-}" ]; then
        wait_until 10 started_in_place || fail "main window not at its start place: $(outer_geometry "$1")"
    elif [ -n "${MAIN:-}" ]; then
        local main_left main_top _w _h
        read -r main_left main_top _w _h <<<"$(outer_geometry "$MAIN")"
        wait_until 10 placed "$1" "$main_left" "$main_top" \
            || fail "dialog $1 at $(outer_geometry "$1"), main window at $main_left $main_top"
    fi
}

framed() { xprop -id "$1" _NET_FRAME_EXTENTS | grep -q ' = '; }

# The display's pixels and twips. At a scale above 1 one of the program's
# pixels spans several of the display's, and a frame edge of one display pixel
# is a fraction of a program pixel: positions come out to within E2E_SLACK
# display pixels (one at scale 1), and left edges to within less than one
# program pixel (exact at scale 1).
device_px() { # TWIPS: the nearest display pixel
    local n=$(( $1 * E2E_SCALE_100 ))
    echo $(( (n >= 0 ? n + 750 : n - 750) / 1500 ))
}
twips_of() { # DISPLAY_PIXELS
    local n=$(( $1 * 1500 ))
    echo $(( (n >= 0 ? n + E2E_SCALE_100 / 2 : n - E2E_SCALE_100 / 2) / E2E_SCALE_100 ))
}
E2E_SLACK=$(( (E2E_SCALE_100 + 99) / 100 ))
within_slack() { (( $1 - $2 >= -E2E_SLACK && $1 - $2 <= E2E_SLACK )); } # EXPECTED ACTUAL
same_left() { (( ($1 - $2) * 100 < E2E_SCALE_100 && ($2 - $1) * 100 < E2E_SCALE_100 )); } # EXPECTED ACTUAL

# started_in_place: the main window's bottom edge 400 twips above the screen's
# bottom (to the pixel), its left edge at the screen's left.
started_in_place() {
    local l t w h screen
    read -r l t w h <<<"$(outer_geometry "$MAIN")"
    screen=$(xwininfo -root | sed -n 's/.*Height: *//p')
    same_left 0 "$l" && within_slack $(( screen - $(device_px 400) )) $(( t + h ))
}

# placed ID MAIN_LEFT MAIN_TOP: the dialog is above the main window when it
# fits, else below, by the outer heights (twips, from the display's pixels).
placed() {
    local l t w h top height expected
    read -r l t w h <<<"$(outer_geometry "$1")"
    top=$(twips_of "$3") height=$(twips_of "$h")
    if (( top >= height )); then expected=$(( top - height + 10 ))
    else expected=$(( top + height + 10 )); fi
    within_slack "$(device_px "$expected")" "$t" && same_left "$2" "$l"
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
    xdotool mousemove --window "$1" "$(device_px "$2")" "$(device_px "$3")" click 1
}

# click_control ID LEFT TOP WIDTH HEIGHT: a click in the middle of a control, twips.
click_control() {
    click_at "$1" $(( $2 + $4 / 2 )) $(( $3 + $5 / 2 ))
}

# The clipboard. A reader that asks while the owner changes can wait forever
# (an xclip -i that loses the selection mid-transfer just exits), so every
# read has a bound, and after a click that takes the clipboard the harness
# reads only once the program owns it.

# clipboard [SECONDS [TARGET]]: prints the clipboard as TARGET (UTF8_STRING).
clipboard() { timeout "${1:-5}" xclip -o -selection clipboard -t "${2:-UTF8_STRING}" 2>/dev/null; }

# The harness's own offers come from an xclip -i kept in the foreground, so
# that each is a process of ours: tracked, and ended with the others.
E2E_OFFER_PID=
E2E_OFFER_LOG=
E2E_OFFERS=0

# offer_file FILE [SECONDS]: puts the file's bytes on the clipboard as
# UTF8_STRING, and waits until our xclip owns it and gives them back.
offer_file() {
    local bound=${2:-10} previous=$E2E_OFFER_PID
    E2E_OFFERS=$(( E2E_OFFERS + 1 ))
    E2E_OFFER_LOG=$E2E_TMP/offer.$E2E_OFFERS.log
    e2e_spawn "$E2E_OFFER_LOG" xclip -i -verbose -selection clipboard -t UTF8_STRING "$1"
    E2E_OFFER_PID=$E2E_SPAWNED
    wait_until "$bound" offer_owns "$previous" || fail "could not put $1 on the clipboard"
    clipboard "$bound" >"$E2E_TMP/offered" && cmp -s "$1" "$E2E_TMP/offered" \
        || fail "the clipboard did not give back what $1 holds"
    # The reader can finish before our xclip counts the transfer; a paste
    # counts from here.
    wait_until "$bound" offer_transferred_since 1 || fail "our xclip did not count its transfer"
}

# offer_text TEXT: offer_file for a text.
offer_text() {
    printf '%s' "$1" >"$E2E_TMP/text"
    offer_file "$E2E_TMP/text"
}

offer_alive() { [ -n "$E2E_OFFER_PID" ] && kill -0 "$E2E_OFFER_PID" 2>/dev/null; }

# offer_owns PREVIOUS_PID: our latest xclip runs, the one before it has lost
# the selection to it and gone, and the targets are an xclip's: TARGETS and
# its one target.
offer_owns() {
    offer_alive || return 1
    [ -z "$1" ] || ! kill -0 "$1" 2>/dev/null || return 1
    [ "$(clipboard 2 TARGETS)" == $'TARGETS\nUTF8_STRING' ]
}

# offer_transfers: how many transfers our latest xclip has completed. It
# announces each request it waits for, and counts data, not TARGETS.
offer_transfers() { grep -c 'Waiting for selection request number' "$E2E_OFFER_LOG" || true; }
offer_transferred_since() { (( $(offer_transfers) > $1 )); }

# paste_offer ID LEFT TOP WIDTH HEIGHT [SECONDS]: pastes what is offered over a
# field's text, and waits until the program has fetched it, so that a later
# offer cannot reach this paste.
paste_offer() {
    local before
    before=$(offer_transfers)
    click_control "$1" "$2" "$3" "$4" "$5"
    xdotool key --clearmodifiers ctrl+a ctrl+v
    wait_until "${6:-10}" offer_transferred_since "$before" || fail "the program did not fetch the pasted text"
}

# paste_into ID LEFT TOP WIDTH HEIGHT TEXT: replaces a field's text through the
# clipboard, since typing drops characters outside ASCII.
paste_into() {
    offer_text "$6"
    paste_offer "$1" "$2" "$3" "$4" "$5"
}

# program_owns: our xclip has lost the selection, and the targets are the
# program's, not an xclip's.
program_owns() {
    local targets
    ! offer_alive || return 1
    targets=$(clipboard 2 TARGETS) || return 1
    grep -qx UTF8_STRING <<<"$targets" && [ "$targets" != $'TARGETS\nUTF8_STRING' ]
}

# make_tag [SECONDS]: presses the make-tag button and waits until the program
# owns the clipboard. An offer of ours holds the clipboard before the press,
# so that the change of owner shows even where the program held it already.
make_tag() {
    offer_alive || offer_text "zorvik-e2e: no tag yet"
    click_control "$MAIN" $MAKE_TAG_BUTTON
    wait_until "${1:-10}" program_owns || fail "the program did not take the clipboard"
}

# make_tag_gives EXPECTED: the make-tag button puts exactly EXPECTED on the
# clipboard, byte for byte.
make_tag_gives() {
    make_tag
    clipboard_holds "$1"
}

# clipboard_holds EXPECTED [SECONDS]: one read, once the owner is settled,
# gives exactly EXPECTED.
clipboard_holds() {
    printf '%s' "$1" >"$E2E_TMP/want"
    clipboard "${2:-10}" >"$E2E_TMP/got" || fail "could not read the clipboard"
    cmp -s "$E2E_TMP/want" "$E2E_TMP/got" || fail "clipboard: expected [$1], got [$(cat "$E2E_TMP/got")]"
}

# The main window's controls: left top width height, twips.
COLOR_BUTTON="30 30 330 330"
BOLD_BUTTON="405 30 330 330"
ITALIC_BUTTON="780 30 330 330"
UNDERLINE_BUTTON="1155 30 330 330"
FACE_BOX="1575 60 2055 300"
SIZE_BOX="3675 60 765 300"
MAKE_TAG_BUTTON="4530 45 855 330"
BODY_EDIT="45 390 2475 300"
MOTION_BUTTON="2550 375 1200 330"
LINE_BREAK_BOX="3810 345 855 375"
RESET_BUTTON="4530 375 855 330"

# wait_for_dialog: prints the id of the visible program window that is not
# the main window nor the preview (the colour dialog has no title to search
# for).
wait_for_dialog() {
    wait_until 20 dialog_shown && echo "$E2E_FOUND"
}
dialog_shown() {
    local id
    for id in $(xdotool search --onlyvisible --class '^zorvik$' || true); do
        if [ "$id" != "$MAIN" ] && [ "$id" != "${PREVIEW:-}" ]; then E2E_FOUND=$id; return 0; fi
    done
    return 1
}

window_is_hidden() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }

# near EXPECTED ACTUAL WHAT: display pixels, equal within twips rounding.
near() {
    within_slack "$1" "$2" || fail "$3: expected $1 px, got $2 px"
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
COLOR_USE_MIXED="3225 1095 1125 300"
MOTION_BLINK="45 75 2175 180"
MOTION_MARQUEE="45 360 2535 180"
MOTION_OK="2850 90 735 350"
MOTION_DIRECTION="165 600 735 300"
MOTION_BEHAVIOUR="1005 600 855 300"
MOTION_SPEED="2295 600 375 270"
MOTION_WIDTH="2985 600 495 270"

# close_main_expecting_exit_0: a close request from the window manager with no
# dialog shown ends the program, with status 0.
close_main_expecting_exit_0() {
    wmctrl -i -c "$MAIN"
    wait_until 20 program_ended || fail "the program did not end after its window closed"
    local status=0
    wait "$ZORVIK_PID" || status=$?
    assert_eq 0 "$status" "exit status after closing"
}

program_ended() { ! kill -0 "$ZORVIK_PID" 2>/dev/null; }

# client_size_is ID WIDTH [HEIGHT]: the window's inside, without the frame,
# is that wide (and that high), in twips, to the pixel.
client_size_is() {
    local info
    info=$(xwininfo -id "$1")
    within_slack "$(device_px "$2")" "$(sed -n 's/.*Width: *//p' <<<"$info")" || return 1
    [ -z "${3:-}" ] || within_slack "$(device_px "$3")" "$(sed -n 's/.*Height: *//p' <<<"$info")"
}
