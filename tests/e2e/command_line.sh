#!/usr/bin/env bash
# The command line of the real binary: --print without any display, the body
# from an argument or standard input, the bad lines, --help, and --copy with
# its keeper on a real X server.
source "$(dirname "$0")/harness.sh"

hex() { od -An -tx1 -v | tr -d ' \n'; }

# print_is EXPECTED ARGS...: --print, with no display at all, writes exactly EXPECTED.
print_is() {
    local expected=$1; shift
    env -u DISPLAY -u WAYLAND_DISPLAY "$ZORVIK" --print "$@" </dev/null >"$E2E_TMP/out" 2>"$E2E_TMP/err" \
        || fail "--print $*: status $?, $(cat "$E2E_TMP/err")"
    assert_eq "$(printf '%s' "$expected" | hex)" "$(hex <"$E2E_TMP/out")" "--print $*"
    [ ! -s "$E2E_TMP/err" ] || fail "--print $* said: $(cat "$E2E_TMP/err")"
}

print_is '<FONT COLOR=#FF0000 FACE="ＭＳ ゴシック" SIZE=3><B><I><U><MARQUEE DIRECTION=right BEHAVIOR=alternate SCROLLAMOUNT=5 WIDTH=50%>日本語</MARQUEE></U></I></B></FONT><BR>' \
    --face 'ＭＳ ゴシック' --size 3 --bold --italic --underline --line-break --swatch 11 \
    --marquee --direction → --behaviour 往復 --speed 5 --width 50 日本語
print_is '<FONT COLOR=#12AB9F><BLINK>x</BLINK></FONT>' --color 12ab9f --blink x

# The body from standard input, line breaks as the text box would take them,
# and no line feed added.
printf '一\r\n二\r三\n' | env -u DISPLAY "$ZORVIK" --print --italic >"$E2E_TMP/out" || fail "--print from standard input"
assert_eq "$(printf '<FONT><I>一\n二\n三\n</I></FONT>' | hex)" "$(hex <"$E2E_TMP/out")" "--print from standard input"

# bad_line ARGS...: status 2, one line on standard error, nothing on standard output.
bad_line_env=(-u DISPLAY)
bad_line() {
    local status=0
    env "${bad_line_env[@]}" timeout 20 "$ZORVIK" "$@" >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
    assert_eq 2 "$status" "exit status of $*"
    [ ! -s "$E2E_TMP/out" ] || fail "$* wrote to standard output: $(cat "$E2E_TMP/out")"
    assert_eq 1 "$(wc -l <"$E2E_TMP/err")" "lines on standard error for $*"
    grep -q '^zorvik: ' "$E2E_TMP/err" || fail "$* said: $(cat "$E2E_TMP/err")"
}
bad_line --print --bogus x
bad_line --print --swatch 32 x
bad_line --print --color GG0000 x
bad_line --print --face
bad_line --bold x
printf 'a\xffb' | bad_line --print

env -u DISPLAY "$ZORVIK" --help >"$E2E_TMP/out" || fail "--help"
# The line breaks that become LF, in the same words in --help, the README and
# the manual pages (whose lines the typesetter fills).
joined() { tr '\n' ' ' <"$1" | tr -s ' '; }
english=$(grep '^Line breaks' "$E2E_TMP/out")
japanese=$(grep '^本文の改行' "$E2E_TMP/out")
for wording in "$english" "$japanese"; do
    [[ "$wording" == *"CR LF"*"CR"*"U+2028"*"U+2029"* ]] || fail "--help names not every line break: $wording"
done
for file in README.md packaging/zorvik.1; do
    [[ "$(joined "$ZORVIK_SOURCE_DIR/$file")" == *"$english"* ]] || fail "$file words the line breaks otherwise"
done
for file in README.md packaging/zorvik.ja.1; do
    [[ "$(joined "$ZORVIK_SOURCE_DIR/$file" | sed 's/\\:\\c//g; s/\\://g')" == *"$japanese"* ]] \
        || fail "$file words the line breaks otherwise"
done
for option in --print --copy --face --size --bold --italic --underline --line-break --swatch --color \
              --blink --marquee --direction --behaviour --speed --width; do
    grep -q -- "^  $option " "$E2E_TMP/out" || fail "--help does not list $option"
done
grep -q '使い方' "$E2E_TMP/out" && grep -q 'Usage' "$E2E_TMP/out" || fail "--help is not in Japanese and English"

# An argument the program does not know ends it with one line and status 2,
# before it looks for a display: with none, and with one, where no window
# may open.
unknown_lines=(
    "--prnt x" "--Print x" "--bodl" "x --italc" "--fce=Arial x" "-platform xcb" "-reverse" "x" "-- --print"
    "--help --prnt" "--serve-clipboard --bold"
)
check_unknown_lines() { # WHERE
    local line
    for line in "${unknown_lines[@]}"; do
        # shellcheck disable=SC2086 # each row is split into its arguments
        bad_line $line
        grep -q "'" "$E2E_TMP/err" || fail "$1: $line did not name the argument: $(cat "$E2E_TMP/err")"
    done
}
check_unknown_lines "without a display"

# --copy needs a display, and says so in one line.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$ZORVIK" --copy x 2>"$E2E_TMP/err" || status=$?
assert_eq 1 "$status" "--copy without a display"
assert_eq 1 "$(wc -l <"$E2E_TMP/err")" "lines on standard error for --copy without a display"

# On X11 without a clipboard manager, --copy ends at once and its keeper
# serves the tag; the command's own output is not held open by the keeper.
e2e_start_desktop
bad_line_env=()
check_unknown_lines "with a display"
printf 'コピー\r\n' | "$ZORVIK" --copy --underline 2>&1 | cat >"$E2E_TMP/out" || fail "--copy"
[ ! -s "$E2E_TMP/out" ] || fail "--copy said: $(cat "$E2E_TMP/out")"
# --copy ends only once its keeper owns the clipboard.
clipboard_holds "$(printf '<FONT><U>コピー\n</U></FONT>')"
[ "$(keepers | wc -l)" -eq 1 ] || fail "keepers after --copy: [$(keepers)]"
keeper=$(keepers)
# A second --copy replaces the first keeper with its own.
"$ZORVIK" --copy --print x 2>/dev/null && fail "--copy with --print was taken"
"$ZORVIK" --copy "二つ目" || fail "the second --copy"
wait_until 10 process_gone "$keeper" || fail "the first keeper stayed after the second --copy"
clipboard_holds "<FONT>二つ目</FONT>"

echo "command line: --print, --help, the bad lines and --copy passed"
