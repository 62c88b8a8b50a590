#!/usr/bin/env bash
# The installable program: the desktop entry and metainfo validate, CPack
# builds a .deb that declares its dependencies and carries every file, and the
# binary unpacked from it starts on a real X server.
# Usage: package.sh SOURCE_DIR BUILD_DIR
source "$(dirname "$0")/harness.sh"
source_dir=$1
build_dir=$2

desktop-file-validate "$source_dir/packaging/org.zorvik.Zorvik.desktop" || fail "desktop entry"
appstreamcli validate --no-net --explain "$source_dir/packaging/org.zorvik.Zorvik.metainfo.xml" >/dev/null \
    || fail "metainfo"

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
            ./usr/share/man/man1/zorvik.1.gz; do
    grep -q " $file\$" <<<"$contents" || fail "the package lacks $file"
done

dpkg -x "$deb" "$E2E_TMP/root"
file "$E2E_TMP/root/usr/share/icons/hicolor/256x256/apps/org.zorvik.Zorvik.png" | grep -q '256 x 256' \
    || fail "icon PNG is not 256 x 256"
zcat "$E2E_TMP/root/usr/share/man/man1/zorvik.1.gz" | grep -q '^\.TH ZORVIK 1 ' || fail "the manual page"
ZORVIK="$E2E_TMP/root/usr/bin/zorvik"
[ "$(env -u DISPLAY "$ZORVIK" --print --bold x)" == "<FONT><B>x</B></FONT>" ] || fail "the packaged --print"
e2e_start_desktop
e2e_launch
echo "package: files validate, the .deb declares its dependencies, brings $japanese_font without Recommends, and its binary starts"
