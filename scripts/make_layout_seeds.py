#!/usr/bin/env python3
"""Mutations of the stock window layouts, the seeds of a longer run of the
layout fuzz target (fuzz/layout_fuzz.cc):

    python3 scripts/make_layout_seeds.py data/gfxlib/gui OUT [COUNT]
    build/test/fuzz/layout_fuzz OUT

For each layout NAME.z2 it writes
  NAME.retyped.z2   every element of another kind (the type names rotated)
  NAME.bare.z2      every element without its attributes but "osGui" and "osGuiType"
  NAME.swapped.z2   every attribute of another value type
  NAME.hollow.z2    the canvas alone
  NAME.noshape.z2   every element without the nodes below it
and, with COUNT, COUNT small mutations NAME.<kind>.<n>.z2 of one place
each (the same for the same layout and COUNT):
  drop      one node of the canvas, with what lies below it, left out
  rename    one node under another name
  retype    one element of another kind
  unattr    one attribute left out
  reattr    one attribute of another value type
"""
import random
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


def block_end(lines, start):
    """the index past the node made on line start: from its "sel NAME" to the matching "sel .."."""
    name = NEW_LINE.match(lines[start]).group(3)
    i = start + 1
    if i >= len(lines) or lines[i].strip() != "sel " + name:
        return i
    depth = 0
    while i < len(lines):
        stripped = lines[i].strip()
        if stripped.startswith("sel ") and stripped != "sel ..":
            depth += 1
        elif stripped == "sel ..":
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def small(lines, kind, rng):
    """one mutation of that kind at a place rng picks; None when the layout has no such place"""
    # the canvas's own "new" line is the first: the places lie below it
    news = [i for i, l in enumerate(lines) if NEW_LINE.match(l)][1:]
    types = [i for i, l in enumerate(lines) if TYPE_LINE.match(l) and TYPE_LINE.match(l).group(2) != "Canvas"]
    attrs = [i for i, l in enumerate(lines)
             if ATTR_LINE.match(l) and ATTR_LINE.match(l).group(3) not in ("osGui", "osGuiType")]
    out = list(lines)
    if kind == "drop" and news:
        i = rng.choice(news)
        del out[i:block_end(lines, i)]
    elif kind == "rename" and news:
        i = rng.choice(news)
        m = NEW_LINE.match(lines[i])
        out[i] = "%snew %s %s_x" % (m.group(1), m.group(2), m.group(3))
        if i + 1 < len(out) and out[i + 1].strip() == "sel " + m.group(3):
            out[i + 1] = out[i + 1].replace("sel " + m.group(3), "sel %s_x" % m.group(3))
    elif kind == "retype" and types:
        i = rng.choice(types)
        m = TYPE_LINE.match(lines[i])
        t = rng.choice([t for t in TYPES if t not in ("Canvas", m.group(2))])
        out[i] = '%s.setstringattr "osGuiType" "%s"' % (m.group(1), t)
    elif kind == "unattr" and attrs:
        del out[rng.choice(attrs)]
    elif kind == "reattr" and attrs:
        i = rng.choice(attrs)
        out[i] = swapped([lines[i]])[0]
    else:
        return None
    return out


def main():
    src, dst = Path(sys.argv[1]), Path(sys.argv[2])
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    dst.mkdir(parents=True, exist_ok=True)
    for layout in sorted(src.glob("*.z2")):
        lines = layout.read_text(encoding="utf-8").splitlines()
        rng = random.Random(layout.stem)
        for n in range(count):
            kind = ("drop", "rename", "retype", "unattr", "reattr")[n % 5]
            text = small(lines, kind, rng)
            if text is not None:
                (dst / ("%s.%s.%d.z2" % (layout.stem, kind, n))).write_text("\n".join(text) + "\n", encoding="utf-8")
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
