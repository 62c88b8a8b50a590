#!/usr/bin/env bash
# Nothing waits once the work is done: --copy, a close, TERM and a session
# manager's Die (with a dialog shown, which the window refuses a close for)
# each end the program at once, status 0, and the tag is kept, with no
# clipboard manager and with xfce4-clipman, which never answers a request to
# save. The primary selection is the body box's (Qt's) each time: Qt waits
# 5 s for a manager as it goes whenever it believes it owns a selection.
# The bound below is well above what the program takes and well below 5 s.
source "$(dirname "$0")/harness.sh"
: "${SELECTION_OWNER:?SELECTION_OWNER must name the selection_owner helper}"
: "${SESSION_MANAGER_HELPER:?SESSION_MANAGER_HELPER must name the session_manager helper}"
bound=3

e2e_start_desktop

# ended_keeping TEXT WHAT: the program has ended within the bound, status 0,
# and the clipboard gives TEXT's tag. A manager takes the clipboard over in
# its own time, so the read is polled, each try bounded.
ended_keeping() {
    wait_until "$bound" program_ended || fail "$2: the program still ran after $bound s"
    local status=0
    wait "$ZORVIK_PID" || status=$?
    assert_eq 0 "$status" "$2: exit status"
    holds "$1" "$2"
}
holds() { wait_until 10 clipboard_is "<FONT>$1</FONT>" || fail "$2: the clipboard holds [$(clipboard 2)]"; }
clipboard_is() { [ "$(clipboard 2)" == "$1" ]; }

# launch_with_tag TEXT [SESSION]: the program with TEXT's tag made and the
# body selected, started in the session manager's session when asked.
launch_with_tag() {
    e2e_spawn "$E2E_TMP/zorvik.log" env ${2:+SESSION_MANAGER=$2} "$ZORVIK"
    ZORVIK_PID=$E2E_SPAWNED
    MAIN=$(wait_for_window '^Zorvik$') || fail "no main window"
    wait_for_frame "$MAIN"
    click_control "$MAIN" $BODY_EDIT
    xdotool type --delay 10 "$1"
    xdotool key ctrl+a
    wait_until 5 primary_is "$1" || fail "the body's selection is not the primary selection"
    make_tag
}
primary_is() { [ "$(timeout 2 xclip -o -selection primary)" == "$1" ]; }

# The session manager logs the program out once it has registered.
log_out() {
    local sm=$E2E_TMP/sm
    rm -f "$sm.in" "$sm.out"
    mkfifo "$sm.in"
    e2e_spawn "$sm.log" sh -c 'exec "$1" <"$2" >"$3"' sh "$SESSION_MANAGER_HELPER" "$sm.in" "$sm.out"
    exec 8>"$sm.in"
    wait_until 10 grep -q '^SESSION_MANAGER=' "$sm.out" || fail "the session manager did not start: $(cat "$sm.log")"
    launch_with_tag "$1" "$(sed -n 's/^SESSION_MANAGER=//p' "$sm.out")"
    wait_until 10 grep -qx registered "$sm.out" || fail "the program did not join the session: $(cat "$sm.out")"
    click_control "$MAIN" $COLOR_BUTTON
    wait_for_dialog >/dev/null || fail "the colour dialog did not open"
    echo logout >&8
    ended_keeping "$1" "Die"
    wait_until 10 grep -q '^closed' "$sm.out" || fail "the session connection stayed open: $(cat "$sm.out")"
    exec 8>&-
}

for manager in none xfce4-clipman; do
    if [ "$manager" = xfce4-clipman ]; then
        # The manager talks to its settings over D-Bus; its own bus ends with it.
        e2e_spawn "$E2E_TMP/clipman.log" dbus-run-session -- xfce4-clipman
        manager_runs() { [ "$("$SELECTION_OWNER" CLIPBOARD_MANAGER)" != 0 ]; }
        wait_until 20 manager_runs || fail "xfce4-clipman never owned CLIPBOARD_MANAGER: $(cat "$E2E_TMP/clipman.log")"
    fi
    status=0
    timeout "$bound" "$ZORVIK" --copy "copy-$manager" || status=$?
    assert_eq 0 "$status" "--copy with $manager"
    holds "copy-$manager" "--copy with $manager"

    launch_with_tag "close-$manager"
    wmctrl -i -c "$MAIN"
    ended_keeping "close-$manager" "a close with $manager"

    launch_with_tag "term-$manager"
    kill -TERM "$ZORVIK_PID"
    ended_keeping "term-$manager" "TERM with $manager"

    log_out "die-$manager"
done

echo "clipboard ends: --copy, a close, TERM and Die end at once, the tag kept, with and without a manager passed"
