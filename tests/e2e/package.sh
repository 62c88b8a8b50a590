#!/usr/bin/env bash
# The installable program: the desktop entry, metainfo and both manual pages
# validate, CPack builds a .deb that declares its dependencies, carries every
# file and passes Debian's own checks, and the binary unpacked from it is
# hardened and starts on a real X server.
# Usage: package.sh SOURCE_DIR BUILD_DIR
source "$(dirname "$0")/harness.sh"
source_dir=$1
build_dir=$2

desktop-file-validate "$source_dir/packaging/org.zorvik.Zorvik.desktop" || fail "desktop entry"
appstreamcli validate --no-net --explain "$source_dir/packaging/org.zorvik.Zorvik.metainfo.xml" >/dev/null \
    || fail "metainfo"
for page in zorvik.1 zorvik.ja.1; do
    lint=$(mandoc -Tlint "$source_dir/packaging/$page" 2>&1) && [ -z "$lint" ] || fail "mandoc -Tlint $page: $lint"
done
release=$(sed -n 's/.*<release version="[^"]*" date="\([^"]*\)".*/\1/p' "$source_dir/packaging/org.zorvik.Zorvik.metainfo.xml")
for page in zorvik.1 zorvik.ja.1; do
    assert_eq "$release" "$(awk '$1 == ".TH" { print $4; exit }' "$source_dir/packaging/$page")" "the date of $page"
done

(cd "$E2E_TMP" && cpack --config "$build_dir/CPackConfig.cmake" -B "$E2E_TMP/package" >/dev/null) || fail "cpack"
deb=$(ls "$E2E_TMP"/package/zorvik_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
    [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
# An install without Recommends on a system that has nothing yet (an empty
# package status, resolved but not carried out) brings a Japanese font and
# Qt's Japanese texts.
: >"$E2E_TMP/no-packages"
plan=$(apt-get install -s --no-install-recommends -o Debug::NoLocking=1 \
    -o Dir::State::status="$E2E_TMP/no-packages" "$deb" 2>&1) || fail "apt cannot install the package: $plan"
installs=$(sed -n 's/^Inst \([^ ]*\) .*/\1/p' <<<"$plan")
japanese_font=
for package in $installs; do
    for font in $(dpkg -L "$package" 2>/dev/null | grep -E '\.(ttf|otf|ttc)$' || true); do
        fc-query -f '%{lang}\n' "$font" | tr '|' '\n' | grep -qx ja && japanese_font=$font
    done
done
[ -n "$japanese_font" ] || fail "an install without Recommends brings no Japanese font, only: $(grep -i font <<<"$installs" | tr "\n" " ")"
grep -qx qt6-translations-l10n <<<"$installs" || fail "an install without Recommends brings no Qt translations"
dpkg -L qt6-translations-l10n | grep -q '/qtbase_ja\.qm$' || fail "Qt's translations lack Japanese"
contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/zorvik \
            ./usr/share/applications/org.zorvik.Zorvik.desktop \
            ./usr/share/metainfo/org.zorvik.Zorvik.metainfo.xml \
            ./usr/share/icons/hicolor/scalable/apps/org.zorvik.Zorvik.svg \
            ./usr/share/icons/hicolor/256x256/apps/org.zorvik.Zorvik.png \
            ./usr/share/man/man1/zorvik.1.gz \
            ./usr/share/man/ja/man1/zorvik.1.gz \
            ./usr/share/doc/zorvik/copyright \
            ./usr/share/doc/zorvik/changelog.gz; do
    grep -q " $file\$" <<<"$contents" || fail "the package lacks $file"
done
# Every tag lintian still shows, down to the pedantic ones, fails; one that
# cannot be mended is overridden in the package with its reason beside it.
tags=$(lintian --display-info --pedantic "$deb" 2>"$E2E_TMP/lintian-err") || fail "lintian: $tags $(cat "$E2E_TMP/lintian-err")"
[ -z "$tags" ] || fail "lintian: $tags"

dpkg -x "$deb" "$E2E_TMP/root"
dynamic=$(readelf -d "$E2E_TMP/root/usr/bin/zorvik")
grep -q 'BIND_NOW' <<<"$dynamic" || fail "the binary is not linked with BIND_NOW"
! grep -Eq 'RUNPATH|RPATH' <<<"$dynamic" || fail "the installed binary has a search path: $(grep PATH <<<"$dynamic")"
grep -q '__[a-z]*_chk' < <(readelf --dyn-syms -W "$E2E_TMP/root/usr/bin/zorvik") \
    || fail "the binary calls no fortified function"
file "$E2E_TMP/root/usr/share/icons/hicolor/256x256/apps/org.zorvik.Zorvik.png" | grep -q '256 x 256' \
    || fail "icon PNG is not 256 x 256"
zcat "$E2E_TMP/root/usr/share/man/man1/zorvik.1.gz" | grep -q '^\.TH ZORVIK 1 ' || fail "the manual page"
# man shows the Japanese page where LANG asks for Japanese, and the English
# one elsewhere, each set without a warning of the typesetter.
mkdir "$E2E_TMP/locale"
localedef -i ja_JP -f UTF-8 "$E2E_TMP/locale/ja_JP.UTF-8" || fail "localedef ja_JP.UTF-8"
for lang in ja_JP.UTF-8 C.UTF-8; do
    LOCPATH=$E2E_TMP/locale LANG=$lang LC_ALL= MANPATH=$E2E_TMP/root/usr/share/man MANWIDTH=60 \
        man -P cat zorvik >"$E2E_TMP/man-$lang" 2>"$E2E_TMP/man-err" || fail "man zorvik in $lang"
    [ ! -s "$E2E_TMP/man-err" ] || fail "man zorvik in $lang said: $(cat "$E2E_TMP/man-err")"
done
grep -q '^名前' "$E2E_TMP/man-ja_JP.UTF-8" || fail "LANG=ja_JP.UTF-8 man zorvik is not the Japanese page"
grep -q '^NAME' "$E2E_TMP/man-C.UTF-8" || fail "LANG=C.UTF-8 man zorvik is not the English page"
ZORVIK="$E2E_TMP/root/usr/bin/zorvik"
[ "$(env -u DISPLAY "$ZORVIK" --print --bold x)" == "<FONT><B>x</B></FONT>" ] || fail "the packaged --print"
e2e_start_desktop
e2e_launch
echo "package: files validate, the .deb declares its dependencies, brings $japanese_font without Recommends, and its binary starts"
