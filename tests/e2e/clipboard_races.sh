#!/usr/bin/env bash
# The hand-over of the clipboard against everything that can happen at the same
# time: several --copy at once, a signal to the window (a dialog shown or
# not), a copy by another program right after the close, stamped before the
# keeper's take or not, a SelectionClear forged by another client; and an
# owner that stalls a paste.
# Afterwards the clipboard holds the newest tag of ours or something newer of
# another program's, and every keeper left owns it. The races repeat for
# E2E_ROUNDS rounds (a few by default; more by hand); E2E_ROWS picks rows.
source "$(dirname "$0")/harness.sh"
: "${SELECTION_OWNER:?SELECTION_OWNER must name the selection_owner helper}"
rounds=${E2E_ROUNDS:-3}
row() { [[ " ${E2E_ROWS:-copies signals dialog newer stamped forged stall} " == *" $1 "* ]]; }

e2e_start_desktop

keeper_count_is() { [ "$(keepers | wc -l)" -eq "$1" ]; }
# No target twice: a keeper that packed another owner's offer lists the
# protocol's own targets again.
targets_once() { [ -z "$(clipboard 5 TARGETS | sort | uniq -d)" ]; }

# Ten --copy at once: each that had the clipboard, if only until a newer one
# came, exits 0, and only those (the server's own account of its owners
# counts them); the others say so in one line with status 1. The clipboard
# holds the tag of one that had it, served by its one keeper.
copies=10
row copies && for round in $(seq "$rounds"); do
    e2e_spawn "$E2E_TMP/watch.log" "$SELECTION_OWNER" CLIPBOARD watch 120
    watcher=$E2E_SPAWNED
    wait_until 10 grep -qx watching "$E2E_TMP/watch.log" || fail "round $round: the watcher did not start"
    pids=()
    for n in $(seq "$copies"); do
        "$ZORVIK" --copy "c$round.$n" 2>"$E2E_TMP/copy.$n.err" &
        pids+=($!)
    done
    succeeded=()
    said=
    for n in $(seq "$copies"); do
        status=0
        timeout 60 tail --pid="${pids[n - 1]}" -f /dev/null || fail "--copy $n of round $round did not end"
        wait "${pids[n - 1]}" || status=$?
        said+=" [$n: $status $(cat "$E2E_TMP/copy.$n.err")]"
        case $status in
            0) succeeded+=("<FONT>c$round.$n</FONT>") ;;
            1) assert_eq 1 "$(wc -l <"$E2E_TMP/copy.$n.err")" "lines from a --copy that failed" ;;
            *) fail "--copy $n of round $round: status $status: $(cat "$E2E_TMP/copy.$n.err")" ;;
        esac
    done
    (( ${#succeeded[@]} > 0 )) || fail "round $round: no --copy took the clipboard"
    wait_until 10 keeper_count_is 1 || fail "round $round: keepers [$(keepers)] after$said"
    got=$(clipboard 5) || fail "round $round: the clipboard cannot be read"
    printf '%s\n' "${succeeded[@]}" | grep -qxF -- "$got" \
        || fail "round $round: the clipboard holds [$got], none of [${succeeded[*]}] after$said"
    targets_once || fail "round $round: targets twice: $(clipboard 5 TARGETS | tr '\n' ' ')"
    owner=$("$SELECTION_OWNER" CLIPBOARD)
    watched_to_end() { [ "$(tail -n1 "$E2E_TMP/watch.log")" == "$owner" ]; }
    wait_until 10 watched_to_end || fail "round $round: the watcher did not see the last owner"
    kill "$watcher"
    # The first line is the owner before the round.
    owners=$(sed 1d "$E2E_TMP/watch.log" | grep -cvx -e watching -e 0)
    assert_eq "$owners" "${#succeeded[@]}" "round $round: copies that exited 0 against owners the server had, after$said"
done

# launch_with_tag TEXT: the program running with TEXT's tag on the clipboard.
launch_with_tag() {
    e2e_launch
    click_control "$MAIN" $BODY_EDIT
    xdotool type --delay 10 "$1"
    make_tag
    clipboard_holds "<FONT>$1</FONT>"
}

# signal_keeps_tag SIGNAL TEXT WHILE: SIGNAL ends the program with status 0,
# TEXT's tag kept by one keeper.
signal_keeps_tag() {
    kill -"$1" "$ZORVIK_PID"
    wait_until 20 program_ended || fail "SIG$1$3 did not end the program"
    local status=0
    wait "$ZORVIK_PID" || status=$?
    assert_eq 0 "$status" "exit status after SIG$1$3"
    wait_until 10 keeper_count_is 1 || fail "keepers after SIG$1$3: [$(keepers)]"
    clipboard_holds "<FONT>$2</FONT>"
}

# TERM, INT and HUP end the program as its close box does: status 0 and the
# tag kept. A job started in the background ignores INT, so it is given
# INT's default first.
row signals && for signal in TERM INT HUP; do
    e2e_spawn "$E2E_TMP/zorvik.log" env --default-signal=INT "$ZORVIK"
    ZORVIK_PID=$E2E_SPAWNED
    MAIN=$(wait_for_window '^Zorvik$') || fail "no main window"
    wait_for_frame "$MAIN"
    click_control "$MAIN" $BODY_EDIT
    xdotool type --delay 10 "sig$signal"
    make_tag
    signal_keeps_tag "$signal" "sig$signal" ""
done

# A signal while a dialog is shown, when the window refuses to close, ends
# the program all the same, the tag kept.
if row dialog; then
launch_with_tag dialog
click_control "$MAIN" $COLOR_BUTTON
wait_for_dialog >/dev/null || fail "the colour dialog did not open"
signal_keeps_tag TERM dialog " with the colour dialog shown"
fi

# Another program copies right after the close, before or while the keeper
# starts: its copy stays, and no keeper is left.
printf NEWER >"$E2E_TMP/newer"
row newer && for round in $(seq "$rounds"); do
    for delay in 0 0.01 0.02 0.05; do
        launch_with_tag "old$round"
        wmctrl -i -c "$MAIN"
        sleep "$delay"
        e2e_spawn "$E2E_TMP/newer.log" xclip -i -quiet -selection clipboard -t UTF8_STRING "$E2E_TMP/newer"
        wait_until 20 program_ended || fail "the program did not end after its window closed"
        wait_until 10 keeper_count_is 0 || fail "round $round, $delay s: keepers [$(keepers)] over a newer copy"
        clipboard_holds NEWER
    done
done

# A copy stamped with the time of its key press, 0 to 20 ms after the close,
# whose request to own the clipboard comes 40 ms later, when the keeper may
# hold the clipboard already: it is newer than the tag, so it wins.
row stamped && for round in $(seq "$rounds"); do
    for delay in 0 0.01 0.02; do
        launch_with_tag "stamped$round"
        wmctrl -i -c "$MAIN"
        sleep "$delay"
        e2e_spawn "$E2E_TMP/stamped.log" "$SELECTION_OWNER" CLIPBOARD copy-stamped STAMPED 40
        wait_until 20 program_ended || fail "the program did not end after its window closed"
        wait_until 10 keeper_count_is 0 || fail "round $round, $delay s: keepers [$(keepers)] over a newer copy"
        clipboard_holds STAMPED
    done
done

# A SelectionClear that the X server did not send neither empties the
# program nor its keeper.
if row forged; then
launch_with_tag forged
"$SELECTION_OWNER" CLIPBOARD forge-clear >/dev/null || fail "no forged SelectionClear sent"
clipboard_holds "<FONT>forged</FONT>"
close_main_expecting_exit_0
wait_until 10 keeper_count_is 1 || fail "keepers after the close: [$(keepers)]"
"$SELECTION_OWNER" CLIPBOARD forge-clear >/dev/null || fail "no forged SelectionClear sent"
clipboard_holds "<FONT>forged</FONT>"
keeper_count_is 1 || fail "the keeper went after a forged SelectionClear"
fi

# An owner that starts an incremental transfer and never sends a piece, but
# keeps changing another property of the paste's window, holds a paste up for
# a bounded time only: the window takes keys and makes a tag again.
stall_owns() { [ "$(clipboard 2 TARGETS)" == $'TARGETS\nUTF8_STRING' ] && ! offer_alive; }
clipboard_is() { [ "$(clipboard 2)" == "$1" ]; }
if row stall; then
launch_with_tag before
e2e_spawn "$E2E_TMP/stall.log" "$SELECTION_OWNER" CLIPBOARD stall
wait_until 10 stall_owns || fail "the stalling owner did not take the clipboard"
click_control "$MAIN" $BODY_EDIT
xdotool key ctrl+a ctrl+v
xdotool type --delay 10 after
click_control "$MAIN" $MAKE_TAG_BUTTON
wait_until 30 clipboard_is "<FONT>after</FONT>" || fail "a stalled paste held the window up"
close_main_expecting_exit_0
fi

echo "clipboard races: the newest copy stays and every keeper owns the clipboard passed"
