"""What the playthrough recorders share: a headless run fed its tester actions as it goes
(kivdoctor --tester feed -), which shows any frame on request, so a recorder looks, chooses
the next action and goes on in the same run; and the playing of the three arcade games from
their frames (the game is the same on every headless run, so what is seen while recording is
what a replay of the written file meets).

Ticks are the tester's 100 ms and frames 50 ms: an action at tick T is handed to the game
at 2T frames, after that frame is drawn. The run has then already passed tick T, so a
session looks at the frame before (2T - 1), which is the last moment to choose an action
at tick T.

Needs python3 with PIL.
"""

import os
import shutil
import subprocess

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
DATA = os.path.join(SOURCE, "data")
FIXTURES = os.path.join(SOURCE, "tests", "fixtures", "playthrough")
DEFAULT_KIV = os.path.join(SOURCE, "build", "kivdoctor")

GERM_COLOURS = {(92, 196, 96), (170, 210, 60), (160, 110, 220), (255, 160, 50), (60, 180, 170),
                (120, 200, 150)}


def blocks(actions):
    return "".join(f"B\r\n{kind}\r\n{kind}\r\n{counter}\r\n{x}\r\n{y}\r\nE\r\n"
                   for kind, counter, x, y in actions)


def write(actions, path):
    with open(path, "wb") as f:
        f.write(blocks(actions).encode())


def fresh_user(work, saved_game=None):
    user = os.path.join(work, "user")
    shutil.rmtree(user, ignore_errors=True)
    os.makedirs(user)
    if saved_game:
        shutil.copyfile(saved_game, os.path.join(user, "userdata.txt"))
    return user


def replay(kiv, actions, frames, shot, work, level="normal", saved_game=None):
    """The written recording played from its file, as the tests play it; the user folder."""
    user = fresh_user(work, saved_game)
    recording = os.path.join(work, "recording.txt")
    write(actions, recording)
    subprocess.run([kiv, "--data", DATA, "--user-dir", user, "--headless", "--start",
                    "--answer", f"agegroup={level}", "--tester", "play", recording,
                    "--frames", str(frames), "--screenshot", shot], check=True,
                   capture_output=True)
    return user


class Session:
    """One headless run from the intro, fed its actions as they are chosen."""

    def __init__(self, kiv, work, level="normal", saved_game=None):
        self.work = work
        self.user = fresh_user(work, saved_game)
        self.shot = os.path.join(work, "shot.png")
        self.errors = open(os.path.join(work, "stderr.txt"), "w")
        self.proc = subprocess.Popen(
            [kiv, "--data", DATA, "--user-dir", self.user, "--headless", "--start", "--answer",
             f"agegroup={level}", "--tester", "feed", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.errors, text=True)
        self.actions = []
        self.sent = 0
        self.last = 0  # the tick of the last action

    def act(self, kind, tick, x, y):
        if tick < self.last:
            raise ValueError(f"tick {tick} is before the last action's {self.last}")
        self.actions.append((kind, tick - self.last, x, y))
        self.last = tick

    def then(self, kind, ticks, x, y):
        """An action `ticks` after the last one."""
        self.act(kind, self.last + ticks, x, y)

    def look(self, tick):
        """The frame just before `tick`, as RGB pixels."""
        self.proc.stdin.write(blocks(self.actions[self.sent:]))
        self.sent = len(self.actions)
        self.proc.stdin.write(f"shot {2 * tick - 1} {self.shot}\n")
        self.proc.stdin.flush()
        answer = f"shot {2 * tick - 1}"
        for line in self.proc.stdout:
            if line.strip() == answer:
                self.image = Image.open(self.shot).convert("RGB")
                return self.image.load()
        self.proc.wait()
        with open(self.errors.name) as f:
            raise SystemExit(f"the run ended before tick {tick}: {f.read()}")

    def finish(self):
        """Ends the feed; the queued actions play out and the run ends. The user folder."""
        self.proc.stdin.write(blocks(self.actions[self.sent:]))
        self.sent = len(self.actions)
        self.proc.stdin.close()
        self.proc.stdout.read()
        self.proc.wait()
        self.errors.close()
        return self.user


# The bobbler: a click on a germ where no red cell or popped germ is, until none is left.

RED_CELL = {(232, 72, 72), (245, 130, 130)}
POPPED = {(236, 246, 255), (255, 214, 60)}


def _classes(image, colour_sets):
    """For each pixel (row by row), 1 + the index of the colour set it is in, or 0; the
    rule card's corner is 0."""
    lookup = {}
    for n, colours in enumerate(colour_sets):
        for colour in colours:
            lookup[colour] = n + 1
    classes = [lookup.get(p, 0) for p in image.getdata()]
    width = image.size[0]
    for y in range(86):
        classes[y * width:y * width + 236] = [0] * 236  # the background's picture of the rule
    return classes


def _components(classes, width, height, wanted):
    """The boxes and centres of the connected patches of class `wanted` over 40 pixels."""
    seen = bytearray(width * height)
    found = []
    for start in [i for i, c in enumerate(classes) if c == wanted]:
        if seen[start]:
            continue
        stack = [start]
        seen[start] = 1
        xs, ys = [], []
        while stack:
            i = stack.pop()
            a, b = i % width, i // width
            xs.append(a)
            ys.append(b)
            for j, ok in ((i + 1, a + 1 < width), (i - 1, a > 0), (i + width, b + 1 < height),
                          (i - width, b > 0)):
                if ok and not seen[j] and classes[j] == wanted:
                    seen[j] = 1
                    stack.append(j)
        if len(xs) > 40:
            found.append((min(xs), min(ys), max(xs), max(ys),
                          sum(xs) / len(xs), sum(ys) / len(ys)))
    return found


def bobbler_target(image, aim=GERM_COLOURS, avoid=(RED_CELL, POPPED)):
    """A point on a germ (or with aim, on a cell of those colours) outside every red cell's
    and popped germ's box (or avoid's), with room for one step of movement; None when there
    is none now."""
    width, height = image.size
    classes = _classes(image, [aim, *avoid])
    danger = []
    for x0, y0, x1, y1, _, _ in [box for n in range(len(avoid))
                                 for box in _components(classes, width, height, n + 2)]:
        mx, my = (x0 + x1) / 2, (y0 + y1) / 2
        hw, hh = max(32, (x1 - x0) / 2 + 6) + 14, max(32, (y1 - y0) / 2 + 6) + 14
        danger.append((mx - hw, my - hh, mx + hw, my + hh))
    best = None
    for x0, y0, x1, y1, cx, cy in _components(classes, width, height, 1):
        if x1 - x0 > 64 or y1 - y0 > 64 or x1 - x0 < 16:
            continue
        for y in range(y0 + 12, y1 - 11, 4):
            for x in range(x0 + 12, x1 - 11, 4):
                if classes[y * width + x] != 1 or not (5 < x < 795 and 5 < y < 595):
                    continue
                if any(a <= x <= c and b <= y <= d for a, b, c, d in danger):
                    continue
                score = -abs(x - cx) - abs(y - cy)
                if best is None or score > best[0]:
                    best = (score, x, y)
    return None if best is None else best[1:]


# The breaker: the paddle under the ball, every STEP ticks.

BALL = (120, 200, 255)
PADDLE_HALF = 77  # the paddle's left edge follows the mouse
BREAKER_STEP = 3  # ticks between looks: the ball moves less than half a paddle in that time


def breaker_ball(px):
    """The ball's centre, or None when no ball is seen."""
    xs, ys = [], []
    for y in range(0, 600, 2):
        for x in range(0, 800, 2):
            if px[x, y] == BALL:
                xs.append(x)
                ys.append(y)
    if not xs or max(xs) - min(xs) > 40:
        return None
    return sum(xs) / len(xs), sum(ys) / len(ys)


# The shooter: a shot from under a germ where no drop is coming down, every STEP ticks.

DROP = (255, 110, 140)
SHOOTER_STEP = 3  # ticks between shots: more than the cooldown between two shots


def shooter_look(px):
    """The germs' centres and the drops' points."""
    columns = {}
    drops = []
    for y in range(0, 470, 2):
        for x in range(0, 800, 2):
            p = px[x, y]
            if p in GERM_COLOURS and not (x > 560 and y < 60):  # not the rule card
                columns.setdefault(x // 40, []).append((x, y))
            elif p == DROP:
                drops.append((x, y))
    for y in range(470, 600, 2):
        for x in range(0, 800, 2):
            if px[x, y] == DROP:
                drops.append((x, y))
    germs = []
    for points in columns.values():
        if len(points) > 10:
            germs.append((sum(p[0] for p in points) / len(points),
                          max(p[1] for p in points)))
    return germs, drops


# The games played in a session, each from its start card to the room coming back.

TOOL_BAR = (150, 120, 200)


def room_is_back(px):
    """The tool bar's purple where every game's field is: a room is shown."""
    return px[600, 540] == TOOL_BAR and px[760, 540] == TOOL_BAR


def _game_over(session, tick, seen_game):
    """True once the room is back; raises when it never went."""
    px = session.look(tick)
    if room_is_back(px):
        if not seen_game:
            raise SystemExit(f"tick {tick}: no game opened")
        return True, px
    return False, px


def play_bobbler(session, log=print):
    tick = session.last + 6
    first = True
    while True:
        if tick > session.last + 3000:
            raise SystemExit("no germ came free for five minutes of play")
        over, px = _game_over(session, tick, not first)
        first = False
        if over:
            return tick
        point = bobbler_target(session.image)
        if point is None:
            tick += 1
            continue
        session.act("mc", tick, point[0], point[1])
        log(f"tick {tick}: germ at {point}")
        tick += 4


def paddle_goal(ball):
    """Where the paddle's left edge goes to meet the ball, kept on the screen."""
    return max(0, min(800 - 2 * PADDLE_HALF, round(ball[0]) - PADDLE_HALF))


def safe_germs(germs, drops):
    """The germs, left to right, that can be shot without standing under a falling drop."""
    return [g for g in sorted(germs)
            if not any(abs(dx - g[0]) < 60 and dy > 250 for dx, dy in drops)]


def play_breaker(session, log=print):
    tick = session.last + 1
    paddle = None
    misses = 0
    first = True
    while True:
        if tick > session.last + 6000:
            raise SystemExit("the breaker did not end in ten minutes of play")
        over, px = _game_over(session, tick, not first)
        first = False
        if over:
            return tick
        seen = breaker_ball(px)
        if seen is None:  # behind a brick's outline or the cursor for a moment
            misses += 1
            if misses > 10:
                raise SystemExit(f"tick {tick}: no ball in the frame for a second")
            tick += 1
            continue
        misses = 0
        goal = paddle_goal(seen)
        if paddle is None or abs(goal - paddle) > 8:
            session.act("mm", tick, goal, 590)
            log(f"tick {tick}: ball at {seen}, paddle to {goal}")
            paddle = goal
        tick += BREAKER_STEP


def play_shooter(session, log=print):
    tick = session.last + 2
    turn = 0
    first = True
    while True:
        if tick > session.last + 3000:
            raise SystemExit("the shooter did not end in five minutes of play")
        over, px = _game_over(session, tick, not first)
        first = False
        if over:
            return tick
        germs, drops = shooter_look(px)
        safe = safe_germs(germs, drops)
        if not safe:
            tick += 1
            continue
        x = round(safe[turn % len(safe)][0])
        turn += 1
        session.act("mc", tick, x, 580)
        log(f"tick {tick}: fire at {x} ({len(germs)} germs)")
        tick += SHOOTER_STEP


GAMES = {"bobbler": play_bobbler, "breaker": play_breaker, "shooter": play_shooter}
