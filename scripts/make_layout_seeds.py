#!/usr/bin/env python3
"""Mutations of the stock window layouts, the seeds of a longer run of the
layout fuzz target (fuzz/layout_fuzz.cc):

    python3 scripts/make_layout_seeds.py data/gfxlib/gui OUT
    build/test/fuzz/layout_fuzz OUT

For each layout NAME.z2 it writes
  NAME.retyped.z2   every element of another kind (the type names rotated)
  NAME.bare.z2      every element without its attributes but "osGui" and "osGuiType"
  NAME.swapped.z2   every attribute of another value type
  NAME.hollow.z2    the canvas alone
  NAME.noshape.z2   every element without the nodes below it
"""
import re
import sys
from pathlib import Path

TYPES = ["Canvas", "Button", "CheckButton", "CheckButtonGroup", "Label", "Icon", "TextButton", "TextLabel",
         "Frame", "List", "DropDownList", "TextView", "DynamicLabel", "GridFrame", "TabLayout", "Tab", "Tooltip",
         "AdvancedTooltip", "VSlider", "HSlider", "DirectoryLister", "DirectoryFrame", "TextEntry", "TiledLabel",
         "ProgressBar", "OverHeadTextLabel", "SimpleTextView"]
# each attribute setter and the one it becomes, with a value of that type
SWAP = {"setboolattr": ("setstringattr", None), "setstringattr": ("setintattr", "7"),
        "setintattr": ("setfloatattr", None), "setfloatattr": ("setvector4attr", "1 1 1 1"),
        "setvector4attr": ("setboolattr", "true")}
TYPE_LINE = re.compile(r'^(\s*)\.setstringattr "osGuiType" "(\w+)"$')
ATTR_LINE = re.compile(r'^(\s*)\.(set\w+attr) "(\w+)" (.*)$')
NEW_LINE = re.compile(r'^(\s*)new (\w+) (\S+)$')


def retyped(lines):
    out = []
    for line in lines:
        m = TYPE_LINE.match(line)
        if m and m.group(2) != "Canvas":
            t = TYPES[(TYPES.index(m.group(2)) + 1) % len(TYPES)] if m.group(2) in TYPES else "Label"
            t = "Label" if t == "Canvas" else t
            line = '%s.setstringattr "osGuiType" "%s"' % (m.group(1), t)
        out.append(line)
    return out


def bare(lines):
    return [l for l in lines if not (ATTR_LINE.match(l) and ATTR_LINE.match(l).group(3) not in ("osGui", "osGuiType"))]


def swapped(lines):
    out = []
    for line in lines:
        m = ATTR_LINE.match(line)
        if m and m.group(3) not in ("osGui", "osGuiType") and m.group(2) in SWAP:
            setter, value = SWAP[m.group(2)]
            line = '%s.%s "%s" %s' % (m.group(1), setter, m.group(3), value if value else m.group(4))
        out.append(line)
    return out


def blocks(lines, keep_child):
    """the lines without the nodes two levels below the canvas that keep_child refuses"""
    out, depth, skip = [], 0, None
    for line in lines:
        stripped = line.strip()
        if skip is not None:
            if stripped.startswith("sel ") and stripped != "sel ..":
                depth += 1
            elif stripped == "sel ..":
                depth -= 1
                if depth < skip:
                    skip = None
            continue
        m = NEW_LINE.match(line)
        if m and not keep_child(depth):
            skip = depth + 1
            continue
        if stripped.startswith("sel ") and stripped != "sel ..":
            depth += 1
        elif stripped == "sel ..":
            depth -= 1
        out.append(line)
    return out


def main():
    src, dst = Path(sys.argv[1]), Path(sys.argv[2])
    dst.mkdir(parents=True, exist_ok=True)
    for layout in sorted(src.glob("*.z2")):
        lines = layout.read_text(encoding="utf-8").splitlines()
        variants = {
            "retyped": retyped(lines),
            "bare": bare(lines),
            "swapped": swapped(lines),
            # depth 1 is inside the canvas: its children go
            "hollow": blocks(lines, lambda depth: depth < 1),
            "noshape": blocks(lines, lambda depth: depth < 2),
        }
        for name, text in variants.items():
            (dst / ("%s.%s.z2" % (layout.stem, name))).write_text("\n".join(text) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
