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
    for pid in $game_pid $xvfb_pid; do
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$tmp"
}
trap cleanup EXIT

# A display number no one uses; Xvfb refuses a taken one.
for n in $(seq 120 160); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
        [[ -e /tmp/.X11-unix/X$n ]] && break
        sleep 0.1
    done
    kill -0 "$xvfb_pid" 2>/dev/null && break
    xvfb_pid=""
done
[[ -n $xvfb_pid ]] || fail "no Xvfb display could be started: $(cat "$tmp/xvfb.log")"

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
