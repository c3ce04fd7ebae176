#!/usr/bin/env python3
"""Writes a recording that heals the patients of a floor, or of the whole game, at Normal or
Hard, playing every arcade game a tool opens: tests/fixtures/playthrough/<name>.txt and its
last frame <name>.png.

    tools/playthrough/record_game.py PLAN LEVEL [build/kivdoctor]

PLAN is floor1, floor2, floor3 or game (from the intro to the last patient at a child's
pace); LEVEL is normal or hard (or easy for floor2, where the tools heal at once and the
lab's boards are the easy ones); the recording is named <PLAN><LEVEL>healed (game: game<LEVEL>).
One headless run is fed the actions as they are chosen (playing.Session), so recording is as
long as playing. The written file is then replayed on its own and must end with every
patient of the plan well; otherwise nothing is written. Run it again when the games, the
rooms or the tool bar change.

Needs python3 with PIL.
"""

import os
import shutil
import sys
import tempfile

import playing

# Steps: ("mc"/"mm", x, y) after a pause (or x, y, ticks after the last action); ("game", kind, x, y): the tool in hand used at
# (x, y) opens that game, whose start card is pressed and which is played to its end; then a
# mouse move marks the moment the room is back.
PLAY = [("mc", 520, 290)]  # intro: play
ANN_AND_BEN = [
    ("mc", 410, 340),  # hall: door 3, the tool room
    ("mc", 170, 196),  # the sponge shelf
    ("mc", 310, 196),  # the burn lotion shelf
    ("mc", 45, 45),  # back
    ("mc", 90, 340),  # door 1, Ann's room
    ("mc", 270, 530),  # tool bar: the sponge
    ("mc", 380, 260),  # on Ann's head: cooled
    ("mc", 355, 530),  # tool bar: the burn lotion
    ("game", "bobbler", 450, 276),  # on her sore arm
    ("mc", 45, 45),  # back: Ann's star on the chart
    ("mc", 410, 340),  # door 3
    ("mc", 170, 60),  # the shovel shelf
    ("mc", 730, 196),  # the baking soda shelf
    ("mc", 590, 342),  # the red oxygen mask shelf
    ("mc", 45, 45),  # back
    ("mc", 250, 340),  # door 2, Ben's room
    ("mc", 355, 530),  # tool bar: the shovel (the sponge stays in the first slot)
    ("game", "bobbler", 390, 360),  # on Ben's tummy: out of the sand
    ("mc", 355, 530),  # the baking soda
    ("game", "shooter", 390, 360),  # on his tummy
    ("mc", 355, 530),  # the red oxygen mask
    ("game", "breaker", 390, 260),  # on his head: Ben is well
    ("mc", 45, 45),  # back: the second star, the floor is done
]


def robo(bar):
    """Robo's tools in the bar from its slot at `bar` on, each used up in turn."""
    return [
        ("mc", 410, 340),  # hall: door 3, the tool room
        ("mc", 310, 342),  # the battery shelf
        ("mc", 630, 60),  # the blue water tank shelf
        ("mc", 730, 60),  # the red water tank shelf
        ("mc", 45, 45),  # back
        ("mc", 560, 340),  # the elevator door
        ("mc", 400, 315),  # elevator: floor 2
        ("mc", 410, 340),  # floor-2 hall: Robo's door
        ("mc", bar, 530),  # tool bar: the battery
        ("game", "shooter", 390, 355),  # into Robo's tummy
        ("mc", bar, 530),  # the blue water tank
        ("game", "shooter", 390, 260),  # on his steaming head
        ("mc", bar, 530),  # the red water tank
        ("game", "bobbler", 390, 300),  # on the icy robot: Robo is well
        ("mc", 45, 45),  # back: his star on floor 2's chart
    ]


LAB_GREEN, LAB_ORANGE, LAB_MELT = (337, 392), (262, 466), (262, 316)  # the pie's choices


def lab_piece(choice, column, row):
    """From the toolbox's pie menu onto the board's cell (48 pixels a side)."""
    x, y = 147 + 48 * column, 114 + 48 * row
    return [("mc", 60, 370), ("mc", *choice), ("mm", x, y), ("mc", x, y)]


LAB_START = ("mc", 63, 158)
INVENTION = (330, 230)  # a click on the board's invention brings the next board
def zoe(easy):
    """From floor 2's hall through the lab's three boards (Easy has boards of its own)."""
    if easy:
        second = lab_piece(LAB_MELT, 1, 1)  # the mud, moving right, melts before the grate
        third = lab_piece(LAB_GREEN, 0, 3)  # down through red, then right through blue
    else:
        second = (lab_piece(LAB_GREEN, 0, 2)  # the mud turns right, through the pipe,
                  + lab_piece(LAB_MELT, 2, 2))  # melts before the grate, is filtered clean
        third = (lab_piece(LAB_ORANGE, 1, 0)  # the light turns down through the red factory,
                 + lab_piece(LAB_GREEN, 1, 3))  # then right through the blue one
    return ([("mc", 250, 340)]  # floor-2 hall: the lab door
            + lab_piece(LAB_GREEN, 0, 2)  # the light turns right along row 2 to the star
            + [LAB_START, ("mc", *INVENTION, 80)] + second
            + [LAB_START, ("mc", *INVENTION, 100)] + third
            + [LAB_START, ("mm", 400, 300, 100)]  # Zoe is well; the move gives her star
            + [("mc", 45, 45)])  # back to the hall


FLOOR3 = [("mc", 560, 340), ("mc", 400, 420)]  # the elevator door; floor 3
CUPBOARD = [("mc", 725, 160)]  # floor-3 hall: the tool cupboard
BACK3 = [("mc", 55, 55)]


def three_games(bar, target, kinds):
    """The tool in the bar's slot at `bar`, then on the patient, for each of three tools (a
    used tool leaves the bar, so the next comes to that slot)."""
    steps = []
    for kind in kinds:
        steps += [("mc", bar, 540), ("game", kind, *target)]
    return steps


def finn_cosmo_pia(bar):
    """Floor 3 from its hall, the tools from the bar's slot at `bar` on."""
    return (
        CUPBOARD + [("mc", 180, 142), ("mc", 630, 142), ("mc", 730, 142)]  # stop, drop, roll
        + BACK3 + [("mc", 250, 340)]  # the fire door
        + three_games(bar, (650, 330), ["breaker", "bobbler", "breaker"])  # Finn well
        + BACK3 + CUPBOARD + [("mc", 390, 272), ("mc", 270, 272), ("mc", 510, 272)]  # g, b, o
        + BACK3 + [("mc", 90, 340)]  # the space door
        + three_games(bar, (490, 350), ["shooter", "shooter", "breaker"])  # Cosmo well
        + BACK3 + CUPBOARD + [("mc", 180, 402), ("mc", 320, 402), ("mc", 460, 402)]  # p, d, s
        + BACK3 + [("mc", 410, 340)]  # the art door
        + three_games(bar, (100, 360), ["shooter", "shooter", "shooter"])  # Pia well
        + [("mm", 400, 200)])  # the floor's end


END = [("mm", 400, 300), ("exitondemand", 0, 0), ("mc", 400, 110)]  # Escape, yes

PLANS = {
    "floor1": (PLAY + ANN_AND_BEN + END,
               [b"patientann\r\nhealed", b"patientben\r\nhealed", b"starchart\r\ntwostars"]),
    "floor2": (PLAY + robo(270) + zoe(False) + END,
               [b"patientrobo\r\nhealed", b"patientzoe\r\nhealed", b"starchart\r\ntwostars"]),
    # Ann's sponge stays in the bar's third slot, so the later tools come after it.
    "game": (PLAY + ANN_AND_BEN + robo(355) + zoe(False) + [("mc", 570, 340), ("mc", 400, 420)]
             + finn_cosmo_pia(355) + END,
             [b"patientann\r\nhealed", b"patientben\r\nhealed", b"patientrobo\r\nhealed",
              b"patientzoe\r\nhealed", b"patientfinn\r\nwell", b"patientcosmo\r\nwell",
              b"patientpia\r\nwell", b"floor3count\r\nfinished"]),
    "floor3": (PLAY + FLOOR3 + finn_cosmo_pia(270) + END,
               [b"patientfinn\r\nwell", b"patientcosmo\r\nwell", b"patientpia\r\nwell",
                b"floor3count\r\nfinished"]),
}


def pace_of(plan):
    """Ticks between two actions: 2 s for a floor; for the whole game a child's 1 to 3 s,
    varied in a fixed cycle so that every recording of it is the same."""
    if plan != "game":
        return lambda n: 20
    cycle = [15, 25, 12, 20, 30, 18, 22, 10, 28, 16]
    return lambda n: cycle[n % len(cycle)]


def slot(session, tick, x):
    """The pixels of the tool bar's slot around `x`."""
    session.look(tick)
    return session.image.crop((x - 35, 505, x + 35, 570)).tobytes()


def play_game(session, kind, x, y, pause, bar_x):
    """The tool in hand (taken from the bar at bar_x) on the patient, the game played; a
    lost game leaves the tool in hand and in its slot, so the patient is treated again, up to
    three times; a won one uses the tool up, and the slot shows the next or none."""
    session.then("mm", pause, x, y)  # the cursor off the bar, so the slot can be seen
    before = slot(session, session.last + 5, bar_x)
    for attempt in range(3):
        session.then("mc", 5 if attempt == 0 else 20, x, y)
        session.then("mc", 30, 400, 300)  # the start card
        print(f"tick {session.last}: {kind}", flush=True)
        back = playing.GAMES[kind](session, log=lambda text: print(text, flush=True))
        print(f"tick {back}: the room is back", flush=True)
        session.act("mm", back, x, y)
        if slot(session, back + 10, bar_x) != before:
            return
        print("the game was lost: again", flush=True)
    raise SystemExit(f"the {kind} was lost three times")


def record(session, steps, pace, easy):
    bar_x = None
    for n, step in enumerate(steps):
        if step[0] == "game" and easy:  # the tool heals at once
            session.then("mc", pace(n), *step[2:])
        elif step[0] == "game":
            _, kind, x, y = step
            play_game(session, kind, x, y, pace(n), bar_x)
        else:
            kind, x, y = step[:3]
            if kind == "mc" and y >= 500:
                bar_x = x
            session.then(kind, step[3] if len(step) > 3 else pace(n), x, y)


def main():
    args = sys.argv[1:]
    if len(args) < 2 or args[0] not in PLANS or args[1] not in ("easy", "normal", "hard"):
        raise SystemExit(__doc__)
    plan, level = args[0], args[1]
    if level == "easy" and plan != "floor2":
        raise SystemExit("at Easy only floor2 (the other floors have replays written by hand)")
    kiv = args[2] if len(args) > 2 else playing.DEFAULT_KIV
    name = f"game{level}" if plan == "game" else f"{plan}{level}healed"
    steps, expected = PLANS[plan]
    if level == "easy":
        steps = PLAY + robo(270) + zoe(True) + END
    with tempfile.TemporaryDirectory() as work:
        session = playing.Session(kiv, work, level)
        record(session, steps, pace_of(plan), level == "easy")
        session.finish()
        actions = session.actions
        frames = 2 * session.last + 40
        shot = os.path.join(work, "last.png")
        user = playing.replay(kiv, actions, frames, shot, work, level)
        with open(os.path.join(user, "userdata.txt"), "rb") as f:
            saved = f.read()
        missing = [e.decode().replace("\r\n", " ") for e in expected if e not in saved]
        if missing:
            raise SystemExit(f"not in the saved game: {missing}; the recording is not written")
        fixture = os.path.join(playing.FIXTURES, name)
        playing.write(actions, fixture + ".txt")
        shutil.copyfile(shot, fixture + ".png")
        print(f"{name}: {len(actions)} actions, {frames} frames "
              f"({session.last / 600:.1f} virtual minutes)")


if __name__ == "__main__":
    main()
