#!/usr/bin/env bash
# Where a clipboard manager runs it holds the tag after the program exits.
# xfce4-clipman owns the manager's selection but never answers a request to
# save, so the program leaves its keeper as well; with the keeper gone the
# manager still offers the tag.
source "$(dirname "$0")/harness.sh"
: "${SELECTION_OWNER:?SELECTION_OWNER must name the selection_owner helper}"

e2e_start_desktop
# The manager talks to its settings over D-Bus; its own session bus ends with it.
dbus-run-session -- xfce4-clipman >"$E2E_TMP/clipman.log" 2>&1 &
E2E_PIDS+=($!)
manager_runs() { [ "$("$SELECTION_OWNER" CLIPBOARD_MANAGER)" != 0 ]; }
wait_until 20 manager_runs || fail "xfce4-clipman never owned CLIPBOARD_MANAGER: $(cat "$E2E_TMP/clipman.log")"

# manager_holds TAG: the clipboard offers TAG, and still does once the
# keeper, if any, has gone.
manager_holds() {
    wait_clipboard "$1"
    local pid
    for pid in $(keepers); do
        kill "$pid"
        wait_until 10 process_gone "$pid" || fail "the keeper did not end"
    done
    wait_clipboard "$1"
}

e2e_launch
body=$'管理されたタグ\n😀'
paste_into "$MAIN" $TXT1 "$body"
click_control "$MAIN" $CHK_ITALIC
click_control "$MAIN" $COM1
wait_clipboard "<FONT><I>${body}</I></FONT>"
close_main_expecting_exit_0
manager_holds "<FONT><I>${body}</I></FONT>"

# --copy ends the same way.
"$ZORVIK" --copy --bold "コマンドライン" || fail "--copy failed"
manager_holds "<FONT><B>コマンドライン</B></FONT>"

echo "clipboard manager: the manager holds the tag after exit passed"
