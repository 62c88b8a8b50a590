#!/usr/bin/env bash
# Odd bodies through the X11 clipboard into the real program and back out:
# what another program pastes into the text box is what reaches the tag, as
# far as UTF8_STRING and the text box can carry it.
source "$(dirname "$0")/harness.sh"

e2e_start_desktop
e2e_launch

hex() { od -An -tx1 -v | tr -d ' \n'; }

FONT_OPEN=$(printf '<FONT>' | hex)
FONT_CLOSE=$(printf '</FONT>' | hex)

# make_tag_from NAME PASTED_HEX CARRIED_HEX: pastes the bytes into the text box,
# presses the make-tag button and expects the FONT element around CARRIED.
make_tag_from() {
    local name=$1 want="${FONT_OPEN}$3${FONT_CLOSE}" got
    printf "$(sed 's/../\\x&/g' <<<"$2")" >"$E2E_TMP/in"
    offer_file "$E2E_TMP/in"
    paste_offer "$MAIN" $BODY_EDIT
    make_tag
    got=$(clipboard | hex) || fail "$name: could not read the tag"
    [ "$got" == "$want" ] || fail "$name: expected [$want], got [$got]"
}

# Carried unchanged: a NUL inside the text, right-to-left marks and
# overrides, emoji with joiners, flags and skin tones.
make_tag_from "NUL inside" 610062 610062
make_tag_from "right-to-left marks" e280ae616263e280ac20e2808f78 e280ae616263e280ac20e2808f78
make_tag_from "emoji" f09f988020f09f91a9e2808df09f91a7 f09f988020f09f91a9e2808df09f91a7
make_tag_from "flag and skin tone" f09f87aff09f87b520f09f918df09f8fbd f09f87aff09f87b520f09f918df09f8fbd
make_tag_from "no-break space" 61c2a062 61c2a062
# A leading U+FEFF is text like any other, two of them as well.
make_tag_from "leading BOMs" efbbbfefbbbf424f4d efbbbfefbbbf424f4d
# One NUL at the very end is taken for a terminator by the reading side and
# dropped.
make_tag_from "NUL at the end" 61006200 610062
# The text box keeps one kind of line break: CR LF and a lone CR paste as LF.
make_tag_from "CRLF" 610d0a620d0a 610a620a
make_tag_from "lone CR" 610d62 610a62
# UTF-8 has no lone surrogates: the surrogate's three bytes (as CESU-8 would
# write them) and any other invalid byte arrive as U+FFFD, one per byte.
make_tag_from "surrogate bytes" 61eda08062 61efbfbdefbfbdefbfbd62
make_tag_from "invalid byte" 61ff62 61efbfbd62

# A 64 MiB body in lines of 1 KiB, through INCR transfers both ways.
printf '日本語😀 %s\n' "$(printf 'x%.0s' {1..1009})" >"$E2E_TMP/big"
for _ in {1..16}; do cat "$E2E_TMP/big" "$E2E_TMP/big" >"$E2E_TMP/big.2" && mv "$E2E_TMP/big.2" "$E2E_TMP/big"; done
[ "$(stat -c %s "$E2E_TMP/big")" -eq $(( 64 << 20 )) ] || fail "the 64 MiB body came out at $(stat -c %s "$E2E_TMP/big") bytes"
{ printf '<FONT>'; cat "$E2E_TMP/big"; printf '</FONT>'; } >"$E2E_TMP/big.want"
# Each step of the way can take seconds for 64 MiB, hence the longer bounds.
offer_file "$E2E_TMP/big" 60
paste_offer "$MAIN" $BODY_EDIT 60
make_tag 60
clipboard 60 >"$E2E_TMP/big.got" || fail "64 MiB body: could not read the tag"
cmp -s "$E2E_TMP/big.got" "$E2E_TMP/big.want" \
    || fail "64 MiB body: got $(stat -c %s "$E2E_TMP/big.got") bytes, expected $(stat -c %s "$E2E_TMP/big.want")"

# 8 MiB without a line break, then a key at each end of it: the long line
# is laid out a piece at a time, and every character still reaches the tag.
head -c $(( 8 << 20 )) /dev/zero | tr '\0' 'w' >"$E2E_TMP/line"
{ printf '<FONT>A'; cat "$E2E_TMP/line"; printf 'Z</FONT>'; } >"$E2E_TMP/line.want"
offer_file "$E2E_TMP/line" 60
paste_offer "$MAIN" $BODY_EDIT 60
xdotool key --clearmodifiers ctrl+End Z ctrl+Home A
make_tag 60
clipboard 60 >"$E2E_TMP/line.got" || fail "8 MiB line: could not read the tag"
cmp -s "$E2E_TMP/line.got" "$E2E_TMP/line.want" \
    || fail "8 MiB line: got $(stat -c %s "$E2E_TMP/line.got") bytes, expected $(stat -c %s "$E2E_TMP/line.want")"

echo "odd input: the clipboard carries what the text box holds passed"
