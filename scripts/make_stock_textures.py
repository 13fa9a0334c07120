#!/usr/bin/env python3
"""Writes the stock textures under data/textures/system/:

white.dds   4x4 opaque white (A8R8G8B8, uncompressed), the fallback for
            texture files that are missing or unreadable and for skies;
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

    make_stock_textures.py --game EXPORT_DIR

writes the game's pictures below EXPORT_DIR/textures (the build runs it;
the outputs are git-ignored), with the names the game builds:
gui/        unit pictures per owner ("icon_<name>.dds", "icon_<name>_<owner>
            .dds"), produce icons ("icon_<name>_<owner>b_small.dds",
            "...c_small.dds"), building and terrain pictures, the tab and
            info-row icons ("icon_info_<tab>.dds", "icon_infownd_<key>.dds"),
            the minimap's building icons ("mm_<kind>_<colour>.dds"),
            "icon_empty.dds", the check mark of checked check buttons
            "check_mark.dds", the check box and lamp off and on
            ("checkbox.dds", "checkbox_on.dds", "lamp.dds", "lamp_on.dds"),
            the display sizes, plain and chosen ("res_<width>.dds",
            "res_<width>_on.dds"), and the buttons of the in-game windows;
set0/       copies of the terrain and building textures (the stock set)
characters/ the speakers, "none", "silhouette", "think0" to "think2" and
            the next-player portraits ("<name>1.dds");
backgrounds/ the briefing backgrounds and the loading screen;
local_ger/, local_eng/  the labelled buttons in German and English;
leveleditor/minimap/00.raw .. 05.raw  the minimap's view masks, 180 x 180
            bytes each (0 outside the view, 255 fully visible);
set0/units, set0/buildings, set0/misc, set0/terrain  the stock texture
            set that every new profile copies (only files named "seed_*").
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


def rim_square(size, width, rim, fill):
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
    t["grid"] = rim_square(64, 2, (255, 255, 255, 255), (0, 0, 0, 0))
    t["highlight"] = rim_square(64, 4, (255, 255, 255, 255), (255, 255, 255, 150))
    t["cursor"] = brackets()
    return t


OWNER_RGB = {"neutral": (200, 200, 200), "blue": (40, 90, 255), "red": (240, 40, 30)}


def building_textures():
    t = {}
    t["b_ground"] = rim_square(64, 6, (60, 60, 60, 200), (110, 110, 105, 170))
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
    white = [[(255, 255, 255, 255)] * 4 for _ in range(4)]
    with open(os.path.join(out, "white.dds"), "wb") as f:
        f.write(dds_a8r8g8b8(4, 4, white))
    with open(os.path.join(out, "clear.dds"), "wb") as f:
        f.write(dds_a8r8g8b8(8, 8, [[(0, 0, 0, 0)] * 8 for _ in range(8)]))
    with open(os.path.join(out, "cursor.dds"), "wb") as f:
        f.write(arrow())
    with open(os.path.join(out, "glow.dds"), "wb") as f:
        f.write(glow())


# ---------------------------------------------------------------------------
# the game's pictures

import math  # noqa: E402
import sys  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pixelfont  # noqa: E402

# unit name keys and the short words on their pictures
UNITS = [("Guardian", "GD"), ("Trooper", "TR"), ("Patrol", "PT"), ("Hopper", "HP"),
         ("TerrainTank", "TT"), ("BruteTank", "BT"), ("Raptor", "RP"), ("Dropship", "DS"),
         ("Stormraiser", "SR"), ("Atomizer", "AT"), ("Launcher", "LN")]
BUILDINGS = [("City", "CITY"), ("Base", "FAB"), ("Headquarters", "HQ")]
TERRAIN = [("Grass", (60, 150, 70)), ("Road", (120, 160, 185)), ("Forest", (35, 95, 45)),
           ("Hills", (75, 120, 140)), ("Mountains", (100, 106, 110)), ("Water", (160, 90, 45)),
           ("Beach", (140, 200, 215)), ("Bridge", (95, 125, 155))]
# owner colours (b, g, r): neutral, player 1 blue, player 2 red
OWNER = {0: (150, 150, 150), 1: (200, 110, 40), 2: (45, 50, 200)}
INFO_TABS = ["u_info", "u_stat", "t_info", "t_stat", "b_info", "b_stat", "prod"]
INFO_ROWS = [("owner", "OW"), ("type", "TY"), ("loaded", "LD"), ("health", "HP"), ("max_range", "RG"),
             ("move_points", "MV"), ("damage_cause", "DC"), ("current_enemy", "EN"),
             ("damage_suffer", "DS"), ("occup_rounds", "OC"), ("wiederstand", "RS"),
             ("deckung", "CV"), ("money", "$"), ("reparatur", "RE"), ("waycost_inf", "WI"),
             ("waycost_fahr", "WV"), ("waycost_flug", "WA")]
# speakers: (b, g, r) of the coat, initials
SPEAKERS = {"tav": ((180, 100, 40), "T"), "mara": ((90, 140, 60), "M"), "oskar": ((60, 110, 150), "O"),
            "elda": ((140, 80, 120), "E"), "drask": ((40, 40, 160), "D"), "msh": ((60, 60, 110), "H")}
BACKGROUNDS = {"camp": ((200, 170, 120), (60, 130, 70)), "river": ((210, 180, 140), (150, 110, 60)),
               "hills": ((190, 170, 150), (70, 120, 120)), "hq": ((120, 110, 100), (70, 70, 80)),
               "marsh": ((170, 180, 170), (80, 110, 90)), "night": ((80, 40, 20), (40, 30, 25)),
               "loading": ((90, 60, 30), (40, 50, 40))}
# labelled buttons: file, German, English
LABELS = [("btn_continue", "WEITER", "CONTINUE"), ("btn_options", "OPTIONEN", "OPTIONS"),
          ("btn_save", "SPEICHERN", "SAVE"), ("btn_restart", "NEUSTART", "RESTART"),
          ("btn_quit", "BEENDEN", "QUIT"), ("btn_back", "ZURÜCK", "BACK"), ("btn_ok", "OK", "OK"),
          ("btn_cancel", "ABBRECHEN", "CANCEL"), ("btn_close", "SCHLIESSEN", "CLOSE"),
          ("label_music", "MUSIK", "MUSIC"), ("label_effects", "EFFEKTE", "EFFECTS"),
          ("label_blitzmove", "SCHNELLZUG", "QUICK MOVES"), ("pause", "PAUSE", "PAUSED")]
# the labelled buttons and pictures of the start and player screens
MENU_LABELS = [("btn_newprofile", "NEUES PROFIL", "NEW PROFILE"), ("btn_credits", "MITWIRKENDE", "CREDITS"),
               ("btn_campaign", "KAMPAGNE", "CAMPAIGN"), ("btn_freeplay", "FREIES SPIEL", "FREE PLAY"),
               ("btn_achievements", "ERFOLGE", "ACHIEVEMENTS"), ("profile_background", "PROFILE", "PROFILES"),
               ("player_picture", "HAUPTQUARTIER", "HEADQUARTERS")]
# captions of the options screen: file, German, English
OPTIONS_LABELS = [("label_shadows", "SCHATTEN", "SHADOWS"), ("label_fullscreen", "VOLLBILD", "FULL SCREEN"),
                  ("label_resolution", "AUFLÖSUNG", "RESOLUTION")]
# the options screen's resolution buttons: width, height
RESOLUTIONS = [(800, 600), (1024, 768), (1280, 1024), (1680, 1050)]
# small symbols of the head-up windows: file, text on the button
SYMBOLS = [("tb_player_blue", "1"), ("tb_player_red", "2"), ("tb_end_of_turn", "END"),
           ("tb_end_of_turn_highlight", "END"), ("tb_next_unit", ">>"), ("tb_overview", "OV"),
           ("tb_menu", "M"), ("tb_grid", "#"), ("tb_info", "I"), ("tb_minimap", "MM"),
           ("tb_camera_left", "<"), ("tb_camera_right", ">"), ("tb_camera_default", "0"),
           ("tb_update", "⤓"), ("tb_hide", "-"), ("btn_close", "✕"), ("btn_minus", "-"),
           ("btn_plus", "+"), ("btn_info", "?"), ("btn_prev", "<"), ("btn_next", ">"),
           ("act_load", "IN"), ("act_attack", "AT"),
           ("act_occupy", "OC"), ("act_unload", "OUT"), ("act_wait", "W"), ("act_abort", "✕"),
           ("btn_scroll_up", "▲"), ("btn_scroll_down", "▼"), ("btn_start_profile", "▶")]
# symbols shown a few pixels wide: the build menu's info badges, the close crosses
SMALL_BADGES = {"btn_info", "btn_close"}
COMPASS = ["n", "ne", "e", "se", "s", "sw", "w", "nw"]
# the minimap's view of the camera at its six zoom steps: the half widths
# (near and far edge) and the depth of the trapezoid, in mask pixels
VIEWS = [(18, 30, 30), (24, 40, 40), (30, 52, 52), (38, 64, 64), (46, 78, 78), (56, 90, 90)]
MASK = 180


def canvas(w, h, colour):
    return [[colour] * w for _ in range(h)]


def fill_rect(px, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(len(px), y1)):
        row = px[y]
        for x in range(max(0, x0), min(len(row), x1)):
            row[x] = colour


def frame(px, colour, width=2):
    h, w = len(px), len(px[0])
    fill_rect(px, 0, 0, w, width, colour)
    fill_rect(px, 0, h - width, w, h, colour)
    fill_rect(px, 0, 0, width, h, colour)
    fill_rect(px, w - width, 0, w, h, colour)


def centred_text(px, text, colour, scale=None, margin=3):
    """the text at the largest whole scale that leaves the margin (pixels
    on every side) free, centred"""
    h, w = len(px), len(px[0])
    if not text:
        return
    if scale is None:
        scale = max(1, min((w - 2 * margin) // max(1, pixelfont.text_width(text, 1)),
                           (h - 2 * margin) // pixelfont.text_height(text, 1)))
    tw = pixelfont.text_width(text, scale)
    th = pixelfont.text_height(text, scale)
    # the capitals' top: accents stand above it
    pixelfont.draw_text(px, w, h, text, (w - tw) // 2, (h - th) // 2 + th - 7 * scale, scale, colour)


def bgra(c, a=255):
    return (c[0], c[1], c[2], a)


def icon(text, colour, size=64, border=(255, 255, 255), rim=3):
    """a square badge: the frame of rim pixels and, an eighth of the side
    further in, the word"""
    px = canvas(size, size, bgra(colour))
    frame(px, bgra(border), rim)
    centred_text(px, text, (255, 255, 255, 255), margin=rim + max(1, size // 8))
    return px


def portrait(coat, initial, size=128):
    px = canvas(size, size, (70, 60, 50, 255))
    c = size / 2.0
    for y in range(size):
        for x in range(size):
            # head and shoulders
            if (x - c) ** 2 + (y - size * 0.38) ** 2 < (size * 0.2) ** 2:
                px[y][x] = (150, 185, 225, 255)
            elif y > size * 0.62 and abs(x - c) < size * 0.42 - (size - y) * 0.3:
                px[y][x] = bgra(coat)
    pixelfont.draw_text(px, size, size, initial, size - 24, size - 26, 3, (255, 255, 255, 255))
    return px


def silhouette(size=128):
    px = canvas(size, size, (0, 0, 0, 0))
    c = size / 2.0
    for y in range(size):
        for x in range(size):
            if (x - c) ** 2 + (y - size * 0.38) ** 2 < (size * 0.2) ** 2 or \
                    (y > size * 0.62 and abs(x - c) < size * 0.42 - (size - y) * 0.3):
                px[y][x] = (40, 40, 40, 255)
    return px


def thinking(step, size=64):
    px = canvas(size, size, (0, 0, 0, 0))
    for i in range(3):
        lit = i <= step
        cx, cy = 14 + i * 18, 32
        for y in range(size):
            for x in range(size):
                if (x - cx) ** 2 + (y - cy) ** 2 < 49:
                    px[y][x] = (255, 255, 255, 255) if lit else (110, 110, 110, 255)
    return px


def landscape(sky, ground, w=256, h=192):
    px = []
    for y in range(h):
        horizon = h * 0.55 + 10 * math.sin(y * 0.0)
        row = []
        for x in range(w):
            hill = h * 0.55 + 14 * math.sin(x / 23.0) + 8 * math.sin(x / 9.0 + 1.0)
            if y < hill:
                t = y / hill
                row.append(tuple(int(s * (0.7 + 0.3 * t)) for s in sky) + (255,))
            else:
                t = (y - hill) / (h - hill + 1)
                row.append(tuple(int(g * (1.0 - 0.4 * t)) for g in ground) + (255,))
        px.append(row)
    return px


def labelled(text, w=256, h=64, checked=None):
    """a captioned button: the caption keeps an eighth of the height free
    inside the frame, so accents and the frame never touch it. A choice
    (checked True or False) keeps room for a tick on both sides; checked,
    its colours turn bright and the tick shows in the left margin"""
    margin = 3 + max(4, h // 8)
    side = h // 4
    across = margin if checked is None else max(margin, 6 + side + 4)
    px = canvas(w, h, CHECKED_FILL if checked else (70, 55, 40, 255))
    frame(px, CHECKED_RIM if checked else (170, 150, 120, 255), 3)
    text_area = [row[across - margin:w - across + margin] for row in px]
    centred_text(text_area, text, CHECKED_INK if checked else (235, 245, 255, 255), margin=margin)
    for y, row in enumerate(text_area):
        px[y][across - margin:w - across + margin] = row
    if checked:
        tick(px, 6, (h - side) // 2, side, CHECKED_INK)
    return px


# the looks of on and off (b, g, r, a): a checked box, a lit lamp and a
# chosen button are bright amber with a dark mark; off is dark with a grey rim
CHECKED_FILL = (70, 195, 255, 255)
CHECKED_RIM = (215, 240, 255, 255)
CHECKED_INK = (25, 30, 40, 255)
OFF_FILL = (45, 36, 28, 255)
OFF_RIM = (150, 135, 115, 255)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / float(dx * dx + dy * dy)))
    return ((px - ax - t * dx) ** 2 + (py - ay - t * dy) ** 2) ** 0.5


def tick(px, x0, y0, side, colour, rim=None):
    """a tick in the square of the side at x0, y0; with a rim colour around it"""
    k = side / 32.0
    for y in range(max(0, y0), min(len(px), y0 + side)):
        for x in range(max(0, x0), min(len(px[0]), x0 + side)):
            lx, ly = x - x0 + 0.5, y - y0 + 0.5
            d = min(segment_distance(lx, ly, 5 * k, 16 * k, 13 * k, 25 * k),
                    segment_distance(lx, ly, 13 * k, 25 * k, 27 * k, 6 * k))
            if d < 3.0 * k:
                px[y][x] = colour
            elif rim is not None and d < 4.6 * k:
                px[y][x] = rim


def check_box(checked, size=64):
    """off: a dark box with a grey rim; on: bright amber with a dark tick"""
    if checked:
        px = canvas(size, size, CHECKED_FILL)
        frame(px, CHECKED_RIM, 4)
        tick(px, size // 8, size // 8, size - size // 4, CHECKED_INK)
    else:
        px = canvas(size, size, OFF_FILL)
        frame(px, OFF_RIM, 4)
    return px


def lamp(lit, w=32, h=48):
    """one segment of a lamp row: off dark with a grey rim; lit bright amber,
    glowing lighter towards its middle, with a light rim"""
    px = canvas(w, h, CHECKED_FILL if lit else OFF_FILL)
    if lit:
        cx, cy = (w - 1) / 2.0, (h - 1) / 2.0
        for y in range(h):
            for x in range(w):
                t = max(0.0, 1.0 - ((x - cx) ** 2 / (cx * cx) + (y - cy) ** 2 / (cy * cy)))
                px[y][x] = tuple(int(c + (255 - c) * 0.75 * t) for c in CHECKED_FILL[:3]) + (255,)
    frame(px, CHECKED_RIM if lit else OFF_RIM, 3)
    if lit:
        # lit, it carries the tick of every switch that is on
        side = w - 8
        tick(px, (w - side) // 2, (h - side) // 2, side, CHECKED_INK)
    return px


def check_mark(size=32):
    """The tick of a checked box, dark with a bright amber rim, on a clear
    ground (premultiplied by alpha): the GUI lays it over the picture of a
    checked check button that has no checked picture of its own."""
    px = canvas(size, size, (0, 0, 0, 0))
    tick(px, 0, 0, size, CHECKED_INK, CHECKED_FILL)
    return px


def view_mask(near, far, depth):
    """A trapezoid opening upwards from the centre of the mask, fully
    visible inside, shaded over its last three pixels, 0 outside."""
    out = bytearray(MASK * MASK)
    cx, base = MASK / 2.0, MASK / 2.0 + depth / 2.0
    for y in range(MASK):
        t = (base - y) / float(depth)
        for x in range(MASK):
            if t < 0.0 or t > 1.0:
                continue
            half = near + (far - near) * t
            edge = min(half - abs(x - cx), (base - y), depth - (base - y))
            if edge > 0:
                out[y * MASK + x] = 255 if edge >= 3 else int(85 * edge)
    return bytes(out)


def game_pictures():
    """every picture by its path below textures/"""
    files = {}

    def dds(path, px):
        files[path] = dds_a8r8g8b8(len(px[0]), len(px), px)

    for name, word in UNITS:
        dds("gui/icon_%s.dds" % name, icon(word, OWNER[0]))
        for p in (1, 2):
            dds("gui/icon_%s_%d.dds" % (name, p), icon(word, OWNER[p]))
            dds("gui/icon_%s_%dc_small.dds" % (name, p), icon(word, OWNER[p], 32))
            dds("gui/icon_%s_%db_small.dds" % (name, p), icon(word, OWNER[0], 32, OWNER[p]))
    for name, word in BUILDINGS:
        dds("gui/icon_%s.dds" % name, icon(word, OWNER[0]))
        for p in (1, 2):
            dds("gui/icon_%s_%d.dds" % (name, p), icon(word, OWNER[p]))
    for name, colour in TERRAIN:
        dds("gui/icon_%s.dds" % name, icon("", colour))
    for tab in INFO_TABS:
        dds("gui/icon_info_%s.dds" % tab, icon(tab.split("_")[-1][:2].upper(), (90, 80, 60), 32))
    for key, word in INFO_ROWS:
        dds("gui/icon_infownd_%s.dds" % key, icon(word, (80, 70, 50), 32))
    dds("gui/icon_empty.dds", canvas(32, 32, (0, 0, 0, 0)))
    dds("gui/check_mark.dds", check_mark())
    for on, suffix in ((False, ""), (True, "_on")):
        dds("gui/checkbox%s.dds" % suffix, check_box(on))
        dds("gui/lamp%s.dds" % suffix, lamp(on))
    for kind, letter in (("city", "C"), ("base", "F"), ("headquarter", "H")):
        for colour, owner in (("neutral", 0), ("blue", 1), ("red", 2)):
            dds("gui/mm_%s_%s.dds" % (kind, colour), icon(letter, OWNER[owner], 16, (0, 0, 0)))
    for name, text in SYMBOLS:
        # the badges shown smallest keep a frame that still covers a pixel
        rim = 8 if name in SMALL_BADGES else 3
        dds("gui/%s.dds" % name, icon(text, (90, 75, 55), 64, (190, 170, 140), rim))
    for i, d in enumerate(COMPASS):
        dds("gui/compass_%s.dds" % d, icon(d.upper(), (40, 40, 40), 32))
    # a free-play map without a picture of its own
    dds("gui/nopic.dds", landscape((70, 80, 95), (60, 70, 50), 128, 96))
    for name, (coat, initial) in SPEAKERS.items():
        dds("characters/%s.dds" % name, portrait(coat, initial))
    # next-player portraits: the player names in lower case, "msh" for Mrs. Howitzer
    dds("characters/tav1.dds", portrait(SPEAKERS["tav"][0], "T"))
    dds("characters/msh1.dds", portrait(SPEAKERS["msh"][0], "H"))
    dds("characters/none.dds", canvas(8, 8, (0, 0, 0, 0)))
    dds("characters/silhouette.dds", silhouette())
    for step in range(3):
        dds("characters/think%d.dds" % step, thinking(step))
    for name, (sky, ground) in BACKGROUNDS.items():
        dds("backgrounds/%s.dds" % name, landscape(sky, ground))
    for w, h in RESOLUTIONS:
        dds("gui/res_%d.dds" % w, labelled("%d X %d" % (w, h), 256, 64, checked=False))
        dds("gui/res_%d_on.dds" % w, labelled("%d X %d" % (w, h), 256, 64, checked=True))
    for name, de, en in LABELS + OPTIONS_LABELS:
        big = name in ("pause",)
        dds("local_ger/%s.dds" % name, labelled(de, 256, 96 if big else 64))
        dds("local_eng/%s.dds" % name, labelled(en, 256, 96 if big else 64))
    for name, de, en in MENU_LABELS:
        dds("local_ger/%s.dds" % name, labelled(de, 256, 64))
        dds("local_eng/%s.dds" % name, labelled(en, 256, 64))
    # windows are opaque: nothing of the map shows through
    dds("local_ger/options_background.dds", canvas(64, 64, (50, 40, 30, 255)))
    dds("local_eng/options_background.dds", canvas(64, 64, (50, 40, 30, 255)))
    for i, view in enumerate(VIEWS):
        files["leveleditor/minimap/%02d.raw" % i] = view_mask(*view)
    # the stock texture set that new profiles copy
    for folder in ("units", "buildings", "misc"):
        for p in (1, 2):
            dds("set0/%s/seed_%s_%d.dds" % (folder, folder, p), canvas(16, 16, bgra(OWNER[p])))
    for name, colour in TERRAIN:
        dds("set0/terrain/seed_%s.dds" % name.lower(), canvas(16, 16, bgra(colour)))
    return files


def write_game_pictures(export_dir):
    root = os.path.join(export_dir, "textures")
    for path, data in sorted(game_pictures().items()):
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        tmp = full + ".tmp"
        with open(tmp, "wb") as f:
            f.write(data)
        os.replace(tmp, full)
    # the stock texture set ("fallbackTex:", "export:textures/set0/") holds
    # the map textures too: terrain and buildings, as the profiles copy them
    for folder in ("terrain", "buildings"):
        src = os.path.join(root, folder)
        dst = os.path.join(root, "set0", folder)
        os.makedirs(dst, exist_ok=True)
        for name in sorted(os.listdir(src)) if os.path.isdir(src) else []:
            if name.endswith(".dds"):
                with open(os.path.join(src, name), "rb") as f:
                    data = f.read()
                tmp = os.path.join(dst, name + ".tmp")
                with open(tmp, "wb") as f:
                    f.write(data)
                os.replace(tmp, os.path.join(dst, name))


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--game":
        write_game_pictures(sys.argv[2])
    elif len(sys.argv) == 1:
        main()
    else:
        sys.exit("usage: make_stock_textures.py [--game EXPORT_DIR]")
