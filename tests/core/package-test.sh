#!/usr/bin/env bash
# Builds the Debian package from the build tree and checks what a family's apt would get:
# the file name apt is told to install, run-time libraries only as dependencies (each a real
# package), every file in its place and owned by root, a stripped program that finds its
# installed game, and no errors from lintian.
# Usage: package-test.sh CPACK BUILD_DIR SOURCE_DIR VERSION RELEASE_DATE RELEASE_DATE_RFC
# Exits 77 (skipped) where the Debian tools are missing.
set -euo pipefail
cpack=$1 build=$2 source=$3 version=$4 release_date=$5 release_rfc=$6

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for tool in dpkg-deb dpkg-shlibdeps dpkg-query readelf; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/kivpackage-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
"$cpack" --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$tmp/cpack.log")"
deb=$tmp/out/kivdoctor_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$tmp/out")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kivdoctor ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "version $(field Version), not $version"
[ "$(field Section)" = games ] || fail "section $(field Section)"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "no maintainer or description"

# Dependencies: the libraries the program links and the font of its text, by the names
# Debian gives them; nothing a build needs.
depends=$(field Depends)
names=$(tr ',' '\n' <<<"$depends" | sed -E 's/^ *//; s/[ (].*$//' | grep . || true)
for want in 'libsdl2-2\.0-0' 'libsdl2-image-2\.0-0' 'libsdl2-ttf-2\.0-0' 'libavformat[0-9]+' \
    'libavcodec[0-9]+' 'libswresample[0-9]+' 'libfontconfig1' 'fonts-liberation' 'libc6'; do
    grep -Eqx "$want" <<<"$names" || fail "Depends lacks $want: $depends"
done
if grep -Ex '.*-dev|g\+\+.*|gcc.*|cmake|make|pkg-config|dpkg-dev' <<<"$names"; then
    fail "Depends names build tools: $depends"
fi
for name in $names; do
    dpkg-query -W "$name" >/dev/null 2>&1 || fail "Depends names $name, which is no installed package here"
done

# The files, all owned by root, in the places Debian's policy and the desktop look.
# (Lists go to files first: "grep -q" on a pipe may end the writer early, and pipefail
# would take that for a failure.)
dpkg-deb -c "$deb" >"$tmp/contents"
awk '{print $6}' "$tmp/contents" >"$tmp/paths"
awk '$2 != "root/root"' "$tmp/contents" | grep . && fail "files not owned by root"
for path in ./usr/games/kivdoctor ./usr/share/applications/org.example.kivdoctor.desktop \
    ./usr/share/metainfo/org.example.kivdoctor.metainfo.xml \
    ./usr/share/icons/hicolor/64x64/apps/kivdoctor.png \
    ./usr/share/icons/hicolor/128x128/apps/kivdoctor.png \
    ./usr/share/icons/hicolor/256x256/apps/kivdoctor.png \
    ./usr/share/doc/kivdoctor/copyright ./usr/share/doc/kivdoctor/changelog.gz \
    ./usr/share/man/man6/kivdoctor.6.gz; do
    grep -qx "$path" "$tmp/paths" || fail "the package lacks $path"
done
grep -q ' \./usr/bin/' "$tmp/contents" && fail "the program is in /usr/bin, not /usr/games"
grep -E '^-rwxr-xr-x .* \./usr/games/kivdoctor$' "$tmp/contents" >/dev/null ||
    fail "the program is not mode 755"

dpkg-deb -x "$deb" "$tmp/root"
diff <(cd "$source/data" && find . -type f ! -name .gitkeep | sort) \
    <(cd "$tmp/root/usr/share/kivdoctor" && find . -type f | sort) ||
    fail "/usr/share/kivdoctor does not hold exactly the files of data/"
exec_line=$(grep '^Exec=' "$tmp/root/usr/share/applications/org.example.kivdoctor.desktop")
[ "$exec_line" = "Exec=/usr/games/kivdoctor" ] || fail "the menu entry says $exec_line"
readelf -S "$tmp/root/usr/games/kivdoctor" >"$tmp/sections"
grep -q '\.debug_info' "$tmp/sections" && fail "the program is not stripped"

# The changelog names this version and the release date the metainfo gives.
zcat "$tmp/root/usr/share/doc/kivdoctor/changelog.gz" >"$tmp/changelog"
grep -q "^kivdoctor ($version) " <(head -n1 "$tmp/changelog") || fail "changelog: $(head -n1 "$tmp/changelog")"
[ "$(date -u -R -d "$release_date")" = "$release_rfc" ] ||
    fail "the release dates disagree: $release_date is not $release_rfc"
grep -q "  $release_rfc\$" "$tmp/changelog" || fail "the changelog is not dated $release_rfc"

# The unpacked program plays its own game from any working folder.
mkdir "$tmp/elsewhere" && cd "$tmp/elsewhere"
program=$tmp/root/usr/games/kivdoctor
[ "$("$program" --print-data-dir)" = "$tmp/root/usr/share/kivdoctor" ] ||
    fail "the packaged program reads $("$program" --print-data-dir)"
"$program" --headless --start --frames 40 --user-dir "$tmp/user" >"$tmp/run.log" 2>&1 ||
    fail "the packaged program did not play: $(cat "$tmp/run.log")"

if command -v lintian >/dev/null; then
    lintian "$deb" >"$tmp/lintian.log" 2>&1 || true
    cat "$tmp/lintian.log"
    grep -q '^E:' "$tmp/lintian.log" && fail "lintian reports errors"
else
    echo "lintian is not installed: not run"
fi
echo "$(basename "$deb"): $(wc -l <"$tmp/contents") entries, Depends: $depends"
