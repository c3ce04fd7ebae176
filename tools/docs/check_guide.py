#!/usr/bin/env python3
"""Checks that the authors' guide still quotes the sample game truly: every `Info/...` path it
names exists in the data folder (letter case ignored, as the game does), and every line of an
excerpt that names its file (just above or just below the block) is a line of that file, the
lines between two `...` standing together as they do there.

    tools/docs/check_guide.py [docs/authoring.md] [data]

Prints each stale path or line and exits 1 when there is one. Text to the right of a value
(two or more blanks, then a note) and `...` lines are not part of an excerpt.
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
PATH = re.compile(r"(?<![\w/])(Info/[\w./-]+\.\w+)")


def resolve(data, path):
    """The file `path` names under `data`, matching each part without regard to case."""
    here = data
    for part in path.split("/"):
        try:
            names = {n.lower(): n for n in os.listdir(here)}
        except OSError:
            return None
        if part.lower() not in names:
            return None
        here = os.path.join(here, names[part.lower()])
    return here


def lines_of(path):
    with open(path, "rb") as f:
        text = f.read().decode("latin-1").replace("\r", "")
    return [line.strip().lower() for line in text.split("\n")]


def contains_run(lines, run):
    """Whether `run` stands in `lines` as consecutive lines."""
    return any(lines[i:i + len(run)] == run for i in range(len(lines) - len(run) + 1))


def main():
    guide = sys.argv[1] if len(sys.argv) > 1 else os.path.join(SOURCE, "docs", "authoring.md")
    data = sys.argv[2] if len(sys.argv) > 2 else os.path.join(SOURCE, "data")
    with open(guide, encoding="utf-8") as f:
        text = f.read().split("\n")
    problems = []
    for number, line in enumerate(text, 1):
        for path in PATH.findall(line):
            if resolve(data, path) is None:
                problems.append(f"{guide}:{number}: {path} does not exist")
    i = 0
    while i < len(text):
        if not text[i].startswith("```"):
            i += 1
            continue
        end = i + 1
        while end < len(text) and not text[end].startswith("```"):
            end += 1
        # The file an excerpt comes from is named in the two lines above it or the line below.
        around = " ".join(text[max(0, i - 2):i] + text[end + 1:end + 2])
        named = set(p for p in PATH.findall(around) if p.endswith(".txt"))
        source = resolve(data, named.pop()) if len(named) == 1 else None
        if source and os.path.isfile(source):
            known = lines_of(source)
            # Lines between two `...` are quoted as they stand: one after the other.
            run, first = [], i + 2
            for offset, quoted in enumerate(text[i + 1:end] + ["..."]):
                value = re.split(r"\s{2,}", quoted.strip())[0].strip().lower()
                if value and value != "..." and value not in known:
                    problems.append(f"{guide}:{i + 2 + offset}: '{quoted.strip()}' is not a "
                                    f"line of {os.path.relpath(source, data)}")
                elif value == "...":
                    if run and all(v in known for v in run) and not contains_run(known, run):
                        problems.append(f"{guide}:{first}: the {len(run)} lines from here do "
                                        f"not stand together in {os.path.relpath(source, data)}")
                    run, first = [], i + 3 + offset
                elif value:
                    run.append(value)
        i = end + 1
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
