#!/usr/bin/env python3
"""Writes tests/fixtures/playthrough/floor3normal.txt: a stretch of play at Normal on floor 3
that makes Pia one step better through a won shooter game and then Finn one step better
through a won breaker game, and its last frame floor3normal.png.

It plays each game as record_shooter.py and record_breaker.py do (the game is the same on
every headless run: replay what there is so far, look at the frame, act), one after the
other. Run it again after a change that moves the germs or the ball, or floor 3's layout.

    tools/playthrough/record_floor3.py [build/kivdoctor]

Needs python3 with PIL.
"""

import os
import shutil
import sys
import tempfile

from PIL import Image

import playing
import record_breaker
import record_shooter

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
FIXTURE = os.path.join(SOURCE, "tests", "fixtures", "playthrough", "floor3normal")

# Tester ticks are 100 ms; a click at tick T is handled after frame 2T (frames are 50 ms).
TO_PIA = [
    ("mc", 20, 520, 290),  # intro: play
    ("mc", 20, 560, 340),  # floor-1 hall: the elevator door
    ("mc", 20, 400, 420),  # elevator: floor 3
    ("mc", 20, 725, 160),  # floor-3 hall: the cupboard door
    ("mc", 20, 180, 402),  # the purple extinguisher
    ("mc", 20, 180, 142),  # the stop sign
    ("mc", 20, 55, 55),  # back
    ("mc", 20, 410, 340),  # the art room's door
    ("mc", 20, 270, 540),  # tool bar: the purple extinguisher
    ("mc", 20, 100, 360),  # Pia: the shooter opens
    ("mc", 30, 400, 300),  # the start card
]
TO_FINN = [
    ("mc", 20, 55, 55),  # back in the art room: back to the hall
    ("mc", 20, 250, 340),  # the fire door
    ("mc", 20, 270, 540),  # tool bar: the stop sign (the extinguisher is used up)
    ("mc", 20, 650, 330),  # Finn: the breaker opens
    ("mc", 30, 400, 300),  # the start card
]
END = [
    ("exitondemand", 30, 0, 0),  # back in Finn's room: the Escape key
    ("mc", 20, 400, 110),  # yes
]


def room_is_back(shot):
    """The art room's white canvas at three places at once; one light pixel in the sky (a
    star, a zapped bug's sparkle) is not enough."""
    px = Image.open(shot).convert("RGB").load()
    return all(sum(px[x, y]) > 700 for x, y in ((5, 300), (5, 200), (795, 350)))


def play_shooter(actions, shot, work):
    last = sum(a[1] for a in actions)
    tick = last + 2
    turn = 0
    while True:
        if tick > last + 3000:
            raise SystemExit("the shooter did not end in five minutes of play")
        record_shooter.run(actions, 2 * tick, shot, work)
        if room_is_back(shot):
            break
        seen = record_shooter.look(shot)
        if seen == "over":  # a light pixel where the shooter looks for the room
            tick += 1
            continue
        germs, drops = seen
        safe = playing.safe_germs(germs, drops)
        if not safe:
            tick += 1
            continue
        x = round(safe[turn % len(safe)][0])
        turn += 1
        actions.append(("mc", tick - last, x, 580))
        print(f"tick {tick}: fire at {x} ({len(germs)} germs)", flush=True)
        last = tick
        tick += record_shooter.STEP
    actions.append(("mm", tick - last, 400, 150))  # the room is back


def play_breaker(actions, shot, work):
    last = sum(a[1] for a in actions)
    tick = last + 1
    paddle = None
    misses = 0
    while True:
        if tick > last + 6000:
            raise SystemExit("the breaker did not end in ten minutes of play")
        record_breaker.run(actions, 2 * tick, shot, work)
        seen = record_breaker.ball(shot)
        if seen == "over":
            break
        if seen is None:
            misses += 1
            if misses > 10:
                raise SystemExit(f"tick {tick}: no ball in the frame for a second")
            tick += 1
            continue
        misses = 0
        goal = playing.paddle_goal(seen)
        if paddle is None or abs(goal - paddle) > 8:
            actions.append(("mm", tick - last, goal, 590))
            print(f"tick {tick}: ball at {seen}, paddle to {goal}", flush=True)
            last = tick
            paddle = goal
        tick += record_breaker.STEP
    actions.append(("mm", tick - last, 400, 150))  # the room is back


def main():
    with tempfile.TemporaryDirectory() as work:
        shot = os.path.join(work, "shot.png")
        actions = list(TO_PIA)
        play_shooter(actions, shot, work)
        actions += TO_FINN
        play_breaker(actions, shot, work)
        actions += END
        frames = 2 * sum(a[1] for a in actions) + 40
        user = record_shooter.run(actions, frames, shot, work)
        with open(os.path.join(user, "userdata.txt"), "rb") as f:
            saved = f.read()
        for patient in (b"patientpia", b"patientfinn"):
            if patient + b"\r\nbetter1" not in saved:
                raise SystemExit(f"{patient.decode()} is not one step better at the end; "
                                 "the recording is not written")
        record_shooter.write(actions, FIXTURE + ".txt")
        shutil.copyfile(shot, FIXTURE + ".png")
        print(f"{len(actions)} actions, {frames} frames")


if __name__ == "__main__":
    main()
