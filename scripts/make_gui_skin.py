#!/usr/bin/env python3
"""Writes the stock skin of the system GUI:

data/textures/system/gui.dds   512x512 A8R8G8B8 atlas holding every brush
                               the system GUI names: window, title bar,
                               close and size buttons, buttons, arrows,
                               slider tracks and knobs, text entry and its
                               cursor, list background and selection, tab
                               buttons, the message box background, the
                               drag box, "pink", "sliderbg", the colour
                               hexagon "colorhex", the 33 dock buttons,
                               the tooltip's box "tooltip" and the GUI
                               mouse cursor "mousecursor";
data/scripts/guiskin.tcl       the procedure AddStockBrushes {skin}, which
                               adds those brushes to a skin whose texture
                               prefix is "textures:system/" and postfix
                               ".dds" (texture "gui").

The texture "white" of the same folder comes from make_stock_textures.py.
Run it again after changing a brush; both outputs are kept in the tree.

    make_gui_skin.py [DATA_DIR]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_stock_textures import dds_a8r8g8b8  # noqa: E402
import pixelfont  # noqa: E402

ATLAS = 512
CLEAR = (0, 0, 0, 0)

# colours as (b, g, r, a)
FACE = (150, 132, 118, 255)
FACE_LIGHT = (190, 172, 158, 255)
FACE_DARK = (96, 82, 70, 255)
HIGHLIGHT = (186, 166, 140, 255)
PRESSED = (112, 98, 86, 255)
WINDOW = (88, 76, 66, 235)
TITLE = (150, 96, 48, 255)
TEXT_BG = (238, 238, 238, 255)
LIST_BG = (250, 250, 250, 255)
SELECTION = (214, 160, 96, 255)
GLYPH = (250, 250, 250, 255)


class Atlas:
    """shelves of brushes from the top left, rows from the top"""

    def __init__(self, size):
        self.size = size
        self.px = [[CLEAR] * size for _ in range(size)]
        self.x = 0
        self.y = 0
        self.shelf = 0
        self.brushes = []

    def put(self, name, image):
        h = len(image)
        w = len(image[0])
        if self.x + w > self.size:
            self.x = 0
            self.y += self.shelf + 1
            self.shelf = 0
        if self.y + h > self.size:
            raise SystemExit("the GUI atlas is full at brush " + name)
        for r in range(h):
            self.px[self.y + r][self.x:self.x + w] = image[r]
        self.brushes.append((name, self.x, self.y, w, h))
        self.x += w + 1
        self.shelf = max(self.shelf, h)


def blank(w, h, c=CLEAR):
    return [[c] * w for _ in range(h)]


def bevel(w, h, face, light, dark, sunken=False):
    img = blank(w, h, face)
    top, bottom = (dark, light) if sunken else (light, dark)
    for x in range(w):
        img[0][x] = top
        img[h - 1][x] = bottom
    for y in range(h):
        img[y][0] = top
        img[y][w - 1] = bottom
    return img


def states(w, h):
    """normal, pressed and highlighted faces"""
    return {
        "n": bevel(w, h, FACE, FACE_LIGHT, FACE_DARK),
        "p": bevel(w, h, PRESSED, FACE_LIGHT, FACE_DARK, sunken=True),
        "h": bevel(w, h, HIGHLIGHT, FACE_LIGHT, FACE_DARK),
    }


def fill_polygon(img, points, colour):
    """even-odd fill at pixel centres"""
    h = len(img)
    w = len(img[0])
    for y in range(h):
        for x in range(w):
            px, py = x + 0.5, y + 0.5
            inside = False
            for i in range(len(points)):
                x0, y0 = points[i]
                x1, y1 = points[i - 1]
                if (y0 > py) != (y1 > py) and px < x0 + (py - y0) * (x1 - x0) / (y1 - y0):
                    inside = not inside
            if inside:
                img[y][x] = colour


def arrow(img, direction):
    w = len(img[0])
    h = len(img)
    cx, cy = w / 2.0, h / 2.0
    r = min(w, h) * 0.3
    tips = {
        "up": [(cx, cy - r), (cx + r, cy + r * 0.6), (cx - r, cy + r * 0.6)],
        "down": [(cx, cy + r), (cx - r, cy - r * 0.6), (cx + r, cy - r * 0.6)],
        "left": [(cx - r, cy), (cx + r * 0.6, cy - r), (cx + r * 0.6, cy + r)],
        "right": [(cx + r, cy), (cx - r * 0.6, cy + r), (cx - r * 0.6, cy - r)],
    }
    fill_polygon(img, tips[direction], GLYPH)


def cross(img):
    n = len(img)
    for i in range(4, n - 4):
        for d in (0, 1):
            img[i][min(n - 1, i + d)] = GLYPH
            img[i][max(0, n - 1 - i - d)] = GLYPH


def grip(img):
    n = len(img)
    for k in (4, 8, 12):
        for i in range(k):
            x, y = n - 3 - i, n - 3 - (k - 1 - i)
            if 0 <= x < n and 0 <= y < n:
                img[y][x] = GLYPH


def label(img, text, colour=GLYPH):
    w = len(img[0])
    h = len(img)
    scale = max(1, min((w - 6) // max(1, pixelfont.text_width(text, 1)), (h - 6) // 7))
    tw = pixelfont.text_width(text, scale)
    pixelfont.draw_text(img, w, h, text, (w - tw) // 2, (h - 7 * scale) // 2, scale, colour)


def component_ramp(x, y):
    x = min(1.0, max(0.0, x))
    y = min(1.0, max(0.0, y))
    t = x - 0.5 * abs(y - 0.5)
    return 0.0 if t < 0 else 1.0 if t > 0.5 else t / 0.5


def colour_hexagon(w=170, h=141):
    """the hue hexagon the colour picker reads back: its rule per pixel"""
    aspect = 141.0 / 170.0
    a = 2.0943952
    k = math.tan(a) / aspect
    img = blank(w, h)
    for y in range(h):
        for x in range(w):
            u, v = (x + 0.5) / w, (y + 0.5) / h
            if not (v > k * u + 0.5 and v < -k * u + 0.5 and v > -k * u + 0.5 + k and v < k * u + 0.5 - k):
                continue
            p = [1.1 * u - 0.05, 1.1 * v - 0.05]
            rgb = []
            for _ in range(3):
                rgb.append(component_ramp(p[0], p[1]))
                qx, qy = p[0] - 0.5, (p[1] - 0.5) * aspect
                qx, qy = math.cos(a) * qx - math.sin(a) * qy, math.sin(a) * qx + math.cos(a) * qy
                p = [qx + 0.5, qy / aspect + 0.5]
            m = max(rgb) or 1.0
            r, g, b = (int(round(255 * c / m)) for c in rgb)
            img[y][x] = (b, g, r, 255)
    return img


def mouse_cursor(n=32):
    """an arrow whose tip is the top-left pixel: white, outlined in black"""
    img = blank(n, n)
    fill_polygon(img, [(0, 0), (0, 23), (6, 18), (10, 27), (14, 25), (10, 17), (17, 17)], GLYPH)
    inside = [[p != CLEAR for p in row] for row in img]
    for y in range(n):
        for x in range(n):
            if not inside[y][x]:
                continue
            edge = any(not (0 <= x + dx < n and 0 <= y + dy < n) or not inside[y + dy][x + dx]
                       for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            if edge or x == 0 or y == 0:
                img[y][x] = (0, 0, 0, 255)
    return img


def build():
    atlas = Atlas(ATLAS)

    # windows
    window = bevel(64, 64, WINDOW, (130, 116, 104, 255), (40, 34, 30, 255))
    atlas.put("window", window)
    atlas.put("bgmessagebox", bevel(64, 64, (120, 104, 92, 245), FACE_LIGHT, FACE_DARK))
    atlas.put("titlebar", bevel(64, 18, TITLE, (200, 150, 100, 255), (90, 56, 28, 255)))
    for kind, decorate in (("close", cross), ("size", grip)):
        for state, img in states(16, 16).items():
            decorate(img)
            atlas.put("%s_%s" % (kind, state), img)

    # buttons, text entries and tabs
    for state, img in states(64, 20).items():
        atlas.put("button_" + state, img)
    for state, img in states(64, 20).items():
        atlas.put("tabbutton_" + state, img)
    entries = {
        "n": bevel(64, 20, TEXT_BG, FACE_DARK, FACE_LIGHT),
        "p": bevel(64, 20, (255, 255, 255, 255), FACE_DARK, FACE_LIGHT),
        "h": bevel(64, 20, (250, 246, 240, 255), FACE_DARK, FACE_LIGHT),
    }
    for state, img in entries.items():
        atlas.put("textentry_" + state, img)
    atlas.put("textcursor", blank(2, 16, (0, 0, 0, 255)))
    atlas.put("list_background", bevel(32, 32, LIST_BG, FACE_DARK, FACE_LIGHT))
    atlas.put("list_selection", blank(32, 16, SELECTION))

    # sliders
    for direction in ("left", "right", "up", "down"):
        for state, img in states(16, 16).items():
            arrow(img, direction)
            atlas.put("arrow%s_%s" % (direction, state), img)
    for orient in ("hori", "vert"):
        for state, img in states(16, 16).items():
            atlas.put("sliderknob%s_%s" % (orient, state), img)
    atlas.put("sliderhori_bg", bevel(16, 16, FACE_DARK, PRESSED, FACE_LIGHT))
    atlas.put("slidervert_bg", bevel(16, 16, FACE_DARK, PRESSED, FACE_LIGHT))
    atlas.put("sliderbg", bevel(16, 16, (80, 80, 80, 255), (60, 60, 60, 255), (120, 120, 120, 255)))

    # overlays and fillers
    dragbox = blank(16, 16, (255, 220, 160, 64))
    for i in range(16):
        for p in ((0, i), (15, i), (i, 0), (i, 15)):
            dragbox[p[1]][p[0]] = (255, 230, 190, 220)
    atlas.put("dragbox", dragbox)
    atlas.put("pink", blank(8, 8, (203, 128, 255, 255)))
    atlas.put("colorhex", colour_hexagon())

    # the dock's eleven buttons, each with its letters
    dock = (("console", "CON"), ("texbrowser", "TEX"), ("gfxbrowser", "GFX"), ("hardpoint", "HP"),
            ("contrwindow", "SCN"), ("dbgwindow", "DBG"), ("syswindow", "SYS"), ("disp", "DSP"),
            ("hidegui", "X"), ("charwindow", "CHR"), ("quit", "Q"))
    for base, letters in dock:
        for state, img in states(32, 32).items():
            label(img, letters)
            atlas.put("%s_%s" % (base, state), img)

    # the tooltip's box and the GUI-drawn mouse cursor
    atlas.put("tooltip", bevel(64, 16, (205, 250, 255, 255), (60, 60, 60, 255), (60, 60, 60, 255)))
    atlas.put("mousecursor", mouse_cursor())
    return atlas


def write(data_dir):
    atlas = build()
    textures = os.path.join(data_dir, "textures", "system")
    os.makedirs(textures, exist_ok=True)
    with open(os.path.join(textures, "gui.dds"), "wb") as f:
        f.write(dds_a8r8g8b8(ATLAS, ATLAS, atlas.px))
    lines = [
        "# made by scripts/make_gui_skin.py from the stock atlas textures:system/gui.dds:",
        "# run it again instead of editing. Adds every stock brush to a skin whose",
        "# texture prefix is \"textures:system/\" and postfix \".dds\".",
        "proc AddStockBrushes {skin} {",
    ]
    for name, x, y, w, h in atlas.brushes:
        lines.append("    $skin.addbrush %s gui %d %d %d %d 1 1 1 1" % (name, x, y, w, h))
    lines.append("}")
    with open(os.path.join(data_dir, "scripts", "guiskin.tcl"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    write(sys.argv[1] if len(sys.argv) > 1 else root)
