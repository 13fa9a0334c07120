#!/usr/bin/env python3
"""Inputs of the layout generator target (fuzz/layout_tree_fuzz.cc): each
is a run of bytes the target reads as the choices that build one layout.

    python3 scripts/make_layout_tree_seeds.py OUT COUNT [FIRST]
    build/test/fuzz/layout_tree_fuzz OUT

writes OUT/gen<n>.bin for n = FIRST .. FIRST + COUNT - 1, the same bytes
for the same n. fuzz/corpus/layout_tree/gen00..gen39 are n = 0 .. 39; a
longer run takes many thousand from another FIRST.
"""
import random
import sys
from pathlib import Path


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out, count = Path(sys.argv[1]), int(sys.argv[2])
    first = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    out.mkdir(parents=True, exist_ok=True)
    for n in range(first, first + count):
        r = random.Random(1000 + n)
        size = r.choice([48, 96, 160, 256, 400, 700])
        (out / ("gen%02d.bin" % n)).write_bytes(bytes(r.randrange(256) for _ in range(size)))


if __name__ == "__main__":
    main()
