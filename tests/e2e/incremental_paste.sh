#!/usr/bin/env bash
# A paste that another program sends in pieces of its own choosing: the text
# comes out whole wherever a piece ends, inside a UTF-8 sequence or between
# a CR and its LF, and what is typed while it comes follows it; a transfer
# without end stops at the paste's bound, one that stops sending after a
# while, and either says so at the box and leaves the body as it was; and
# while a paste is under way the window answers its close box and signals.
source "$(dirname "$0")/harness.sh"
: "${INCREMENTAL_OWNER:?INCREMENTAL_OWNER must name the incremental_owner helper}"

e2e_start_desktop

hex() { od -An -tx1 -v | tr -d ' \n'; }

# own_clipboard LOG ARGS...: the helper started and owning the clipboard.
own_clipboard() {
    local log=$1; shift
    e2e_spawn "$log" "$INCREMENTAL_OWNER" "$@"
    wait_until 10 helper_owns || fail "the helper did not take the clipboard"
}
helper_owns() { ! offer_alive && [ "$(clipboard 2 TARGETS)" == $'TARGETS\nUTF8_STRING' ]; }
pieces_sent() { grep -c '^piece ' "$1" || true; }
under_way() { (( $(pieces_sent "$1") >= 3 )); }
# The number of bytes after which the program left the transfer.
gone_after() { sed -n 's/^gone after //p' "$1"; }
left_transfer() { [ -n "$(gone_after "$1")" ]; }
note_shown() { E2E_FOUND=$(xdotool search --onlyvisible --name "$1" | head -n1) && [ -n "$E2E_FOUND" ]; }
kib() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"; }

e2e_launch

# Pieces cut inside a leading U+FEFF, between a CR and its LF, inside a
# three-byte and a four-byte sequence, and a CR ending the last piece.
own_clipboard "$E2E_TMP/pieces.log" pieces 0 efbb bf610d 0a62e697 a5f09f98 800d 0d0a63 e2 80a864 0d
click_control "$MAIN" $BODY_EDIT
xdotool key --clearmodifiers ctrl+a ctrl+v
wait_until 20 grep -q '^piece 10$' "$E2E_TMP/pieces.log" || fail "the pieces were not all taken: $(cat "$E2E_TMP/pieces.log")"
make_tag
got=$(clipboard | hex) || fail "could not read the tag of the pieces"
want=$(printf '<FONT>\xef\xbb\xbfa\nb日😀\n\nc\nd\n</FONT>' | hex)
assert_eq "$want" "$got" "the tag of a paste in pieces"

# Keys typed while a slow paste comes land after it, in the order typed.
own_clipboard "$E2E_TMP/slow-pieces.log" pieces 1000 616263 646566
click_control "$MAIN" $BODY_EDIT
xdotool key --clearmodifiers ctrl+a ctrl+v
xdotool type --delay 10 XY
xdotool key --clearmodifiers Left Z
! grep -q '^piece 3$' "$E2E_TMP/slow-pieces.log" || fail "the slow paste ended before the keys were typed"
wait_until 20 grep -q '^piece 3$' "$E2E_TMP/slow-pieces.log" || fail "the slow pieces were not all taken"
make_tag_gives "<FONT>abcdefXZY</FONT>"

# An owner that never ends: the paste stops once it has sent 1 GiB, the
# note says so at the box, and the body is what it was; the window's memory
# stays bounded on the way.
click_control "$MAIN" $BODY_EDIT
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 10 kept
own_clipboard "$E2E_TMP/endless.log" endless 1048576 0
xdotool key --clearmodifiers ctrl+v
wait_until 60 left_transfer "$E2E_TMP/endless.log" || fail "the paste did not stop: $(tail -n1 "$E2E_TMP/endless.log")"
(( $(gone_after "$E2E_TMP/endless.log") >= 1 << 30 )) || fail "the paste stopped at $(gone_after "$E2E_TMP/endless.log") bytes, before its bound"
(( $(gone_after "$E2E_TMP/endless.log") <= (1 << 30) + (4 << 20) )) || fail "the paste went on to $(gone_after "$E2E_TMP/endless.log") bytes"
wait_until 10 note_shown '^1 GiB を超えるため貼り付けを中止しました$' || fail "no note of the stopped paste"
(( $(kib "$ZORVIK_PID" VmHWM) < 1536 << 10 )) || fail "the window grew to $(kib "$ZORVIK_PID" VmHWM) kB"
(( $(kib "$ZORVIK_PID" VmRSS) < 256 << 10 )) || fail "the window keeps $(kib "$ZORVIK_PID" VmRSS) kB after the stop"
make_tag_gives "<FONT>kept</FONT>"

# An owner that stops sending: the paste stops once it has sent nothing for
# 5 s, and says so.
own_clipboard "$E2E_TMP/stalled.log" pieces 60000 6162
click_control "$MAIN" $BODY_EDIT
xdotool key --clearmodifiers End ctrl+v
wait_until 20 note_shown '^応答がないため貼り付けを中止しました$' || fail "no note of the stalled paste"
wait_until 10 left_transfer "$E2E_TMP/stalled.log" || fail "the stalled paste was not left"
make_tag_gives "<FONT>kept</FONT>"
close_main_expecting_exit_0

# While a slow owner's paste is under way, the close box and SIGTERM each end
# the window promptly, with status 0.
for end in close TERM; do
    e2e_launch
    own_clipboard "$E2E_TMP/slow.$end.log" endless 4096 100
    click_control "$MAIN" $BODY_EDIT
    xdotool key --clearmodifiers ctrl+v
    wait_until 20 under_way "$E2E_TMP/slow.$end.log" || fail "the slow paste did not begin"
    if [ "$end" = close ]; then wmctrl -i -c "$MAIN"; else kill -TERM "$ZORVIK_PID"; fi
    wait_until 10 program_ended || fail "the window did not end on $end during a paste"
    status=0
    wait "$ZORVIK_PID" || status=$?
    assert_eq 0 "$status" "exit status after $end during a paste"
    wait_until 10 left_transfer "$E2E_TMP/slow.$end.log" || fail "the ended window did not leave the transfer"
done

echo "incremental paste: exact in any pieces, bounded, and the window answers during it passed"
