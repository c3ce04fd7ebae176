#!/usr/bin/env python3
"""Writes tests/fixtures/playthrough/floor2shooter.txt: a stretch of play at Normal that heals
Robo through a won shooter game, and its last frame floor2shooter.png.

In headless virtual time the game is the same on every run, so the clicks can be found
beforehand: the script replays what it has so far up to the next moment, looks at that frame
for the germs and their falling drops, and fires from under a germ where no drop is coming
down. Run it again after a change to the shooter's engine or data that moves the germs.

    tools/playthrough/record_shooter.py [build/kivdoctor]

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
FIXTURE = os.path.join(SOURCE, "tests", "fixtures", "playthrough", "floor2shooter")

# Tester ticks are 100 ms; a click at tick T is handled after frame 2T (frames are 50 ms).
START = [
    ("mc", 20, 520, 290),  # intro: play
    ("mc", 20, 410, 340),  # hall: door 3, the tool room
    ("mc", 20, 310, 342),  # the battery shelf
    ("mc", 20, 45, 45),  # back
    ("mc", 20, 560, 340),  # hall: the elevator door
    ("mc", 20, 400, 315),  # elevator: floor 2
    ("mc", 20, 410, 340),  # floor-2 hall: Robo's door
    ("mc", 20, 270, 530),  # tool bar: the battery
    ("mc", 20, 390, 355),  # Robo's tummy: the shooter opens
    ("mc", 30, 400, 300),  # the start card
]
END = [
    ("exitondemand", 30, 0, 0),  # back in Robo's room: the Escape key
    ("mc", 20, 400, 110),  # yes
]
STEP = playing.SHOOTER_STEP
write = playing.write


def run(actions, frames, shot, work):
    user = playing.fresh_user(work)
    recording = os.path.join(work, "recording.txt")
    playing.write(actions, recording)
    subprocess.run([KIV, "--data", DATA, "--user-dir", user, "--headless", "--start",
                    "--answer", "agegroup=normal", "--tester", "play", recording,
                    "--frames", str(frames), "--screenshot", shot], check=True,
                   capture_output=True)
    return user


def look(shot):
    """The germs' centres and the drops' points; "over" once the room is back (its wall is
    light where the sky is dark)."""
    px = Image.open(shot).convert("RGB").load()
    if sum(px[5, 300]) > 500:
        return "over"
    return playing.shooter_look(px)


def main():
    with tempfile.TemporaryDirectory() as work:
        shot = os.path.join(work, "shot.png")
        actions = list(START)
        last = sum(a[1] for a in actions)
        tick = last + 2
        turn = 0
        while True:
            if tick > last + 3000:
                raise SystemExit("the game did not end in five minutes of play")
            run(actions, 2 * tick, shot, work)
            seen = look(shot)
            if seen == "over":
                break
            germs, drops = seen
            safe = playing.safe_germs(germs, drops)
            if not safe:
                tick += 1
                continue
            germ = safe[turn % len(safe)]
            turn += 1
            x = round(germ[0])
            actions.append(("mc", tick - last, x, 580))
            print(f"tick {tick}: fire at {x} ({len(germs)} germs)", flush=True)
            last = tick
            tick += STEP
        # The room is back by the frame of this tick: Escape follows from here.
        actions.append(("mm", tick - last, 400, 300))
        last = tick
        actions += END
        frames = 2 * (last + sum(a[1] for a in END)) + 40
        user = run(actions, frames, shot, work)
        with open(os.path.join(user, "userdata.txt"), "rb") as f:
            if b"patientrobo\r\nbetter1" not in f.read():
                raise SystemExit("Robo is not charged at the end; the recording is not written")
        write(actions, FIXTURE + ".txt")
        shutil.copyfile(shot, FIXTURE + ".png")
        print(f"{len(actions)} actions, {frames} frames")


if __name__ == "__main__":
    main()
