#!/usr/bin/env python3
"""Follows the guide's worked example as a newcomer would: writes every file its appendix
shows into a copy of the sample game, adds the door and the screen-list line it asks for,
then runs `--verify` (it must say 0 problems) and replays the appendix's session (Mia must
end in the state `better1` in the saved game).

    tools/docs/try_appendix.py --program build/kivdoctor [--guide docs/authoring.md] [--data data]

Exits 1, saying which step failed, when the example no longer works on the sample.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))


def crlf(lines):
    return ("\r\n".join(lines) + "\r\n").encode()


def block_after(lines, start):
    """The lines of the fenced block that opens on `start`."""
    end = start + 1
    while not lines[end].startswith("```"):
        end += 1
    return lines[start + 1:end]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--guide", default=os.path.join(SOURCE, "docs", "authoring.md"))
    parser.add_argument("--data", default=os.path.join(SOURCE, "data"))
    args = parser.parse_args()

    with open(args.guide, encoding="utf-8") as f:
        text = f.read()
    appendix = text[text.index("## 10. Appendix"):].split("\n")

    work = tempfile.mkdtemp(prefix="guide-trial-")
    game = os.path.join(work, "game")
    shutil.copytree(args.data, game)
    info = os.path.join(game, "Info")
    room = os.path.join(info, "screens", "floor1door5room")
    hall = os.path.join(info, "screens", "floor1hall1")
    os.makedirs(os.path.join(room, "sounds"))
    # The copies the appendix's first commands make.
    shutil.copy(os.path.join(info, "screens", "floor1door2room", "ben.png"),
                os.path.join(room, "mia.png"))
    sounds = os.path.join(info, "screens", "floor1door2room", "sounds")
    for name in os.listdir(sounds):
        shutil.copy(os.path.join(sounds, name), os.path.join(room, "sounds"))

    written = 0
    children_line = screen_line = session = None
    for i, line in enumerate(appendix):
        if not line.startswith("```") or line.startswith("```sh") or i == 0:
            continue
        # The words before a block, back to the blank line or block above it, say what it is.
        end = i - 1 if not appendix[i - 1].strip() else i
        start = end
        while start > 0 and appendix[start - 1].strip() and not appendix[start - 1].startswith("```"):
            start -= 1
        before = " ".join(appendix[start:i])
        named = re.match(r"^`(\w+\.txt)`", appendix[start]) if end == i and start < i else None
        if named and named.group(1) != "screens.txt":
            folder = hall if named.group(1).startswith("door5") else room
            with open(os.path.join(folder, named.group(1)), "wb") as f:
                f.write(crlf(block_after(appendix, i)))
            written += 1
        elif "floor1hall1children.txt" in before:
            children_line = block_after(appendix, i)[0]
        elif "screens.txt" in before and "line added" in before:
            screen_line = block_after(appendix, i)[0]
        elif "/tmp/guide-mia.txt`, in full" in before:
            session = block_after(appendix, i)
    if written < 15 or not children_line or not screen_line or not session:
        print(f"the appendix no longer shows every file: {written} files, door line "
              f"{bool(children_line)}, screen line {bool(screen_line)}, session {bool(session)}")
        return 1

    with open(os.path.join(hall, "floor1hall1children.txt"), "rb") as f:
        children = f.read().decode("latin-1")
    children = children.replace("GlobalObject_doctor", children_line + "\r\nGlobalObject_doctor", 1)
    with open(os.path.join(hall, "floor1hall1children.txt"), "wb") as f:
        f.write(children.encode("latin-1"))
    with open(os.path.join(info, "screens.txt"), "ab") as f:
        f.write(screen_line.encode() + b"\r\n")
    session_file = os.path.join(work, "guide-mia.txt")
    with open(session_file, "wb") as f:
        f.write(crlf(session))

    failures = []
    program = os.path.abspath(args.program)
    verify = subprocess.run([program, "--data", game, "--user-dir", os.path.join(work, "u1"),
                             "--verify"], capture_output=True, text=True, errors="replace")
    if "0 problem(s)" not in verify.stdout or verify.returncode != 0:
        failures.append(f"--verify on the example:\n{verify.stdout[-2000:]}")
    user = os.path.join(work, "u2")
    play = subprocess.run([program, "--data", game, "--user-dir", user, "--headless", "--start",
                           "--answer", "agegroup=easy", "--tester", "play", session_file],
                          capture_output=True, text=True, errors="replace")
    try:
        with open(os.path.join(user, "userdata.txt"), "rb") as f:
            saved = f.read().decode("latin-1").replace("\r", "").split("\n")
    except FileNotFoundError:
        saved = []
    mia = saved.index("patientmia") if "patientmia" in saved else -1
    if play.returncode != 0 or mia < 0 or saved[mia + 1] != "better1":
        state = saved[mia + 1] if mia >= 0 else "not in the saved game"
        failures.append(f"the example's session (exit {play.returncode}): Mia is {state}, "
                        f"not better1\n{play.stderr[-2000:]}")
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        print("the example's game is kept in", work)
        return 1
    shutil.rmtree(work, ignore_errors=True)
    print(f"the guide's example: {written} files written, --verify 0 problems, Mia healed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
