#!/usr/bin/env python3
"""Inputs of the layout generator target (fuzz/layout_tree_fuzz.cc): each
is a run of bytes the target reads as the choices that build one layout.

    python3 scripts/make_layout_tree_seeds.py OUT COUNT [FIRST]
    build/test/fuzz/layout_tree_fuzz OUT

writes OUT/gen<n>.bin for n = FIRST .. FIRST + COUNT - 1, the same bytes
for the same n. fuzz/corpus/layout_tree/gen00..gen39 are n = 0 .. 39; a
longer run takes many thousand from another FIRST.

    python3 scripts/make_layout_tree_seeds.py --long OUT

writes OUT/long_<what>.bin: layouts whose string attributes hold values of
20000 bytes (fuzz/corpus/layout_tree/long_*.bin).
"""
import random
import sys
from pathlib import Path


# attribute and type indices of the target's pools
ATTRS = {"osGuiType": 1, "osGuiText": 2, "osGuiTypeFace": 3, "osGuiWeight": 5, "osGuiHAlignment": 6,
         "osGuiVAlignment": 7, "osGuiFilePath": 10, "osGuiEvent": 18, "osGuiTooltip": 20,
         "osGuiDirection": 21, "osGuiListAlignment": 23, "osGuiProgressDirection": 25,
         "osGuiResourceName": 26, "osGuiCharRestrictionSet": 27, "osGuiMapping": 30}
TYPES = {"Button": 1, "TextButton": 6, "TextLabel": 7, "List": 9, "DropDownList": 10, "TextView": 11,
         "VSlider": 18, "DirectoryLister": 20, "TextEntry": 22, "TiledLabel": 23, "ProgressBar": 24,
         "OverHeadTextLabel": 25}


def long_attrs(*names):
    """a body's commands: each a string attribute of 20000 bytes"""
    out = [len(names)]
    for n in names:
        out += [4, ATTRS[n], 3, 0, 16]
    return out


def child(type_name, *attrs):
    """a toolkit element without its stock parts, with long attributes and no children"""
    return [0x31, 0, 0, TYPES[type_name]] + long_attrs(*attrs) + [0]


TEXT = ("osGuiText", "osGuiTypeFace", "osGuiWeight", "osGuiHAlignment", "osGuiVAlignment", "osGuiFilePath",
        "osGuiTooltip")
LONG = {
    # the root's own type, its event and text settings
    "long_root.bin": [2] + long_attrs("osGuiType", "osGuiEvent", "osGuiText", "osGuiTypeFace", "osGuiMapping",
                                      "osGuiResourceName", "osGuiTooltip") + [0],
    # elements of the text, list, slider and bar types
    "long_elements.bin": [2, 0, 6] + child("TextLabel", *TEXT) + child("TextEntry", "osGuiCharRestrictionSet",
                                                                          *TEXT[:6]) +
                         child("DropDownList", "osGuiListAlignment", *TEXT[:6]) +
                         child("VSlider", "osGuiDirection", "osGuiEvent") +
                         child("ProgressBar", "osGuiProgressDirection", "osGuiFilePath") +
                         child("DirectoryLister", "osGuiFilePath", "osGuiMapping", "osGuiEvent"),
    # grafted into a stock layout: a button and a text view of long values
    "long_grafted.bin": [3, 5, 1, 0, 7] + child("TextButton", "osGuiEvent", *TEXT[:6]) +
                        [0, 40] + child("TextView", *TEXT),
}


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--long":
        out = Path(sys.argv[2])
        out.mkdir(parents=True, exist_ok=True)
        for name, data in LONG.items():
            (out / name).write_bytes(bytes(data))
        return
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
