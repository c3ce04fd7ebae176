#!/usr/bin/env python3
"""Writes tests/fixtures/playthrough/floor1bobbler.txt: a stretch of play at Normal that
heals Ann through a won bobbler game, and its last frame floor1bobbler.png; with "lost",
floor1bobblerlost.txt/.png, where every click falls on a red cell until the lives are gone.

In headless virtual time the game is the same on every run, so the clicks can be found
beforehand: the script replays what it has so far up to the moment of the next click, looks
at that frame for a germ with a point that no red cell and no popped germ covers (with room
for one step of movement), and adds a click there. Run it again after a change to the
bobbler's engine or data that moves the cells.

    tools/playthrough/record_bobbler.py [won|lost] [build/kivdoctor]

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
ARGS = sys.argv[1:]
LOST = bool(ARGS) and ARGS[0] == "lost"
if ARGS and ARGS[0] in ("won", "lost"):
    ARGS = ARGS[1:]
KIV = ARGS[0] if ARGS else os.path.join(SOURCE, "build", "kivdoctor")
DATA = os.path.join(SOURCE, "data")
FIXTURE = os.path.join(SOURCE, "tests", "fixtures", "playthrough",
                       "floor1bobblerlost" if LOST else "floor1bobbler")

# Tester ticks are 100 ms; a click at tick T is handled after frame 2T (frames are 50 ms).
START = [
    ("mc", 20, 520, 290),  # intro: play
    ("mc", 20, 410, 340),  # hall: door 3, the tool room
    ("mc", 20, 170, 192),  # the sponge shelf
    ("mc", 20, 310, 192),  # the burn lotion shelf
    ("mc", 20, 45, 45),  # back
    ("mc", 20, 90, 340),  # hall: door 1, Ann's room
    ("mc", 20, 270, 530),  # tool bar: the sponge
    ("mc", 20, 380, 260),  # Ann's head: cooled
    ("mc", 20, 355, 530),  # tool bar: the burn lotion
    ("mc", 20, 450, 276),  # Ann's sore arm: the bobbler opens
    ("mc", 30, 400, 300),  # the start card
]
END = [
    ("exitondemand", 30, 0, 0),  # back in Ann's room: the Escape key
    ("mc", 20, 400, 110),  # yes
]
def run(actions, frames, shot, work):
    user = playing.fresh_user(work)
    recording = os.path.join(work, "recording.txt")
    playing.write(actions, recording)
    subprocess.run([KIV, "--data", DATA, "--user-dir", user, "--headless", "--start",
                    "--answer", "agegroup=normal", "--tester", "play", recording,
                    "--frames", str(frames), "--screenshot", shot], check=True,
                   capture_output=True)
    return user


def target(shot):
    """Where to click ("over" once the room is back: its wall is blue, the game's stream
    pink), or None when nothing is safe to click now."""
    image = Image.open(shot).convert("RGB")
    red, green, _ = image.getpixel((image.width - 1, 0))
    if red < green:
        return "over"
    if LOST:
        return playing.bobbler_target(image, playing.RED_CELL,
                                      (playing.GERM_COLOURS, playing.POPPED))
    return playing.bobbler_target(image)


def main():
    with tempfile.TemporaryDirectory() as work:
        shot = os.path.join(work, "shot.png")
        actions = list(START)
        last = sum(a[1] for a in actions)
        tick = last + 6
        while True:
            if tick > last + 3000:
                raise SystemExit("no germ came free for five minutes of play")
            run(actions, 2 * tick, shot, work)
            point = target(shot)
            if point == "over":
                break
            if point is None:
                tick += 1
                continue
            actions.append(("mc", tick - last, point[0], point[1]))
            print(f"tick {tick}: {'red cell' if LOST else 'germ'} at {point}", flush=True)
            last = tick
            tick += 4
        # The room is back by the frame of this tick: Escape follows from here.
        actions.append(("mm", tick - last, 400, 300))
        last = tick
        actions += END
        frames = 2 * (last + sum(a[1] for a in END)) + 40
        user = run(actions, frames, shot, work)
        with open(os.path.join(user, "userdata.txt"), "rb") as f:
            healed = b"patientann\r\nbetter1" not in f.read()
            if healed == LOST:
                raise SystemExit(f"Ann is {'' if healed else 'not '}healed at the end; "
                                 "the recording is not written")
        playing.write(actions, FIXTURE + ".txt")
        shutil.copyfile(shot, FIXTURE + ".png")
        print(f"{len(actions)} actions, {frames} frames")


if __name__ == "__main__":
    main()
