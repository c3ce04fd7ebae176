#!/usr/bin/env python3
"""Writes tests/fixtures/playthrough/floor1breaker.txt: a stretch of play at Normal that heals
Ben through a won breaker game, and its last frame floor1breaker.png. The mask is Ben's last
step, so every run starts from the saved game benbetter2.userdata.txt beside the recordings,
where only his cough is left.

In headless virtual time the game is the same on every run, so the paddle's moves can be found
beforehand: the script replays what it has so far up to the next moment, finds the ball in
that frame and moves the paddle under it. Run it again after a change to the breaker's engine
or data that moves the ball or the bricks.

    tools/playthrough/record_breaker.py [build/kivdoctor]

Needs python3 with PIL.
"""

import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image

import playing

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
KIV = sys.argv[1] if len(sys.argv) > 1 else os.path.join(SOURCE, "build", "kivdoctor")
DATA = os.path.join(SOURCE, "data")
FIXTURE = os.path.join(SOURCE, "tests", "fixtures", "playthrough", "floor1breaker")
SAVED_GAME = os.path.join(SOURCE, "tests", "fixtures", "playthrough", "benbetter2.userdata.txt")

# Tester ticks are 100 ms; a move at tick T is handled after frame 2T (frames are 50 ms).
START = [
    ("mc", 20, 520, 290),  # intro: play
    ("mc", 20, 410, 340),  # hall: door 3, the tool room
    ("mc", 20, 170, 342),  # the blue oxygen mask shelf
    ("mc", 20, 45, 45),  # back
    ("mc", 20, 250, 340),  # hall: door 2, Ben's room
    ("mc", 20, 270, 530),  # tool bar: the mask
    ("mc", 20, 380, 260),  # Ben's head: the breaker opens
    ("mc", 30, 400, 300),  # the start card
]
END = [
    ("exitondemand", 30, 0, 0),  # back in Ben's room: the Escape key
    ("mc", 20, 400, 110),  # yes
]
PADDLE_HALF = playing.PADDLE_HALF
STEP = playing.BREAKER_STEP


def run(actions, frames, shot, work):
    user = playing.fresh_user(work, SAVED_GAME)
    recording = os.path.join(work, "recording.txt")
    playing.write(actions, recording)
    subprocess.run([KIV, "--data", DATA, "--user-dir", user, "--headless", "--start",
                    "--answer", "agegroup=normal", "--tester", "play", recording,
                    "--frames", str(frames), "--screenshot", shot], check=True,
                   capture_output=True)
    return user


def ball(shot):
    """The ball's centre; "over" once the room is back (its tool bar is purple where the
    game's field is blue); None when no ball is seen."""
    px = Image.open(shot).convert("RGB").load()
    red, green, _ = px[30, 540]
    if red > green:
        return "over"
    return playing.breaker_ball(px)


def main():
    with tempfile.TemporaryDirectory() as work:
        shot = os.path.join(work, "shot.png")
        actions = list(START)
        last = sum(a[1] for a in actions)
        tick = last + 1
        paddle = None
        misses = 0
        while True:
            if tick > last + 6000:
                raise SystemExit("the game did not end in ten minutes of play")
            run(actions, 2 * tick, shot, work)
            seen = ball(shot)
            if seen == "over":
                break
            if seen is None:  # behind a brick's outline or the cursor for a moment
                misses += 1
                if misses > 10:
                    raise SystemExit(f"tick {tick}: no ball in the frame for a second")
                tick += 1
                continue
            misses = 0
            goal = playing.paddle_goal(seen)
            if paddle is None or abs(goal - paddle) > 8:
                actions.append(("mm", tick - last, goal, 590))
                last = tick
                paddle = goal
                print(f"tick {tick}: ball at {seen}, paddle to {goal}", flush=True)
            tick += STEP
        # The room is back by the frame of this tick: Escape follows from here.
        actions.append(("mm", tick - last, 400, 300))
        last = tick
        actions += END
        frames = 2 * (last + sum(a[1] for a in END)) + 40
        user = run(actions, frames, shot, work)
        with open(os.path.join(user, "userdata.txt"), "rb") as f:
            if b"patientben\r\nhealed" not in f.read():
                raise SystemExit("Ben is not healed at the end; the recording is not written")
        playing.write(actions, FIXTURE + ".txt")
        shutil.copyfile(shot, FIXTURE + ".png")
        print(f"{len(actions)} actions, {frames} frames")


if __name__ == "__main__":
    main()
