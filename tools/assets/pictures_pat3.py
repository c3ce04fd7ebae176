"""Floor 3's pictures beyond the rooms themselves: the ten safety tools (three signs and
seven fire extinguishers), the floor's tool cupboard and its door, and the patients Finn,
Cosmo and Pia.

Run through tools/assets/build, after pictures.py.
"""

import math

import pictures
from kivart import INK, Canvas, save, sheet, star_points
from pictures import (BLUE, CREAM, GREEN, GREY, ORANGE, PINK, PURPLE, RED, SKIN, WHITE,
                      YELLOW, GLOBAL, SCREENS, lighter, out, flame)

TOOLROOM3 = out(SCREENS, "floor3emptyroom")
HALL3 = out(SCREENS, "floor3hall1")
SPACEROOM = out(SCREENS, "floor3spaceroom")
ARTROOM = out(SCREENS, "floor3artroom")
FIREROOM = out(SCREENS, "floor3fireroom")

SMOKE = (214, 218, 230)

# -- the signs: one shape and colour each, a picture a child reads without words ----------


def draw_stopsign(c, x, y, s):
    pts = [(x + 24 * s + 26 * s * math.cos(math.radians(22.5 + i * 45)),
            y + 26 * s + 26 * s * math.sin(math.radians(22.5 + i * 45))) for i in range(8)]
    c.polygon(pts, RED, width=3 * s)
    # a raised open hand: stop!
    c.rect((x + 15 * s, y + 22 * s, x + 33 * s, y + 40 * s), WHITE, width=2 * s, radius=5 * s)
    for i in range(4):
        fx = x + (15 + i * 4.6) * s
        c.rect((fx, y + 10 * s, fx + 4 * s, y + 26 * s), WHITE, width=1.5 * s, radius=2 * s)


def draw_dropsign(c, x, y, s):
    c.polygon([(x + 24 * s, y), (x + 50 * s, y + 26 * s), (x + 24 * s, y + 52 * s),
               (x - 2 * s, y + 26 * s)], YELLOW, width=3 * s)
    # a big arrow pointing down to the floor
    c.polygon([(x + 19 * s, y + 10 * s), (x + 29 * s, y + 10 * s), (x + 29 * s, y + 26 * s),
               (x + 36 * s, y + 26 * s), (x + 24 * s, y + 40 * s), (x + 12 * s, y + 26 * s),
               (x + 19 * s, y + 26 * s)], INK, width=1 * s)
    c.line([(x + 12 * s, y + 44 * s), (x + 36 * s, y + 44 * s)], width=3 * s)


def draw_rollsign(c, x, y, s):
    c.circle(x + 24 * s, y + 26 * s, 26 * s, GREEN, width=3 * s)
    # two arrows chasing round: roll over and over
    c.arc((x + 10 * s, y + 12 * s, x + 38 * s, y + 40 * s), 200, 340, fill=WHITE, width=5 * s)
    c.arc((x + 10 * s, y + 12 * s, x + 38 * s, y + 40 * s), 20, 160, fill=WHITE, width=5 * s)
    c.polygon([(x + 36 * s, y + 13 * s), (x + 42 * s, y + 24 * s), (x + 30 * s, y + 22 * s)],
              WHITE, outline=None)
    c.polygon([(x + 12 * s, y + 39 * s), (x + 6 * s, y + 28 * s), (x + 18 * s, y + 30 * s)],
              WHITE, outline=None)


# -- the extinguishers: a colour and a pattern of their own, so no two look alike -------

EXTINGUISHERS = {
    "redfireextinguisher": (RED, "plain"),
    "bluefireextinguisher": (BLUE, "waves"),
    "greenfireextinguisher": (GREEN, "checks"),
    "orangefireextinguisher": (ORANGE, "zigzag"),
    "purplefireextinguisher": (PURPLE, "stars"),
    "polkadotfireextinguisher": (PINK, "dots"),
    "stripedfireextinguisher": (YELLOW, "stripes"),
}


def extinguisher_pattern(c, box, pattern, s):
    x0, y0, x1, y1 = box
    w = x1 - x0
    if pattern == "plain":  # the classic one: a white label with a flame
        c.rect((x0 + 4 * s, y0 + 12 * s, x1 - 4 * s, y0 + 30 * s), WHITE, width=2 * s,
               radius=3 * s)
        flame(c, (x0 + x1) / 2, y0 + 28 * s, 14 * s)
    elif pattern == "waves":
        for wy in (y0 + 12 * s, y0 + 26 * s):
            pts = [(x0 + 3 * s + i * (w - 6 * s) / 8,
                    wy + 3 * s * math.sin(i * math.pi / 2)) for i in range(9)]
            c.line(pts, fill=WHITE, width=3 * s)
    elif pattern == "checks":
        size = (w - 6 * s) / 3
        for row in range(3):
            for col in range(3):
                if (row + col) % 2 == 0:
                    cx = x0 + 3 * s + col * size
                    cy = y0 + 8 * s + row * size
                    c.rect((cx, cy, cx + size, cy + size), WHITE, outline=None)
    elif pattern == "zigzag":
        for zy in (y0 + 10 * s, y0 + 24 * s):
            pts = [(x0 + 3 * s + i * (w - 6 * s) / 4, zy + (6 * s if i % 2 else 0))
                   for i in range(5)]
            c.line(pts, fill=WHITE, width=3 * s)
    elif pattern == "stars":
        for sx, sy in ((0.32, 0.3), (0.68, 0.62)):
            c.polygon(star_points(x0 + w * sx, y0 + (y1 - y0) * sy, 7 * s, 3 * s), YELLOW,
                      width=1.5 * s)
    elif pattern == "dots":
        for dx, dy in ((0.28, 0.2), (0.72, 0.3), (0.4, 0.55), (0.75, 0.75), (0.25, 0.85)):
            c.circle(x0 + w * dx, y0 + (y1 - y0) * dy, 3.6 * s, WHITE, outline=None)
    elif pattern == "stripes":  # bold bars like a warning sign
        for i in range(4):
            sx = x0 + 2 * s + i * 7 * s
            c.polygon([(sx + 2 * s, y0 + 2 * s), (sx + 5 * s, y0 + 2 * s),
                       (sx + 3 * s, y1 - 4 * s), (sx, y1 - 4 * s)], INK, outline=None)


def draw_extinguisher(c, x, y, s, colour, pattern):
    # the hose, curling down from the nozzle
    c.line([(x + 30 * s, y + 6 * s), (x + 44 * s, y + 12 * s), (x + 46 * s, y + 30 * s)],
           width=4 * s)
    c.rect((x + 18 * s, y + 2 * s, x + 30 * s, y + 14 * s), GREY, width=3 * s, radius=2 * s)
    c.polygon([(x + 14 * s, y + 4 * s), (x + 30 * s, y), (x + 30 * s, y + 5 * s)], GREY,
              width=2 * s)  # the handle
    c.rect((x + 8 * s, y + 12 * s, x + 40 * s, y + 56 * s), colour, width=3 * s,
           radius=10 * s)
    extinguisher_pattern(c, (x + 10 * s, y + 16 * s, x + 38 * s, y + 52 * s), pattern, s)


def register_tools():
    pictures.TOOL_ART["stopsign"] = (
        lambda c, x, y, s, p=False: draw_stopsign(c, x, y, s), (255, 226, 226))
    pictures.TOOL_ART["dropsign"] = (
        lambda c, x, y, s, p=False: draw_dropsign(c, x, y, s), (255, 246, 214))
    pictures.TOOL_ART["rollsign"] = (
        lambda c, x, y, s, p=False: draw_rollsign(c, x, y, s), (226, 250, 226))
    for name, (colour, pattern) in EXTINGUISHERS.items():
        pictures.TOOL_ART[name] = (
            lambda c, x, y, s, p=False, colour=colour, pattern=pattern:
            draw_extinguisher(c, x, y, s, colour, pattern), lighter(colour, 80))
    return ["stopsign", "dropsign", "rollsign"] + list(EXTINGUISHERS)


# -- the floor's tool cupboard ----------------------------------------------------------

def toolroom3_background():
    # Three shelves: the signs on top, the extinguishers on the two below.
    c = Canvas(800, 600)
    pictures.wall_and_floor(c, (255, 236, 214), (200, 180, 200), line_y=470)
    # The top shelf reaches right: two of its signs stand clear of the exit question (x 220
    # to 580, down to y 155), at x 590 and 690.
    for y, right in ((170, 780), (300, 600), (430, 600)):
        c.rect((80, y, right, y + 16), (200, 150, 100), radius=4)
        for x in (110, right - 40):
            c.polygon([(x, y + 16), (x + 18, y + 16), (x, y + 26)], (170, 120, 80), width=3)
    c.rect((250, 30, 450, 90), WHITE, radius=14)  # a sign above: the fire-safety shelf
    flame(c, 300, 84, 44)
    c.line([(270, 40), (330, 80)], fill=RED, width=7)
    draw_stopsign(c, 370, 34, 0.95)
    save(c.opaque(), out(TOOLROOM3, "toolroom3.png"))


def cupboard_door():
    """The hall's way into the cupboard, 130 x 180: a sign (18,6)-(112,58) showing an
    extinguisher and a stop sign, and the door (6,64)-(124,176)."""
    c = Canvas(130, 180)
    c.rect((6, 64, 124, 176), (110, 180, 120), radius=10)
    c.rect((20, 78, 110, 118), lighter((110, 180, 120), 30), radius=8)
    c.circle(108, 146, 7, YELLOW)
    c.rect((18, 6, 112, 58), WHITE, radius=12)
    draw_extinguisher(c, 26, 8, 0.82, RED, "plain")
    draw_stopsign(c, 68, 12, 0.72)
    save(c.keyed(), out(HALL3, "cupboard.png"))


# -- the patients: frames of 180 x 250 ------------------------------------------------

def puff(c, x, y, r, colour=SMOKE):
    c.circle(x, y, r, colour, width=3)
    c.circle(x + r * 0.9, y - r * 0.5, r * 0.7, colour, width=3)


def cosmo_frame(mood, smoke):
    """Cosmo, 180 x 250: an astronaut in a white suit; smoke is the set of troubles left:
    "green" smoke from the backpack, "blue" smoke from the helmet, "boots" glowing hot."""
    c = Canvas(180, 250)
    c.rect((34, 112, 62, 196), GREY, width=4, radius=8)  # the backpack behind
    boots = (255, 120, 60) if "boots" in smoke else (120, 130, 150)
    for x in (58, 98):
        c.rect((x, 200, x + 24, 236), WHITE, radius=8)
        c.rect((x - 4, 228, x + 30, 246), boots, radius=6)
    if "boots" in smoke:
        for x in (52, 132):
            c.line([(x, 224), (x - 6 if x < 90 else x + 6, 212)], fill=ORANGE, width=4)
    c.rect((48, 118, 132, 210), WHITE, radius=22)
    c.rect((70, 140, 110, 170), (140, 210, 255), width=3, radius=6)  # the chest panel
    c.circle(80, 155, 4, RED, outline=None)
    c.circle(100, 155, 4, GREEN, outline=None)
    c.rect((28, 124, 50, 190), WHITE, radius=10)
    c.rect((130, 124, 152, 190), WHITE, radius=10)
    c.circle(90, 72, 56, WHITE, width=5)  # the helmet
    c.face(90, 76, 40, mood=mood, skin=(240, 200, 160))
    c.arc((44, 26, 136, 118), 200, 260, fill=(190, 230, 255), width=6)  # glass shine
    if "blue" in smoke:
        puff(c, 130, 24, 12, (150, 190, 255))
        puff(c, 146, 10, 8, (150, 190, 255))
    if "green" in smoke:
        puff(c, 22, 104, 14, (150, 220, 150))
        puff(c, 16, 78, 10, (150, 220, 150))
    return c.keyed()


def cosmo_sheet():
    # Six frames of 180 x 250: all three troubles (sad), blue smoke and hot boots (calm),
    # hot boots (calm), well (happy), ouch, talk.
    frames = [cosmo_frame("sad", {"green", "blue", "boots"}),
              cosmo_frame("calm", {"blue", "boots"}), cosmo_frame("calm", {"boots"}),
              cosmo_frame("happy", set()), cosmo_frame("ouch", {"green", "blue", "boots"}),
              cosmo_frame("talk", set())]
    save(sheet(1080, 250, [(f, i * 180, 0) for i, f in enumerate(frames)]),
         out(SPACEROOM, "cosmo.png"))


def pia_frame(mood, patches):
    """Pia, 180 x 250: a painter in a smock and a beret; each smouldering paint patch on
    her smock ("purple", "dots", "stripes") gives off a wisp of smoke."""
    c = Canvas(180, 250)
    hair = (60, 40, 30)
    c.circle(90, 76, 56, hair)
    for x in (66, 98):
        c.rect((x, 208, x + 16, 244), SKIN, radius=6)
    c.polygon([(58, 124), (122, 124), (146, 216), (34, 216)], CREAM)
    c.rect((32, 130, 50, 192), CREAM, radius=9)
    c.rect((130, 130, 148, 192), CREAM, radius=9)
    c.circle(41, 196, 9, SKIN)
    c.circle(139, 196, 9, SKIN)
    c.line([(139, 196), (162, 150)], fill=BROWN_BRUSH, width=5)  # her brush
    c.circle(163, 146, 5, BLUE)
    if "purple" in patches:
        c.ellipse((56, 140, 86, 164), PURPLE, width=3)
        puff(c, 62, 130, 9)
    if "dots" in patches:
        c.rect((92, 150, 122, 176), WHITE, width=3, radius=6)
        for dx, dy in ((99, 157), (114, 160), (104, 169)):
            c.circle(dx, dy, 3.5, PINK, outline=None)
        puff(c, 114, 138, 9)
    if "stripes" in patches:
        c.rect((66, 180, 102, 204), YELLOW, width=3, radius=6)
        for sx in (74, 84, 94):
            c.line([(sx, 184), (sx - 4, 200)], width=3)
        puff(c, 60, 176, 9)
    c.face(90, 84, 44, mood=mood)
    c.ellipse((40, 22, 136, 58), RED)  # the beret
    c.circle(90, 22, 6, RED, width=3)
    return c.keyed()


BROWN_BRUSH = (150, 96, 60)


def pia_sheet():
    # Six frames of 180 x 250: three patches (sad), two (calm), one (calm), well (happy),
    # ouch, talk.
    every = {"purple", "dots", "stripes"}
    frames = [pia_frame("sad", every), pia_frame("calm", {"dots", "stripes"}),
              pia_frame("calm", {"stripes"}), pia_frame("happy", set()),
              pia_frame("ouch", every), pia_frame("talk", set())]
    save(sheet(1080, 250, [(f, i * 180, 0) for i, f in enumerate(frames)]),
         out(ARTROOM, "pia.png"))


def main():
    for name in register_tools():
        pictures.tool_sheet(name)
    toolroom3_background()
    cupboard_door()
    cosmo_sheet()
    pia_sheet()


if __name__ == "__main__":
    main()
