#!/usr/bin/env bash
# Installs the build tree into a throw-away prefix and checks what a desktop and a player
# get: every file in its place, a valid menu entry and AppStream file that agree on the
# app id, and an installed program that finds its installed data from any working folder.
# Usage: install-test.sh CMAKE BUILD_DIR SOURCE_DIR APP_ID VERSION
set -euo pipefail
cmake=$1 build=$2 source=$3 id=$4 version=$5

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done

# A prefix of its own, so that runs in parallel never share one; with links resolved, as
# the program sees its own folder.
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kivinstall-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
tmp=$(cd "$tmp" && pwd -P)
prefix=$tmp/prefix

"$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$tmp/install.log")"

program=$prefix/bin/kivdoctor
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[ -x "$program" ] || fail "bin/kivdoctor is missing or not executable"
[ -f "$desktop" ] || fail "share/applications/$id.desktop is missing"
[ -f "$metainfo" ] || fail "share/metainfo/$id.metainfo.xml is missing"

for size in 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/kivdoctor.png
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    # The PNG signature and an IHDR chunk of the size the folder promises.
    header=$(od -An -tx1 -N24 "$icon" | tr -d ' \n')
    [ "$header" = "89504e470d0a1a0a0000000d49484452$(printf %08x%08x "$size" "$size")" ] ||
        fail "$icon is not a ${size}x${size} PNG"
done

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
exec_word=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -n "$exec_word" ] && [ -x "$prefix/bin/$exec_word" ] ||
    fail "the menu entry starts '$exec_word', which is not the installed program"
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[ -n "$icon_name" ] && [ -f "$prefix/share/icons/hicolor/64x64/apps/$icon_name.png" ] ||
    fail "the menu entry's icon '$icon_name' is not installed"

appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo is not for $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $id.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo lacks release $version"
! grep -n '@[A-Z_]*@' "$metainfo" || fail "the metainfo has placeholders left"

# The whole sample game, whatever it holds.
diff <(cd "$source/data" && find . -type f ! -name .gitkeep | sort) \
    <(cd "$prefix/share/kivdoctor" && find . -type f | sort) ||
    fail "share/kivdoctor does not hold exactly the files of data/"

# The installed program from another working folder: nothing in it is read or written, and
# the user folder is only the one given.
mkdir "$tmp/elsewhere"
cd "$tmp/elsewhere"
export XDG_DATA_HOME=$tmp/xdg
[ "$("$program" --version)" = "Kiv Doctor $version" ] || fail "--version: $("$program" --version)"
chosen=$("$program" --print-data-dir)
[ "$chosen" = "$prefix/share/kivdoctor" ] || fail "the installed program reads $chosen"
if find "$prefix/share/kivdoctor" -mindepth 2 -maxdepth 2 -ipath '*/info/screens.txt' |
    grep -q .; then
    "$program" --verify --user-dir "$tmp/user" ||
        fail "--verify found problems in the installed game (which it read from $chosen)"
    [ -f "$tmp/user/general.txt" ] || fail "--verify wrote no event log to the user folder"
else
    echo "The sample game has no Info/screens.txt yet: --verify not run"
fi
[ -z "$(ls -A "$tmp/elsewhere")" ] || fail "the program wrote to its working folder"
[ ! -e "$tmp/xdg" ] || fail "the program wrote to the default user folder despite --user-dir"
echo "installed and checked: $prefix"
