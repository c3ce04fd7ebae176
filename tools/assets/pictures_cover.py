"""Pictures of the help screen (the body chart, its stars and question) and the intro's
help and goodbye buttons. Run through tools/assets/build after pictures.py; the frame
layouts are noted beside each sheet."""

import os
import sys

from kivart import INK, Canvas, save, sheet, star_points
from pictures import BLUE, CREAM, GREEN, RED, SCREENS, SKIN, WHITE, YELLOW, ORANGE, PINK, \
    wall_and_floor

HELP = os.path.join(SCREENS, "helpscreen")


def round_button(face, draw_glyph):
    # 96 x 96: a round button with a white sign.
    c = Canvas(96, 96)
    c.circle(48, 48, 44, face, width=6)
    draw_glyph(c)
    return c.keyed()


def help_button():
    def glyph(c):
        c.text((48, 50), "?", 58, WHITE, stroke=4)
    save(round_button(BLUE, glyph), os.path.join(SCREENS, "introscreen", "helpbutton.png"))


def bye_button():
    def glyph(c):  # an open door
        c.rect((30, 20, 66, 78), ORANGE, width=4, radius=3)
        c.polygon([(30, 20), (52, 28), (52, 84), (30, 78)], WHITE, width=4)
        c.circle(47, 54, 3, INK, outline=None)
    save(round_button(RED, glyph), os.path.join(SCREENS, "introscreen", "byebutton.png"))


def fresh_button():
    def glyph(c):  # a round arrow: start again
        c.arc((24, 24, 72, 72), 40, 330, fill=WHITE, width=9)
        c.polygon([(62, 20), (78, 40), (56, 44)], WHITE, width=3)
    save(round_button(GREEN, glyph), os.path.join(HELP, "fresh.png"))


def help_background():
    c = Canvas(800, 600)
    wall_and_floor(c, (214, 240, 214), (200, 220, 190))
    c.rect((250, 20, 550, 90), CREAM, radius=20)
    c.text((400, 56), "My body", 40, RED, stroke=4)
    save(c.opaque(), os.path.join(HELP, "help.png"))


def body_chart():
    # 220 x 340, one frame. Regions (bodyregions.txt): head 60-160 x 10-110, heart
    # 110-160 x 140-190, tummy 60-160 x 200-270.
    c = Canvas(220, 340)
    c.rect((40, 120, 180, 290), BLUE, radius=40)               # shirt
    c.rect((6, 130, 52, 250), SKIN, radius=22)                 # arms
    c.rect((168, 130, 214, 250), SKIN, radius=22)
    c.rect((62, 280, 102, 336), BLUE, radius=14)               # legs
    c.rect((118, 280, 158, 336), BLUE, radius=14)
    c.face(110, 62, 52, mood="happy", skin=SKIN)
    c.polygon([(135, 190), (112, 164), (112, 150), (122, 142), (135, 152), (148, 142),
               (158, 150), (158, 164)], RED, width=4)          # heart
    c.circle(110, 236, 30, PINK, width=4)                      # tummy
    save(c.keyed(), os.path.join(HELP, "body.png"))


def stars():
    # Four frames of 240 x 80 side by side: no, one, two and three stars lit.
    frames = []
    for lit in range(4):
        c = Canvas(240, 80)
        for i in range(3):
            c.polygon(star_points(40 + 80 * i, 42, 36, 15), YELLOW if i < lit else CREAM,
                      width=5)
        frames.append((c.keyed(), 240 * lit, 0))
    save(sheet(960, 80, frames), os.path.join(HELP, "stars.png"))


def question():
    # 110 x 100: a speech bubble with a question mark.
    c = Canvas(110, 100)
    c.polygon([(30, 70), (20, 96), (54, 72)], WHITE, width=5)
    c.ellipse((6, 6, 104, 78), WHITE, width=5)
    c.polygon([(30, 70), (22, 92), (52, 70)], WHITE, outline=None)
    c.text((55, 43), "?", 44, ORANGE, stroke=4)
    save(c.keyed(), os.path.join(HELP, "question.png"))


def main():
    help_button()
    bye_button()
    fresh_button()
    help_background()
    body_chart()
    stars()
    question()


if __name__ == "__main__":
    main()
