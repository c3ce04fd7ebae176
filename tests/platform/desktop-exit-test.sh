#!/usr/bin/env bash
# The real program on a real X server (Xvfb): every way out of it ends the process, the game
# is saved with the running marker "Off", and the next start is free to play. Only a real
# display shows these: the display going away, the window manager's close, a window destroyed
# by another client, signals from the session.
#
# Usage: desktop-exit-test.sh KIVDOCTOR DATA_DIR
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -u

prog=$1
data=$2
[ -x "$prog" ] || { echo "no program at $prog"; exit 1; }
for tool in Xvfb xdotool openbox flock; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xpid=""
wmpid=""
gpid=""
failures=0

stop_pid() {  # pid: ends it, however stuck, and reaps it
  [ -n "$1" ] || return 0
  kill -KILL "$1" 2>/dev/null
  wait "$1" 2>/dev/null
  return 0
}
cleanup() {
  stop_pid "$gpid"
  stop_pid "$wmpid"
  stop_pid "$xpid"
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Polls `cmd` every 0.1 s for up to `seconds`; generous limits, never a speed goal.
wait_for() {
  local seconds=$1
  shift
  local tries=$((seconds * 10))
  while [ "$tries" -gt 0 ]; do
    "$@" && return 0
    sleep 0.1
    tries=$((tries - 1))
  done
  return 1
}

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }

# Starts a fresh X server (and a window manager when asked), on a free display number.
start_x() {
  local wm=${1:-}
  rm -f "$work/displayfd"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/displayfd" \
    >"$work/xvfb.log" 2>&1 &
  xpid=$!
  wait_for 20 test -s "$work/displayfd" || { echo "Xvfb did not start"; exit 1; }
  export DISPLAY=":$(head -n1 "$work/displayfd")"
  if [ -n "$wm" ]; then
    openbox >"$work/openbox.log" 2>&1 &
    wmpid=$!
    wait_for 20 wm_running || { echo "openbox did not start"; exit 1; }
  fi
}
stop_x() {
  stop_pid "$wmpid"
  wmpid=""
  stop_pid "$xpid"
  xpid=""
}

# A user folder that has answered the age question, so --start goes straight to the game.
new_user() {
  user="$work/user-$1"
  mkdir -p "$user"
  printf 'On\r\n' >"$user/DialogMode.txt"
}

start_game() {  # name, extra options: runs the game in a window in the background
  local name=$1
  shift
  "$prog" --data "$data" --user-dir "$user" --window "$@" >"$work/$name.log" 2>&1 &
  gpid=$!
}

marker_is() { [ "$(tr -d '\r\n' 2>/dev/null <"$user/GameRunning.txt")" = "$1" ]; }
gone() { ! kill -0 "$gpid" 2>/dev/null; }
game_window() {  # the shown window of the game process, if any
  xdotool search --onlyvisible --pid "$gpid" 2>/dev/null | tail -n1
}
has_game_window() { [ -n "$(game_window)" ]; }
# The game's own window ("Kiv Doctor"), not the prompt or the character beside it, which
# close as the game starts. xdotool joins conditions with "or" unless told "--all". A search
# that meets a window being destroyed ends on an X error and prints nothing, so callers retry.
main_window() {
  xdotool search --all --onlyvisible --pid "$gpid" --name '^Kiv Doctor$' 2>/dev/null | tail -n1
}
has_main_window() { [ -n "$(main_window)" ]; }

# The window manager's close of the shown window, as Alt+F4 gives it; pressed again while the
# process lives, since a key sent before the window manager has focused the window is lost.
close_by_window_manager() {  # [finder]: the function naming the window (game_window)
  local finder=${1:-game_window}
  local tries=10
  while [ "$tries" -gt 0 ] && ! gone; do
    local window
    window=$($finder)
    [ -n "$window" ] && xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 2>/dev/null
    wait_for 3 gone && return 0
    tries=$((tries - 1))
  done
  return 1
}

destroy_main_window() {
  local window
  window=$(main_window)
  [ -n "$window" ] || return 1
  xdotool windowclose "$window" 2>/dev/null
  return 0
}

# Waits for the game to run and show its window.
loading() { [ -n "$(xdotool search --onlyvisible --name frmProgressBar 2>/dev/null)" ]; }
# Playing: the game has started, shows its window, and has finished loading.
playing() { gone || { marker_is On && has_main_window && ! loading; }; }
wait_playing() {
  wait_for 60 playing && ! gone || { fail "$1: the game did not start"; return 1; }
}

# After the way out: the process ends, the game is saved, the marker says "Off", the lock is
# free.
expect_clean_end() {
  local what=$1
  if ! wait_for 30 gone; then
    fail "$what: the process did not end"
    stop_pid "$gpid"
    gpid=""
    return
  fi
  wait "$gpid" 2>/dev/null
  local status=$?
  gpid=""
  # An abort on the way out (a sanitizer's leak report among them) is no clean end.
  [ "$status" -lt 128 ] || fail "$what: the process ended with status $status"
  marker_is Off || fail "$what: the running marker is not Off"
  [ -s "$user/userdata.txt" ] || fail "$what: no saved game"
  flock -n "$user/KivDoctor.lock" true || fail "$what: the single-copy lock is still held"
}

# The display goes away under the game.
start_x
new_user display-lost
start_game display-lost --start
if wait_playing "display lost"; then
  stop_x
  expect_clean_end "display lost"
fi
stop_x

# Signals from the session save and exit.
for signal in TERM INT HUP; do
  start_x
  new_user "signal-$signal"
  start_game "signal-$signal" --start
  if wait_playing "SIG$signal"; then
    kill -s "$signal" "$gpid"
    expect_clean_end "SIG$signal"
  fi
  stop_x
done

# The prompt alone ends on a signal too, before any game ran.
start_x
new_user prompt-signal
start_game prompt-signal
if wait_for 30 has_game_window && ! gone; then
  kill -TERM "$gpid"
  wait_for 30 gone || fail "SIGTERM at the prompt: the process did not end"
else
  fail "SIGTERM at the prompt: no prompt"
fi
stop_pid "$gpid"
gpid=""
stop_x

# A copy killed outright leaves nothing that keeps the next start from playing.
start_x
new_user killed
start_game killed --start
if wait_playing "SIGKILL"; then
  "$prog" --data "$data" --user-dir "$user" --headless --start --frames 5 >"$work/second.log" 2>&1
  grep -q "already running" "$work/second.log" || fail "a second copy was not refused"
  kill -KILL "$gpid"
  wait "$gpid" 2>/dev/null
  gpid=""
  if "$prog" --data "$data" --user-dir "$user" --headless --start --frames 5 \
    --answer safemode=normal >"$work/restart.log" 2>&1; then
    grep -q "already running" "$work/restart.log" && fail "the restart was refused as a copy"
    marker_is Off || fail "the restart did not play to a clean end"
  else
    fail "the restart after SIGKILL failed: $(cat "$work/restart.log")"
  fi
fi
stop_x

# The window manager's close (Alt+F4) on the prompt ends the program.
start_x wm
new_user close-prompt
start_game close-prompt
if wait_for 30 has_game_window && ! gone; then
  close_by_window_manager || fail "closing the prompt: the process did not end"
else
  fail "closing the prompt: no prompt"
fi
stop_pid "$gpid"
gpid=""

# ... and on the game window, it shuts the game down.
new_user close-game
start_game close-game --start
if wait_playing "closing the game window"; then
  close_by_window_manager main_window
  expect_clean_end "closing the game window"
fi
stop_x

# Another client destroys the game window.
start_x
new_user destroyed
start_game destroyed --start
if wait_playing "window destroyed"; then
  wait_for 10 destroy_main_window || fail "window destroyed: no game window to destroy"
  expect_clean_end "window destroyed"
fi
stop_x

if [ "$failures" -ne 0 ]; then
  for log in "$work"/*.log; do
    echo "--- $(basename "$log")"
    grep -v "^ALSA\|button picture" "$log" | tail -n 20
  done
  echo "$failures failure(s)"
  exit 1
fi
echo "every way out ended the program cleanly"
