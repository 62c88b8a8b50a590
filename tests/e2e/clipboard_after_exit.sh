#!/usr/bin/env bash
# The tag outlives the program where no clipboard manager runs: once the main
# window has closed, the program's keeper offers the same targets and bytes (a
# 64 MiB body through INCR included), holds nothing else, and goes when
# another program takes the clipboard or the X server ends.
source "$(dirname "$0")/harness.sh"

e2e_start_desktop

# offered: every target the clipboard's owner lists and the bytes of each
# that carries the text (not the selection protocol's own targets).
offered() {
    local target
    for target in $(clipboard 10 TARGETS | sort); do
        printf '%s ' "$target"
        case $target in
            TARGETS | MULTIPLE | TIMESTAMP | SAVE_TARGETS) ;;
            *) clipboard 10 "$target" | od -An -tx1 -v | tr -d ' \n' ;;
        esac
        echo
    done
}

one_keeper() { [ "$(keepers | wc -l)" -eq 1 ]; }

# close_leaving_keeper: closes the main window and waits for the keeper;
# sets KEEPER to its pid.
close_leaving_keeper() {
    close_main_expecting_exit_0
    wait_until 10 one_keeper || fail "keepers after the close: [$(keepers)]"
    KEEPER=$(keepers)
}

e2e_launch
body=$'日本語のタグ 😀\n二行目'
paste_into "$MAIN" $BODY_EDIT "$body"
click_control "$MAIN" $BOLD_BUTTON
make_tag_gives "<FONT><B>${body}</B></FONT>"
offered >"$E2E_TMP/before"
grep -q '^UTF8_STRING ' "$E2E_TMP/before" || fail "the program offers no UTF8_STRING: $(cat "$E2E_TMP/before")"

close_leaving_keeper
offered >"$E2E_TMP/after"
cmp -s "$E2E_TMP/before" "$E2E_TMP/after" \
    || fail "the keeper offers otherwise: $(diff "$E2E_TMP/before" "$E2E_TMP/after")"

# Nothing but the X connection and Qt's own wake-up descriptors: no file, no
# pipe of the program's, no terminal; it sits in / and in a session of its own.
open_files=$(find "/proc/$KEEPER/fd" -mindepth 1 -printf '%l\n' | grep -v -e '^/dev/null$' -e '^socket:' -e '^anon_inode:' || true)
[ -z "$open_files" ] || fail "the keeper holds: $open_files"
assert_eq / "$(readlink "/proc/$KEEPER/cwd")" "the keeper's directory"
assert_eq "$KEEPER" "$(ps -o sid= -p "$KEEPER" | tr -d ' ')" "the keeper's session"

# Another program takes the clipboard: the keeper goes.
offer_text "other"
wait_until 10 process_gone "$KEEPER" || fail "the keeper stayed after another program took the clipboard"

# A 64 MiB body in lines of 1 KiB, put into the text box through the
# clipboard, and read back from the keeper after the close.
printf '日本語😀 %s\n' "$(printf 'x%.0s' {1..1009})" >"$E2E_TMP/big"
for _ in {1..16}; do cat "$E2E_TMP/big" "$E2E_TMP/big" >"$E2E_TMP/big.2" && mv "$E2E_TMP/big.2" "$E2E_TMP/big"; done
{ printf '<FONT>'; cat "$E2E_TMP/big"; printf '</FONT>'; } >"$E2E_TMP/big.want"
e2e_launch
offer_file "$E2E_TMP/big" 60
paste_offer "$MAIN" $BODY_EDIT 60
make_tag 60
big_arrived() { clipboard 60 >"$E2E_TMP/big.got" && cmp -s "$E2E_TMP/big.got" "$E2E_TMP/big.want"; }
big_arrived || fail "64 MiB tag: got $(stat -c %s "$E2E_TMP/big.got") bytes, expected $(stat -c %s "$E2E_TMP/big.want")"
close_leaving_keeper
rm -f "$E2E_TMP/big.got"
big_arrived || fail "64 MiB from the keeper: got $(stat -c %s "$E2E_TMP/big.got") bytes, expected $(stat -c %s "$E2E_TMP/big.want")"
rm -f "$E2E_TMP/big" "$E2E_TMP/big.got" "$E2E_TMP/big.want"

# The next tag of the program itself takes the clipboard from the keeper.
e2e_launch
click_control "$MAIN" $BODY_EDIT
xdotool type --delay 20 "next"
click_control "$MAIN" $MAKE_TAG_BUTTON
# The keeper goes once the program has taken the clipboard from it.
wait_until 10 process_gone "$KEEPER" || fail "the keeper stayed after the next tag"
clipboard_holds "<FONT>next</FONT>"
close_leaving_keeper

# The keeper does not outlive the X server.
kill "${E2E_PIDS[0]}"
wait_until 20 process_gone "$KEEPER" || fail "the keeper outlived the X server"

echo "clipboard after exit: the keeper serves the same bytes and goes when the clipboard does passed"
