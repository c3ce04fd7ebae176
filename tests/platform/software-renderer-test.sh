#!/usr/bin/env bash
# The game in a window on an X server with no GPU (Xvfb): once the window back end has
# chosen SDL's software renderer, no OpenGL driver (Mesa's DRI driver, LLVM) may stay
# mapped in the process. Skipped (77) without Xvfb, or where OpenGL draws on a GPU.
# Usage: software-renderer-test.sh PROGRAM DATA_DIR
set -euo pipefail
program=$1 data=$2

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
command -v Xvfb >/dev/null || { echo "Xvfb is missing; skipped"; exit 77; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/kivrenderer-XXXXXX")
xvfb_pid="" game_pid=""
cleanup() {
    # The game first; then the X server is asked to end, so it removes its socket and lock
    # (a killed one leaves them behind, and every later run would have to step past them).
    if [[ -n $game_pid ]]; then
        kill -KILL "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
    fi
    if [[ -n $xvfb_pid ]]; then
        kill -TERM "$xvfb_pid" 2>/dev/null || true
        for _ in $(seq 30); do
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number; it also steps past the lock of a
# server that died without removing it.
exec 3>"$tmp/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
    [[ -s $tmp/displayfd ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
n=$(head -n1 "$tmp/displayfd" 2>/dev/null || true)
[[ -n $n ]] || fail "no Xvfb display could be started: $(cat "$tmp/xvfb.log")"

# Settings that skip the first-start questions.
user=$tmp/user
mkdir -p "$user"
printf 'On\r\n' >"$user/DialogMode.txt"
printf 'Normal\r\n' >"$user/GameMode.txt"

DISPLAY=:$n SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    "$program" --data "$data" --user-dir "$user" --start --window >"$tmp/out.log" 2>&1 &
game_pid=$!

# The device says so on standard error, or in the game's event log once that exists.
says_software() {
    cat "$tmp/out.log" "$user/general.txt" 2>/dev/null | grep -q "using SDL's software renderer"
}
chosen=""
for _ in $(seq 150); do
    if says_software; then
        chosen=software
        break
    fi
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended early: $(cat "$tmp/out.log")"
    sleep 0.1
done
[[ -n $chosen ]] || { echo "OpenGL draws on a GPU here; skipped"; exit 77; }
sleep 1  # the game's first frames
kill -0 "$game_pid" 2>/dev/null || fail "the game ended early: $(cat "$tmp/out.log")"

mapped=$(grep -E 'libLLVM|/dri/|_dri\.so|libgallium|libGLX_mesa' "/proc/$game_pid/maps" |
    awk '{ print $6 }' | sort -u || true)
[[ -z $mapped ]] || fail "the software renderer draws, yet these stay mapped: $mapped"
echo "software renderer chosen; no OpenGL driver mapped"
