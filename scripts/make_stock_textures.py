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


def main():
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
