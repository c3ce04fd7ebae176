#!/usr/bin/env python3
"""Power cuts during play: the real program replays a recorded session and is killed with
SIGKILL at random moments, half of them right at the moments it puts a saved file in place.
After each kill every file in the user folder must be absent (only if the program ever
deletes it), the version from before the run, or a complete version the program writes in
an uninterrupted run; and the next start must work, offering safe mode when the run was
marked as running, and leave no temporary file behind.

    tools/powercut/powercut.py --program build/kivdoctor --shim libkiv_keepwrites.so \\
        [--data data] [--session FILE] [--kills 1000] [--seed N]

The shim (KeepWrites.cpp) is preloaded into one uninterrupted reference run only, to learn
every version of every file and when it is written. Headless runs are in virtual time, so
every run of the session writes the same versions. Exits non-zero on the first kind of
failure found, after the report.
"""

import argparse
import hashlib
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
TEMPORARY_SUFFIXES = (".tmp", ".part")
# Held open for the single-copy lock; its content means nothing.
IGNORED = {"KivDoctor.lock"}
LOG = "general.txt"  # the event log


def raw(path):
    with open(path, "rb") as f:
        return f.read()


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def snapshot(folder):
    """Relative path -> content digest of every file under folder."""
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            files[os.path.relpath(path, folder)] = digest(path)
    return files


def game_args(args, user):
    return [args.program, "--data", args.data, "--user-dir", user, "--headless", "--start"]


def run_session(args, user, env=None):
    command = game_args(args, user) + ["--answer", "agegroup=normal", "--answer",
                                       "safemode=normal", "--tester", "play", args.session]
    return subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)


def reference(args, start_state, work):
    """One uninterrupted run with the shim: every version written, every name deleted, the
    moments of the writes (seconds after the start) and the run's length."""
    user = os.path.join(work, "reference")
    shutil.copytree(start_state, user)
    kept = os.path.join(work, "kept")
    os.makedirs(kept)
    env = dict(os.environ, LD_PRELOAD=args.shim, KIV_KEEP_WRITES=kept)
    started = time.time()
    process = run_session(args, user, env)
    output = process.communicate()[0].decode(errors="replace")
    length = time.time() - started
    if process.returncode != 0:
        sys.exit(f"the reference run failed ({process.returncode}):\n{output}")
    versions = {}
    deleted = set()
    moments = []
    for record in sorted(os.listdir(kept)):
        _, micros, name = record.split("-", 2)
        if name.endswith(".deleted"):
            deleted.add(name[: -len(".deleted")])
            continue
        versions.setdefault(name, set()).add(digest(os.path.join(kept, record)))
        moments.append(int(micros) / 1e6 - started)
    if not moments:
        sys.exit("the reference run wrote nothing through rename: is the shim preloaded?")
    # The event log is not put in place but emptied at the start and appended to; a killed
    # run, replaying the same session, may only have written the start of this one's.
    with open(os.path.join(user, LOG), "rb") as f:
        versions[LOG] = f.read()
    return versions, deleted, moments, length


def check_after_kill(user, before, versions, deleted):
    """Problems with the folder a killed run left."""
    problems = []
    now = snapshot(user)
    for path, content in sorted(now.items()):
        name = os.path.basename(path)
        if name in IGNORED or name.endswith(TEMPORARY_SUFFIXES):
            continue
        if name == LOG:
            if versions[LOG].startswith(raw(os.path.join(user, path))) or content == before.get(path):
                continue
        elif content == before.get(path) or content in versions.get(name, ()):
            continue
        problems.append(f"{path} is neither its old version nor one the program writes")
    for path in sorted(set(before) - set(now)):
        if os.path.basename(path) not in deleted:
            problems.append(f"{path} is gone, and the program never deletes it")
    return problems


def marker(user):
    try:
        with open(os.path.join(user, "GameRunning.txt"), "rb") as f:
            return f.read().decode(errors="replace").strip()
    except FileNotFoundError:
        return None


def check_next_start(args, user):
    """Problems with the start after a kill."""
    problems = []
    running = marker(user) == "On"
    command = game_args(args, user) + ["--frames", "40", "--answer", "safemode=normal",
                                       "--answer", "agegroup=normal"]
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    output = result.stdout.decode(errors="replace")
    if result.returncode != 0:
        problems.append(f"the next start failed ({result.returncode}): {output[-500:]}")
    if "already running" in output:
        problems.append("the next start was refused as a second copy")
    if running and "answer safemode=" not in output:
        problems.append("the next start after a run marked as running offered no safe mode")
    if marker(user) != "Off":
        problems.append(f"after the next start the marker is {marker(user)!r}")
    for path in snapshot(user):
        if path.endswith(TEMPORARY_SUFFIXES):
            problems.append(f"the temporary file {path} is still there after the next start")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--shim", required=True, help="the built KeepWrites shared library")
    parser.add_argument("--data", default=os.path.join(SOURCE, "data"))
    parser.add_argument("--session", default=os.path.join(
        SOURCE, "tests", "fixtures", "playthrough", "floor2normal.txt"))
    parser.add_argument("--prepare", default=os.path.join(
        SOURCE, "tests", "fixtures", "playthrough", "floor1easy.txt"),
        help="the session played first, whose saved files are the 'old versions'")
    parser.add_argument("--kills", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=None)
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    args.shim = os.path.abspath(args.shim)
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)

    work = tempfile.mkdtemp(prefix="powercut-")
    try:
        # The folder every run starts from: a family's folder after an earlier session.
        start_state = os.path.join(work, "start")
        os.makedirs(start_state)
        prepare = subprocess.run(
            game_args(args, start_state) + ["--answer", "agegroup=easy", "--tester", "play",
                                            args.prepare],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if prepare.returncode != 0:
            sys.exit("the preparing run failed:\n" + prepare.stdout.decode(errors="replace"))
        before = snapshot(start_state)
        versions, deleted, moments, length = reference(args, start_state, work)

        failures = {}
        at_saves = left_temporary = marked_running = 0
        user = os.path.join(work, "user")
        for trial in range(args.kills):
            if trial % 2:
                delay = rng.choice(moments) + rng.uniform(-0.002, 0.001)
                at_saves += 1
            else:
                delay = rng.uniform(0, length * 1.05)
            shutil.rmtree(user, ignore_errors=True)
            shutil.copytree(start_state, user)
            process = run_session(args, user)
            time.sleep(max(0.0, delay))
            process.send_signal(signal.SIGKILL)
            process.communicate()
            if any(p.endswith(TEMPORARY_SUFFIXES) for p in snapshot(user)):
                left_temporary += 1
            if marker(user) == "On":
                marked_running += 1
            problems = check_after_kill(user, before, versions, deleted)
            problems += check_next_start(args, user)
            for problem in problems:
                failures.setdefault(problem, []).append(f"kill {trial} at {delay * 1000:.1f} ms")

        written = sum(len(v) for v in versions.values())
        print(f"seed {seed}; session {os.path.basename(args.session)}: {length * 1000:.0f} ms, "
              f"{len(moments)} files put in place ({written} distinct versions of "
              f"{len(versions)} files: {', '.join(sorted(versions))})")
        print(f"{args.kills} kills: {at_saves} within 2 ms of a file being put in place, "
              f"{marked_running} left the run marked as running, {left_temporary} left a "
              f"temporary file")
        if failures:
            for problem, kills in failures.items():
                print(f"FAIL ({len(kills)}x, first {kills[0]}): {problem}")
            return 1
        print("after every kill: each file old, complete or never there; the next start played")
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
