#!/usr/bin/env bash
# The make-tag road through the real program: typed body, bold, the button,
# and the text another process reads from the clipboard.
source "$(dirname "$0")/harness.sh"

e2e_start_desktop
e2e_launch

click_control "$MAIN" $BODY_EDIT
xdotool type --delay 20 "Hello, tag"
click_control "$MAIN" $BOLD_BUTTON
make_tag_gives "<FONT><B>Hello, tag</B></FONT>"

# Japanese text, an emoji and a line break, byte for byte.
body=$'日本語のテキスト 😀\n二行目'
paste_into "$MAIN" $BODY_EDIT "$body"
click_control "$MAIN" $BOLD_BUTTON
click_control "$MAIN" $LINE_BREAK_BOX
make_tag_gives "<FONT>${body}</FONT><BR>"
expected=$(printf '%s' "<FONT>${body}</FONT><BR>" | od -An -tx1)
assert_eq "$expected" "$(clipboard | od -An -tx1)" "clipboard bytes"

echo "main window: make tag to the clipboard passed"
