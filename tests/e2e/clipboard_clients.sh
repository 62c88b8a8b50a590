#!/usr/bin/env bash
# What other clients, the link and the program's own streams can do to the
# clipboard: MULTIPLE requests with odd and empty lists against the window
# (its clipboard, and its primary selection, which Qt serves) and against the
# keeper, many of them; a closed standard error; another owner taking the
# clipboard at the keeper's very time; the keeper's surroundings; and the
# hand-over over a link as slow as a remote one.
source "$(dirname "$0")/harness.sh"
: "${SELECTION_OWNER:?SELECTION_OWNER must name the selection_owner helper}"
: "${X_DELAY_PROXY:?X_DELAY_PROXY must name the x_delay_proxy helper}"

e2e_start_desktop

resident_kib() { sed -n 's/^VmRSS: *\([0-9]*\) kB/\1/p' "/proc/$1/status"; }
one_keeper() { [ "$(keepers | wc -l)" -eq 1 ]; }

# multiple SELECTION LENGTH COUNT: the answers of COUNT requests (the helper's
# last line).
multiple() { timeout 120 "$SELECTION_OWNER" "$1" multiple "$2" "$3" | tail -n1; }

# lists_refused SELECTION PID WHAT: malformed lists are refused and a
# well-formed one is served; the process stays up, serves the tag, and does
# not grow over many empty lists (where the sanitizer's own bookkeeping would
# grow it, its leak check at exit stands in).
lists_refused() {
    local length before after
    for length in 0 1 3 15; do
        assert_eq "named 0 refused 200 filled 0" "$(multiple "$1" "$length" 200)" "$3: MULTIPLE of $length atoms"
    done
    assert_eq "named 20 refused 0 filled 20" "$(multiple "$1" 4 20)" "$3: MULTIPLE of two pairs"
    multiple "$1" 0 500 >/dev/null
    before=$(resident_kib "$2")
    multiple "$1" 0 20000 >/dev/null
    after=$(resident_kib "$2")
    [ -n "${E2E_SANITIZED:-}" ] || (( after - before < 256 )) \
        || fail "$3 grew from $before to $after KiB over 20000 empty lists"
    kill -0 "$2" 2>/dev/null || fail "$3 ended"
}

# The window: its clipboard, served by the program, and the body's selection,
# served by Qt. Its standard error is a pipe nobody reads: a warning of Qt's
# (about a request for a selection that does not exist) must not end it.
mkfifo "$E2E_TMP/stderr"
e2e_spawn "$E2E_TMP/zorvik.log" sh -c 'exec "$1" 2>"$2"' sh "$ZORVIK" "$E2E_TMP/stderr"
ZORVIK_PID=$E2E_SPAWNED
exec 7<"$E2E_TMP/stderr"
exec 7<&-
MAIN=$(wait_for_window '^Zorvik$') || fail "no main window"
wait_for_frame "$MAIN"
click_control "$MAIN" $BODY_EDIT
xdotool type --delay 10 "lists"
xdotool key ctrl+a
make_tag
lists_refused CLIPBOARD "$ZORVIK_PID" "the window's clipboard"
lists_refused PRIMARY "$ZORVIK_PID" "the window's primary selection"
"$SELECTION_OWNER" PRIMARY forge-request >/dev/null
clipboard_holds "<FONT>lists</FONT>"
assert_eq lists "$("$SELECTION_OWNER" PRIMARY convert UTF8_STRING 0 | tail -n1)" "the primary selection"
close_main_expecting_exit_0
wait_until 10 one_keeper || fail "keepers after the close: [$(keepers)]"
lists_refused CLIPBOARD "$(keepers)" "the keeper"
clipboard_holds "<FONT>lists</FONT>"

# STRING is Latin-1, with a mark for each UTF-16 unit beyond it; in pieces
# too, where a piece ends between the two marks of one character.
"$ZORVIK" --copy 'aé😀b' || fail "--copy"
assert_eq "3c464f4e543e61e93f3f623c2f464f4e543e" "$(clipboard 5 STRING | od -An -tx1 | tr -d ' \n')" "STRING"
printf 'é😀' >"$E2E_TMP/body"
printf '\xe9??' >"$E2E_TMP/latin1"
for _ in {1..19}; do
    cat "$E2E_TMP/body" "$E2E_TMP/body" >"$E2E_TMP/body.2" && mv "$E2E_TMP/body.2" "$E2E_TMP/body"
    cat "$E2E_TMP/latin1" "$E2E_TMP/latin1" >"$E2E_TMP/latin1.2" && mv "$E2E_TMP/latin1.2" "$E2E_TMP/latin1"
done
{ printf '<FONT>'; cat "$E2E_TMP/latin1"; printf '</FONT>'; } >"$E2E_TMP/latin1.want"
"$ZORVIK" --copy <"$E2E_TMP/body" || fail "--copy of a long body"
clipboard 10 STRING >"$E2E_TMP/latin1.got" || fail "no STRING for a long body"
cmp -s "$E2E_TMP/latin1.want" "$E2E_TMP/latin1.got" \
    || fail "STRING in pieces: $(cmp "$E2E_TMP/latin1.want" "$E2E_TMP/latin1.got" 2>&1)"

# Another owner takes the clipboard at the keeper's own time: the keeper,
# which the server no longer counts as the owner, goes.
wait_until 10 one_keeper || fail "keepers after --copy: [$(keepers)]"
keeper=$(keepers)
e2e_spawn "$E2E_TMP/same-time.log" "$SELECTION_OWNER" CLIPBOARD copy-at-owner-time SAME
wait_until 10 process_gone "$keeper" || fail "the keeper stayed under an owner of its own time"
clipboard_holds SAME

# The keeper starts no service and writes nothing, wherever its home: no
# platform plugin (the toolkit's start, which would reach for D-Bus), no bus
# of its own, nothing open but its X connection, the home as it was.
home=$E2E_TMP/keeper-home
mkdir -p "$home/config" "$home/cache" "$home/data" "$home/state" "$home/runtime"
listing() { find "$home" -printf '%y %m %s %p\n' | sort; }
before=$(listing)
HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_DATA_HOME=$home/data \
    XDG_STATE_HOME=$home/state XDG_RUNTIME_DIR=$home/runtime "$ZORVIK" --copy "quiet" || fail "--copy"
wait_until 10 one_keeper || fail "keepers after --copy: [$(keepers)]"
keeper=$(keepers)
grep -q 'platforms/' "/proc/$keeper/maps" && fail "the keeper loaded a platform plugin"
open_files=$(find "/proc/$keeper/fd" -mindepth 1 -printf '%l\n' | grep -v -e '^/dev/null$' -e '^socket:' || true)
[ -z "$open_files" ] || fail "the keeper holds: $open_files"
for pid in $(pgrep -x dbus-daemon || true); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "HOME=$home" && fail "the keeper started a bus ($pid)"
done
offer_text "next"
wait_until 10 process_gone "$keeper" || fail "the keeper stayed after another copy"
assert_eq "$before" "$(listing)" "the keeper's home"

# A link of 75 ms each way: the hand-over waits for the keeper's answer,
# however long the keeper takes to reach the server. Shared memory does not
# reach a server over such a link, and Qt is not let try it.
e2e_spawn "$E2E_TMP/proxy.log" "$X_DELAY_PROXY" "/tmp/.X11-unix/X${E2E_DISPLAY#:}" 75
wait_until 10 test -s "$E2E_TMP/proxy.log" || fail "the proxy did not start"
slow=$(head -n1 "$E2E_TMP/proxy.log")
DISPLAY=$slow "$ZORVIK" --copy "slow copy" || fail "--copy over a slow link"
clipboard_holds "<FONT>slow copy</FONT>"
e2e_spawn "$E2E_TMP/zorvik.log" env DISPLAY="$slow" QT_XCB_NO_MITSHM=1 "$ZORVIK"
ZORVIK_PID=$E2E_SPAWNED
MAIN=$(wait_for_window '^Zorvik$') || fail "no main window over the slow link"
wait_for_frame "$MAIN"
make_tag 30
wmctrl -i -c "$MAIN"
wait_until 30 program_ended || fail "the program did not end over the slow link"
status=0
wait "$ZORVIK_PID" || status=$?
assert_eq 0 "$status" "exit status over the slow link: $(cat "$E2E_TMP/zorvik.log")"
clipboard_holds "<FONT></FONT>"

echo "clipboard clients: odd lists, a closed stream, an owner of the same time and a slow link passed"
