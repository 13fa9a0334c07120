#!/usr/bin/env python3
"""Writes the pictures of the campaign, score, achievement and statistics
screens (the build runs it; the outputs are git-ignored):

EXPORT_DIR/maps/<map>.jpg   a picture of each map of EXPORT_DIR/maps/ seen
            from above: the tiles in their minimap colours, the buildings
            and units in their owner's colour (the campaign and free-play
            screens look for "<map name>.jpg" beside the map file). Every
            8 x 8 block of the picture is one colour, so the JPEG holds DC
            terms only and needs no DCT: the encoder below is the whole
            baseline format for that case.
EXPORT_DIR/textures/gui/    the medals ("medal_no", "medal_bronze",
            "medal_silver", "medal_gold"), the chapter circles, the
            locked-map picture "icon_noachievement" and one picture per
            campaign map with three gold medals ("achievement_map<N>",
            N from 0), the arrows and the column icons of the statistics
            table;
EXPORT_DIR/textures/local_ger/, local_eng/  the labelled buttons of these
            screens and the campaign screen's picture for a map without one.

    make_campaign_pictures.py EXPORT_DIR
"""
import math
import os
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_stock_textures import (bgra, canvas, centred_text, dds_a8r8g8b8, fill_rect, frame,  # noqa: E402
                                 icon, labelled)

# --- baseline JPEG of flat 8 x 8 blocks ----------------------------------------

# the standard luminance and chrominance DC code lengths (JPEG Annex K)
DC_LUMA_BITS = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]
DC_CHROMA_BITS = [0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0]
DC_VALUES = list(range(12))
# an AC table holding the end-of-block symbol only
AC_BITS = [1] + [0] * 15
AC_VALUES = [0x00]


def huffman_codes(bits, values):
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(bits[length - 1]):
            codes[values[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, value, length):
        for i in range(length - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)  # byte stuffing
                self.acc, self.n = 0, 0

    def flush(self):
        if self.n:
            self.put((1 << (8 - self.n)) - 1, 8 - self.n)


def category(v):
    v = abs(v)
    n = 0
    while v:
        n += 1
        v >>= 1
    return n


def jpeg_of_blocks(blocks_w, blocks_h, colour_of):
    """colour_of(bx, by) -> (r, g, b) of that 8 x 8 block"""
    def segment(marker, payload):
        return struct.pack(">HH", marker, len(payload) + 2) + payload

    data = bytearray(b"\xff\xd8")
    data += segment(0xFFE0, b"JFIF\0\x01\x01\0\0\x01\0\x01\0\0")
    for table in (0, 1):
        data += segment(0xFFDB, bytes([table]) + bytes([1] * 64))
    width, height = blocks_w * 8, blocks_h * 8
    data += segment(0xFFC0, struct.pack(">BHHB", 8, height, width, 3) +
                    bytes([1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1]))
    for cls_id, bits, values in ((0x00, DC_LUMA_BITS, DC_VALUES), (0x01, DC_CHROMA_BITS, DC_VALUES),
                                 (0x10, AC_BITS, AC_VALUES), (0x11, AC_BITS, AC_VALUES)):
        data += segment(0xFFC4, bytes([cls_id] + bits + values))
    data += segment(0xFFDA, bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0]))
    dc_codes = [huffman_codes(DC_LUMA_BITS, DC_VALUES), huffman_codes(DC_CHROMA_BITS, DC_VALUES)]
    eob = huffman_codes(AC_BITS, AC_VALUES)[0]
    w = BitWriter()
    previous = [0, 0, 0]
    for by in range(blocks_h):
        for bx in range(blocks_w):
            r, g, b = colour_of(bx, by)
            ycc = (0.299 * r + 0.587 * g + 0.114 * b,
                   128 - 0.168736 * r - 0.331264 * g + 0.5 * b,
                   128 + 0.5 * r - 0.418688 * g - 0.081312 * b)
            for c in range(3):
                # a flat block's DC term with all quantisers 1
                dc = int(round(8 * (ycc[c] - 128)))
                diff = dc - previous[c]
                previous[c] = dc
                n = category(diff)
                code, length = dc_codes[0 if c == 0 else 1][n]
                w.put(code, length)
                if n:
                    w.put(diff if diff > 0 else diff + (1 << n) - 1, n)
                w.put(*eob)
    w.flush()
    data += w.out
    data += b"\xff\xd9"
    return bytes(data)


# --- map pictures ----------------------------------------------------------------

OWNER_RGB = {0: (170, 170, 170), 1: (40, 110, 220), 2: (210, 50, 45)}
PICTURE_BLOCKS = (48, 36)  # 384 x 288


def read_map(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    colours = {}
    for row in re.findall(r'<Row Value="([^"]*)"', text.split("<TableBuildings>")[0]):
        # the tile letter is the first one-letter cell, the minimap colour the six-digit one
        cells = row.split("-")
        letters = [c for c in cells[1:] if re.fullmatch(r"[A-Z]", c)]
        hexes = [c for c in cells if re.fullmatch(r"[0-9A-Fa-f]{6}", c)]
        if letters and hexes:
            colours[letters[0]] = tuple(int(hexes[0][i:i + 2], 16) for i in (0, 2, 4))
    m = re.search(r"<Map ([^>]*)>", text)
    attrs = dict(re.findall(r'(\w+)="([^"]*)"', m.group(1))) if m else {}
    size = [int(v) for v in attrs.get("MapSize", "0 0").split()] or [0, 0]
    cols, rows = (size + [0, 0])[:2]
    tiles = attrs.get("Tile", "").split("-") if attrs.get("Tile") else []
    default = attrs.get("DefaultTerrain", "G")
    things = {}
    for kind in ("Building", "Unit"):
        for item in filter(None, attrs.get(kind, "").split("-")):
            mm = re.fullmatch(r"(\d+)([A-Z])(\d)", item)
            if mm:
                things.setdefault(int(mm.group(1)), []).append((kind, int(mm.group(3))))
    return cols, rows, tiles, default, colours, things


def map_picture(path):
    cols, rows, tiles, default, colours, things = read_map(path)
    bw, bh = PICTURE_BLOCKS
    if cols < 1 or rows < 1:
        return jpeg_of_blocks(bw, bh, lambda x, y: (40, 40, 40))
    # two blocks a tile when the map fits, else one
    per = 2 if cols * 2 <= bw - 2 and rows * 2 <= bh - 2 else 1
    cols_shown, rows_shown = min(cols, (bw - 2) // per), min(rows, (bh - 2) // per)
    ox, oy = (bw - cols_shown * per) // 2, (bh - rows_shown * per) // 2

    def colour_of(bx, by):
        tx, ty = (bx - ox) // per, (by - oy) // per
        if bx < ox or by < oy or tx >= cols_shown or ty >= rows_shown:
            inside_x = ox - 1 <= bx <= ox + cols_shown * per
            inside_y = oy - 1 <= by <= oy + rows_shown * per
            edge = inside_x and inside_y
            return (120, 100, 70) if edge else (35, 30, 25)
        index = ty * cols + tx
        code = tiles[index] if index < len(tiles) else default
        base = colours.get(code[:1], (90, 140, 70))
        sub = ((bx - ox) % per, (by - oy) % per)
        for kind, owner in things.get(index, []):
            if kind == "Building" and (per == 1 or sub != (1, 1)):
                return tuple(int(c * 0.6 + 40) for c in OWNER_RGB[owner])
            if kind == "Unit" and (per == 1 or sub == (1, 1)):
                return OWNER_RGB[owner]
        return base

    return jpeg_of_blocks(bw, bh, colour_of)


def map_picture_texels(path, size=128, gold=True):
    """the same picture as texels for a DDS, framed in gold"""
    cols, rows, tiles, default, colours, things = read_map(path)
    px = canvas(size, size, (25, 30, 35, 255))
    if cols > 0 and rows > 0:
        cell = max(1, (size - 12) // max(cols, rows))
        ox, oy = (size - cell * cols) // 2, (size - cell * rows) // 2
        for ty in range(rows):
            for tx in range(cols):
                index = ty * cols + tx
                code = tiles[index] if index < len(tiles) else default
                r, g, b = colours.get(code[:1], (90, 140, 70))
                for kind, owner in things.get(index, []):
                    r, g, b = OWNER_RGB[owner]
                fill_rect(px, ox + tx * cell, oy + ty * cell, ox + (tx + 1) * cell, oy + (ty + 1) * cell,
                          (b, g, r, 255))
    frame(px, (40, 190, 235, 255) if gold else (90, 90, 90, 255), 4)
    return px


# --- medals, circles, buttons -------------------------------------------------------

MEDALS = {"no": ((70, 70, 70), (110, 110, 110)), "bronze": ((50, 110, 170), (90, 160, 220)),
          "silver": ((175, 175, 175), (235, 235, 235)), "gold": ((30, 170, 215), (110, 225, 250))}


def disc(size, inner, rim, ribbon=True):
    px = canvas(size, size, (0, 0, 0, 0))
    c = (size - 1) / 2.0
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - c, y - c + (size * 0.08 if ribbon else 0))
            if d < size * 0.36:
                px[y][x] = bgra(inner if d < size * 0.28 else rim)
            elif ribbon and y < size * 0.22 and abs(x - c) < size * 0.12:
                px[y][x] = (150, 60, 40, 255)
    return px


def ring(size, fill, rim):
    px = canvas(size, size, (0, 0, 0, 0))
    c = (size - 1) / 2.0
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - c, y - c)
            if d < size * 0.47:
                px[y][x] = bgra(rim) if d > size * 0.41 else bgra(fill, 235)
    return px


def arrow(size, up):
    px = canvas(size, size, (0, 0, 0, 0))
    for y in range(size):
        t = (y if up else size - 1 - y) / float(size - 1)
        half = t * size * 0.4
        for x in range(size):
            if 0.15 < t < 0.85 and abs(x - size / 2.0) <= half:
                px[y][x] = (200, 220, 235, 255)
    return px


# labelled buttons: file, German, English
LABELS = [("btn_start", "STARTEN", "START"), ("btn_resume", "FORTSETZEN", "RESUME"),
          ("btn_moreinfo", "MEHR INFOS", "MORE INFO"), ("campaign_nomap", "KEIN BILD", "NO PICTURE")]
# the statistics table's column icons: file, sign
COLUMN_ICONS = [("stat_number", "#"), ("stat_built", "+"), ("stat_destroyed", "X")]


def pictures(export_dir):
    files = {}

    def dds(path, px):
        files[os.path.join("textures", path)] = dds_a8r8g8b8(len(px[0]), len(px), px)

    for name, (inner, rim) in MEDALS.items():
        dds("gui/medal_%s.dds" % name, disc(64, inner, rim, name != "no"))
    dds("gui/chapter_circle.dds", ring(128, (60, 45, 30), (120, 200, 235)))
    dds("gui/chapter_circle_small.dds", ring(64, (45, 35, 25), (110, 150, 170)))
    dds("gui/btn_up.dds", arrow(32, True))
    dds("gui/btn_down.dds", arrow(32, False))
    # the picture of a map without three gold medals is shown disabled: a
    # light sign, so that it reads when dimmed
    noach = canvas(128, 128, (45, 40, 35, 255))
    frame(noach, (120, 120, 120, 255), 4)
    centred_text(noach, "?", (185, 185, 185, 255), 8)
    dds("gui/icon_noachievement.dds", noach)
    for name, sign in COLUMN_ICONS:
        dds("gui/%s.dds" % name, icon(sign, (90, 75, 55), 32, (190, 170, 140)))
    for name, de, en in LABELS:
        big = name == "campaign_nomap"
        dds("local_ger/%s.dds" % name, labelled(de, 256, 192 if big else 64))
        dds("local_eng/%s.dds" % name, labelled(en, 256, 192 if big else 64))

    maps_dir = os.path.join(export_dir, "maps")
    maps = sorted(f for f in os.listdir(maps_dir) if f.endswith(".xml")) if os.path.isdir(maps_dir) else []
    for f in maps:
        path = os.path.join(maps_dir, f)
        files[os.path.join("maps", f[:-4] + ".jpg")] = map_picture(path)
    # the campaign's maps are numbered "01_..." to "17_...": map N is chapter N + 1
    for f in maps:
        m = re.match(r"(\d\d)_", f)
        if m:
            dds("gui/achievement_map%d.dds" % (int(m.group(1)) - 1), map_picture_texels(os.path.join(maps_dir, f)))
    return files


def write(export_dir):
    for path, data in sorted(pictures(export_dir).items()):
        full = os.path.join(export_dir, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        tmp = full + ".tmp"
        with open(tmp, "wb") as f:
            f.write(data)
        os.replace(tmp, full)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_campaign_pictures.py EXPORT_DIR")
    write(sys.argv[1])
