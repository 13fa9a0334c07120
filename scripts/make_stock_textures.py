#!/usr/bin/env python3
"""Writes the stock textures under data/textures/system/:

white.dds   8x8 opaque white (A8R8G8B8), the fallback for texture files
            that are missing or unreadable;
clear.dds   8x8 fully transparent black (A8R8G8B8), the text texture of
            GUI shapes that show no text;
cursor.dds  32x32 A8R8G8B8 arrow, white with a black outline and a
            transparent background, hotspot at its tip (0, 0); stored
            uncompressed so its pixels can be read back for the cursor;
glow.dds    32x32 A8R8G8B8 soft round dot, white with alpha falling off
            towards the rim: the particles of the visual effects.

and the textures of the live map:

terrain/    64x64 ground textures (gravel, grass, forest, rock, hills,
            water, beach in four orientations "_a" to "_d", road and bridge
            "horizontal" and "vertical"), the grid square "grid" (a thin
            frame on a clear middle), "highlight" (a filled square with a
            brighter rim) and the map cursor "cursor" (corner brackets);
buildings/  the ground decal "b_ground", the emissive maps of city, base
            and headquarters and the headquarters beacon in "neutral",
            "blue" and "red".

Run it again after changing a texture.
"""
import os
import struct


def dds_a8r8g8b8(width, height, texels):
    """texels: rows from the top of (b, g, r, a) tuples"""
    header = struct.pack(
        "<4sIIIIIII44sIIIIIIIIIIIII",
        b"DDS ", 124,
        0x1 | 0x2 | 0x4 | 0x8 | 0x1000,  # caps, height, width, pitch, pixel format
        height, width, width * 4, 0, 1, b"\0" * 44,
        32, 0x41, 0, 32, 0xff0000, 0xff00, 0xff, 0xff000000,  # pixel format
        0x1000, 0, 0, 0, 0)
    body = bytearray()
    for row in texels:
        for b, g, r, a in row:
            body += bytes((b, g, r, a))
    return header + bytes(body)


def arrow():
    size = 32
    # inside of the arrow: a wedge from the tip, and a short tail
    def inside(x, y):
        if y < 20 and x <= y * 0.62 + 0.5:
            return True
        return 4 <= x <= 8 and 14 <= y <= 26 and abs((x - 4) - (y - 14) * 0.35) < 2.3
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            if inside(x, y):
                edge = any(not inside(x + dx, y + dy) or x + dx < 0 or y + dy < 0
                           for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)))
                row.append((0, 0, 0, 255) if edge else (255, 255, 255, 255))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return dds_a8r8g8b8(size, size, rows)


def glow(size=32):
    c = (size - 1) / 2.0
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            d = (((x - c) ** 2 + (y - c) ** 2) ** 0.5) / c
            row.append((255, 255, 255, int(round(max(0.0, 1.0 - d) ** 1.5 * 255))))
        rows.append(row)
    return dds_a8r8g8b8(size, size, rows)


class Noise:
    """the project's 15-bit generator, so the textures stay the same"""
    def __init__(self, seed):
        self.x = seed

    def next(self):
        self.x = (self.x * 214013 + 2531011) & 0xffffffff
        return (self.x >> 16) & 0x7fff

    def unit(self):
        return self.next() / 32767.0


def speckled(base, spread, seed, size=64):
    n = Noise(seed)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            k = 1.0 + (n.unit() - 0.5) * spread
            r, g, b = (max(0, min(255, int(c * k))) for c in base)
            row.append((b, g, r, 255))
        rows.append(row)
    return rows


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def shade(rows, fn):
    """rows with fn(x, y, (r, g, b)) -> (r, g, b) applied"""
    out = []
    for y, row in enumerate(rows):
        out.append([fn(x, y, (p[2], p[1], p[0]))[::-1] + (p[3],) for x, p in enumerate(row)])
    return out


def frame(size, width, rim, fill):
    """a square frame: rim (b, g, r, a) near the edge, fill inside"""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            edge = min(x, y, size - 1 - x, size - 1 - y)
            row.append(rim if edge < width else fill)
        rows.append(row)
    return rows


def brackets(size=64):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            edge = min(x, y, size - 1 - x, size - 1 - y)
            near_corner = min(x, size - 1 - x) < size // 4 and min(y, size - 1 - y) < size // 4
            row.append((255, 255, 255, 255) if edge < 5 and near_corner else (0, 0, 0, 0))
        rows.append(row)
    return rows


def terrain_textures():
    t = {}
    t["gravel"] = speckled((150, 140, 125), 0.5, 11)
    t["grass"] = speckled((95, 150, 60), 0.35, 12)
    t["forest"] = speckled((55, 100, 40), 0.4, 13)
    t["rock"] = speckled((120, 115, 108), 0.45, 14)
    t["hills"] = speckled((140, 135, 80), 0.35, 15)
    t["water"] = shade(speckled((45, 90, 160), 0.15, 16),
                       lambda x, y, c: mix(c, (120, 170, 230), 0.35 if (x + 2 * y) % 16 < 2 else 0.0))
    sand, sea = (215, 200, 140), (60, 110, 170)
    # the beach: sand at the tile's upper edge, water at its lower ("_a"),
    # turned by a quarter for each further code
    for code, edge in zip("abcd", (lambda x, y: y, lambda x, y: 63 - x, lambda x, y: 63 - y, lambda x, y: x)):
        t["beach_" + code] = shade(speckled(sand, 0.25, 17),
                                   lambda x, y, c, edge=edge: mix(c, sea, max(0.0, (edge(x, y) - 36) / 27.0)))
    grass = speckled((95, 150, 60), 0.35, 12)
    asphalt = (85, 85, 90)
    for d, across in (("horizontal", lambda x, y: y), ("vertical", lambda x, y: x)):
        def road(x, y, c, across=across):
            a = across(x, y)
            along = x if d == "horizontal" else y
            if 20 <= a < 44:
                if 31 <= a < 33 and along % 16 < 8:
                    return (230, 220, 120)
                return mix(asphalt, c, 0.1)
            return c
        t["road_" + d] = shade(grass, road)
        planks = speckled((150, 110, 70), 0.3, 18)
        t["bridge_" + d] = shade(planks, lambda x, y, c, d=d: mix(c, (60, 40, 25), 0.6) if ((x if d == "horizontal" else y) % 8 == 0) else c)
    t["grid"] = frame(64, 2, (255, 255, 255, 255), (0, 0, 0, 0))
    t["highlight"] = frame(64, 4, (255, 255, 255, 255), (255, 255, 255, 150))
    t["cursor"] = brackets()
    return t


OWNER_RGB = {"neutral": (200, 200, 200), "blue": (40, 90, 255), "red": (240, 40, 30)}


def building_textures():
    t = {}
    t["b_ground"] = frame(64, 6, (60, 60, 60, 200), (110, 110, 105, 170))
    for owner, (r, g, b) in OWNER_RGB.items():
        for name in ("b_city_emissive", "b_base_emissive", "b_headquarter_emissive"):
            t["%s_%s" % (name, owner)] = [[(b, g, r, 255)] * 8 for _ in range(8)]
        t["b_headquarter_beacon_" + owner] = glow_rgb(32, (r, g, b))
    return t


def glow_rgb(size, rgb):
    c = (size - 1) / 2.0
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            d = (((x - c) ** 2 + (y - c) ** 2) ** 0.5) / c
            row.append((rgb[2], rgb[1], rgb[0], int(round(max(0.0, 1.0 - d) * 255))))
        rows.append(row)
    return rows


def write_set(folder, textures):
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "textures", folder)
    os.makedirs(out, exist_ok=True)
    for name, rows in sorted(textures.items()):
        with open(os.path.join(out, name + ".dds"), "wb") as f:
            f.write(dds_a8r8g8b8(len(rows[0]), len(rows), rows))


def main():
    write_set("terrain", terrain_textures())
    write_set("buildings", building_textures())
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "textures", "system")
    os.makedirs(out, exist_ok=True)
    white = [[(255, 255, 255, 255)] * 8 for _ in range(8)]
    with open(os.path.join(out, "white.dds"), "wb") as f:
        f.write(dds_a8r8g8b8(8, 8, white))
    with open(os.path.join(out, "clear.dds"), "wb") as f:
        f.write(dds_a8r8g8b8(8, 8, [[(0, 0, 0, 0)] * 8 for _ in range(8)]))
    with open(os.path.join(out, "cursor.dds"), "wb") as f:
        f.write(arrow())
    with open(os.path.join(out, "glow.dds"), "wb") as f:
        f.write(glow())


if __name__ == "__main__":
    main()
