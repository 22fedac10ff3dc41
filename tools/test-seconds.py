#!/usr/bin/env python3
"""Writes cmake/KorvaneTestSeconds.cmake from the times of a tools/test.sh run.

    tools/test-seconds.py [clone]

Reads what CTest measured in each build tree of the clone (default: this
one), build/{release,tsan,asan}/Testing/Temporary/CTestCostData.txt, and
lists every test that ran at least MIN_SECONDS there with its seconds.
Run it after a whole tools/test.sh on the machine the budget is for (two
cores): the order the tests start in should follow the lengths they have
there, where a test that waits on its children or on the disk takes
longer, in proportion, than on many cores. A tree that ran more than once
gives CTest's mean over its runs.
"""

import pathlib
import sys

TREES = ("release", "tsan", "asan")
# Shorter tests start in the order they are registered, after the listed
# ones: none of them can leave a long tail.
MIN_SECONDS = 3.0

HEADER = """\
# Written by tools/test-seconds.py from a two-core run of tools/test.sh:
# the seconds each test that ran at least {min:g} s took there, per tree.
# CTest starts the highest cost first, so these lists make a fresh tree start
# its long tests first (cmake/KorvaneTests.cmake); a test not named here
# starts after them. Write it again when tests grow or move between shards.
"""


def seconds_of(tree):
    path = tree / "Testing" / "Temporary" / "CTestCostData.txt"
    result = {}
    for line in path.read_text().splitlines():
        if line.strip() == "---":
            break
        fields = line.split()
        if len(fields) == 3:
            result[fields[0]] = float(fields[2])
    return result


def main():
    clone = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    out = [HEADER.format(min=MIN_SECONDS)]
    for name in TREES:
        times = seconds_of(clone / "build" / name)
        long = sorted(((s, t) for t, s in times.items() if s >= MIN_SECONDS), reverse=True)
        out.append(f"set(KORVANE_TEST_SECONDS_{name}\n")
        for s, t in long:
            out.append(f"    {t} {s:.0f}\n")
        out.append(")\n")
    target = pathlib.Path(__file__).parent.parent / "cmake" / "KorvaneTestSeconds.cmake"
    target.write_text("".join(out))
    print(f"{target}: {sum(1 for line in out if line.startswith('    '))} tests")


if __name__ == "__main__":
    main()
