#!/usr/bin/env python3
"""Damages copies of a game's data folder and compares what --verify says with what a
headless walk through every screen meets.

Each copy gets one damage (a deleted line, an emptied or cut-short file, bare CR line
ends, a word where a number was, a zeroed sound or picture). For each, the verification
walk and `--walk screens` run on a fresh user folder; the walk's problems are the lines of
its event log and its error output that a clean run does not have, a non-zero exit, a
time-out, fewer screens reached, or objects gone: the walk saves the game at its end, and
the saved game lists every object of every screen walked, which is held against the list
of a clean run (an emptied door header leaves the hall without that door, and nothing else
in the walk notices). The summary counts:

  caught     --verify found a problem
  missed     --verify said 0 problems, the walk met one
  neither    neither saw anything (the damage may be harmless)
  silent     the walk broke (exit, time-out, screens not reached, objects gone) with
             nothing logged
  vanished   objects of the clean run missing from the walk's saved game (counted with
             whichever of the first three the copy is)

    tools/damage/damage.py --bin build/kivdoctor --data data --count 40 --seed 1
"""

import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

PROBLEM = re.compile(r"warning|not found|could not|malformed|cannot", re.I)


def run(cmd, timeout):
    try:
        done = subprocess.run(cmd, capture_output=True, text=True, errors="replace",
                              timeout=timeout)
        return done.returncode, done.stdout, done.stderr, False
    except subprocess.TimeoutExpired as expired:
        out = expired.stdout or b""
        err = expired.stderr or b""
        if isinstance(out, bytes):
            out = out.decode(errors="replace")
        if isinstance(err, bytes):
            err = err.decode(errors="replace")
        return None, out, err, True


def verify(binary, data, user):
    code, out, _, timed_out = run([binary, "--data", data, "--user-dir", user, "--verify"], 300)
    match = re.search(r"(\d+) problem\(s\)", out)
    return (int(match.group(1)) if match else -1), code, timed_out


def walk(binary, data, user):
    code, _, err, timed_out = run([binary, "--data", data, "--user-dir", user, "--headless",
                                   "--start", "--answer", "agegroup=normal",
                                   "--walk", "screens"], 300)
    log = []
    path = os.path.join(user, "general.txt")
    if os.path.exists(path):
        with open(path, errors="replace") as f:
            log = [line.rstrip("\r\n") for line in f]
    screens = sum(1 for line in log if "Current Screen:" in line)
    problems = {line for line in log if PROBLEM.search(line)}
    problems |= {line for line in err.splitlines() if PROBLEM.search(line)}
    # Paths of the copy differ from run to run.
    problems = {line.replace(data, "<data>") for line in problems}
    return code, timed_out, screens, problems, saved_objects(os.path.join(user, "userdata.txt"))


def saved_objects(path):
    """Every object of the saved game as "screen/child/..." ("begin", name, state, x, y,
    visible, the children's blocks, "end"); a block the file breaks off in is left out."""
    try:
        with open(path, "rb") as f:
            lines = f.read().decode("latin-1").replace("\r", "").split("\n")
    except OSError:
        return set()
    objects = set()
    names = []  # the blocks open at the line read
    i = 1 if lines and lines[0] == "begin" else len(lines)
    while i < len(lines):
        if lines[i] == "begin" and i + 5 < len(lines):
            names.append(lines[i + 1])
            objects.add("/".join(names))
            i += 6
        elif lines[i] == "end" and names:
            names.pop()
            i += 1
        else:
            break
    return objects


def text_files(root):
    for folder, _, names in os.walk(root):
        for name in names:
            if name.lower().endswith(".txt"):
                yield os.path.join(folder, name)


def media_files(root):
    for folder, _, names in os.walk(root):
        for name in names:
            if name.lower().endswith((".wma", ".png", ".bmp")):
                yield os.path.join(folder, name)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def delete_line(path, rng):
    lines = read(path).split(b"\n")
    if len(lines) < 2:
        return None
    i = rng.randrange(len(lines) - 1)
    del lines[i]
    write(path, b"\n".join(lines))
    return f"line {i + 1} deleted"


def empty_file(path, rng):
    write(path, b"")
    return "emptied"


def truncate(path, rng):
    data = read(path)
    if len(data) < 4:
        return None
    write(path, data[: len(data) // 2])
    return "cut to half"


def bare_cr(path, rng):
    data = read(path)
    if b"\n" not in data:
        return None
    write(path, data.replace(b"\r\n", b"\r").replace(b"\n", b"\r"))
    return "bare CR line ends"


def number_to_word(path, rng):
    lines = read(path).split(b"\n")
    numbered = [i for i, line in enumerate(lines) if re.fullmatch(rb"-?\d+\r?", line)]
    if not numbered:
        return None
    i = rng.choice(numbered)
    lines[i] = b"ten" + (b"\r" if lines[i].endswith(b"\r") else b"")
    write(path, b"\n".join(lines))
    return f"line {i + 1} number replaced by 'ten'"


def zero_media(path, rng):
    write(path, b"")
    return "zero-length"


TEXT_DAMAGES = [delete_line, empty_file, truncate, bare_cr, number_to_word]


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin", default="build/kivdoctor")
    parser.add_argument("--data", default="data")
    parser.add_argument("--count", type=int, default=20)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--keep", action="store_true", help="keep the damaged copies")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="kivdamage-")
    binary = os.path.abspath(args.bin)

    clean = os.path.join(work, "clean")
    shutil.copytree(args.data, clean)
    clean_verify, _, _ = verify(binary, clean, os.path.join(work, "clean-u1"))
    _, _, clean_screens, clean_problems, clean_objects = walk(binary, clean,
                                                              os.path.join(work, "clean-u2"))
    print(f"clean: verify {clean_verify} problem(s), walk reached {clean_screens} screens, "
          f"{len(clean_problems)} log problem(s), {len(clean_objects)} objects saved")

    counts = {"caught": 0, "missed": 0, "neither": 0, "silent": 0, "vanished": 0}
    kinds = {"missed": {}, "silent": {}, "vanished": {}}
    texts = None
    media = None
    for n in range(args.count):
        copy = os.path.join(work, f"copy{n}")
        shutil.copytree(args.data, copy)
        texts = sorted(text_files(copy))
        media = sorted(media_files(copy))
        what = None
        while what is None:
            if rng.random() < 0.2:
                damage, path = zero_media, rng.choice(media)
            else:
                damage, path = rng.choice(TEXT_DAMAGES), rng.choice(texts)
            what = damage(path, rng)
        name = os.path.relpath(path, copy)
        found, _, _ = verify(binary, copy, os.path.join(work, f"u{n}a"))
        code, timed_out, screens, problems, objects = walk(binary, copy,
                                                           os.path.join(work, f"u{n}b"))
        new = problems - clean_problems
        # Objects of a screen the walk never reached are told by the screen count.
        vanished = sorted(clean_objects - objects)
        broke = timed_out or code != 0 or screens < clean_screens or bool(vanished)
        verdict = "caught" if found > 0 else "missed" if new or broke else "neither"
        counts[verdict] += 1
        kind = f"{damage.__name__} of {os.path.splitext(os.path.basename(name))[0]}"
        if verdict == "missed":
            kinds["missed"][kind] = kinds["missed"].get(kind, 0) + 1
        if broke and not new:
            counts["silent"] += 1
            kinds["silent"][kind] = kinds["silent"].get(kind, 0) + 1
            verdict += " silent"
        if vanished:
            counts["vanished"] += 1
            kinds["vanished"][kind] = kinds["vanished"].get(kind, 0) + 1
            verdict += " vanished"
        print(f"{n:3} {name}: {what}: verify {found}, walk exit {code}"
              f"{' timed out' if timed_out else ''}, {screens} screens, {len(new)} new log "
              f"problem(s), {len(vanished)} object(s) gone -> {verdict}", flush=True)
        for line in sorted(new)[:2]:
            print(f"      {line[:160]}")
        if vanished:
            print(f"      gone: {', '.join(vanished[:4])}{' ...' if len(vanished) > 4 else ''}")
        if not args.keep:
            shutil.rmtree(copy)
    print(" ".join(f"{key}={value}" for key, value in counts.items()))
    for what, found in kinds.items():
        if found:
            print(f"{what}: " + ", ".join(f"{k} x{v}" for k, v in sorted(found.items())))
    if not args.keep:
        shutil.rmtree(work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
