"""Pictures for floors 1 and 2 that came with the second round of tools: the six tool sheets
(baking soda, shovel, blue and red water tanks, green and red oxygen masks) and the star
chart in the floor halls that counts the patients made well.

Run through tools/assets/build, after pictures.py.
"""

from kivart import INK, Canvas, save, sheet, star_points
from pictures import (BLUE, BROWN, CREAM, GREEN, GREY, ORANGE, RED, SCREENS, TOOL_ART, WHITE,
                      YELLOW, out, tool_sheet)

LEAF = (70, 170, 80)
WARM_RED = (225, 60, 60)
ICE_BLUE = (70, 140, 230)


def draw_bakingsoda(c, x, y, s):
    """An orange box with a white fizzy label and bubbles rising from its open top."""
    c.rect((x + 4 * s, y + 14 * s, x + 44 * s, y + 56 * s), ORANGE, width=3 * s, radius=4 * s)
    c.polygon([(x + 4 * s, y + 14 * s), (x + 10 * s, y + 6 * s), (x + 38 * s, y + 6 * s),
               (x + 44 * s, y + 14 * s)], (255, 200, 120), width=3 * s)
    c.ellipse((x + 10 * s, y + 24 * s, x + 38 * s, y + 48 * s), WHITE, width=2 * s)
    for bx, by, r in ((18, 36, 4), (27, 31, 3), (29, 41, 3)):
        c.circle(x + bx * s, y + by * s, r * s, (170, 220, 255), width=1.5 * s)
    for bx, by, r in ((14, 2, 3), (24, -2, 4), (34, 3, 3)):
        c.circle(x + bx * s, y + by * s, r * s, (200, 235, 255), width=2 * s)


def draw_shovel(c, x, y, s):
    """A little garden shovel: a wooden handle with a grip and a red blade."""
    c.line([(x + 38 * s, y + 4 * s), (x + 18 * s, y + 34 * s)], fill=INK, width=10 * s)
    c.line([(x + 38 * s, y + 4 * s), (x + 18 * s, y + 34 * s)], fill=BROWN, width=5 * s)
    c.rect((x + 32 * s, y - 2 * s, x + 48 * s, y + 8 * s), YELLOW, width=3 * s, radius=4 * s)
    c.polygon([(x + 18 * s, y + 26 * s), (x + 28 * s, y + 36 * s), (x + 14 * s, y + 56 * s),
               (x + 2 * s, y + 56 * s), (x + 2 * s, y + 44 * s)], RED, width=3 * s)


def draw_tank(c, x, y, s, colour, mark):
    """A round water tank with a tap; mark is "drop" (cool water) or "steam" (warm)."""
    c.rect((x + 8 * s, y + 10 * s, x + 40 * s, y + 56 * s), colour, width=3 * s, radius=12 * s)
    c.rect((x + 18 * s, y + 4 * s, x + 30 * s, y + 12 * s), GREY, width=3 * s, radius=2 * s)
    c.rect((x + 38 * s, y + 38 * s, x + 48 * s, y + 44 * s), GREY, width=2 * s)
    c.rect((x + 12 * s, y + 18 * s, x + 20 * s, y + 44 * s), WHITE, outline=None, radius=3 * s)
    if mark == "drop":
        c.polygon([(x + 28 * s, y + 22 * s), (x + 22 * s, y + 34 * s), (x + 28 * s, y + 40 * s),
                   (x + 34 * s, y + 34 * s)], (200, 235, 255), width=2 * s)
    else:
        for dx in (22, 30):
            c.arc((x + (dx - 4) * s, y + 22 * s, x + (dx + 4) * s, y + 32 * s), 90, 270,
                  fill=WHITE, width=3 * s)
            c.arc((x + (dx - 4) * s, y + 30 * s, x + (dx + 4) * s, y + 40 * s), 270, 90,
                  fill=WHITE, width=3 * s)


def draw_coloured_mask(c, x, y, s, colour, light):
    """An oxygen mask in one colour, its strap behind and its tube curling down."""
    c.arc((x - 2 * s, y + 2 * s, x + 50 * s, y + 42 * s), 180, 360, fill=INK, width=4 * s)
    c.ellipse((x + 6 * s, y + 8 * s, x + 42 * s, y + 38 * s), colour, width=3 * s)
    c.ellipse((x + 14 * s, y + 14 * s, x + 34 * s, y + 30 * s), light, outline=None)
    c.line([(x + 24 * s, y + 38 * s), (x + 24 * s, y + 46 * s), (x + 40 * s, y + 54 * s)],
           fill=colour, width=5 * s)


NEW_TOOLS = {
    "bakingsoda": (lambda c, x, y, s, p=False: draw_bakingsoda(c, x, y, s), (255, 240, 210)),
    "shovel": (lambda c, x, y, s, p=False: draw_shovel(c, x, y, s), (235, 245, 210)),
    "bluewatertank": (lambda c, x, y, s, p=False: draw_tank(c, x, y, s, ICE_BLUE, "drop"),
                      (215, 235, 255)),
    "redwatertank": (lambda c, x, y, s, p=False: draw_tank(c, x, y, s, WARM_RED, "steam"),
                     (255, 225, 215)),
    "greenoxygenmask": (lambda c, x, y, s, p=False:
                        draw_coloured_mask(c, x, y, s, LEAF, (200, 245, 200)), (225, 250, 225)),
    "redoxygenmask": (lambda c, x, y, s, p=False:
                      draw_coloured_mask(c, x, y, s, WARM_RED, (255, 210, 210)), (255, 228, 228)),
}


def chart_frame(stars):
    """The star chart, 160 x 90: a board with a red cross and two stars, `stars` of them
    gold (one for each patient of the floor made well)."""
    c = Canvas(160, 90)
    c.rect((3, 3, 157, 87), CREAM, width=5, radius=12)
    c.rect((70, 10, 90, 18), RED, outline=None)
    c.rect((76, 4, 84, 24), RED, outline=None)
    for i, cx in enumerate((45, 115)):
        gold = i < stars
        c.polygon(star_points(cx, 56, 26, 11), YELLOW if gold else WHITE,
                  width=4 if gold else 3)
        if gold:
            c.circle(cx, 58, 4, GREEN, outline=None)
    return c.keyed()


def star_chart():
    # Three frames of 160 x 90 side by side: no star, one star, two stars.
    save(sheet(480, 90, [(chart_frame(n), n * 160, 0) for n in range(3)]),
         out(SCREENS, "floor1hall1", "starchart.png"))


def main():
    TOOL_ART.update(NEW_TOOLS)
    for name in NEW_TOOLS:
        tool_sheet(name)
    star_chart()


if __name__ == "__main__":
    main()
