#!/usr/bin/env python3
"""Writes the binary animation table "export:anims/anims.bin" from its text
source "data:tables/anims.xml".

The source: an <AnimTable> element holding one <Anim name="..."> element per
abstract animation name (a row); every other attribute of an <Anim> names a
character category (a column) and lists, separated by blanks, the engine
clips that play the animation for it. Columns come in the order in which
their names first appear. A category an <Anim> does not mention has an
empty cell there.

The binary form: 'ATBL', then the chunks USTT (strings), COLS, ROWS, ENMS
(16-bit string indices) and ETBL (width x height cells of first clip and
clip count), all little-endian.

usage: make_anim_table.py anims.xml anims.bin
"""
import struct
import sys
import xml.etree.ElementTree as ET


def fourcc(code):
    return struct.pack("<I", (ord(code[0]) << 24) | (ord(code[1]) << 16) | (ord(code[2]) << 8) | ord(code[3]))


def chunk(code, count, data):
    return fourcc(code) + struct.pack("<II", 12 + len(data), count) + data


def build(source):
    root = ET.parse(source).getroot()
    if root.tag != "AnimTable":
        raise ValueError("%s: the root element must be <AnimTable>" % source)
    rows, columns, cells = [], [], {}
    for anim in root:
        if anim.tag != "Anim" or not anim.get("name"):
            raise ValueError("%s: expected <Anim name=...>, found <%s>" % (source, anim.tag))
        name = anim.get("name")
        if name in rows:
            raise ValueError("%s: animation '%s' listed twice" % (source, name))
        rows.append(name)
        for key, value in anim.attrib.items():
            if key == "name":
                continue
            if key not in columns:
                columns.append(key)
            cells[(name, key)] = value.split()
    strings, index = [], {}

    def intern(s):
        if s not in index:
            index[s] = len(strings)
            strings.append(s)
        return index[s]

    cols = [intern(c) for c in columns]
    row_ids = [intern(r) for r in rows]
    clip_list, table = [], []
    for r in rows:
        for c in columns:
            clips = cells.get((r, c), [])
            table.append((len(clip_list) if clips else 0, len(clips)))
            clip_list.extend(intern(clip) for clip in clips)
    if len(strings) > 0xFFFF or len(clip_list) > 0xFFFF:
        raise ValueError("%s: too many names for 16-bit indices" % source)
    ustt = b"".join(s.encode("latin-1") + b"\0" for s in strings)
    out = fourcc("ATBL")
    out += chunk("USTT", len(strings), ustt)
    out += chunk("COLS", len(cols), struct.pack("<%dH" % len(cols), *cols))
    out += chunk("ROWS", len(row_ids), struct.pack("<%dH" % len(row_ids), *row_ids))
    out += chunk("ENMS", len(clip_list), struct.pack("<%dH" % len(clip_list), *clip_list))
    cell_bytes = b"".join(struct.pack("<HH", first, num) for first, num in table)
    out += fourcc("ETBL") + struct.pack("<IIII", 20 + len(cell_bytes), len(columns), len(rows), 4) + cell_bytes
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    data = build(sys.argv[1])
    with open(sys.argv[2], "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
