#!/usr/bin/env bash
# The tester's own home is theirs: the clipboard-manager scenario, run by a
# tester whose manager holds a large history, passes and leaves that home as
# it was, byte for byte.
set -euo pipefail
: "${ZORVIK:?ZORVIK must name the zorvik binary}"
fail() { echo "FAIL: $*" >&2; exit 1; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zorvik-tester.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
home=$tmp/home
mkdir -p "$home/.cache/xfce4/clipman" "$home/.config/xfce4" "$home/.local/share" "$home/.local/state"
mkdir -m 700 "$tmp/runtime"
# One entry of 20 MiB, as copying a large tag leaves it.
{ printf '[texts]\ntexts='; head -c $(( 20 << 20 )) /dev/zero | tr '\0' x; printf ';\n'; } \
    >"$home/.cache/xfce4/clipman/textsrc"

listing() {
    cd "$tmp" && find . -printf '%y %m %s %T@ %p\n' | sort && find . -type f -print0 | sort -z | xargs -0 sha256sum
}
before=$(listing)

HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache \
XDG_DATA_HOME=$home/.local/share XDG_STATE_HOME=$home/.local/state XDG_RUNTIME_DIR=$tmp/runtime \
    bash "$(dirname "$0")/clipboard_manager.sh" || fail "the clipboard-manager scenario failed from this home"

after=$(listing)
[ "$before" == "$after" ] || fail "the tester's home changed: $(diff <(echo "$before") <(echo "$after") | head -20)"
echo "home untouched: the scenario passes from a home with a large history and leaves it as it was"
