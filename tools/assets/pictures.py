"""Draws every picture of the sample game into data/Info.

Run through tools/assets/build. Each function draws one picture (or one sprite sheet whose
frame layout the data's frame files follow; the layouts are noted beside each sheet).
"""

import math
import os
import sys

from PIL import Image, ImageFilter

from kivart import INK, KEY, Canvas, save, sheet, star_points

ROOT = os.path.join(sys.argv[1] if len(sys.argv) > 1 else "data", "Info")
GLOBAL = os.path.join(ROOT, "GlobalReferences")
SCREENS = os.path.join(ROOT, "screens")
ROLEMODEL = os.path.join(ROOT, "rolemodel")
PROMPT = os.path.join(ROOT, "prompt")

WHITE = (255, 255, 255)
SKIN = (255, 214, 170)
SKIN2 = (196, 134, 90)
RED = (232, 72, 72)
ORANGE = (255, 160, 50)
YELLOW = (255, 214, 60)
GREEN = (92, 196, 96)
TEAL = (60, 180, 170)
BLUE = (80, 150, 235)
PURPLE = (160, 110, 220)
PINK = (255, 150, 190)
CREAM = (255, 244, 214)
BROWN = (150, 96, 60)
GREY = (150, 160, 176)


def out(*parts):
    return os.path.join(*parts)


# -- people -----------------------------------------------------------------------------

def doctor_frame(mood="happy", arm="down"):
    """The doctor, 140 x 230: white coat, teal scrubs, stethoscope, brown hair."""
    c = Canvas(140, 230)
    # legs and shoes
    c.rect((46, 182, 66, 220), TEAL, radius=6)
    c.rect((74, 182, 94, 220), TEAL, radius=6)
    c.rect((38, 212, 68, 226), (80, 70, 90), radius=6)
    c.rect((72, 212, 102, 226), (80, 70, 90), radius=6)
    # arm behind (left, always down)
    c.rect((16, 100, 38, 176), WHITE, radius=10)
    c.circle(27, 178, 10, SKIN)
    # coat
    c.polygon([(36, 92), (104, 92), (114, 196), (26, 196)], WHITE)
    c.polygon([(58, 92), (82, 92), (70, 124)], TEAL, width=3)
    c.line([(70, 124), (70, 194)], width=3)
    c.rect((80, 150, 100, 166), (220, 236, 250), width=3, radius=3)  # pocket
    # stethoscope
    c.arc((48, 84, 92, 140), 10, 170, fill=(70, 70, 90), width=4)
    c.circle(88, 136, 6, GREY, width=3)
    # right arm
    if arm == "down":
        c.rect((102, 100, 124, 176), WHITE, radius=10)
        c.circle(113, 178, 10, SKIN)
    else:
        lift = 0 if arm == "up1" else 14
        c.polygon([(100, 104), (118, 96), (132, 40 + lift), (116, 34 + lift)], WHITE)
        c.circle(126, 30 + lift, 12, SKIN)
        for i in range(3):  # waving fingers
            c.line([(120 + i * 5, 20 + lift), (121 + i * 5, 12 + lift)], width=4)
    # head
    c.circle(70, 52, 40, (110, 70, 40))  # hair behind
    c.face(70, 58, 34, mood=mood)
    c.arc((36, 18, 104, 70), 190, 350, fill=(110, 70, 40), width=14)  # fringe
    return c.keyed()


def ann_frame(mood, hand):
    """Ann, 180 x 250: a girl holding up a sore hand (hand: red, pink, well)."""
    c = Canvas(180, 250)
    hair = (240, 170, 60)
    c.circle(90, 74, 62, hair)  # hair
    c.circle(34, 96, 18, hair)
    c.circle(146, 96, 18, hair)
    # dress and legs
    c.rect((66, 210, 82, 244), SKIN, radius=6)
    c.rect((98, 210, 114, 244), SKIN, radius=6)
    c.polygon([(62, 128), (118, 128), (140, 218), (40, 218)], PURPLE)
    c.circle(90, 170, 6, YELLOW, width=3)
    # arm down on the left
    c.rect((38, 134, 56, 196), SKIN, radius=9)
    # raised sore arm on the right
    c.polygon([(112, 136), (126, 130), (150, 96), (138, 88)], SKIN)
    colour = {"red": (240, 70, 70), "pink": (255, 160, 160), "well": SKIN}[hand]
    c.circle(152, 86, 18, colour)
    if hand == "red":
        for a in (-40, 0, 40):  # little sore lines
            r = math.radians(a - 90)
            c.line([(152 + 24 * math.cos(r), 86 + 24 * math.sin(r)),
                    (152 + 32 * math.cos(r), 86 + 32 * math.sin(r))], fill=RED, width=4)
    if hand == "well":
        c.rect((140, 80, 164, 92), WHITE, width=3, radius=4)  # a plaster
    c.face(90, 80, 46, mood=mood)
    return c.keyed()


def person_pictures():
    # The suit the photo wizard puts a face on (64 x 96), and the default figure
    # (64 x 128): a drawn head above the same suit.
    suit = Canvas(64, 96)
    suit.polygon([(12, 6), (52, 6), (60, 92), (4, 92)], WHITE, width=3)
    suit.polygon([(24, 6), (40, 6), (32, 26)], TEAL, width=2)
    suit.line([(32, 26), (32, 90)], width=2)
    suit.arc((16, 0, 48, 36), 10, 170, fill=(70, 70, 90), width=3)
    suit_img = suit.keyed()
    save(suit_img, out(GLOBAL, "images", "person", "doctorsuit.bmp"))
    head = Canvas(32, 32)
    head.circle(16, 16, 14, (110, 70, 40), width=2)
    head.face(16, 18, 11, mood="happy")
    figure = sheet(64, 128, [(suit_img, 0, 32), (head.keyed(), 16, 0)])
    save(figure, out(GLOBAL, "images", "person", "doctor.bmp"))


# -- tools: sheets of 240 x 144 --------------------------------------------------------
# icon (0,0,80,80) for the tool bar, shelf (80,0,80,80), empty (160,0,80,80),
# cursor (0,80,64,64) with its hot spot at (16, 8).

def draw_hand(c, x, y, s, pointing=False):
    if pointing:
        c.rect((x + 10 * s, y + 2 * s, x + 20 * s, y + 30 * s), SKIN, width=3 * s, radius=5 * s)
        c.rect((x + 8 * s, y + 22 * s, x + 40 * s, y + 50 * s), SKIN, width=3 * s,
               radius=9 * s)
        for i in range(3):
            c.line([(x + (22 + i * 7) * s, y + 24 * s), (x + (22 + i * 7) * s, y + 30 * s)],
                   width=2 * s)
    else:
        for i, h in enumerate((22, 28, 30, 26)):
            fx = x + (8 + i * 9) * s
            c.rect((fx, y + (34 - h) * s, fx + 8 * s, y + 34 * s), SKIN, width=3 * s,
                   radius=4 * s)
        c.rect((x + 6 * s, y + 22 * s, x + 44 * s, y + 52 * s), SKIN, width=3 * s,
               radius=10 * s)
        c.polygon([(x + 6 * s, y + 34 * s), (x - 4 * s, y + 22 * s), (x + 2 * s, y + 18 * s),
                   (x + 12 * s, y + 28 * s)], SKIN, width=3 * s)


def draw_book(c, x, y, s):
    c.rect((x, y, x + 44 * s, y + 52 * s), RED, width=3 * s, radius=5 * s)
    c.rect((x + 38 * s, y + 4 * s, x + 46 * s, y + 50 * s), CREAM, width=2 * s)
    c.rect((x + 15 * s, y + 14 * s, x + 27 * s, y + 38 * s), WHITE, outline=None)
    c.rect((x + 9 * s, y + 20 * s, x + 33 * s, y + 32 * s), WHITE, outline=None)


def draw_sponge(c, x, y, s):
    c.rect((x, y + 8 * s, x + 50 * s, y + 44 * s), YELLOW, width=3 * s, radius=9 * s)
    for hx, hy, r in ((12, 20, 4), (28, 30, 5), (40, 18, 3), (18, 36, 3), (38, 36, 3)):
        c.circle(x + hx * s, y + hy * s, r * s, (230, 170, 40), outline=None)
    for dx in (8, 24, 40):  # drops of cool water
        c.polygon([(x + dx * s, y + 46 * s), (x + (dx - 4) * s, y + 54 * s),
                   (x + (dx + 4) * s, y + 54 * s)], BLUE, width=2 * s)


def draw_lotion(c, x, y, s):
    c.rect((x + 14 * s, y, x + 32 * s, y + 12 * s), WHITE, width=3 * s, radius=3 * s)
    c.rect((x + 4 * s, y + 10 * s, x + 42 * s, y + 56 * s), (150, 220, 255), width=3 * s,
           radius=10 * s)
    c.polygon([(x + 23 * s, y + 20 * s), (x + 14 * s, y + 36 * s), (x + 23 * s, y + 46 * s),
               (x + 32 * s, y + 36 * s)], WHITE, width=2 * s)


def draw_thermometer(c, x, y, s):
    c.polygon([(x + 38 * s, y), (x + 48 * s, y + 10 * s), (x + 18 * s, y + 40 * s),
               (x + 8 * s, y + 30 * s)], WHITE, width=3 * s)
    c.line([(x + 40 * s, y + 8 * s), (x + 18 * s, y + 30 * s)], fill=RED, width=4 * s)
    c.circle(x + 10 * s, y + 40 * s, 9 * s, RED, width=3 * s)


def draw_mask(c, x, y, s):
    c.arc((x - 2 * s, y + 2 * s, x + 50 * s, y + 42 * s), 180, 360, fill=INK, width=4 * s)
    c.ellipse((x + 6 * s, y + 8 * s, x + 42 * s, y + 38 * s), (120, 180, 255), width=3 * s)
    c.ellipse((x + 14 * s, y + 14 * s, x + 34 * s, y + 30 * s), (200, 230, 255), outline=None)
    c.line([(x + 24 * s, y + 38 * s), (x + 24 * s, y + 46 * s), (x + 40 * s, y + 54 * s)],
           fill=(120, 180, 255), width=5 * s)


def draw_battery(c, x, y, s):
    c.rect((x + 18 * s, y, x + 30 * s, y + 8 * s), GREY, width=3 * s, radius=2 * s)
    c.rect((x + 6 * s, y + 6 * s, x + 42 * s, y + 56 * s), INK, radius=7 * s)
    c.rect((x + 11 * s, y + 26 * s, x + 37 * s, y + 51 * s), GREEN, outline=None,
           radius=3 * s)
    c.line([(x + 24 * s, y + 12 * s), (x + 24 * s, y + 22 * s)], fill=WHITE, width=3 * s)
    c.line([(x + 19 * s, y + 17 * s), (x + 29 * s, y + 17 * s)], fill=WHITE, width=3 * s)


TOOL_ART = {
    "hand": (lambda c, x, y, s, p=False: draw_hand(c, x, y, s, p), (250, 236, 200)),
    "medicalbook": (lambda c, x, y, s, p=False: draw_book(c, x, y, s), (255, 220, 220)),
    "sponge": (lambda c, x, y, s, p=False: draw_sponge(c, x, y, s), (210, 236, 255)),
    "burnlotion": (lambda c, x, y, s, p=False: draw_lotion(c, x, y, s), (220, 250, 220)),
    "thermometer": (lambda c, x, y, s, p=False: draw_thermometer(c, x, y, s), (255, 236, 210)),
    "blueoxygenmask": (lambda c, x, y, s, p=False: draw_mask(c, x, y, s), (220, 236, 255)),
    "battery": (lambda c, x, y, s, p=False: draw_battery(c, x, y, s), (230, 250, 210)),
}


def tool_sheet(name):
    art, tile = TOOL_ART[name]
    icon = Canvas(80, 80)
    icon.rect((3, 3, 77, 77), tile, radius=16)
    art(icon, 16, 12, 1)
    shelf = Canvas(80, 80)
    art(shelf, 16, 12, 1)
    empty = Canvas(80, 80)
    empty.ellipse((14, 62, 66, 74), (150, 120, 90), outline=None)  # where it stood
    cur = Canvas(64, 64)
    if name == "hand":
        draw_hand(cur, 6, 6, 1, pointing=True)  # fingertip at (16, 8)
    else:
        cur.circle(16, 8, 5, WHITE, width=3)  # the hot spot, marked
        art(cur, 12, 12, 0.85)
    picture = sheet(240, 144, [(icon.keyed(), 0, 0), (shelf.keyed(), 80, 0),
                               (empty.keyed(), 160, 0), (cur.keyed(), 0, 80)])
    save(picture, out(GLOBAL, "tools", name, name + ".png"))


# -- backgrounds (800 x 600) ----------------------------------------------------------

def wall_and_floor(c, wall, floor, line_y=440):
    c.vgradient((0, 0, 800, line_y), wall, tuple(max(0, v - 30) for v in wall))
    c.rect((0, line_y, 800, 600), floor, outline=None)
    for x in range(0, 800, 80):  # floor tiles
        c.line([(x, line_y), (x - 60, 600)], fill=tuple(v - 20 for v in floor), width=2)
    c.rect((0, line_y - 14, 800, line_y), (230, 220, 200), outline=INK, width=3)


def intro_background():
    c = Canvas(800, 600)
    c.vgradient((0, 0, 800, 600), (130, 200, 255), (200, 240, 255))
    for cx, cy in ((120, 120), (640, 90), (420, 170)):
        for dx, r in ((-30, 26), (0, 36), (32, 28)):
            c.circle(cx + dx, cy, r, WHITE, outline=None)
    c.ellipse((-200, 420, 520, 820), (120, 210, 110), width=4)
    c.ellipse((300, 440, 1000, 840), (90, 190, 100), width=4)
    c.text((400, 62), "Kiv Doctor", 64, YELLOW, stroke=5)
    c.rect((360, 96, 440, 110), RED, outline=None, radius=6)  # a little cross under it
    c.rect((393, 80, 407, 126), RED, outline=None, radius=6)
    save(c.opaque(), out(SCREENS, "introscreen", "intro.png"))


def hall_background():
    c = Canvas(800, 600)
    wall_and_floor(c, (255, 236, 190), (190, 210, 230))
    c.rect((0, 110, 800, 130), (120, 190, 230), outline=None)  # a friendly stripe
    for x in range(20, 800, 120):
        c.circle(x, 120, 6, WHITE, outline=None)
    save(c.opaque(), out(SCREENS, "floor1hall1", "hall.png"))


def room_background():
    c = Canvas(800, 600)
    wall_and_floor(c, (220, 240, 255), (230, 200, 160))
    c.rect((470, 150, 630, 290), (170, 220, 255), radius=10)  # window
    c.line([(550, 150), (550, 290)], width=4)
    c.line([(470, 220), (630, 220)], width=4)
    c.circle(600, 185, 18, YELLOW, outline=None)
    c.rect((40, 330, 300, 400), WHITE, radius=12)  # bed
    c.rect((40, 300, 110, 340), (255, 220, 230), radius=12)  # pillow
    c.rect((30, 390, 50, 450), (170, 130, 90), radius=4)
    c.rect((290, 390, 310, 450), (170, 130, 90), radius=4)
    save(c.opaque(), out(SCREENS, "floor1door1room", "room.png"))


def workshop_background():
    # Robo's room on floor 2: a tidy workshop with a charging plug on the wall.
    c = Canvas(800, 600)
    wall_and_floor(c, (225, 235, 250), (190, 200, 215))
    c.rect((40, 330, 300, 400), (200, 210, 225), radius=12)  # a low work bench
    for x in (60, 280):
        c.rect((x - 10, 390, x + 10, 450), GREY, radius=4)
    c.rect((500, 170, 560, 240), WHITE, radius=10)  # the plug socket
    for x in (518, 542):
        c.rect((x - 4, 190, x + 4, 210), INK, outline=None, radius=2)
    for i in range(6):  # gears on a shelf
        c.circle(600 + i * 30, 120, 11, (180, 190, 210) if i % 2 else YELLOW, width=3)
    save(c.opaque(), out(SCREENS, "floor2door1room", "workshop.png"))


def toolroom_background():
    c = Canvas(800, 600)
    wall_and_floor(c, (230, 250, 220), (210, 190, 160))
    # Three long shelves with brackets, each under a row of 80 x 80 tools (tops at y 20, 156
    # and 302). The top row keeps clear of the exit question (x 220 to 580): x 130, 590 and
    # 690; the middle row at x 130, 270, 410, 550 and 690; the bottom row at x 130 to 550.
    for y, right in ((96, 780), (230, 780), (380, 650)):
        c.rect((100, y, right, y + 18), (200, 150, 100), radius=4)
        for x in (130, right - 40):
            c.polygon([(x, y + 18), (x + 20, y + 18), (x, y + 44)], (170, 120, 80), width=3)
    save(c.opaque(), out(SCREENS, "floor1emptyroom", "toolroom.png"))


def elevator_background():
    c = Canvas(800, 600)
    c.vgradient((0, 0, 800, 600), (205, 215, 228), (160, 172, 190))
    for x in (60, 240, 560, 740):
        c.line([(x, 0), (x, 600)], fill=(140, 150, 168), width=3)
    c.rect((0, 470, 800, 600), (120, 130, 150), outline=INK, width=3)
    c.rect((300, 150, 500, 480), (90, 100, 120), radius=20)  # the button panel
    c.rect((340, 80, 460, 130), (40, 40, 60), radius=10)  # floor display
    c.polygon([(380, 118), (400, 92), (420, 118)], (120, 255, 120), width=2)
    save(c.opaque(), out(SCREENS, "elevator", "elevator.png"))


def bobbler_background():
    # Inside the body: a soft pink stream with floating bubbles; the rules sit top left.
    c = Canvas(800, 600)
    c.vgradient((0, 0, 800, 600), (255, 226, 232), (250, 180, 200))
    for i in range(26):
        x = (i * 137) % 800
        y = (i * 89) % 600
        r = 10 + (i * 7) % 26
        c.circle(x, y, r, (255, 240, 244), width=3)
    rules_strip(c, 10, 10, germ, blood_cell)
    save(c.opaque(), out(SCREENS, "bobblerscreen", "bobbler.png"))


# -- sprites of the screens ----------------------------------------------------------------

def play_button():
    # Two frames of 200 x 200: a big green play button and the same, a little bigger.
    frames = []
    for r in (84, 94):
        c = Canvas(200, 200)
        c.circle(100, 100, r, GREEN, width=7)
        c.polygon([(78, 60), (78, 140), (146, 100)], WHITE, width=6)
        frames.append((c.keyed(), len(frames) * 200, 0))
    save(sheet(400, 200, frames), out(SCREENS, "introscreen", "play.png"))


DOOR_COLOURS = {"door1": BLUE, "door2": ORANGE, "toolroom": GREEN, "elevator": GREY}


def door_frame(kind):
    """A door of 150 x 270: sign (35,8)-(115,62), door panel (8,70)-(142,268)."""
    c = Canvas(150, 270)
    colour = DOOR_COLOURS[kind]
    c.rect((8, 70, 142, 268), colour, radius=10)
    if kind == "elevator":
        c.line([(75, 72), (75, 266)], width=5)
    else:
        c.rect((26, 90, 124, 160), tuple(min(255, v + 40) for v in colour), radius=8)
        c.circle(120, 190, 8, YELLOW)
    c.rect((35, 8, 115, 62), WHITE, radius=12)
    if kind in ("door1", "door2"):
        c.text((75, 36), kind[-1], 34, colour, stroke=3)
    elif kind == "toolroom":
        draw_sponge(c, 50, 10, 0.55)
        draw_thermometer(c, 80, 14, 0.6)
    else:
        c.polygon([(60, 30), (72, 16), (84, 30)], colour, width=3)
        c.polygon([(60, 38), (72, 52), (84, 38)], colour, width=3)
    return c.keyed()


def doors():
    parts = [(door_frame(k), i * 150, 0) for i, k in
             enumerate(("door1", "door2", "toolroom", "elevator"))]
    save(sheet(600, 270, parts), out(SCREENS, "floor1hall1", "doors.png"))


def ann():
    # Five frames of 180 x 250: sad, calm, happy, ouch, talk.
    frames = [ann_frame("sad", "red"), ann_frame("calm", "pink"), ann_frame("happy", "well"),
              ann_frame("ouch", "red"), ann_frame("talk", "well")]
    save(sheet(900, 250, [(f, i * 180, 0) for i, f in enumerate(frames)]),
         out(SCREENS, "floor1door1room", "ann.png"))


def ben_frame(mood, trouble=None):
    """Ben, 180 x 250: a boy in a striped jumper. trouble: "sand" (buried to his tummy in
    the sandpit), "tummy" (a sore tummy, a red swirl on it), "cough" (pale, cough puffs),
    or None (well)."""
    c = Canvas(180, 250)
    well = trouble is None
    skin = SKIN if well else (240, 220, 200)
    c.rect((66, 210, 82, 244), (80, 90, 140), radius=6)
    c.rect((98, 210, 114, 244), (80, 90, 140), radius=6)
    c.polygon([(56, 128), (124, 128), (130, 218), (50, 218)], ORANGE)
    for sy in (155, 185):
        c.line([(54, sy), (126, sy)], fill=YELLOW, width=6)
    c.rect((36, 134, 54, 196), ORANGE, radius=9)
    c.rect((126, 134, 144, 196), ORANGE, radius=9)
    c.circle(90, 62, 50, (60, 40, 30))
    c.face(90, 80, 46, mood=mood, skin=skin, cheeks=well)
    if trouble == "cough":  # little cough puffs
        for cx, cy, r in ((150, 92, 9), (164, 76, 7), (174, 60, 5)):
            c.circle(cx, cy, r, (225, 232, 240), width=3)
    elif trouble == "tummy":  # a sore swirl on the tummy, a hand on it
        c.arc((72, 150, 108, 186), 0, 300, fill=RED, width=5)
        c.arc((82, 160, 98, 176), 90, 360, fill=RED, width=4)
        c.circle(64, 190, 11, skin)
    elif trouble == "sand":  # the sandpit heaped up to his tummy, a bucket on top
        sand = (240, 205, 120)
        c.polygon([(4, 248), (10, 200), (40, 160), (90, 150), (140, 160), (170, 200),
                   (176, 248)], sand)
        for dx, dy in ((40, 200), (90, 180), (130, 215), (70, 230)):
            c.circle(dx, dy, 3, (200, 160, 80), outline=None)
        c.polygon([(126, 146), (154, 146), (150, 168), (130, 168)], BLUE, width=3)
    return c.keyed()


def ben():
    # Five frames of 180 x 250: sand (buried), tummy (sore tummy), cough (coughing), happy,
    # ouch.
    frames = [ben_frame("sad", "sand"), ben_frame("sad", "tummy"), ben_frame("sad", "cough"),
              ben_frame("happy"), ben_frame("ouch", "cough")]
    save(sheet(900, 250, [(f, i * 180, 0) for i, f in enumerate(frames)]),
         out(SCREENS, "floor1door2room", "ben.png"))


def robo_frame(mood, charged, trouble=None):
    """Robo, 180 x 250: a round-headed robot; a low battery shows red on his chest.
    trouble: "hot" (steam above his head, an orange face) or "icy" (icicles, frost)."""
    c = Canvas(180, 250)
    body = (170, 200, 220) if charged else (150, 160, 176)
    if trouble == "icy":
        body = (200, 230, 250)
    c.rect((62, 206, 82, 244), GREY, radius=6)
    c.rect((98, 206, 118, 244), GREY, radius=6)
    c.rect((44, 120, 136, 212), body, width=5, radius=16)
    c.rect((72, 146, 108, 186), INK, radius=6)
    level = 4 if charged else 1
    for i in range(level):
        c.rect((76, 178 - i * 9, 104, 184 - i * 9), GREEN if charged else RED, outline=None)
    c.rect((22, 130, 42, 190), body, radius=9)
    c.rect((138, 130, 158, 190), body, radius=9)
    c.line([(90, 20), (90, 36)], width=4)
    c.circle(90, 16, 8, YELLOW if charged else GREY, width=3)
    c.rect((40, 36, 140, 118), body, width=5, radius=24)
    face = {"hot": (255, 190, 140), "icy": (215, 240, 255)}.get(trouble, (235, 245, 255))
    c.face(90, 78, 34, mood=mood, skin=face, cheeks=charged and trouble is None)
    if trouble == "hot":  # steam curls rising from his head
        for sx in (50, 130):
            c.arc((sx - 8, 2, sx + 8, 18), 90, 270, fill=WHITE, width=4)
            c.arc((sx - 8, 16, sx + 8, 32), 270, 90, fill=WHITE, width=4)
        for dx, dy in ((128, 70), (52, 66)):  # drops of sweat
            c.polygon([(dx, dy - 8), (dx - 5, dy + 3), (dx + 5, dy + 3)], (120, 190, 255),
                      width=2)
    elif trouble == "icy":  # icicles under his head and his arms, a snowflake
        ice = (225, 245, 255)
        for x0 in (52, 74, 96, 118):
            c.polygon([(x0, 116), (x0 + 12, 116), (x0 + 6, 134)], ice, width=2)
        for x0 in (24, 140):
            c.polygon([(x0, 188), (x0 + 16, 188), (x0 + 8, 206)], ice, width=2)
        for a in (0, 60, 120):
            r = math.radians(a)
            c.line([(160 - 11 * math.cos(r), 26 - 11 * math.sin(r)),
                    (160 + 11 * math.cos(r), 26 + 11 * math.sin(r))], fill=(120, 180, 255),
                   width=3)
    return c.keyed()


def robo():
    # Five frames of 180 x 250: flat (low battery), hot (steaming), icy, happy (charged),
    # ouch.
    frames = [robo_frame("sad", False), robo_frame("sad", True, "hot"),
              robo_frame("sad", True, "icy"), robo_frame("happy", True),
              robo_frame("ouch", False)]
    save(sheet(900, 250, [(f, i * 180, 0) for i, f in enumerate(frames)]),
         out(SCREENS, "floor2door1room", "robo.png"))


def back_button():
    # 80 x 80: an arrow pointing back, for leaving a room.
    c = Canvas(80, 80)
    c.circle(40, 40, 36, YELLOW, width=5)
    c.polygon([(16, 40), (40, 18), (40, 30), (62, 30), (62, 50), (40, 50), (40, 62)], WHITE,
              width=4)
    save(c.keyed(), out(GLOBAL, "images", "back.png"))


def floor_buttons():
    # Three frames of 100 x 100: the floor numbers 1, 2, 3.
    parts = []
    for i, colour in enumerate((GREEN, BLUE, PURPLE)):
        c = Canvas(100, 100)
        c.circle(50, 50, 44, colour, width=6)
        c.text((50, 50), str(i + 1), 48, WHITE, stroke=4)
        parts.append((c.keyed(), i * 100, 0))
    save(sheet(300, 100, parts), out(SCREENS, "elevator", "floorbuttons.png"))


def toolbar():
    # The bar is the whole tools screen: 800 x 600, transparent above the strip.
    c = Canvas(800, 600)
    c.rect((6, 488, 794, 592), (120, 90, 170), radius=22, width=6)
    c.rect((16, 496, 784, 584), (150, 120, 200), outline=None, radius=16)
    save(c.keyed(), out(SCREENS, "tools", "toolbar.png"))
    # Scroll arrows, 44 x 80 each: left at (0,0), right at (44,0).
    parts = []
    for i, direction in enumerate((-1, 1)):
        a = Canvas(44, 80)
        tip = 6 if direction < 0 else 38
        back = 38 if direction < 0 else 6
        a.polygon([(tip, 40), (back, 10), (back, 70)], YELLOW, width=5)
        parts.append((a.keyed(), i * 44, 0))
    save(sheet(88, 80, parts), out(SCREENS, "tools", "arrows.png"))


def exit_question():
    # The question (360 x 150) at (0,0): a door and a question mark; yes (100 x 70)
    # at (0,150), no (100 x 70) at (100,150).
    q = Canvas(360, 150)
    q.rect((4, 4, 356, 146), CREAM, radius=24, width=6)
    q.rect((30, 24, 90, 124), BLUE, radius=6)
    q.circle(80, 78, 5, YELLOW, width=2)
    q.polygon([(96, 74), (120, 60), (120, 88)], GREEN, width=3)
    q.text((230, 52), "Bye?", 40, ORANGE, stroke=4)
    yes = Canvas(100, 70)
    yes.rect((4, 4, 96, 66), GREEN, radius=18, width=5)
    yes.line([(30, 36), (44, 50), (70, 20)], fill=WHITE, width=9)
    no = Canvas(100, 70)
    no.rect((4, 4, 96, 66), RED, radius=18, width=5)
    no.line([(34, 18), (66, 52)], fill=WHITE, width=9)
    no.line([(66, 18), (34, 52)], fill=WHITE, width=9)
    save(sheet(360, 220, [(q.keyed(), 0, 0), (yes.keyed(), 0, 150), (no.keyed(), 100, 150)]),
         out(SCREENS, "cursors", "exit.png"))


def doctor_sheet():
    # Five frames of 140 x 230: idle, talk, wave1, wave2, sad.
    frames = [doctor_frame("happy"), doctor_frame("talk"), doctor_frame("happy", "up1"),
              doctor_frame("talk", "up2"), doctor_frame("calm")]
    save(sheet(700, 230, [(f, i * 140, 0) for i, f in enumerate(frames)]),
         out(GLOBAL, "doctor", "doctor.png"))


# -- the start-up windows --------------------------------------------------------------

HAIR = (90, 56, 34)


def sleeve(c, points, width=24):
    """A white coat sleeve along `points`, outlined and rounded at both ends."""
    c.line(points, fill=INK, width=width + 2 * 4)
    c.line(points, fill=WHITE, width=width)


def junior_doctor_frame(swing, blink=False):
    """The junior doctor of the character window, 220 x 400: a child in a white coat a
    little too big, teal scrubs, red sneakers, a head mirror and a stethoscope, holding a
    doctor's bag and waving; swing is the forearm's angle from upright (degrees, + to the
    right)."""
    c = Canvas(220, 400)
    # legs and sneakers
    c.rect((62, 316, 86, 372), TEAL, radius=8)
    c.rect((106, 316, 130, 372), TEAL, radius=8)
    c.rect((48, 362, 90, 390), RED, radius=10)
    c.rect((102, 362, 144, 390), RED, radius=10)
    c.line([(58, 380), (84, 380)], fill=WHITE, width=3)
    c.line([(112, 380), (138, 380)], fill=WHITE, width=3)
    # the arm that holds the bag, behind the coat
    sleeve(c, [(44, 196), (36, 280)])
    # coat
    c.polygon([(50, 172), (142, 172), (160, 330), (32, 330)], WHITE)
    c.polygon([(80, 172), (112, 172), (96, 212)], TEAL, width=3)
    c.line([(96, 212), (96, 326)], width=3)
    c.rect((110, 262, 142, 292), (220, 236, 250), width=3, radius=4)  # pocket
    c.rect((52, 222, 84, 246), WHITE, width=3, radius=4)  # badge with a red cross
    c.rect((64, 226, 72, 242), RED, outline=None)
    c.rect((60, 230, 76, 238), RED, outline=None)
    # stethoscope round the neck, its chest piece in the pocket's corner
    c.arc((64, 150, 128, 226), 15, 165, fill=(70, 70, 90), width=5)
    c.line([(124, 204), (130, 250)], fill=(70, 70, 90), width=5)
    c.circle(131, 254, 9, GREY, width=3)
    # the bag: a red case with a white cross, the hand on its handle
    c.arc((16, 272, 60, 312), 180, 360, width=5)
    c.rect((4, 290, 72, 344), RED, radius=10)
    c.rect((32, 300, 44, 334), WHITE, outline=None)
    c.rect((21, 311, 55, 323), WHITE, outline=None)
    c.circle(38, 286, 11, SKIN)
    # head: hair behind, the face, the fringe, the head mirror on its band
    c.circle(96, 96, 66, HAIR)
    c.face(96, 106, 56, mood="happy", blink=blink)
    c.arc((44, 40, 148, 110), 195, 345, fill=HAIR, width=18)
    c.line([(42, 74), (150, 74)], fill=(70, 70, 90), width=5)
    c.circle(70, 62, 17, (225, 235, 245), width=4)
    c.circle(70, 62, 5, (120, 130, 150), outline=None)
    # the waving arm, over the head's edge: the upper arm out to the side, the forearm
    # swinging at the elbow
    shoulder, elbow = (146, 196), (172, 180)
    a = math.radians(swing)
    hand = (elbow[0] + 56 * math.sin(a), elbow[1] - 56 * math.cos(a))
    sleeve(c, [shoulder, elbow])
    sleeve(c, [elbow, (elbow[0] + 40 * math.sin(a), elbow[1] - 40 * math.cos(a))])
    for i in range(4):  # fingers spread, then the palm over their roots
        f = math.radians(swing - 33 + i * 22)
        tip = (hand[0] + 22 * math.sin(f), hand[1] - 22 * math.cos(f))
        c.line([hand, tip], fill=INK, width=11)
        c.line([hand, tip], fill=SKIN, width=5)
    t = math.radians(swing - 80)
    thumb = (hand[0] + 19 * math.sin(t), hand[1] - 19 * math.cos(t))
    c.line([hand, thumb], fill=INK, width=11)
    c.line([hand, thumb], fill=SKIN, width=5)
    c.circle(hand[0], hand[1], 13, SKIN)
    if abs(swing) > 10:  # two small swish marks behind the moving hand
        side = -1 if swing > 0 else 1
        for k in (0, 1):
            x = hand[0] + side * (22 + k * 8)
            c.line([(x, hand[1] - 12 + k * 4), (x, hand[1] + 6 - k * 4)], fill=INK, width=3)
    return c.keyed()


def junior_doctor():
    # Four frames of 220 x 400: wave1 (hand left), wave2 (upright), wave3 (hand right),
    # blink (upright, eyes shut). The frame file rolemodel\patientframes.txt follows this.
    frames = [junior_doctor_frame(-14), junior_doctor_frame(4), junior_doctor_frame(22),
              junior_doctor_frame(4, blink=True)]
    save(sheet(880, 400, [(f, i * 220, 0) for i, f in enumerate(frames)]),
         out(ROLEMODEL, "juniordoctor.png"))


def lighter(colour, share):
    return tuple(round(v + (255 - v) * share / 100) for v in colour)


def button_face(c, w, h, face, lit, radius):
    """The rounded face of a start-up button; lit: lighter, with a white rim inside."""
    c.rect((2, 2, w - 2, h - 2), lighter(face, 45) if lit else face, radius=radius, width=4)
    if lit:
        c.rect((8, 8, w - 8, h - 8), None, outline=WHITE, width=3, radius=radius - 5)


def sparkles(c, points):
    for x, y, r in points:
        c.polygon(star_points(x, y, r, r * 0.4, n=4), WHITE, width=2)


def play_picture(lit):
    # 264 x 200: the big green play sign and "Let's Play!" on a yellow face.
    c = Canvas(264, 200)
    button_face(c, 264, 200, YELLOW, lit, 30)
    r = 56 if lit else 50
    c.circle(132, 80, r, GREEN, width=5)
    k = r / 50
    c.polygon([(132 - 18 * k, 80 - 30 * k), (132 - 18 * k, 80 + 30 * k), (132 + 30 * k, 80)],
              WHITE, width=4)
    c.text((132, 164), "Let's Play!", 30, WHITE, stroke=3)
    if lit:
        sparkles(c, [(40, 44, 14), (222, 52, 11), (214, 118, 8)])
    return c.keyed()


def gear(c, cx, cy, r, fill):
    points = []
    for i in range(32):  # eight teeth, each a flat-topped bump
        a = math.radians(i * 360 / 32)
        rr = r if i % 4 in (1, 2) else r * 0.74
        points.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    c.polygon(points, fill, width=3)
    c.circle(cx, cy, r * 0.3, (255, 244, 214), width=3)


def personalise_picture(lit):
    # 264 x 88: a framed photo of a child and "Put My Picture / in the Game".
    c = Canvas(264, 88)
    button_face(c, 264, 88, (150, 200, 255), lit, 18)
    tilt = 5 if lit else 0
    c.polygon([(16 - tilt, 18 + tilt), (70 - tilt, 14 - tilt), (74 + tilt, 70 - tilt),
               (20 + tilt, 74 + tilt)], WHITE, width=3)
    c.rect((24, 22, 66, 66), (170, 225, 255), outline=None)
    c.circle(45, 44, 17, (240, 170, 60), width=2)
    c.face(45, 48, 13, mood="happy")
    c.text((168, 32), "Put My Picture", 17, INK, outline=None)
    c.text((168, 58), "in the Game", 17, INK, outline=None)
    if lit:
        sparkles(c, [(246, 18, 8)])
    return c.keyed()


def options_picture(lit):
    # 264 x 88: a gear and "Game Options".
    c = Canvas(264, 88)
    button_face(c, 264, 88, (255, 170, 90), lit, 18)
    gear(c, 46, 44, 30 if lit else 27, (200, 210, 228))
    c.text((168, 45), "Game Options", 19, INK, outline=None)
    return c.keyed()


def ok_picture(lit):
    # 264 x 88: a tick and "OK".
    c = Canvas(264, 88)
    button_face(c, 264, 88, (130, 220, 130), lit, 18)
    c.line([(46, 46), (60, 60), (86, 28)], fill=INK, width=16)
    c.line([(46, 46), (60, 60), (86, 28)], fill=WHITE, width=8)
    c.text((160, 45), "OK", 40, WHITE, stroke=3)
    if lit:
        sparkles(c, [(232, 24, 9)])
    return c.keyed()


def title_picture(glyph, lit):
    # 26 x 22: minimise (a bar), maximise (a box), close (a cross); lit: yellow.
    c = Canvas(26, 22)
    face = YELLOW if lit else (RED if glyph == "close" else BLUE)
    mark = INK if lit else WHITE
    c.rect((1, 1, 25, 21), face, radius=6, width=2)
    if glyph == "minimise":
        c.rect((7, 14, 19, 17), mark, outline=None)
    elif glyph == "maximise":
        c.rect((7.5, 5.5, 18.5, 16.5), None, outline=mark, width=2)
        c.rect((7, 5, 19, 8), mark, outline=None)
    else:
        c.line([(8.5, 6.5), (17.5, 15.5)], fill=mark, width=3)
        c.line([(17.5, 6.5), (8.5, 15.5)], fill=mark, width=3)
    return c.keyed()


def prompt_buttons():
    # Each button as <name>.png and its highlighted <name>lit.png, laid on the key; the
    # windows put them on their own colour. Sizes are those the windows lay out.
    for name, draw in (("play", play_picture), ("personalise", personalise_picture),
                       ("options", options_picture), ("ok", ok_picture)):
        for lit in (False, True):
            save(draw(lit), out(PROMPT, name + ("lit" if lit else "") + ".png"))
    for glyph in ("minimise", "maximise", "close"):
        for lit in (False, True):
            save(title_picture(glyph, lit), out(PROMPT, glyph + ("lit" if lit else "") + ".png"))


# -- particles: 32 x 32 on black (black is their key colour) ---------------------------

def particle(name, draw):
    c = Canvas(32, 32, background=(0, 0, 0))
    draw(c)
    image = c.image.convert("RGB").resize((32, 32), Image.LANCZOS)
    save(image, out(GLOBAL, "images", "Particles", name + ".bmp"))


def glow(colour, radius, soft):
    def draw(c):
        c.circle(16, 16, radius, colour, outline=None)
        c.image = c.image.filter(ImageFilter.GaussianBlur(soft * 4))
    return draw


def shape(points_fn, colour):
    def draw(c):
        c.polygon(points_fn(), colour, outline=None)
    return draw


def particles():
    w = (255, 255, 255)
    particle("particle", glow(w, 9, 2))
    particle("glowParticle", glow((255, 240, 200), 12, 4))
    particle("sunParticle", glow((255, 200, 80), 11, 2.5))
    particle("starParticle", shape(lambda: star_points(16, 17, 15, 6), (255, 240, 120)))
    particle("pointyStarParticle", shape(lambda: star_points(16, 16, 15, 3, n=4), w))
    particle("explosionParticle", glow((255, 140, 60), 13, 3))
    particle("cutestarparticle", shape(lambda: star_points(16, 17, 14, 8), (255, 220, 90)))
    particle("pentagonparticle",
             shape(lambda: [(16 + 14 * math.cos(math.radians(-90 + i * 72)),
                             16 + 14 * math.sin(math.radians(-90 + i * 72))) for i in range(5)],
                   (120, 200, 255)))
    particle("diamondparticle", shape(lambda: [(16, 2), (28, 16), (16, 30), (4, 16)],
                                      (120, 220, 255)))
    particle("circleparticle", lambda c: c.circle(16, 16, 12, (255, 255, 255), outline=None))

    def flower(petal, centre):
        def draw(c):
            for i in range(6):
                a = math.radians(i * 60)
                c.circle(16 + 8 * math.cos(a), 16 + 8 * math.sin(a), 6, petal, outline=None)
            c.circle(16, 16, 5, centre, outline=None)
        return draw

    particle("daisyparticle", flower((255, 255, 255), (255, 210, 60)))
    particle("flowerparticle", flower((255, 130, 190), (255, 230, 90)))
    particle("lilyparticle", flower((220, 160, 255), (255, 255, 255)))

    def smiley(c):
        c.circle(16, 16, 13, (255, 220, 60), outline=None)
        c.circle(12, 13, 2, (40, 30, 10), outline=None)
        c.circle(20, 13, 2, (40, 30, 10), outline=None)
        c.arc((9, 10, 23, 24), 20, 160, fill=(40, 30, 10), width=2)

    particle("smileyparticle", smiley)

    def heart(c):
        c.circle(11, 12, 7, (255, 90, 130), outline=None)
        c.circle(21, 12, 7, (255, 90, 130), outline=None)
        c.polygon([(4.5, 15), (27.5, 15), (16, 28)], (255, 90, 130), outline=None)

    particle("heartparticle", heart)

    def spade(c):
        c.circle(11, 18, 6, (180, 180, 255), outline=None)
        c.circle(21, 18, 6, (180, 180, 255), outline=None)
        c.polygon([(5.5, 16), (26.5, 16), (16, 3)], (180, 180, 255), outline=None)
        c.polygon([(14, 20), (18, 20), (20, 29), (12, 29)], (180, 180, 255), outline=None)

    particle("spadeparticle", spade)

    def note(c):
        c.circle(11, 24, 5, (255, 255, 200), outline=None)
        c.rect((14, 5, 17, 24), (255, 255, 200), outline=None)
        c.polygon([(14, 5), (26, 9), (26, 13), (17, 10)], (255, 255, 200), outline=None)

    particle("musicparticle", note)


# -- floor 2: the corridor, the lab and the light-and-matter board -----------------------

LAB = os.path.join(SCREENS, "floor2puzzleroom")
PIECES = os.path.join(GLOBAL, "puzzlepieces")
ICE = (170, 225, 255)
SILVER = (214, 226, 240)
MUD = (150, 100, 60)


def arrow(c, x, y, direction, s, fill):
    """A short fat arrow centred on (x, y) pointing right, down or up."""
    d = {"right": (1, 0), "down": (0, 1), "up": (0, -1)}[direction]
    px, py = -d[1], d[0]  # across the arrow
    tip = (x + d[0] * 9 * s, y + d[1] * 9 * s)
    base = (x - d[0] * 9 * s, y - d[1] * 9 * s)
    mid = (x + d[0] * 1 * s, y + d[1] * 1 * s)
    c.line([base, mid], fill=fill, width=5 * s)
    c.polygon([tip, (mid[0] + px * 7 * s, mid[1] + py * 7 * s),
               (mid[0] - px * 7 * s, mid[1] - py * 7 * s)], fill, width=1.5 * s)


def small_face(c, cx, cy, r, skin):
    """A face for a piece: thin lines, so it stays a face at 38 pixels."""
    c.circle(cx, cy, r, skin, width=max(1.5, r * 0.18))
    for sx in (-1, 1):
        c.circle(cx + sx * r * 0.35, cy - r * 0.15, max(1.2, r * 0.13), INK, outline=None)
    c.arc((cx - r * 0.45, cy - r * 0.2, cx + r * 0.45, cy + r * 0.55), 20, 160,
          width=max(1.2, r * 0.13))


def piece_light(c, x, y, s):
    cx, cy = x + 19 * s, y + 19 * s
    for i in range(8):  # rays
        a = math.radians(i * 45 + 22)
        c.line([(cx + 12 * s * math.cos(a), cy + 12 * s * math.sin(a)),
                (cx + 17 * s * math.cos(a), cy + 17 * s * math.sin(a))], fill=ORANGE,
               width=3 * s)
    small_face(c, cx, cy, 11 * s, YELLOW)


def piece_matter(c, x, y, s):
    # An ice cube with a face: matter in its solid look.
    c.rect((x + 5 * s, y + 5 * s, x + 33 * s, y + 33 * s), ICE, width=2.5 * s, radius=6 * s)
    c.line([(x + 10 * s, y + 11 * s), (x + 16 * s, y + 9 * s)], fill=WHITE, width=2.5 * s)
    small_face(c, x + 19 * s, y + 21 * s, 9 * s, ICE)


def piece_goal(c, x, y, s):
    c.circle(x + 19 * s, y + 19 * s, 17 * s, (255, 240, 200), width=2 * s)
    c.polygon(star_points(x + 19 * s, y + 20 * s, 14 * s, 6 * s), YELLOW, width=2 * s)


def piece_mirror(c, x, y, s, direction, tint):
    c.rect((x + 2 * s, y + 2 * s, x + 36 * s, y + 36 * s), tint, width=2 * s, radius=7 * s)
    c.line([(x + 8 * s, y + 8 * s), (x + 30 * s, y + 30 * s)], fill=INK, width=7 * s)
    c.line([(x + 8 * s, y + 8 * s), (x + 30 * s, y + 30 * s)], fill=SILVER, width=3.5 * s)
    ax, ay = {"right": (27, 12), "down": (12, 27), "up": (27, 12)}[direction]
    arrow(c, x + ax * s, y + ay * s, direction, 0.8 * s, WHITE)


def piece_uppipe(c, x, y, s):
    c.rect((x + 2 * s, y + 2 * s, x + 36 * s, y + 36 * s), (215, 190, 250), width=2 * s,
           radius=7 * s)
    c.line([(x + 5 * s, y + 27 * s), (x + 19 * s, y + 27 * s), (x + 19 * s, y + 6 * s)],
           fill=INK, width=10 * s)
    c.line([(x + 5 * s, y + 27 * s), (x + 19 * s, y + 27 * s), (x + 19 * s, y + 6 * s)],
           fill=PURPLE, width=6 * s)
    arrow(c, x + 29 * s, y + 14 * s, "up", 0.7 * s, WHITE)


def piece_melter(c, x, y, s):
    # A warm pipe: ice goes in, a drop comes out.
    c.rect((x + 2 * s, y + 10 * s, x + 36 * s, y + 28 * s), (255, 150, 90), width=2 * s,
           radius=6 * s)
    for fx in (10, 19, 28):  # little flames under it
        c.polygon([(x + (fx - 4) * s, y + 36 * s), (x + fx * s, y + 27 * s),
                   (x + (fx + 4) * s, y + 36 * s)], YELLOW, width=1.5 * s)
    c.polygon([(x + 19 * s, y + 2 * s), (x + 14 * s, y + 12 * s), (x + 24 * s, y + 12 * s)],
              BLUE, width=1.5 * s)
    c.circle(x + 19 * s, y + 13 * s, 5 * s, BLUE, outline=None)
    c.circle(x + 19 * s, y + 13 * s, 5 * s, BLUE, width=1.5 * s)


def piece_grate(c, x, y, s):
    c.rect((x + 3 * s, y + 3 * s, x + 35 * s, y + 35 * s), (120, 130, 150), width=2.5 * s,
           radius=4 * s)
    for gx in (11, 19, 27):
        c.line([(x + gx * s, y + 5 * s), (x + gx * s, y + 33 * s)], fill=INK, width=3 * s)
    c.line([(x + 5 * s, y + 19 * s), (x + 33 * s, y + 19 * s)], fill=INK, width=3 * s)


def piece_filter(c, x, y, s):
    c.polygon([(x + 4 * s, y + 6 * s), (x + 34 * s, y + 6 * s), (x + 22 * s, y + 24 * s),
               (x + 16 * s, y + 24 * s)], WHITE, width=2.5 * s)
    c.rect((x + 16 * s, y + 23 * s, x + 22 * s, y + 32 * s), WHITE, width=2 * s)
    c.circle(x + 14 * s, y + 11 * s, 3.5 * s, MUD, outline=None)
    c.circle(x + 23 * s, y + 12 * s, 3 * s, MUD, outline=None)
    c.circle(x + 19 * s, y + 35 * s, 3 * s, BLUE, outline=None)


def piece_factory(c, x, y, s, colour):
    # A paint pot that gives what passes a colour.
    c.rect((x + 6 * s, y + 12 * s, x + 32 * s, y + 35 * s), colour, width=2.5 * s,
           radius=5 * s)
    c.ellipse((x + 4 * s, y + 7 * s, x + 34 * s, y + 17 * s), tuple(min(255, v + 60) for v in
                                                                      colour), width=2.5 * s)
    c.polygon([(x + 24 * s, y + 14 * s), (x + 30 * s, y + 14 * s), (x + 27 * s, y + 26 * s)],
              colour, width=1.5 * s)  # a drip
    c.circle(x + 19 * s, y + 25 * s, 4 * s, WHITE, outline=None)


def piece_tube(c, x, y, s):
    c.rect((x + 1 * s, y + 11 * s, x + 37 * s, y + 27 * s), (225, 245, 255), width=2.5 * s,
           radius=7 * s)
    c.line([(x + 7 * s, y + 15 * s), (x + 25 * s, y + 15 * s)], fill=WHITE, width=2.5 * s)


# The piece types in frame order (piecedata's frames are 38 x 38 at (i * 40, 0)); the
# cursor and pie-menu sheets draw the same art bigger.
PIECE_ART = {
    "light": piece_light,
    "matter": piece_matter,
    "goal": piece_goal,
    "leftmirror": lambda c, x, y, s: piece_mirror(c, x, y, s, "right", (170, 235, 170)),
    "rightmirror": lambda c, x, y, s: piece_mirror(c, x, y, s, "down", (255, 205, 150)),
    "spipe": piece_uppipe,
    "solidtoliquidpipe": piece_melter,
    "solidobstacle": piece_grate,
    "mudfilter": piece_filter,
    "redfactory": lambda c, x, y, s: piece_factory(c, x, y, s, RED),
    "bluefactory": lambda c, x, y, s: piece_factory(c, x, y, s, BLUE),
    "pipe": piece_tube,
}
# The pieces the child takes from the pie menu, in ring order.
PIE_PIECES = ["leftmirror", "rightmirror", "spipe", "solidtoliquidpipe"]


def puzzle_pieces():
    parts = []
    for i, draw in enumerate(PIECE_ART.values()):
        c = Canvas(38, 38)
        draw(c, 0, 0, 1)
        parts.append((c.keyed(), i * 40, 0))
    save(sheet(40 * len(PIECE_ART), 40, parts), out(PIECES, "pieces.png"))
    # Cursors, 64 x 64 at (i * 64, 0), the hot spot at (16, 8) marked like the tools'.
    parts = []
    for i, name in enumerate(PIE_PIECES):
        c = Canvas(64, 64)
        PIECE_ART[name](c, 14, 14, 1.2)
        c.circle(16, 8, 5, WHITE, width=3)
        parts.append((c.keyed(), i * 64, 0))
    save(sheet(64 * len(PIE_PIECES), 64, parts), out(PIECES, "cursors", "cursors.png"))


def lab_buttons():
    # toolbox (0,0), start (96,0), reset (192,0), all 96 x 96; the pie menu's hub 64 x 64
    # at (288,0); the pie choices 64 x 64 at (i * 64, 96) in PIE_PIECES order.
    box = Canvas(96, 96)
    box.rect((8, 40, 88, 88), (230, 90, 80), width=5, radius=10)
    box.rect((36, 48, 60, 60), YELLOW, width=3, radius=4)  # the clasp
    box.arc((28, 22, 68, 56), 180, 360, width=6)  # the handle
    PIECE_ART["leftmirror"](box, 8, 18, 0.55)
    PIECE_ART["solidtoliquidpipe"](box, 64, 18, 0.55)
    start = Canvas(96, 96)
    start.circle(48, 48, 42, GREEN, width=6)
    start.polygon([(36, 26), (36, 70), (72, 48)], WHITE, width=5)
    reset = Canvas(96, 96)
    reset.circle(48, 48, 42, YELLOW, width=6)
    reset.arc((24, 24, 72, 72), 40, 330, width=10)
    reset.arc((24, 24, 72, 72), 40, 330, fill=WHITE, width=5)
    reset.polygon([(70, 22), (76, 46), (54, 40)], WHITE, width=3)
    hub = Canvas(64, 64)
    hub.circle(32, 32, 28, CREAM, width=5)
    hub.line([(22, 22), (42, 42)], width=7)
    hub.line([(42, 22), (22, 42)], width=7)
    parts = [(box.keyed(), 0, 0), (start.keyed(), 96, 0), (reset.keyed(), 192, 0),
             (hub.keyed(), 288, 0)]
    for i, name in enumerate(PIE_PIECES):
        c = Canvas(64, 64)
        c.circle(32, 32, 30, WHITE, width=4)
        PIECE_ART[name](c, 9, 9, 1.2)
        parts.append((c.keyed(), i * 64, 96))
    save(sheet(352, 160, parts), out(LAB, "labbuttons.png"))


def inventions():
    # Three frames of 128 x 128: a warm lamp, a cup of clean water, a rainbow lamp.
    lamp = Canvas(128, 128)
    for i in range(10):
        a = math.radians(i * 36)
        lamp.line([(64 + 40 * math.cos(a), 48 + 40 * math.sin(a)),
                   (64 + 54 * math.cos(a), 48 + 54 * math.sin(a))], fill=YELLOW, width=5)
    lamp.circle(64, 48, 30, (255, 236, 120), width=5)
    lamp.rect((50, 76, 78, 96), GREY, width=4, radius=4)
    lamp.rect((34, 96, 94, 116), ORANGE, width=5, radius=8)
    cup = Canvas(128, 128)
    cup.polygon([(28, 30), (100, 30), (90, 118), (38, 118)], (225, 245, 255), width=5)
    cup.polygon([(33, 58), (95, 58), (90, 112), (38, 112)], (110, 190, 255), outline=None)
    cup.line([(40, 40), (44, 100)], fill=WHITE, width=5)
    cup.polygon([(64, 4), (54, 22), (74, 22)], BLUE, width=3)
    cup.circle(64, 22, 10, BLUE, width=3)
    rainbow = Canvas(128, 128)
    for i, colour in enumerate((RED, ORANGE, YELLOW, GREEN, BLUE, PURPLE)):
        r = 58 - i * 8
        rainbow.arc((64 - r, 70 - r, 64 + r, 70 + r), 180, 360, fill=INK, width=9)
        rainbow.arc((64 - r, 70 - r, 64 + r, 70 + r), 180, 360, fill=colour, width=6)
    rainbow.rect((40, 72, 88, 92), GREY, width=4, radius=4)
    rainbow.rect((26, 92, 102, 116), PURPLE, width=5, radius=8)
    save(sheet(384, 128, [(lamp.keyed(), 0, 0), (cup.keyed(), 128, 0),
                          (rainbow.keyed(), 256, 0)]), out(LAB, "inventions.png"))


def zoe_frame(mood, warm):
    """Zoe, 180 x 250: a child in pyjamas with a scarf; warm adds a rosy glow and no shiver."""
    c = Canvas(180, 250)
    hair = (60, 40, 30)
    c.circle(90, 70, 58, hair)
    c.rect((66, 210, 82, 244), SKIN2, radius=6)
    c.rect((98, 210, 114, 244), SKIN2, radius=6)
    c.polygon([(56, 128), (124, 128), (134, 218), (46, 218)], (120, 200, 220))
    for sy in (150, 175, 200):  # pyjama stripes
        c.line([(56, sy), (124, sy)], fill=WHITE, width=4)
    c.rect((36, 134, 54, 196), SKIN2, radius=9)
    c.rect((126, 134, 144, 196), SKIN2, radius=9)
    c.face(90, 80, 46, mood=mood, skin=SKIN2, cheeks=warm)
    c.rect((54, 118, 126, 136), RED if warm else BLUE, radius=9)  # the scarf
    c.rect((104, 126, 120, 170), RED if warm else BLUE, radius=6)
    if not warm:
        for sx in (20, 160):  # shiver lines
            c.line([(sx, 60), (sx - 6, 72), (sx, 84), (sx - 6, 96)], fill=BLUE, width=4)
    return c.keyed()


def zoe():
    # Four frames of 180 x 250: sad (cold), calm, happy, talk.
    frames = [zoe_frame("sad", False), zoe_frame("calm", True), zoe_frame("happy", True),
              zoe_frame("talk", True)]
    save(sheet(720, 250, [(f, i * 180, 0) for i, f in enumerate(frames)]), out(LAB, "zoe.png"))


def puzzle_board():
    # 576 x 384, the twelve by eight cells of the board: a lab table with a tile per cell.
    c = Canvas(576, 384)
    c.rect((2, 2, 574, 382), (236, 240, 250), width=4, radius=14)
    for row in range(8):
        for col in range(12):
            if (row + col) % 2 == 0:
                c.rect((col * 48 + 4, row * 48 + 4, col * 48 + 44, row * 48 + 44),
                       (224, 230, 244), outline=None, radius=6)
    save(c.keyed(), out(LAB, "board.png"))


def lab_background():
    c = Canvas(800, 600)
    wall_and_floor(c, (215, 245, 235), (200, 205, 225), line_y=480)
    for x, colour in ((20, GREEN), (720, PURPLE)):  # flasks on a shelf above
        c.rect((x - 10, 60, x + 70, 72), (200, 150, 100), radius=4)
    for x, colour in ((28, GREEN), (52, PINK), (730, PURPLE), (756, YELLOW)):
        c.circle(x, 46, 12, colour, width=3)
        c.rect((x - 4, 24, x + 4, 36), WHITE, width=3)
    save(c.opaque(), out(LAB, "lab.png"))


def hall2_background():
    c = Canvas(800, 600)
    wall_and_floor(c, (235, 225, 255), (200, 230, 210))
    c.rect((0, 110, 800, 130), (180, 150, 230), outline=None)
    for x in range(20, 800, 120):
        c.polygon(star_points(x, 120, 9, 4), YELLOW, outline=None)
    save(c.opaque(), out(SCREENS, "floor2hall1", "hall2.png"))


def floor2_doors():
    """Doors of 150 x 270 (regions as floor 1's): the lab (0,0), the elevator (150,0) and
    Robo's room (300,0)."""
    lab = Canvas(150, 270)
    lab.rect((8, 70, 142, 268), TEAL, radius=10)
    lab.rect((26, 90, 124, 160), (120, 220, 210), radius=8)
    lab.circle(120, 190, 8, YELLOW)
    lab.rect((35, 8, 115, 62), WHITE, radius=12)
    lab.polygon([(66, 16), (84, 16), (84, 28), (96, 52), (54, 52), (66, 28)], (150, 230, 255),
                width=3)  # a flask on the sign
    piece_light(lab, 56, 18, 0.7)
    lift = Canvas(150, 270)
    lift.rect((8, 70, 142, 268), GREY, radius=10)
    lift.line([(75, 72), (75, 266)], width=5)
    lift.rect((35, 8, 115, 62), WHITE, radius=12)
    lift.polygon([(60, 30), (72, 16), (84, 30)], GREY, width=3)
    lift.polygon([(60, 38), (72, 52), (84, 38)], GREY, width=3)
    robodoor = Canvas(150, 270)
    robodoor.rect((8, 70, 142, 268), PURPLE, radius=10)
    robodoor.rect((26, 90, 124, 160), (200, 170, 240), radius=8)
    robodoor.circle(120, 190, 8, YELLOW)
    robodoor.rect((35, 8, 115, 62), WHITE, radius=12)
    robodoor.rect((56, 18, 94, 50), GREY, width=3, radius=8)  # a little robot head
    for sx in (66, 84):
        robodoor.circle(sx, 32, 4, YELLOW, width=2)
    save(sheet(450, 270, [(lab.keyed(), 0, 0), (lift.keyed(), 150, 0),
                          (robodoor.keyed(), 300, 0)]),
         out(SCREENS, "floor2hall1", "doors.png"))


# -- the arcade games --------------------------------------------------------------------

ARCADE = {name: os.path.join(SCREENS, name) for name in
          ("bobblerscreen", "blinkerscreen", "shooterscreen")}
GERM_COLOURS = [GREEN, (170, 210, 60), PURPLE, ORANGE, TEAL, (120, 200, 150)]


def germ(c, cx, cy, r, colour=GREEN, mood="happy"):
    """A round germ with bumps all round and a cheeky grin."""
    for i in range(10):
        a = math.radians(i * 36)
        c.circle(cx + r * 0.92 * math.cos(a), cy + r * 0.92 * math.sin(a), r * 0.22, colour,
                 width=max(2, r * 0.08))
    c.circle(cx, cy, r * 0.8, colour, width=max(2, r * 0.1))
    eye = r * 0.12
    for sx in (-1, 1):
        c.circle(cx + sx * r * 0.3, cy - r * 0.15, eye * 1.4, WHITE, width=max(1.5, r * 0.05))
        c.circle(cx + sx * r * 0.3 + eye * 0.3, cy - r * 0.12, eye * 0.7, INK, outline=None)
    if mood == "happy":
        c.arc((cx - r * 0.4, cy - r * 0.1, cx + r * 0.4, cy + r * 0.45), 20, 160,
              width=max(2, r * 0.09))
    else:
        c.line([(cx - r * 0.3, cy + r * 0.3), (cx + r * 0.3, cy + r * 0.3)],
               width=max(2, r * 0.09))


def blood_cell(c, cx, cy, r, colour=RED, mood="happy"):
    """A friendly red blood cell: a plump disc with a paler middle and a smile."""
    c.circle(cx, cy, r, colour, width=max(2, r * 0.1))
    c.ellipse((cx - r * 0.55, cy - r * 0.45, cx + r * 0.55, cy + r * 0.45),
              (245, 130, 130), outline=None)
    c.face(cx, cy, r * 0.5, mood=mood, skin=(245, 130, 130), cheeks=False)


def popped(c, cx, cy, r):
    """What a caught germ becomes: a white bubble with a sparkle, nothing to click."""
    c.circle(cx, cy, r * 0.75, (236, 246, 255), width=max(2, r * 0.08))
    c.polygon(star_points(cx, cy, r * 0.45, r * 0.18, n=4, rotate=0), YELLOW,
              width=max(2, r * 0.06))


def tick(c, cx, cy, s, colour=GREEN):
    c.circle(cx, cy, 16 * s, colour, width=4 * s)
    c.line([(cx - 8 * s, cy), (cx - 2 * s, cy + 7 * s), (cx + 9 * s, cy - 7 * s)],
           fill=WHITE, width=5 * s)


def cross(c, cx, cy, s):
    c.circle(cx, cy, 16 * s, RED, width=4 * s)
    c.line([(cx - 7 * s, cy - 7 * s), (cx + 7 * s, cy + 7 * s)], fill=WHITE, width=5 * s)
    c.line([(cx + 7 * s, cy - 7 * s), (cx - 7 * s, cy + 7 * s)], fill=WHITE, width=5 * s)


def pointer(c, x, y, s=1.0):
    """A pointing hand whose fingertip is at (x, y)."""
    c.rect((x - 6 * s, y, x + 6 * s, y + 26 * s), SKIN, width=3 * s, radius=6 * s)
    c.rect((x - 8 * s, y + 16 * s, x + 20 * s, y + 44 * s), SKIN, width=3 * s, radius=9 * s)


def rules_strip(c, x, y, do_art, dont_art):
    """A small card of the rules, drawn into a background: yes to one thing, no to another."""
    c.rect((x, y, x + 220, y + 70), (255, 255, 255), width=4, radius=14)
    do_art(c, x + 40, y + 35, 24)
    tick(c, x + 82, y + 35, 0.9)
    dont_art(c, x + 140, y + 35, 24)
    cross(c, x + 182, y + 35, 0.9)


def play_card(do_art, dont_art, action):
    """The start button of a game, 400 x 260: the rule in pictures and a big play sign.
    action draws how the child plays in the top left quarter."""
    c = Canvas(400, 260)
    c.rect((4, 4, 396, 256), CREAM, width=6, radius=28)
    action(c)
    do_art(c, 150, 70, 40)
    tick(c, 150, 128, 0.8)
    dont_art(c, 300, 70, 40)
    cross(c, 300, 128, 0.8)
    c.rect((110, 160, 290, 244), GREEN, width=6, radius=30)
    c.polygon([(180, 176), (180, 228), (226, 202)], WHITE, width=5)
    return c.keyed()


def bobbler_pictures():
    # Cells of 64 x 64 (big enough to hit, small enough to leave room between them): the red
    # cell (0,0), the six germs (64 * i, 0) for cell1 ... cell6, the popped germ (0,64).
    parts = []
    cell = Canvas(64, 64)
    blood_cell(cell, 32, 32, 29)
    parts.append((cell.keyed(), 0, 0))
    for i, colour in enumerate(GERM_COLOURS):
        g = Canvas(64, 64)
        germ(g, 32, 32, 26, colour)
        parts.append((g.keyed(), 64 * (i + 1), 0))
    gone = Canvas(64, 64)
    popped(gone, 32, 32, 32)
    parts.append((gone.keyed(), 0, 64))
    save(sheet(448, 128, parts), out(ARCADE["bobblerscreen"], "cells.png"))

    def click(c):
        c.circle(60, 56, 14, YELLOW, outline=None)
        pointer(c, 60, 60, 1.2)
    save(play_card(germ, blood_cell, click), out(ARCADE["bobblerscreen"], "play.png"))


BRICK_COLOURS = [RED, ORANGE, YELLOW, GREEN, BLUE]


def brick(c, x, y, colour, size=48):
    """A block of the breaker's wall: a rounded tile with a sleepy little germ face."""
    c.rect((x + 2, y + 2, x + size - 2, y + size - 2), colour, width=4, radius=10)
    c.face(x + size / 2, y + size / 2 + 2, size * 0.3, mood="calm", skin=colour,
           cheeks=False)


def paddle(c, x, y, w=160, h=40):
    c.rect((x + 2, y + 2, x + w - 2, y + h - 2), PURPLE, width=5, radius=18)
    c.rect((x + 16, y + 10, x + w - 16, y + 16), (200, 170, 240), outline=None, radius=3)


def ball(c, cx, cy, r):
    c.circle(cx, cy, r, (120, 200, 255), width=max(2, r * 0.2))
    c.circle(cx - r * 0.35, cy - r * 0.35, r * 0.25, WHITE, outline=None)


def breaker_do(c, cx, cy, r):
    brick(c, cx - r, cy - r, ORANGE, size=2 * r)


def breaker_dont(c, cx, cy, r):
    """The ball falling past the paddle."""
    c.rect((cx - r, cy - r * 0.6, cx + r * 0.2, cy - r * 0.25), PURPLE, width=2, radius=4)
    ball(c, cx + r * 0.5, cy + r * 0.55, r * 0.35)
    c.line([(cx + r * 0.5, cy - r * 0.6), (cx + r * 0.5, cy)], fill=(120, 200, 255), width=3)


def breaker_pictures():
    # Bricks of 48 x 48 (the wall's cells are 50 apart): cell1 ... cell5 at (48 * i, 0), a
    # knocked brick at (240, 0); the ball 32 x 32 at (288, 0); the paddle 160 x 40 at (0, 48).
    parts = []
    for i, colour in enumerate(BRICK_COLOURS):
        b = Canvas(48, 48)
        brick(b, 0, 0, colour)
        parts.append((b.keyed(), 48 * i, 0))
    knocked = Canvas(48, 48)
    popped(knocked, 24, 24, 24)
    parts.append((knocked.keyed(), 240, 0))
    b = Canvas(32, 32)
    ball(b, 16, 16, 13)
    parts.append((b.keyed(), 288, 0))
    p = Canvas(160, 40)
    paddle(p, 0, 0)
    parts.append((p.keyed(), 0, 48))
    save(sheet(320, 88, parts), out(ARCADE["blinkerscreen"], "cells.png"))

    def steer(c):
        paddle(c, 16, 70, 80, 24)
        ball(c, 56, 40, 12)
        pointer(c, 56, 100, 0.8)
    play = play_card(breaker_do, breaker_dont, steer)

    # The buttons: play (0,0) and, 160 x 160 at (400,0), replay: the ball in a round arrow.
    r = Canvas(160, 160)
    r.circle(80, 80, 74, YELLOW, width=6)
    r.arc((30, 30, 130, 130), 40, 330, width=14)
    r.arc((30, 30, 130, 130), 40, 330, fill=WHITE, width=8)
    r.polygon([(112, 24), (124, 62), (88, 54)], WHITE, width=4)
    ball(r, 80, 80, 18)
    save(sheet(560, 260, [(play, 0, 0), (r.keyed(), 400, 0)]),
         out(ARCADE["blinkerscreen"], "buttons.png"))

    c = Canvas(800, 600)
    c.vgradient((0, 0, 800, 600), (210, 236, 255), (150, 200, 245))
    c.rect((0, 596, 800, 600), (120, 150, 200), outline=None)
    rules_strip(c, 570, 520, breaker_do, breaker_dont)
    save(c.opaque(), out(ARCADE["blinkerscreen"], "breaker.png"))


BUG_COLOURS = [GREEN, PURPLE, ORANGE]


def bug(c, cx, cy, r, colour=GREEN, mood="happy"):
    """A round little beetle with feelers: the shooter's targets."""
    for sx in (-1, 1):
        c.line([(cx + sx * r * 0.25, cy - r * 0.7), (cx + sx * r * 0.55, cy - r * 1.0)],
               width=max(2, r * 0.08))
        c.circle(cx + sx * r * 0.55, cy - r * 1.0, r * 0.1, colour, width=max(1.5, r * 0.05))
        for dy in (-0.1, 0.3):
            c.line([(cx + sx * r * 0.6, cy + r * dy), (cx + sx * r * 0.95, cy + r * (dy + 0.2))],
                   width=max(2, r * 0.08))
    c.ellipse((cx - r * 0.7, cy - r * 0.75, cx + r * 0.7, cy + r * 0.85), colour,
              width=max(2, r * 0.1))
    c.face(cx, cy - r * 0.05, r * 0.45, mood=mood, skin=colour, cheeks=False)


def zapper(c, cx, cy, r):
    """The child's little ship: a battery on wheels with a spark on top."""
    c.polygon(star_points(cx, cy - r * 0.75, r * 0.3, r * 0.12), YELLOW, width=max(2, r * 0.06))
    c.rect((cx - r * 0.18, cy - r * 0.55, cx + r * 0.18, cy - r * 0.35), GREY,
           width=max(2, r * 0.06))
    c.rect((cx - r * 0.55, cy - r * 0.4, cx + r * 0.55, cy + r * 0.6), TEAL,
           width=max(2, r * 0.1), radius=r * 0.15)
    c.rect((cx - r * 0.55, cy + r * 0.1, cx + r * 0.55, cy + r * 0.6), (40, 200, 120),
           width=max(2, r * 0.1), radius=r * 0.15)
    for sx in (-1, 1):
        c.circle(cx + sx * r * 0.55, cy + r * 0.75, r * 0.2, INK, outline=None)


def spark(c, x, y):
    """A player's shot in a 48 x 32 frame: a bolt in the middle."""
    c.polygon([(x + 28, y + 2), (x + 18, y + 16), (x + 25, y + 16), (x + 20, y + 30),
               (x + 31, y + 13), (x + 24, y + 13)], YELLOW, width=3)


def shooter_do(c, cx, cy, r):
    bug(c, cx, cy + r * 0.15, r * 0.85)


def shooter_dont(c, cx, cy, r):
    """An enemy drop coming down: keep out of its way."""
    c.circle(cx, cy + r * 0.2, r * 0.5, (255, 110, 140), width=max(2, r * 0.1))
    c.polygon([(cx - r * 0.3, cy), (cx, cy - r * 0.8), (cx + r * 0.3, cy)], (255, 110, 140),
              outline=None)


def shooter_pictures():
    # Bugs of 64 x 64: cell2 ... cell4 at (64 * i, 0), a caught bug at (192, 0), the
    # child's zapper at (256, 0); shots of 48 x 32: a spark (0, 64), a drop (48, 64).
    parts = []
    for i, colour in enumerate(BUG_COLOURS):
        b = Canvas(64, 64)
        bug(b, 32, 36, 28, colour)
        parts.append((b.keyed(), 64 * i, 0))
    caught = Canvas(64, 64)
    popped(caught, 32, 32, 32)
    parts.append((caught.keyed(), 192, 0))
    z = Canvas(64, 64)
    zapper(z, 32, 32, 30)
    parts.append((z.keyed(), 256, 0))
    shot = Canvas(48, 32)
    spark(shot, 0, 0)
    parts.append((shot.keyed(), 0, 64))
    drop = Canvas(48, 32)
    shooter_dont(drop, 24, 14, 16)
    parts.append((drop.keyed(), 48, 64))
    save(sheet(320, 96, parts), out(ARCADE["shooterscreen"], "cells.png"))

    def aim(c):
        zapper(c, 56, 92, 26)
        spark(c, 32, 20)
        pointer(c, 56, 100, 0.7)
    save(play_card(shooter_do, shooter_dont, aim), out(ARCADE["shooterscreen"], "play.png"))

    c = Canvas(800, 600)
    c.vgradient((0, 0, 800, 600), (40, 50, 110), (90, 70, 150))
    for i in range(40):  # a starry night inside Robo's circuits
        c.circle((i * 197) % 800, (i * 113) % 520, 1.5 + (i % 3), (255, 250, 200),
                 outline=None)
    for y in (470, 500):
        c.line([(0, y), (800, y)], fill=(120, 220, 180), width=3)
    rules_strip(c, 570, 10, shooter_do, shooter_dont)
    save(c.opaque(), out(ARCADE["shooterscreen"], "shooter.png"))


def arcade():
    bobbler_pictures()
    breaker_pictures()
    shooter_pictures()


def floor2():
    hall2_background()
    floor2_doors()
    lab_background()
    puzzle_board()
    puzzle_pieces()
    lab_buttons()
    inventions()
    zoe()


# -- floor 3: the hall, the fire room, the art room and the space room ----------------------

HALL3 = os.path.join(SCREENS, "floor3hall1")
FIREROOM = os.path.join(SCREENS, "floor3fireroom")
ARTROOM = os.path.join(SCREENS, "floor3artroom")
SPACEROOM = os.path.join(SCREENS, "floor3spaceroom")
NIGHT = (30, 36, 90)


def hall3_background():
    c = Canvas(800, 600)
    wall_and_floor(c, (255, 226, 214), (214, 206, 236))
    c.rect((0, 110, 800, 130), (255, 170, 120), outline=None)
    for x in range(20, 800, 120):
        c.circle(x, 120, 7, YELLOW, outline=None)
    save(c.opaque(), out(HALL3, "hall3.png"))


def flame(c, cx, cy, s):
    """A round friendly flame, s its height in pixels, its base at (cx, cy)."""
    c.polygon([(cx - 0.4 * s, cy), (cx - 0.45 * s, cy - 0.45 * s), (cx - 0.15 * s, cy - 0.7 * s),
               (cx, cy - s), (cx + 0.2 * s, cy - 0.65 * s), (cx + 0.45 * s, cy - 0.5 * s),
               (cx + 0.4 * s, cy)], ORANGE, width=max(2, s * 0.06))
    c.polygon([(cx - 0.2 * s, cy - 0.05 * s), (cx - 0.2 * s, cy - 0.35 * s), (cx, cy - 0.55 * s),
               (cx + 0.2 * s, cy - 0.35 * s), (cx + 0.2 * s, cy - 0.05 * s)], YELLOW,
              outline=None)


def planet(c, cx, cy, r, colour, ring=None):
    if ring:
        c.ellipse((cx - r * 1.7, cy - r * 0.45, cx + r * 1.7, cy + r * 0.45), ring,
                  width=max(3, r * 0.08))
    c.circle(cx, cy, r, colour, width=max(3, r * 0.08))
    for i, (dx, dy, rr) in enumerate(((-0.35, -0.3, 0.22), (0.3, 0.25, 0.16), (0.1, -0.5, 0.1))):
        c.circle(cx + dx * r, cy + dy * r, rr * r, lighter(colour, 35), outline=None)
    if ring:  # the front half of the ring
        c.arc((cx - r * 1.7, cy - r * 0.45, cx + r * 1.7, cy + r * 0.45), 0, 180, fill=ring,
              width=max(4, r * 0.14))


def floor3_doors():
    """Doors of 150 x 270 (regions as floor 1's): space (0,0), fire (150,0), art (300,0) and
    the elevator (450,0)."""
    frames = []
    for colour, sign in ((NIGHT, "space"), (RED, "fire"), (PINK, "art"), (GREY, "lift")):
        d = Canvas(150, 270)
        d.rect((8, 70, 142, 268), colour, radius=10)
        if sign == "lift":
            d.line([(75, 72), (75, 266)], width=5)
        else:
            d.rect((26, 90, 124, 160), lighter(colour, 30), radius=8)
            d.circle(120, 190, 8, YELLOW)
        d.rect((35, 8, 115, 62), WHITE, radius=12)
        if sign == "space":
            planet(d, 75, 35, 13, PURPLE, ring=YELLOW)
        elif sign == "fire":
            flame(d, 75, 56, 42)
        elif sign == "art":
            d.rect((48, 20, 102, 52), WHITE, width=3, radius=4)
            d.line([(56, 44), (70, 28), (82, 40), (94, 26)], fill=BLUE, width=4)
        else:
            d.polygon([(60, 30), (72, 16), (84, 30)], GREY, width=3)
            d.polygon([(60, 38), (72, 52), (84, 38)], GREY, width=3)
        frames.append((d.keyed(), len(frames) * 150, 0))
    save(sheet(600, 270, frames), out(HALL3, "doors.png"))


def fireroom_background():
    # A cosy cabin: log walls, a stone hearth and a window; the flames are the engine's.
    c = Canvas(800, 600)
    wall_and_floor(c, (240, 200, 150), (170, 120, 80), line_y=460)
    for y in range(30, 440, 46):
        c.line([(0, y), (800, y)], fill=(205, 160, 110), width=3)
    c.rect((560, 70, 720, 200), (170, 220, 255), radius=10)
    c.line([(640, 70), (640, 200)], width=4)
    c.rect((300, 250, 500, 450), (170, 170, 180), radius=12)  # the hearth
    c.rect((335, 300, 465, 450), (70, 60, 70), radius=40)
    save(c.opaque(), out(FIREROOM, "fireroom.png"))


def hose_frame(spraying):
    """The hose, 128 x 128: a red reel with a nozzle; spraying adds blue drops."""
    c = Canvas(128, 128)
    c.circle(52, 74, 44, RED, width=6)
    c.circle(52, 74, 20, (255, 200, 200), width=5)
    c.line([(52, 74), (96, 40)], fill=YELLOW, width=12)
    c.line([(52, 74), (96, 40)], width=4)
    c.rect((88, 22, 112, 50), GREY, width=4, radius=6)
    if spraying:
        for x, y in ((116, 12), (122, 30), (108, 4)):
            c.circle(x, y, 6, BLUE, width=3)
    return c.keyed()


def finn_frame(mood, hot, tail=0):
    """Finn, 180 x 250: a little green dragon; hot, he is red-cheeked with puffs of smoke;
    tail is the height of the flame on the tip of his tail (0: none)."""
    c = Canvas(180, 250)
    body = (230, 140, 110) if hot else GREEN
    c.polygon([(126, 200), (170, 230), (150, 190)], body, width=4)  # the tail
    c.rect((50, 120, 130, 236), body, width=5, radius=36)
    c.ellipse((68, 150, 112, 226), (255, 236, 170), width=4)  # the tummy
    for x in (56, 102):
        c.rect((x, 220, x + 24, 244), body, width=4, radius=8)
    c.polygon([(64, 40), (56, 8), (82, 30)], YELLOW, width=4)  # the horns
    c.polygon([(116, 40), (124, 8), (98, 30)], YELLOW, width=4)
    c.face(90, 78, 48, mood=mood, skin=body, cheeks=not hot)
    if hot:
        for x, y, r in ((30, 60, 10), (20, 40, 7), (150, 60, 10), (160, 40, 7)):
            c.circle(x, y, r, (230, 232, 240), width=3)
    if tail:
        flame(c, 160, 228, tail)
    return c.keyed()


def fireroom_sprites():
    # The hose (0,0) and spraying (128,0), 128 x 128; Finn, 180 x 250, with his tail alight
    # (0,128), well (180,128), talking (360,128), stopped still with a smaller flame
    # (540,128), lying low with only smoke (720,128), and saying ouch (900,128).
    parts = [(hose_frame(False), 0, 0), (hose_frame(True), 128, 0),
             (finn_frame("sad", True, tail=40), 0, 128), (finn_frame("happy", False), 180, 128),
             (finn_frame("talk", False), 360, 128), (finn_frame("calm", True, tail=24), 540, 128),
             (finn_frame("calm", True), 720, 128), (finn_frame("ouch", True, tail=40), 900, 128)]
    save(sheet(1080, 378, parts), out(FIREROOM, "fireroom-sprites.png"))


def artroom_background():
    # Seen only at the edges and under the tool bar: the canvas covers the room.
    c = Canvas(800, 600)
    wall_and_floor(c, (255, 240, 250), (220, 210, 240))
    save(c.opaque(), out(ARTROOM, "artroom.png"))


def space_background():
    c = Canvas(800, 600)
    c.vgradient((0, 0, 800, 600), (14, 18, 60), (60, 40, 120))
    for i in range(70):  # scattered, the same on every run
        c.circle((i * 211 + i * i * 13) % 800, (i * i * 37 + i * 97) % 460, 1 + (i % 3) * 0.8,
                 (255, 250, 210), outline=None)
    c.ellipse((-100, 440, 900, 760), (150, 150, 170), width=5)  # a grey moon underfoot
    for x, y, r in ((120, 500, 30), (380, 470, 20), (620, 510, 36)):
        c.ellipse((x - r, y - r * 0.4, x + r, y + r * 0.4), (120, 120, 140), outline=None)
    save(c.opaque(), out(SPACEROOM, "space.png"))


def rocket(c, x, y, flame=1.0):
    """A rocket of 96 x 96 with its nose up and to the right; flame is the flame's length."""
    c.polygon([(32 - 14 * flame, 64 + 14 * flame), (30, 56), (40, 66)], ORANGE, width=3)
    c.polygon([(26, 60), (70, 16), (84, 12), (80, 26), (36, 70)], WHITE, width=4)
    c.polygon([(26, 60), (20, 44), (40, 46)], RED, width=3)
    c.polygon([(36, 70), (52, 76), (50, 56)], RED, width=3)
    c.circle(62, 34, 8, (140, 210, 255), width=3)


def space_sprites():
    # planetring (0,0) 160 x 112; planetred (160,0) 112 x 112; star bright (272,0) and dim
    # (336,0) 64 x 64; the shooting star (0,112) 128 x 64; the wormhole (128,112) 64 x 64;
    # the rocket (192,112) and with a shorter flame (288,112), 96 x 96.
    ring = Canvas(160, 112)
    planet(ring, 80, 56, 40, PURPLE, ring=YELLOW)
    red = Canvas(112, 112)
    planet(red, 56, 56, 48, RED)
    stars = []
    for r_out, r_in in ((30, 13), (24, 10)):
        s = Canvas(64, 64)
        s.polygon(star_points(32, 34, r_out, r_in), YELLOW, width=4)
        stars.append(s.keyed())
    shoot = Canvas(128, 64)
    for i, w in enumerate((14, 10, 6)):
        shoot.line([(10 + i * 14, 44 - i * 2), (84, 34)], fill=(255, 240, 170), width=w)
    shoot.polygon(star_points(96, 32, 26, 11), YELLOW, width=4)
    hole = Canvas(64, 64)
    hole.circle(32, 32, 28, (120, 80, 200), width=5)
    hole.circle(32, 32, 16, (60, 30, 120), width=4)
    hole.circle(32, 32, 6, INK, outline=None)
    rock = Canvas(96, 96)
    rocket(rock, 0, 0)
    low = Canvas(96, 96)
    rocket(low, 0, 0, flame=0.5)
    parts = [(ring.keyed(), 0, 0), (red.keyed(), 160, 0), (stars[0], 272, 0), (stars[1], 336, 0),
             (shoot.keyed(), 0, 112), (hole.keyed(), 128, 112), (rock.keyed(), 192, 112),
             (low.keyed(), 288, 112)]
    save(sheet(400, 208, parts), out(SPACEROOM, "space-sprites.png"))


def floor3():
    hall3_background()
    floor3_doors()
    fireroom_background()
    fireroom_sprites()
    artroom_background()
    space_background()
    space_sprites()


def main():
    person_pictures()
    for name in TOOL_ART:
        tool_sheet(name)
    doctor_sheet()
    intro_background()
    hall_background()
    room_background()
    toolroom_background()
    workshop_background()
    elevator_background()
    bobbler_background()
    play_button()
    doors()
    ann()
    ben()
    robo()
    back_button()
    floor_buttons()
    toolbar()
    exit_question()
    junior_doctor()
    prompt_buttons()
    particles()
    floor2()
    floor3()
    arcade()


if __name__ == "__main__":
    main()
