#!/usr/bin/env bash
# Where a clipboard manager runs it holds the tag after the program exits.
# xfce4-clipman owns the manager's selection but never answers a request to
# save, so the program leaves its keeper as well; with the keeper gone the
# manager still offers the tag.
source "$(dirname "$0")/harness.sh"
: "${SELECTION_OWNER:?SELECTION_OWNER must name the selection_owner helper}"

e2e_start_desktop
# The manager talks to its settings over D-Bus; its own session bus ends with it.
e2e_spawn "$E2E_TMP/clipman.log" dbus-run-session -- xfce4-clipman
manager_runs() { [ "$("$SELECTION_OWNER" CLIPBOARD_MANAGER)" != 0 ]; }
wait_until 20 manager_runs || fail "xfce4-clipman never owned CLIPBOARD_MANAGER: $(cat "$E2E_TMP/clipman.log")"

# clipboard_is TEXT: one bounded read gives TEXT.
clipboard_is() { [ "$(clipboard 2)" == "$1" ]; }

# manager_holds TAG: the clipboard offers TAG, and still does once the
# keeper, if any, has gone. The manager takes the clipboard over in its own
# time, before and after the keeper goes, so both reads are polled, each try
# bounded.
manager_holds() {
    wait_until 15 clipboard_is "$1" || fail "the clipboard does not offer [$1]: [$(clipboard 2)]"
    local pid
    for pid in $(keepers); do
        kill "$pid"
        wait_until 10 process_gone "$pid" || fail "the keeper did not end"
    done
    wait_until 15 clipboard_is "$1" || fail "the manager does not offer [$1]: [$(clipboard 2)]"
}

e2e_launch
body=$'管理されたタグ\n😀'
paste_into "$MAIN" $BODY_EDIT "$body"
click_control "$MAIN" $ITALIC_BUTTON
make_tag_gives "<FONT><I>${body}</I></FONT>"
close_main_expecting_exit_0
manager_holds "<FONT><I>${body}</I></FONT>"

# --copy ends the same way.
"$ZORVIK" --copy --bold "コマンドライン" || fail "--copy failed"
manager_holds "<FONT><B>コマンドライン</B></FONT>"

echo "clipboard manager: the manager holds the tag after exit passed"
