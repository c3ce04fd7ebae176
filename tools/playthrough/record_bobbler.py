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
GERM_COLOURS = {(92, 196, 96), (170, 210, 60), (160, 110, 220), (255, 160, 50), (60, 180, 170),
                (120, 200, 150)}
RED_CELL = {(232, 72, 72), (245, 130, 130)}
POPPED = {(236, 246, 255), (255, 214, 60)}


def write(actions, path):
    with open(path, "wb") as f:
        for kind, counter, x, y in actions:
            f.write(f"B\r\n{kind}\r\n{kind}\r\n{counter}\r\n{x}\r\n{y}\r\nE\r\n".encode())


def run(actions, frames, shot, work):
    user = os.path.join(work, "user")
    shutil.rmtree(user, ignore_errors=True)
    os.makedirs(user)
    recording = os.path.join(work, "recording.txt")
    write(actions, recording)
    subprocess.run([KIV, "--data", DATA, "--user-dir", user, "--headless", "--start",
                    "--answer", "agegroup=normal", "--tester", "play", recording,
                    "--frames", str(frames), "--screenshot", shot], check=True,
                   capture_output=True)
    return user


def on_rule_card(x, y):
    return x < 236 and y < 86  # the background's picture of the rule


def components(px, width, height, colours):
    seen = bytearray(width * height)
    found = []
    for y in range(height):
        for x in range(width):
            if seen[y * width + x] or px[x, y] not in colours or on_rule_card(x, y):
                continue
            stack = [(x, y)]
            seen[y * width + x] = 1
            xs, ys = [], []
            while stack:
                a, b = stack.pop()
                xs.append(a)
                ys.append(b)
                for c, d in ((a + 1, b), (a - 1, b), (a, b + 1), (a, b - 1)):
                    if 0 <= c < width and 0 <= d < height and not seen[d * width + c] and \
                            px[c, d] in colours and not on_rule_card(c, d):
                        seen[d * width + c] = 1
                        stack.append((c, d))
            if len(xs) > 40:
                found.append((min(xs), min(ys), max(xs), max(ys),
                              sum(xs) / len(xs), sum(ys) / len(ys)))
    return found


def target(shot, aim=None, avoid=None):
    """A point on a germ (or with aim, on a cell of those colours) outside every red cell's
    and popped germ's box (or avoid's); None when there is none now; "over" once the room
    is back (its wall is blue, the game's stream pink)."""
    aim = aim or GERM_COLOURS
    avoid = avoid or [RED_CELL, POPPED]
    image = Image.open(shot).convert("RGB")
    px = image.load()
    width, height = image.size
    red, green, _ = px[width - 1, 0]
    if red < green:
        return "over"
    danger = []
    for x0, y0, x1, y1, _, _ in [box for colours in avoid
                                 for box in components(px, width, height, colours)]:
        mx, my = (x0 + x1) / 2, (y0 + y1) / 2
        hw, hh = max(32, (x1 - x0) / 2 + 6) + 14, max(32, (y1 - y0) / 2 + 6) + 14
        danger.append((mx - hw, my - hh, mx + hw, my + hh))
    best = None
    for x0, y0, x1, y1, cx, cy in components(px, width, height, aim):
        if x1 - x0 > 64 or y1 - y0 > 64 or x1 - x0 < 16:
            continue
        for y in range(y0 + 12, y1 - 11, 4):
            for x in range(x0 + 12, x1 - 11, 4):
                if px[x, y] not in aim or not (5 < x < 795 and 5 < y < 595):
                    continue
                if any(a <= x <= c and b <= y <= d for a, b, c, d in danger):
                    continue
                score = -abs(x - cx) - abs(y - cy)
                if best is None or score > best[0]:
                    best = (score, x, y)
    return None if best is None else best[1:]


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
            point = (target(shot, RED_CELL, [GERM_COLOURS, POPPED]) if LOST else
                     target(shot))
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
        write(actions, FIXTURE + ".txt")
        shutil.copyfile(shot, FIXTURE + ".png")
        print(f"{len(actions)} actions, {frames} frames")


if __name__ == "__main__":
    main()
