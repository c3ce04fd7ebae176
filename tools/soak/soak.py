#!/usr/bin/env python3
"""A long random session through every screen, in the tester's own file format.

Clicks and moves land at random, and more often on the things a child clicks: every object
placed by a screen's children file, the tool bar's slots and the back button, so that the
walk keeps passing through the halls, rooms, elevator and games. Two ways to run it:

    tools/soak/soak.py --program build-sanitize/kivdoctor --virtual-minutes 30
        headless, in virtual time, in runs of --run-minutes (3): every other run starts
        from a saved game of starts/ (a patient before an arcade game's treatment, the tool
        in the bar) and walks into the patient's room, the others go on with the game the
        run before saved and walk to a hall and into its rooms first; random play follows.
        A run the game ends early (a click on the exit question's "yes") is followed by the
        next with the time left. Any sanitizer report or an unexpected exit fails.
    tools/soak/soak.py --program build/kivdoctor --real-minutes 10 --csv rss.csv
        headless, replaying the session in a loop for that long by the clock, with the
        resident memory sampled every second; SIGTERM ends it (it must save and exit 0).
        Memory must be flat after the first pass: over the last three quarters of the run
        the fitted slope of the resident memory must stay under --max-slope (kB a minute);
        screens loaded and dropped by the cache make it swing by a few MB either way.

Either way the screens the session showed (the event log's "Screen shown:" lines) are
reported against screens.txt, in virtual time for each run as well.
"""

import argparse
import glob
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
TICK_MS = 100  # the tester's tick
PLAY = (520, 290)  # the intro's play button
TOOL_SLOTS = [(100 + 85 * slot, 530) for slot in range(8)]
SANITIZER_REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:")


def read_lines(path):
    try:
        with open(path, "rb") as f:
            return f.read().decode("latin-1").replace("\r", "").split("\n")
    except OSError:
        return []


def local_path(data, folder, written):
    """The file a data-file path names, as the game reads it (macros, backslashes, any case)."""
    for macro, base in (("<CurrentDirectory>", folder),
                        ("<PreviousDirectory>", os.path.dirname(folder)),
                        ("<GlobalDirectory>", os.path.join(data, "Info", "GlobalReferences"))):
        if written.startswith(macro):
            rest = written[len(macro):]
            break
    else:
        base, rest = data, written
    here = base
    for part in [p for p in re.split(r"[\\/]", rest) if p]:
        try:
            names = {n.lower(): n for n in os.listdir(here)}
        except OSError:
            return None
        if part.lower() not in names:
            return None
        here = os.path.join(here, names[part.lower()])
    return here


def region_spots(data, folder, header, x, y):
    """The middles of the named regions (a patient's head, arm, tummy) of the object whose
    header a children line names, placed at (x, y)."""
    spots = set()
    header_path = local_path(data, folder, header)
    header_lines = read_lines(header_path) if header_path else []
    if len(header_lines) < 7:
        return spots
    data_path = local_path(data, os.path.dirname(header_path), header_lines[6])
    data_lines = read_lines(data_path) if data_path else []
    if len(data_lines) < 2:
        return spots
    anims = local_path(data, os.path.dirname(data_path), data_lines[1])
    anims_lines = read_lines(anims) if anims else []
    if len(anims_lines) < 2:
        return spots
    frames = local_path(data, os.path.dirname(data_path), anims_lines[1])
    for region_file in set(read_lines(frames)[1::9]) if frames else ():
        regions = local_path(data, os.path.dirname(data_path), region_file)
        lines = read_lines(regions) if regions else []
        for i in range(0, len(lines) - 4, 5):
            try:
                left, top, right, bottom = (int(v) for v in lines[i + 1:i + 5])
            except ValueError:
                continue
            spots.add((x + (left + right) // 2, y + (top + bottom) // 2))
    return spots


def hot_spots(data):
    """Points a child would click: the middle of every object a children file places (taken
    as at least 64 x 64) and of its named regions, the tool bar's slots and the back button;
    the regions alone; and the regions of the patients alone (objects whose header is
    patient*.txt)."""
    spots, regions, patients = set(), set(), set()
    for path in glob.glob(os.path.join(data, "Info", "**", "*children.txt"), recursive=True):
        for line in read_lines(path):
            x = re.search(r"\bxpos_(-?\d+)", line)
            y = re.search(r"\bypos_(-?\d+)", line)
            if x and y:
                px, py = int(x.group(1)), int(y.group(1))
                spots.add((px + 32, py + 32))
                header = line.split()[0]
                found = region_spots(data, os.path.dirname(path), header, px, py)
                regions |= found
                if re.split(r"[\\/]", header)[-1].lower().startswith("patient"):
                    patients |= found
    on_screen = lambda points: sorted((px, py) for px, py in points if 0 <= px < 800 and 0 <= py < 600)
    spots |= regions
    spots.update(TOOL_SLOTS)
    spots.add((45, 45))
    return on_screen(spots), on_screen(regions), on_screen(patients)


# The saved games of starts/: a patient before an arcade game's treatment, the tool for it in
# the bar. Such a run walks from the intro's play button into the patient's room first (the
# hall's doors, the elevator), then plays at random from there, taking a tool from the bar
# twice as often as other runs, and that tool, onto that part of the patient, more often than
# any other.
STARTS = {
    # Ann's room; the burn lotion (fourth slot) onto her arm
    "bobbler": ([(90, 340)], TOOL_SLOTS[3], (453, 276)),
    # Ben's room; the oxygen mask (third slot) onto his head
    "breaker": ([(250, 340)], TOOL_SLOTS[2], (380, 260)),
    # the elevator, floor 2, Robo's room; the battery (third slot) into his tummy
    "shooter": ([(560, 340), (400, 315), (410, 340)], TOOL_SLOTS[2], (390, 355)),
}
# The other runs go on with the game the run before saved, by way of one of these in turn,
# then through one of its doors: floors two and three (the elevator, a floor key) are a long
# way round for random clicks, and floor three has the most rooms. Its doors are taken in a
# random order, each once before any again, two a run, so that its runs see every room. One run first
# visits the intro's help screen, which random play seldom goes back for (its back arrow
# returns to the intro; the play button follows). Robo's room on floor two and Ann's and
# Ben's on floor one are the starts' own; floor one's tool room is the last of the turn.
ELEVATOR = (560, 340)
BACK = (45, 45)
FLOOR_3 = ("floor 3", False, [ELEVATOR, (400, 420)],
           # the space, fire and art rooms' doors, the cupboard (floor three's tool room)
           [(90, 340), (250, 340), (410, 340), (725, 160)])
CONTINUE_WALKS = [
    FLOOR_3,
    ("the help screen and floor 2's lab", True, [ELEVATOR, (400, 315)], [(250, 340)]),
    FLOOR_3,
    FLOOR_3,
    ("floor 1's tool room", False, [], [(410, 340)]),
]

HELP = (728, 538)  # the intro's help button


def write_session(path, rng, spots, seconds, walk=(), treatment=None, help_first=False):
    """Random actions for `seconds` of play, in the tester's seven-line blocks. Now and then
    a tool from the bar goes straight onto a named region, as a child treats a patient: the
    way into the arcade games. The patients' regions are picked more often than the others:
    among all the regions of the game a patient's are few, and a tool on anything else does
    nothing."""
    spots, regions, patients = spots
    total_ticks = seconds * 1000 // TICK_MS
    ticks = 0
    with open(path, "wb") as f:
        # Every start shows the intro, whose door leaves the game: into the game first, as a
        # child does, or most runs would end there.
        if help_first:
            f.write(f"B\r\nmc\r\nmc\r\n10\r\n{HELP[0]}\r\n{HELP[1]}\r\nE\r\n".encode())
            for _ in range(rng.randint(2, 6)):
                x, y = rng.randrange(800), rng.randrange(600)
                f.write(f"B\r\nmc\r\nmc\r\n10\r\n{x}\r\n{y}\r\nE\r\n".encode())
            f.write(f"B\r\nmc\r\nmc\r\n10\r\n45\r\n45\r\nE\r\n".encode())
        f.write(f"B\r\nmc\r\nmc\r\n10\r\n{PLAY[0]}\r\n{PLAY[1]}\r\nE\r\n".encode())
        for x, y in walk:
            f.write(f"B\r\nmc\r\nmc\r\n20\r\n{x}\r\n{y}\r\nE\r\n".encode())
            ticks += 20
        while ticks < total_ticks:
            wait = rng.choice((0, 1, 2, 3, 5, 8, 15))
            ticks += wait
            kind = "mm" if rng.random() < 0.3 else "mc"
            if regions and rng.random() < (0.4 if treatment else 0.2):
                kind = "mc"  # a tool is put on by a click
                aimed = treatment and rng.random() < 0.6
                x, y = treatment[0] if aimed else rng.choice(TOOL_SLOTS)
                f.write(f"B\r\nmc\r\nmc\r\n{wait}\r\n{x}\r\n{y}\r\nE\r\n".encode())
                wait = rng.choice((3, 5, 8))
                ticks += wait
                if aimed and rng.random() < 0.6:
                    x, y = treatment[1]
                else:
                    x, y = rng.choice(patients if patients and rng.random() < 0.7 else regions)
            elif rng.random() < 0.5:
                x, y = rng.choice(spots)
                x += rng.randint(-12, 12)
                y += rng.randint(-12, 12)
            else:
                x, y = rng.randrange(800), rng.randrange(600)
            f.write(f"B\r\n{kind}\r\n{kind}\r\n{wait}\r\n{x}\r\n{y}\r\nE\r\n".encode())


def listed_screens(data):
    """The screens of screens.txt, without the tool bar and the cursor layer (overlays, on
    top of every screen)."""
    with open(os.path.join(data, "Info", "screens.txt"), "rb") as f:
        names = [re.split(r"[\\/]", line.strip())[-1].rsplit(".", 1)[0]
                 for line in f.read().decode("latin-1").splitlines() if line.strip()]
    return [n for n in names if n.lower() not in ("tools", "cursors")]


def screens_shown(user):
    """The screens the run showed, from the event log's "Screen shown:" lines (sub-games and
    other unsaved screens included); each start empties the log."""
    shown = set()
    try:
        with open(os.path.join(user, "general.txt"), "rb") as f:
            for line in f.read().decode("latin-1").splitlines():
                if line.startswith("Screen shown: "):
                    shown.add(line[len("Screen shown: "):].strip().lower())
    except FileNotFoundError:
        pass
    return shown


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def slope_kb_per_minute(samples):
    n = len(samples)
    if n < 2:
        return 0.0
    mean_t = sum(t for t, _ in samples) / n
    mean_r = sum(r for _, r in samples) / n
    num = sum((t - mean_t) * (r - mean_r) for t, r in samples)
    den = sum((t - mean_t) ** 2 for t, _ in samples)
    return 60 * num / den if den else 0.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--data", default=os.path.join(SOURCE, "data"))
    parser.add_argument("--virtual-minutes", type=float)
    parser.add_argument("--real-minutes", type=float)
    parser.add_argument("--session-minutes", type=float, default=10,
                        help="length of the generated session (real-time runs loop it)")
    parser.add_argument("--csv", help="real-time runs: write seconds,rss_kb here")
    parser.add_argument("--max-slope", type=float, default=100.0,
                        help="kB a minute the settled memory may grow by")
    parser.add_argument("--run-minutes", type=float, default=3,
                        help="virtual-time runs: the length of each run")
    parser.add_argument("--seed", type=int)
    args = parser.parse_args()
    if (args.virtual_minutes is None) == (args.real_minutes is None):
        parser.error("give one of --virtual-minutes and --real-minutes")
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)

    work = tempfile.mkdtemp(prefix="soak-")
    user = os.path.join(work, "user")
    os.makedirs(user)
    spots = hot_spots(args.data)
    command = [os.path.abspath(args.program), "--data", args.data, "--user-dir", user,
               "--headless", "--start", "--answer", "agegroup=normal",
               "--answer", "safemode=normal"]
    failures = []
    shown = set()
    if args.virtual_minutes is not None:
        # In runs of a few minutes: a click on a way out (the intro's door, the exit question)
        # ends a run, not the whole soak, and the next run plays the rest of the time. Every
        # other run continues the game the one before saved, so a start reads back a saved
        # game the random play left behind; the others start from a saved game of starts/,
        # in turn, where a patient waits for an arcade game's treatment with its tool in the
        # bar. Random play from a new game seldom gets that far: it takes the right tool from
        # the tool room, then the right patient.
        #
        # The session is fed (--tester feed) with a screenshot asked for at its last frame:
        # a run the game ended early then says at which frame, so the budget counts the
        # virtual time played, not the time asked for.
        budget = int(args.virtual_minutes * 60 * 20)
        per_run = int(min(args.run_minutes, args.virtual_minutes) * 60 * 20)
        starts = sorted(glob.glob(os.path.join(HERE, "starts", "*.userdata.txt")))
        started = time.time()
        played = 0
        run = 0
        unused_doors = {}
        # A run ends early at the least after its walk; the bound only guards the loop.
        while played < budget and run < 20 * max(1, budget // per_run):
            frames = min(per_run, budget - played)
            session = os.path.join(work, f"soak{run}.txt")
            start = starts[(run // 2) % len(starts)] if starts and run % 2 == 0 else None
            name = os.path.basename(start).split(".")[0] if start else None
            walk, slot, spot = STARTS.get(name, ([], None, None))
            treatment = (slot, spot) if slot else None
            help_first = False
            if not start:
                name, help_first, walk, doors = CONTINUE_WALKS[(run // 2) % len(CONTINUE_WALKS)]
                # Floor three's runs look into two rooms (the back arrow between).
                for door in range(2 if len(doors) > 2 else 1):
                    if not unused_doors.get(name):
                        unused_doors[name] = rng.sample(doors, len(doors))
                    walk = walk + ([BACK] if door else []) + [unused_doors[name].pop()]
                name = "the game before, by " + name
            write_session(session, rng, spots, frames // 20, walk, treatment, help_first)
            with open(session, "ab") as f:
                f.write(f"shot {frames} {os.path.join(work, 'last.png')}\r\n".encode())
            if start:
                shutil.copyfile(start, os.path.join(user, "userdata.txt"))
            result = subprocess.run(
                command + ["--tester", "feed", session, "--frames", str(frames + 1)],
                stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            output = result.stdout.decode(errors="replace")
            run += 1
            ended = re.search(r"the run ended at frame (\d+), before frame", output)
            if re.search(rf"^shot {frames}$", output, re.M) and result.returncode == 0:
                ran = frames
            elif ended and result.returncode == 1:
                ran = int(ended.group(1))
            else:
                ran = 0
                failures.append(f"run {run}: exit status {result.returncode}")
            played += ran
            reached = screens_shown(user)
            shown |= reached
            print(f"run {run} from {name}, {ran / 1200:.1f} virtual "
                  f"minutes: {len(reached)} screens ({', '.join(sorted(reached))})", flush=True)
            for report in SANITIZER_REPORTS:
                if report in output:
                    failures.append(f"run {run}: the output holds '{report}'")
            if failures:
                print(output[-4000:])
                break
        print(f"seed {seed}: {played / 1200:.1f} virtual minutes in {run} runs of up to "
              f"{per_run / 1200:g} ({len(spots[0])} hot spots) in {time.time() - started:.0f} s")
    else:
        # "loop" in the file name makes the tester play it again when it ends.
        session = os.path.join(work, "soakloop.txt")
        write_session(session, rng, spots, int(args.session_minutes * 60))
        process = subprocess.Popen(command + ["--tester", "play", session],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        samples = []
        started = time.time()
        while time.time() - started < args.real_minutes * 60 and process.poll() is None:
            samples.append((time.time() - started, rss_kb(process.pid)))
            time.sleep(1)
        if process.poll() is not None:
            failures.append(f"the program ended by itself with status {process.returncode}")
        else:
            process.send_signal(signal.SIGTERM)
            if process.wait(timeout=60) != 0:
                failures.append(f"SIGTERM ended it with status {process.returncode}")
        if args.csv:
            with open(args.csv, "w") as f:
                f.write("seconds,rss_kb\n")
                f.writelines(f"{t:.1f},{r}\n" for t, r in samples)
        settled = [s for s in samples if s[0] >= samples[-1][0] / 4] if samples else []
        if settled:
            growth = max(r for _, r in settled) - settled[0][1]
            print(f"seed {seed}: {samples[-1][0] / 60:.1f} real minutes, RSS {samples[0][1]} kB "
                  f"at the start, {settled[0][1]} kB after the first quarter, "
                  f"{max(r for _, r in samples)} kB at most, {samples[-1][1]} kB at the end; "
                  f"over the last three quarters it grew {growth} kB "
                  f"({slope_kb_per_minute(settled):+.1f} kB/min)")
            for minute in range(0, int(samples[-1][0] // 60) + 1):
                near = min(samples, key=lambda s: abs(s[0] - 60 * minute))
                print(f"  minute {minute:3d}: {near[1]} kB")
            if slope_kb_per_minute(settled) > args.max_slope:
                failures.append(f"memory grows {slope_kb_per_minute(settled):.1f} kB a minute "
                                "after the first quarter")
        shown |= screens_shown(user)
    listed = listed_screens(args.data)
    seen = [n for n in listed if n.lower() in shown]
    missed = [n for n in listed if n.lower() not in shown]
    print(f"screens shown: {len(seen)} of {len(seen) + len(missed)}"
          + (f" (never reached: {', '.join(missed)})" if missed else ""))
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        print("the sessions and the user folder are kept in", work)
    else:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
