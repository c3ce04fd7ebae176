"""The star tally shown in every hall (one badge per count, a big star and the number) and
the tool room's button that puts every tool back on its shelf.
Run through tools/assets/build after pictures.py; the frame layout is noted below."""

import os

from kivart import Canvas, save, sheet, star_points
from pictures import BLUE, BROWN, CREAM, SCREENS, WHITE, YELLOW, ORANGE

POINTS = os.path.join(SCREENS, "points")

# The tally counts up to TOP stars; frame n shows n. Frames of 140 x 72, ten to a row.
TOP = 40
FRAME_W, FRAME_H, PER_ROW = 140, 72, 10


def tally_frame(count):
    c = Canvas(FRAME_W, FRAME_H)
    c.rect((4, 4, FRAME_W - 4, FRAME_H - 4), CREAM, radius=24, width=5)
    c.polygon(star_points(33, 37, 26, 11), YELLOW if count else WHITE, width=4)
    c.text((98, 38), str(count), 34, ORANGE, stroke=4)
    return c.keyed()


def tally():
    rows = (TOP + PER_ROW) // PER_ROW
    frames = [(tally_frame(n), FRAME_W * (n % PER_ROW), FRAME_H * (n // PER_ROW))
              for n in range(TOP + 1)]
    save(sheet(FRAME_W * PER_ROW, FRAME_H * rows, frames), os.path.join(POINTS, "points.png"))


def tidy_button():
    # 80 x 80, one frame: a round button with an arrow going up onto a shelf ("put
    # everything back").
    c = Canvas(80, 80)
    c.circle(40, 40, 36, BLUE, width=5)
    c.rect((16, 20, 64, 28), BROWN, width=3, radius=2)
    c.polygon([(40, 30), (58, 48), (47, 48), (47, 64), (33, 64), (33, 48), (22, 48)], WHITE,
              width=3)
    save(c.keyed(), os.path.join(SCREENS, "floor1emptyroom", "tidy.png"))


def main():
    os.makedirs(POINTS, exist_ok=True)
    tally()
    tidy_button()


if __name__ == "__main__":
    main()
