#!/usr/bin/env bash
# Plays the real program on a virtual X server (Xvfb), with or without a window manager
# (openbox), and checks what a player sees and does there. Only a real X server shows these
# faults: window sizes SDL believes but never got, windows mapped while the game loads,
# clicks dropped when they give a window the focus.
#
# Usage: desktop-test.sh CASE PROGRAM DATA_DIR
#   startup-bare, startup-managed  the game window is shown once, at its final size, after
#                                  the loading window
#   picture-bare                   without a manager the picture fits the window it really
#                                  has, also after the window changes size, and the game's
#                                  cursor follows the pointer
#   focus-click                    a click on a window without the focus acts at once
# Exits 77 (skipped) when a tool is missing.
set -u

case_name=$1
program=$2
data=$3

tools=(Xvfb xdotool xwininfo xev xprop convert import)
[[ $case_name == focus-click ]] && tools+=(openbox xmessage)
[[ $case_name == startup-managed ]] && tools+=(openbox)
for tool in "${tools[@]}"; do
  if ! command -v "$tool" > /dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

work=$(mktemp -d)
pids=()
cleanup() {
  # The program first, while its display still exists; whatever does not end in a few
  # seconds is killed (a hung exit is another test's business).
  local pid tries
  for ((i = ${#pids[@]} - 1; i >= 0; --i)); do
    pid=${pids[i]}
    kill "$pid" 2> /dev/null || continue
    for ((tries = 30; tries > 0; --tries)); do
      kill -0 "$pid" 2> /dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2> /dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [[ -f $work/program.log ]] && sed 's/^/  program: /' "$work/program.log"
  exit 1
}

# Polls a command every 0.1 s for up to 20 s (WAIT_TENTHS tenths of a second).
wait_for() {
  local tries=${WAIT_TENTHS:-200}
  until "$@"; do
    tries=$((tries - 1))
    ((tries > 0)) || return 1
    sleep 0.1
  done
}

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
pids+=($!)
wait_for test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=:$(head -n1 "$work/display")
unset WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

manager_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id"; }
if [[ $case_name == focus-click || $case_name == startup-managed ]]; then
  # A loaded machine (tests in parallel, a sanitizer build) can take long to start it, and
  # openbox has been seen to give up on a display that had just come up: it is started
  # again when it exits without taking the screen.
  started=0
  for attempt in 1 2 3; do
    openbox --sm-disable > "$work/openbox.log" 2>&1 &
    manager=$!
    pids+=($manager)
    for ((tenths = 600; tenths > 0; --tenths)); do
      if manager_runs; then
        started=1
        break 2
      fi
      kill -0 "$manager" 2> /dev/null || break
      sleep 0.1
    done
    sleep 0.5
  done
  ((started)) || fail "openbox did not start: $(cat "$work/openbox.log") $(cat "$work/xvfb.log")"
fi

user=$work/user
mkdir -p "$user"
start_program() {
  "$program" --data "$data" --user-dir "$user" "$@" > "$work/program.log" 2>&1 &
  pids+=($!)
}

viewable() { xwininfo -name "$1" 2> /dev/null | grep -q IsViewable; }
# "X Y W H" of a window, from its absolute position.
geometry() {
  xwininfo -name "$1" 2> /dev/null |
    awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
         /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}
window_id() { xwininfo -name "$1" 2> /dev/null | awk '/Window id:/ {print $4; exit}'; }
shot() { import -window root "$work/$1.png"; }
# The colour of one pixel of a screenshot, as #RRGGBB.
pixel() {
  convert "$work/$1.png" -crop "1x1+$2+$3" -depth 8 txt:- | awk 'NR==2 {print substr($3,1,7)}'
}
is_black() { [[ $(pixel "$@") == "#000000" ]]; }
# Pixels of the game's hand cursor (its skin colour) in a box of a screenshot.
hand_pixels() {
  convert "$work/$1.png" -crop "$4x$5+$2+$3" -depth 8 txt:- | grep -ci "#FFD6AA"
}

case $case_name in
  startup-bare | startup-managed)
    # Every window the X server creates, maps, frames and sizes, as the root window sees it.
    xev -root -event substructure > "$work/events.log" 2>&1 &
    pids+=($!)
    sleep 0.5
    echo On > "$user/DialogMode.txt"
    start_program --start
    wait_for viewable "Kiv Doctor" || fail "the game window never appeared"
    # Time for a late resize to show up in the events.
    sleep 1.5
    read -r _ _ width height < <(geometry "Kiv Doctor")
    game=$(window_id "Kiv Doctor")
    loading=$(window_id frmProgressBar)
    # The windows of the program still there (each has a name); the program's resource ids
    # share their high bits (the low 21 are the client's own).
    base=$((loading & ~0x1FFFFF))
    named=$(xwininfo -root -tree | awk '$1 ~ /^0x/ && $2 ~ /^"/ {print $1}' |
      while read -r id; do ((($id & ~0x1FFFFF) == base)) && echo $(($id)); done | tr '\n' ' ')
    # One line per event: kind, window, then parent or size.
    tr -s ' \t' ' ' < "$work/events.log" | awk '
      /^[A-Za-z]+Notify event/ {kind=$1; next}
      kind != "" && /window 0x/ {
        line=$0; id=""; size=""; parent=""
        if (match(line, /, window 0x[0-9a-f]+/)) id=substr(line, RSTART+9, RLENGTH-9)
        if (match(line, /parent 0x[0-9a-f]+/)) parent=substr(line, RSTART+7, RLENGTH-7)
        if (match(line, /width [0-9]+, height [0-9]+/)) {
          split(substr(line, RSTART, RLENGTH), p, /[ ,]+/); size=p[2] "x" p[4]
        }
        if (id != "") print kind, id, (parent == "" ? "-" : parent), (size == "" ? "-" : size)
        kind=""
      }' > "$work/events.txt"
    # Window ids in decimal, so the checks need no hexadecimal arithmetic.
    while read -r kind id parent size; do
      [[ $parent == - ]] || parent=$(($parent))
      echo "$kind $(($id)) $parent $size"
    done < "$work/events.txt" > "$work/events.dec"
    awk -v game="$(($game))" -v loading="$(($loading))" -v base="$base" -v named="$named" \
        -v final="${width}x$height" \
        -v managed="$([[ $case_name == startup-managed ]] && echo 1 || echo 0)" '
      BEGIN { n = split(named, list, " "); for (i = 1; i <= n; ++i) keep[list[i]] = 1 }
      function ours(id) { return id >= base && id < base + 2097152 }
      # With a manager each window is shown in a frame: sizes and maps are the frame'"'"'s.
      $1 == "ReparentNotify" && ours($2) && $3 != "-" { client_of[$3] = $2 }
      {
        shown = ""
        if (!managed && $1 == "MapNotify" && ours($2)) shown = $2
        if (managed && $1 == "MapNotify" && ($2 in client_of)) shown = client_of[$2]
        if (shown != "") {
          if (shown == game) {
            ++game_shown
            if (loading_shown) print "the game window was shown while the loading window was"
          } else if (!(shown in keep)) {
            print "a window the program threw away was shown (" shown ")"
          }
          if (shown == loading) loading_shown = 1
        }
        if ($1 == "UnmapNotify" && ($2 == loading || (($2 in client_of) && client_of[$2] == loading)))
          loading_shown = 0
        sized = managed ? (($2 in client_of) ? client_of[$2] : "") : $2
        if (($1 == "ConfigureNotify" || $1 == "CreateNotify") && sized == game && !game_shown &&
            $4 != "1x1" && $4 != final)
          print "the game window was sized " $4 " before it was shown"
      }
      END { if (game_shown != 1) print "the game window was shown " game_shown + 0 " times" }
    ' "$work/events.dec" > "$work/problems.txt"
    if [[ -s $work/problems.txt ]]; then
      sort -u "$work/problems.txt" | sed 's/^/  /'
      fail "start-up showed windows it should not have"
    fi
    ;;

  picture-bare)
    echo On > "$user/DialogMode.txt"
    # The pointer rests where the game will be, and does not move until checked below.
    xdotool mousemove 640 400
    start_program --start
    wait_for viewable "Kiv Doctor" || fail "the game window never appeared"
    full() { [[ $(geometry "Kiv Doctor") == "0 0 1280 800" ]]; }
    wait_for full || fail "without a window manager the game window is $(geometry "Kiv Doctor")"
    # The game's own cursor appears under the pointer before the mouse has moved.
    hand_first() { shot first && (($(hand_pixels first 630 390 80 90) > 100)); }
    wait_for hand_first || fail "the game's first cursor is not under the resting pointer"
    # 1280 x 800 shows the 800 x 600 picture 1067 x 800, from x = 107: black bars beside it,
    # the sky and hills inside it up to both edges.
    drawn() { shot full && ! is_black full 120 400 && ! is_black full 1160 400; }
    wait_for drawn || fail "the picture does not fill the window's middle (1280 x 800)"
    is_black full 50 400 && is_black full 1230 400 || fail "no bars beside the picture"

    # A window that changes size gets its picture scaled and placed anew: 1000 x 700 shows
    # it 933 x 700 from x = 33.
    xdotool windowsize "$(window_id "Kiv Doctor")" 1000 700
    smaller() { [[ $(geometry "Kiv Doctor") == "0 0 1000 700" ]]; }
    wait_for smaller || fail "the window did not take its new size"
    redrawn() { shot small && ! is_black small 45 350 && ! is_black small 955 350 && is_black small 15 350; }
    wait_for redrawn || fail "after a resize to 1000 x 700 the picture is not placed for it"

    # The game draws its cursor where the mouse is as it maps it: under the real pointer.
    xdotool mousemove 300 200
    hand_there() { shot pointer && (($(hand_pixels pointer 290 190 80 90) > 100)); }
    wait_for hand_there || fail "the game's cursor is not under the pointer at 300, 200"
    xdotool mousemove 700 450
    hand_moved() { shot pointer2 && (($(hand_pixels pointer2 690 440 80 90) > 100)); }
    wait_for hand_moved || fail "the game's cursor did not follow the pointer to 700, 450"
    ;;

  focus-click)
    start_program
    wait_for viewable KivDoctorPrompt || fail "the start prompt never appeared"
    # Another window takes the focus, as a desktop's other programs do.
    xmessage -geometry +0+0 "another program" 2> /dev/null &
    pids+=($!)
    wait_for viewable xmessage || fail "xmessage did not appear"
    timeout 10 xdotool windowactivate --sync "$(window_id xmessage)" 2> /dev/null
    not_focused() { [[ $(xdotool getactivewindow) != $(($(window_id KivDoctorPrompt))) ]]; }
    wait_for not_focused || fail "the prompt kept the focus"
    # One click on "Game Options" opens the options.
    read -r x y _ < <(geometry KivDoctorPrompt)
    xdotool mousemove $((x + 130)) $((y + 436)) click 1
    wait_for viewable frmOptionsMenu || fail "the first click on the unfocused prompt did nothing"
    ;;

  *)
    fail "unknown case $case_name"
    ;;
esac
echo "passed: $case_name"
