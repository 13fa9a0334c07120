#!/usr/bin/env python3
"""Write the bundled match data: rule tables, the stock rule set and the maps.

Run by hand from the repository root after changing a value or a map:

    python3 scripts/make_match_data.py

Everything is generated from the tables below (and the campaign of
scripts/story_data.py), so the type rows of the maps, the rule tables, the
customisation tables of the stock set and the chapters always agree.
The build does not run this script; the files it writes are committed.

Folders (see foundation/io: "export:" is the data/ folder of the tree):
    data/data/tables/          "data:tables/" rule tables of every match,
                               the port table "port.xml"
    data/data/tables/db/set0/  the stock rule set: damage and customisation
    data/data/tables/db/story<NN>/  the balancing set of chapter NN
    data/data/tables/db/       campaign chapters and free-play map texts
    data/data/tables/src/locale_story.txt  the chapter texts of the locale
                               table (scripts/make_locale_table.py)
    data/maps/                 the campaign maps ("export:maps/")
    data/cust_maps/            the free-play maps ("export:cust_maps/")

Maps are drawn as the upper half of a grid; the lower half is the upper
half turned by 180 degrees with the owners swapped, so both players start
from the same position.
"""

import os
import sys

# ---------------------------------------------------------------------------
# terrain: template id, rotations, variations, variation names, letter,
# cover key, base type, model, minimap colour, info key
TERRAIN = [
    # id          rot      var      varnames   L    key          base model          colour    info
    ("Grass",     "false", "true",  "grass",   "G", "Grass",     1, "t_grass",       "6B9A3E", "info_grass"),
    ("Road",      "true",  "false", "road",    "R", "Road",      2, "t_road_a",      "B8A27A", "info_road"),
    ("Forest",    "false", "true",  "forest",  "F", "Forest",    3, "t_forest",      "2F5E25", "info_forest"),
    ("Hills",     "false", "true",  "hills",   "H", "Hills",     4, "t_hills",       "8C7A4A", "info_hills"),
    ("Mountains", "false", "true",  "rock",    "M", "Mountains", 5, "t_mountains",   "6E6A64", "info_mountains"),
    ("Water",     "false", "false", "water",   "W", "Water",     6, "t_water",       "2C5C9C", "info_water"),
    ("Beach",     "false", "false", "sand",    "S", "Beach",     7, "t_beach",       "D9C88C", "info_beach"),
    ("Bridge",    "true",  "false", "bridge",  "X", "Bridge",    8, "t_bridge_a",    "9A8060", "info_bridge"),
]

# grid characters of the map drawings
GRID_TERRAIN = {".": "G", "=": "R", "f": "F", "h": "H", "m": "M", "~": "W",
                "s": "S", "x": "X"}
# building markers: (building letter, owner in the upper half); the tile
# under a building is grass
GRID_BUILDINGS = {"C": ("A", 1), "B": ("B", 1), "H": ("C", 1),
                  "c": ("A", 0), "b": ("B", 0)}

# buildings: type name (customisation key), template id, emissive map,
# model, letter, cover key, base type, owner, icon, info key, sound,
# money per round, occupation points
BUILDINGS = [
    ("City",         "City",         "b_city_emissive",         "b_city",
     "A", "City",         1, 0, "icon_city", "info_city", "snd_city", 1000, 150),
    ("Factory",      "Base",         "b_base_emissive",         "b_base",
     "B", "Base",         2, 0, "icon_base", "info_base", "snd_base", 1000, 200),
    ("Headquarters", "Headquarters", "b_headquarter_emissive",  "b_headquarter",
     "C", "Headquarters", 3, 0, "icon_headquarter", "info_headquarter", "snd_headquarter", 2000, 300),
]

# cover and move costs per cover key: cover, infantry, helicopter, tanks,
# repair (-1: cannot be entered)
COVER_AND_MOVE = [
    ("Grass",        1,  1, 1,  1,  0),
    ("Road",         0,  1, 1,  1,  0),
    ("Forest",       3,  2, 1,  2,  0),
    ("Hills",        4,  2, 1,  3,  0),
    ("Mountains",    6,  3, 1, -1,  0),
    ("Water",        0, -1, 1, -1,  0),
    ("Beach",        0,  1, 1,  2,  0),
    ("Bridge",       0,  1, 1,  1,  0),
    ("City",         3,  1, 1,  1, 20),
    ("Base",         3,  1, 1,  1, 20),
    ("Headquarters", 4,  1, 1,  1, 30),
]

# units, in letter order: name (customisation key), model, category,
# letter, name key, movement class (1 infantry, 0 vehicle, 4 aircraft),
# state, role, speed, move sound, attack sound, build costs, move points,
# min range, max range, max structure points, structure points
UNITS = [
    ("Guardian",     "u_guardian",    "infantry", "A", "Guardian",    1, "idle", "occupier",  10.0, "snd_steps",  "snd_rifle",    1000, 3, 1, 1, 100, 100),
    ("Trooper",      "u_trooper",     "infantry", "B", "Trooper",     1, "idle", "antitank",  10.0, "snd_steps",  "snd_bazooka",  1500, 2, 1, 1, 100, 100),
    ("Patrol",       "u_patrol",      "vehicle",  "C", "Patrol",      0, "idle", "scout",     22.0, "snd_wheels", "snd_mg",       2000, 7, 1, 1, 100, 100),
    ("Hopper",       "u_hopper",      "vehicle",  "D", "Hopper",      0, "idle", "carrier",   20.0, "snd_wheels", "snd_none",     1500, 6, 1, 1, 100, 100),
    ("Terrain Tank", "u_terraintank", "vehicle",  "E", "TerrainTank", 0, "idle", "tank",      16.0, "snd_tracks", "snd_cannon",   3500, 5, 1, 1, 100, 100),
    ("Brute Tank",   "u_brutetank",   "vehicle",  "F", "BruteTank",   0, "idle", "heavytank", 12.0, "snd_tracks", "snd_bigcannon", 6000, 4, 1, 1, 100, 100),
    ("Raptor",       "u_raptor",      "aircraft", "G", "Raptor",      4, "idle", "gunship",   24.0, "snd_rotor",  "snd_missile",  5000, 6, 1, 1, 100, 100),
    ("Dropship",     "u_dropship",    "aircraft", "H", "Dropship",    4, "idle", "airlift",   24.0, "snd_rotor",  "snd_none",     2500, 7, 1, 1, 100, 100),
    ("Stormraiser",  "u_stormraiser", "vehicle",  "I", "Stormraiser", 0, "idle", "antiair",   16.0, "snd_tracks", "snd_flak",     3000, 5, 1, 1, 100, 100),
    ("Atomizer",     "u_atomizer",    "vehicle",  "J", "Atomizer",    0, "idle", "artillery", 12.0, "snd_tracks", "snd_howitzer", 3500, 4, 2, 3, 100, 100),
    ("Launcher",     "u_launcher",    "vehicle",  "K", "Launcher",    0, "idle", "rockets",   12.0, "snd_wheels", "snd_rockets",  5500, 4, 3, 5, 100, 100),
]
LETTERS = [u[3] for u in UNITS]

# base damage of a full-strength attacker (row) against a target (column)
# on a tile without cover; the transporters do not fight
DAMAGE = {
    #      A    B    C    D    E    F    G    H    I    J    K
    "A": [55,  45,  15,  20,   5,   2,   8,  10,  10,  20,  25],
    "B": [65,  55,  55,  60,  45,  30,  10,  12,  45,  55,  55],
    "C": [70,  65,  35,  45,  10,   5,  12,  15,  30,  45,  50],
    "D": [ 0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0],
    "E": [75,  70,  85,  85,  55,  35,  10,  12,  70,  75,  80],
    "F": [100, 95, 100, 100,  85,  55,  15,  18,  95,  95, 100],
    "G": [75,  75,  85,  90,  65,  55,  65,  95,  25,  85,  85],
    "H": [ 0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0],
    "I": [55,  45,  25,  30,   8,   5, 105, 120,  40,  45,  50],
    "J": [90,  85,  80,  85,  70,  60,   0,   0,  75,  75,  80],
    "K": [85,  80,  85,  85,  80,  70,   0,   0,  80,  80,  85],
}

# which letters each carrier takes on board
CARGO = {"D": "AB", "H": "ABC"}

# occupy, move and attack
OCCUPIERS = "AB"
NO_MOVE_AND_ATTACK = "DHJK"

# ---------------------------------------------------------------------------
# maps: file name, description, money, unit limit, upper half of the grid,
# units of player 1 as (column, row, letter) in the upper half

MAPS = [
    {
        "file": "01_best_behavior_1.xml",
        "description": "Two commanders meet on open fields. Take the cities on the flanks and break into the enemy headquarters.",
        "money": 5000, "units": 30,
        "width": 14, "height": 14,
        "grid": [
            "ff....=...hhff",
            "f..H..=B...h.f",
            "...====.....c.",
            "..c...=..ff...",
            "hh....=...f...",
            "h..f..=.....b.",
            "...ff.=====...",
        ],
        "start": [(2, 2, "A"), (8, 2, "A"), (4, 1, "E"), (7, 3, "C")],
    },
    {
        "file": "02_crossroads_1.xml",
        "description": "A small crossroads. Every move counts.",
        "money": 4000, "units": 20,
        "width": 10, "height": 10,
        "grid": [
            "..H.=..f..",
            ".B..=..c..",
            "..====....",
            "f...=.hh..",
            "..c.=....b",
        ],
        "start": [(1, 2, "A"), (5, 1, "A"), (3, 3, "C")],
    },
    {
        "file": "03_twin_rivers_1.xml",
        "description": "A river splits the valley. Hold the bridges or fly over them.",
        "money": 5000, "units": 30,
        "width": 16, "height": 16,
        "grid": [
            "mm....ff.....hhm",
            "m..H...=..B...hm",
            "...=====.......h",
            "..c....=..ff..C.",
            ".......=........",
            "ss..b..=.....ss.",
            "~sss...=...sss~~",
            "~~x~~~~xx~~~~x~~",
        ],
        "start": [(2, 2, "A"), (9, 2, "A"), (5, 1, "E"), (11, 3, "H"), (6, 4, "J")],
    },
    {
        "file": "04_highlands_1.xml",
        "description": "Mountain passes and wooded hills. Artillery rules the heights.",
        "money": 6000, "units": 30,
        "width": 24, "height": 20,
        "grid": [
            "mmmhh....ff......hhhmmmm",
            "mm..h.H...=...B....hhmmm",
            "m.....=====.......c..hmm",
            "h..C..=......ff.......hm",
            "hh....=...mmm.ff.......h",
            "f.....=...mmmm....b.....",
            "ff..b.=....mm......ff...",
            "f.....=======.......f...",
            "...ff.......=...hh......",
            "..ffff..c...=..hhh..mm..",
        ],
        "start": [(5, 2, "A"), (13, 2, "A"), (7, 3, "E"), (15, 2, "C"), (8, 1, "J"), (12, 4, "B")],
    },
    {
        "file": "05_great_plains_1.xml",
        "description": "The largest battlefield. Lakes and forests break the plains; many cities wait for an owner.",
        "money": 8000, "units": 40,
        "width": 32, "height": 32,
        "grid": [
            "mmmm......ffff........hhh...mmmm",
            "mm....H.....=.....B.....hh...mmm",
            "m......======.............c...mm",
            "...C........=....ff............m",
            "..........c.=...ffff.....b......",
            "ff..........=....ff.............",
            "fff...~~~...=..........hhh......",
            "ff...~~~~~..=====.....hhhhh..c..",
            "....s~~~~~s.....=......hhh......",
            ".....ss~ss......=...............",
            "..c.............=.....ff....ff..",
            "........hh......======fff...ff..",
            ".......hhhh...........fff.......",
            "..b.....hh...c.............mm...",
            "...............ff..........mmm..",
            "....ff.........ff......=======..",
        ],
        "start": [(4, 2, "A"), (8, 3, "A"), (14, 2, "A"), (7, 1, "E"), (16, 2, "E"),
                  (10, 3, "C"), (12, 5, "J"), (20, 2, "H")],
    },
]

# ---------------------------------------------------------------------------
# type rows

TERRAIN_HEADER = [
    "Id-UseRotations-UseVariation-VariationNames-TerrainId-TerrainName-TileBaseType-Model-MinimapColor-InfoKey",
    "string-bool-bool-string-string-string-int-string-string-string",
    "template-rotations-variations-variation set-tile letter-cover and move key-base type-model-minimap-info text",
]
BUILDING_HEADER = [
    "TypeName-Id-EmissiveMap-Model-BuildingId-BuildingName-BuildingBaseType-Owner-Icon-InfoKey-Sound-MoneyPerRound-OccupationPoints",
    "string-string-string-string-string-string-int-int-string-string-string-int-int",
    "type-template-emissive map-model-building letter-cover and move key-kind 1 city 2 factory 3 headquarters-owner-icon-info text-sound-income-occupation",
]
UNIT_HEADER = [
    "Id-Model-Category-UnitId-UnitName-UnitBaseType-Owner-State-Role-Speed-MoveSound-AttackSound-BuildCosts-UnitMovePoints-UnitMinBattleRange-UnitMaxBattleRange-UnitMaxStructurePoints-UnitStructurePoints",
    "string-string-string-string-string-int-int-string-string-float-string-string-int-int-int-int-int-int",
    "type-model-category-unit letter-name key-movement 1 infantry 0 vehicle 4 aircraft-owner-state-role-speed-move sound-attack sound-costs-move points-min range-max range-max structure-structure",
]


def terrain_row(t):
    # the map record writes "--" between the two flags; readers drop the
    # empty column, and the file stays what a read and write gives back
    return "-".join([t[0], t[1], "", t[2], t[3], t[4], t[5], str(t[6]), t[7], t[8], t[9]])


def building_row(b):
    return "-".join([b[0], b[1], b[2], b[3], b[4], b[5], str(b[6]), str(b[7]),
                     b[8], b[9], b[10], str(b[11]), str(b[12])])


def unit_row(u, owner):
    return "-".join([u[0], u[1], u[2], u[3], u[4], str(u[5]), str(owner), u[6], u[7],
                     "%4.1f" % u[8], u[9], u[10], str(u[11]), str(u[12]), str(u[13]),
                     str(u[14]), str(u[15]), str(u[16])])


# ---------------------------------------------------------------------------
# maps

def expand_map(m):
    """Full grid of (terrain letter, building (letter, owner) or None)."""
    w, h = m["width"], m["height"]
    half = m["grid"]
    if len(half) != (h + 1) // 2:
        sys.exit("%s: %d rows drawn, %d expected" % (m["file"], len(half), (h + 1) // 2))
    for r, row in enumerate(half):
        if len(row) != w:
            sys.exit("%s: row %d has %d columns, %d expected" % (m["file"], r, len(row), w))
    cells = [[None] * w for _ in range(h)]
    for r, row in enumerate(half):
        for c, ch in enumerate(row):
            if ch in GRID_TERRAIN:
                cell = (GRID_TERRAIN[ch], None)
            elif ch in GRID_BUILDINGS:
                letter, owner = GRID_BUILDINGS[ch]
                cell = ("G", (letter, owner))
            else:
                sys.exit("%s: unknown grid character '%s'" % (m["file"], ch))
            cells[r][c] = cell
            mr, mc = h - 1 - r, w - 1 - c
            if cell[1] is None:
                mirrored = cell
            else:
                letter, owner = cell[1]
                mirrored = (cell[0], (letter, {0: 0, 1: 2}[owner]))
            if mr == r:
                # middle row of an odd height: it must be its own mirror
                if cells[mr][mc] is not None and cells[mr][mc] != mirrored:
                    sys.exit("%s: middle row is not symmetric at column %d" % (m["file"], c))
                if cell[1] is not None and cell[1][1] != 0:
                    sys.exit("%s: owned building on the middle row" % m["file"])
            cells[mr][mc] = mirrored
    return cells


def rotation(cells, r, c):
    """Roads and bridges run north-south ("B") or east-west ("A")."""
    w, h = len(cells[0]), len(cells)
    if cells[r][c][0] not in ("R", "X"):
        return "A"
    linked = lambda rr, cc: 0 <= rr < h and 0 <= cc < w and cells[rr][cc][0] in ("R", "X")
    east_west = linked(r, c - 1) or linked(r, c + 1)
    north_south = linked(r - 1, c) or linked(r + 1, c)
    return "B" if north_south and not east_west else "A"


def map_strings(m):
    w, h = m["width"], m["height"]
    cells = expand_map(m)
    tiles, buildings, basis = [], [], []
    for r in range(h):
        for c in range(w):
            tiles.append(cells[r][c][0] + rotation(cells, r, c))
            if cells[r][c][1] is not None:
                letter, owner = cells[r][c][1]
                index = c + r * w
                buildings.append("%d%s%d" % (index, letter, owner))
                if letter == "B":
                    basis.append("%d*%s" % (index, "".join(LETTERS)))
    units = []
    for owner in (1, 2):
        for c, r, letter in m["start"]:
            if r >= (h + 1) // 2 or (h % 2 == 1 and r == h // 2):
                sys.exit("%s: start unit at (%d, %d) is not in the upper half" % (m["file"], c, r))
            if owner == 2:
                c, r = w - 1 - c, h - 1 - r
            units.append("%d%s%d" % (c + r * w, letter, owner))
    return "-".join(tiles), "-".join(buildings), "-".join(units), "-".join(basis)


def xml_attr(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;"))


def write_map(m):
    tile, building, unit, basis = map_strings(m)
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '    <MapProtocol version="01">',
           "        <List_of_players>"]
    for p in (1, 2):
        out.append('            <Player data="%02x-%d-%d"/>' % (p, m["money"], m["units"]))
    out.append("        </List_of_players>")
    out.append("        <Data_Tables>")
    tables = [
        ("TableTerrain", TERRAIN_HEADER, [terrain_row(t) for t in TERRAIN]),
        ("TableBuildings", BUILDING_HEADER, [building_row(b) for b in BUILDINGS]),
        ("TableUnit", UNIT_HEADER,
         [unit_row(u, owner) for owner in (1, 2) for u in UNITS]),
    ]
    for name, header, rows in tables:
        out.append("            <%s>" % name)
        for row in header + rows:
            out.append('                <Row Value="%s"/>' % xml_attr(row))
        out.append("            </%s>" % name)
    out.append("        </Data_Tables>")
    attrs = [
        ("MapDescription", m["description"]),
        ("MaxUnitsPerPlayer", str(m["units"])),
        ("MapSize", "%d %d" % (m["width"], m["height"])),
        ("DefaultTerrain", "G"),
        ("HasHQ1", "true"),
        ("HasHQ2", "true"),
        ("validated", "true"),
        ("Tile", tile),
        ("Building", building),
        ("Unit", unit),
        ("Basis", basis),
    ]
    out.append("        <Map" + "".join(' %s="%s"' % (k, xml_attr(v)) for k, v in attrs) + " />")
    out.append("    </MapProtocol>")
    return "\n".join(out) + "\n"


# ---------------------------------------------------------------------------
# workbooks

def cell(value):
    if isinstance(value, int):
        return '<Cell><Data ss:Type="Number">%d</Data></Cell>' % value
    return '<Cell><Data ss:Type="String">%s</Data></Cell>' % xml_attr(value)


def workbook(sheet, rows):
    """One worksheet; rows[0] holds the column titles, rows[1] and rows[2]
    are notes that readers skip, data starts at rows[3]."""
    cols = len(rows[0])
    for r in rows:
        assert len(r) == cols, (sheet, r)
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet"',
           ' xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">',
           " <Styles>",
           '  <Style ss:ID="Default" ss:Name="Normal">',
           '   <Alignment ss:Vertical="Bottom"/>',
           "  </Style>",
           " </Styles>",
           ' <Worksheet ss:Name="%s">' % sheet,
           '  <Table ss:ExpandedColumnCount="%d" ss:ExpandedRowCount="%d">' % (cols, len(rows))]
    for r in rows:
        out.append("   <Row>" + "".join(cell(v) for v in r) + "</Row>")
    out.append("  </Table>")
    out.append(" </Worksheet>")
    out.append("</Workbook>")
    return "\n".join(out) + "\n"



def rule_tables():
    to = ["To_" + l for l in LETTERS]
    files = {}
    files["data/data/tables/db/set0/damage.xml"] = workbook("damage", [
        ["ID"] + to,
        ["string"] + ["int"] * 11,
        ["attacker"] + ["damage to " + l for l in LETTERS],
    ] + [[l] + DAMAGE[l] for l in LETTERS])
    files["data/data/tables/cargo.xml"] = workbook("cargo", [
        ["ID"] + to,
        ["string"] + ["int"] * 11,
        ["carrier"] + ["takes " + l for l in LETTERS],
    ] + [[l] + [1 if c in CARGO.get(l, "") else 0 for c in LETTERS] for l in LETTERS])
    files["data/data/tables/cover_and_move.xml"] = workbook("cover_and_move", [
        ["Name", "Cover", "Costs_Infantry", "Costs_Helicopter", "Costs_Tanks", "Repair"],
        ["string", "int", "int", "int", "int", "int"],
        ["terrain or building", "tenths of damage taken off", "infantry",
         "aircraft", "vehicles", "repair per round"],
    ] + [list(e) for e in COVER_AND_MOVE])
    files["data/data/tables/occupy_move_and_attack.xml"] = workbook("occupy_move_and_attack", [
        ["ID", "Occupy", "Move_And_Attack"],
        ["string", "int", "int"],
        ["unit", "1 takes buildings", "1 attacks after moving"],
    ] + [[l, 1 if l in OCCUPIERS else 0, 0 if l in NO_MOVE_AND_ATTACK else 1] for l in LETTERS])
    files["data/data/tables/db/set0/cust_units.xml"] = workbook("cust_units", [
        ["Id", "UnitMovePoints", "UnitMinBattleRange", "UnitMaxBattleRange",
         "UnitStructurePoints", "UnitMaxStructurePoints", "BuildCosts"],
        ["string", "int", "int", "int", "int", "int", "int"],
        ["unit", "move points", "min range", "max range", "structure",
         "max structure", "costs"],
    ] + [[u[0], u[12], u[13], u[14], u[16], u[15], u[11]] for u in UNITS])
    files["data/data/tables/db/set0/cust_buildings.xml"] = workbook("cust_buildings", [
        ["Id", "MoneyPerRound", "OccupationPoints"],
        ["string", "int", "int"],
        ["building", "income", "occupation"],
    ] + [[b[0], b[11], b[12]] for b in BUILDINGS])
    return files


# ---------------------------------------------------------------------------
# generated maps: the campaign maps after the five drawn ones and the
# free-play maps. Each is drawn from a seed: fields with woods, hills,
# lakes and mountain corners, a road from the headquarters, optionally a
# river along the middle with bridges; then checked like the drawn maps
# (every goal reachable), and the next seed is tried when it fails.

GENERATED = [
    # file,                     w,  h, seed, river, money, units, description
    ("06_millbrook_1.xml",     14, 14, 6,  False, 5000, 30, "Mills and fields along a quiet road."),
    ("07_saltmarsh_1.xml",     16, 14, 7,  True,  5000, 30, "A salt marsh splits the land; few paths lead through."),
    ("08_ironford_1.xml",      16, 16, 8,  True,  6000, 30, "One river, few fords, many guns."),
    ("09_greywood_1.xml",      18, 16, 9,  False, 6000, 30, "An old forest hides every move."),
    ("10_stonegate_1.xml",     16, 16, 10, False, 4000, 30, "The stone gate between the hills."),
    ("11_lakeshore_1.xml",     20, 16, 11, True,  6000, 30, "Lakes and shores, and a river to the south."),
    ("12_ridgeway_1.xml",      20, 18, 12, False, 6000, 30, "A road along the ridges."),
    ("13_emberfields_1.xml",   22, 18, 13, False, 7000, 35, "Wide fields between burnt woods."),
    ("14_northpass_1.xml",     18, 20, 14, True,  7000, 35, "A narrow pass between the mountains."),
    ("15_twin_forts_1.xml",    22, 20, 15, True,  7000, 35, "Two forts watch the river crossing."),
    ("16_ashen_valley_1.xml",  24, 20, 16, False, 8000, 40, "The long valley of ash and stone."),
    ("17_drask_hold_1.xml",    24, 22, 17, True,  8000, 40, "The warlord's hold behind river and hills."),
]

# the free-play maps ("export:cust_maps/"), with their texts for freemaps.xml:
# German description and mission, English description and mission
CUSTOM = [
    ("meadowlands.xml", 16, 14, 101, False, 5000, 30, "Open meadows with many cities.",
     ("Offene Wiesen mit vielen Städten.", "Nimm das feindliche Hauptquartier ein.",
      "Open meadows with many cities.", "Take the enemy headquarters.")),
    ("river_duel.xml",  18, 16, 102, True,  6000, 30, "Two armies on the banks of one river.",
     ("Zwei Heere an den Ufern eines Flusses.", "Überquere den Fluss und nimm das feindliche Hauptquartier ein.",
      "Two armies on the banks of one river.", "Cross the river and take the enemy headquarters.")),
]


class Rng:
    """A small linear congruential generator, so the maps do not depend on
    the Python version's random module."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 12345) & 0x7FFFFFFF

    def next(self, n):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.state >> 8) % n


def blob(grid, rng, ch, cx, cy, size, avoid):
    w, rows = len(grid[0]), len(grid)
    x, y = cx, cy
    for _ in range(size):
        if 0 <= x < w and 0 <= y < rows and grid[y][x] == "." and (x, y) not in avoid:
            grid[y][x] = ch
        d = rng.next(4)
        x += (1, -1, 0, 0)[d]
        y += (0, 0, 1, -1)[d]
        x = max(0, min(w - 1, x))
        y = max(0, min(rows - 1, y))


def draw_map(w, h, seed, river):
    """Upper half of a generated map and its start units, or None."""
    rng = Rng(seed)
    rows = h // 2
    grid = [["."] * w for _ in range(rows)]
    hq = (1 + rng.next(w // 3), 1)
    base = (min(w - 2, hq[0] + 3 + rng.next(3)), 1 + rng.next(2))
    buildings = {hq: "H", base: "B"}
    # an own city, neutral cities and a neutral factory further out
    spots = [(w - 2 - rng.next(3), 2 + rng.next(2)), (1 + rng.next(3), rows - 2),
             (w // 2 + rng.next(w // 3), rows - 2 - rng.next(2)), (w - 3, rows - 1 - (1 if river else 0))]
    kinds = ["C", "c", "c", "b"]
    for spot, kind in zip(spots, kinds):
        if spot not in buildings and all(abs(spot[0] - b[0]) + abs(spot[1] - b[1]) > 1 for b in buildings):
            buildings[spot] = kind
    keep = set()
    for (x, y) in buildings:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                keep.add((x + dx, y + dy))
    # a road from the headquarters down and across
    road_row = rows - 3 if rows > 5 else rows - 2
    for y in range(hq[1] + 1, road_row + 1):
        keep.add((hq[0], y))
        grid[y][hq[0]] = "="
    for x in range(hq[0], min(w, hq[0] + w // 2 + 1)):
        keep.add((x, road_row))
        grid[road_row][x] = "="
    # mountain corner, woods, hills and a lake
    blob(grid, rng, "m", 0 if hq[0] > w // 3 else w - 1, 0, 4 + rng.next(4), keep)
    for _ in range(2 + rng.next(3)):
        blob(grid, rng, "f", rng.next(w), rng.next(rows), 3 + rng.next(5), keep)
    for _ in range(1 + rng.next(2)):
        blob(grid, rng, "h", rng.next(w), rng.next(rows), 3 + rng.next(4), keep)
    if not river and w >= 16:
        blob(grid, rng, "~", w // 2 + rng.next(w // 4), rows // 2, 3 + rng.next(3), keep)
    if river:
        # the river on the last row of the half; its mirror doubles it,
        # with two bridges and their mirrors
        for x in range(w):
            grid[rows - 1][x] = "~"
        for x in (2 + rng.next(w // 3), w // 2 + 1 + rng.next(w // 3)):
            grid[rows - 1][x] = "x"
            if rows - 2 >= 0 and grid[rows - 2][x] in "~mfh":
                grid[rows - 2][x] = "."
    for (x, y), kind in buildings.items():
        grid[y][x] = kind
    # start units on free ground near the headquarters and the factory
    units = []
    wanted = ["A", "A", "E", "C", "A", "J"][: 4 + (w * h) // 300]
    for letter in wanted:
        placed = False
        for r in range(1, max(w, rows)):
            for (cx, cy) in (base, hq):
                for dy in range(-r, r + 1):
                    for dx in range(-r, r + 1):
                        x, y = cx + dx, cy + dy
                        if (0 <= x < w and 0 <= y < rows and grid[y][x] in ".=" and
                                (x, y) not in [(u[0], u[1]) for u in units]):
                            units.append((x, y, letter))
                            placed = True
                            break
                    if placed:
                        break
                if placed:
                    break
            if placed:
                break
    return ["".join(r) for r in grid], units


def reachable(m):
    """The checks of the bundled-map test: tanks and infantry of each side
    reach the enemy headquarters from their factory, infantry every
    neutral building."""
    cells = expand_map(m)
    w, h = m["width"], m["height"]

    def walk(start, blocked):
        seen = {start}
        todo = [start]
        while todo:
            r, c = todo.pop()
            for dr, dc in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                rr, cc = r + dr, c + dc
                if 0 <= rr < h and 0 <= cc < w and (rr, cc) not in seen and cells[rr][cc][0] not in blocked:
                    seen.add((rr, cc))
                    todo.append((rr, cc))
        return seen

    def find(letter, owner):
        return [(r, c) for r in range(h) for c in range(w)
                if cells[r][c][1] == (letter, owner)]

    for p in (1, 2):
        factories = find("B", p)
        hq = find("C", 3 - p)
        if not factories or len(hq) != 1:
            return False
        infantry = walk(factories[0], "W")
        tanks = walk(factories[0], "WM")
        if hq[0] not in infantry or hq[0] not in tanks:
            return False
        for r in range(h):
            for c in range(w):
                if cells[r][c][1] is not None and cells[r][c][1][1] == 0 and (r, c) not in infantry:
                    return False
    return True


def generated_map(entry):
    name, w, h, seed, river, money, units, description = entry[:8]
    for attempt in range(200):
        drawn = draw_map(w, h, seed * 1000 + attempt, river)
        grid, start = drawn
        m = {"file": name, "description": description, "money": money, "units": units,
             "width": w, "height": h, "grid": grid, "start": start}
        if len(start) >= 3 and reachable(m):
            return m
    sys.exit("%s: no playable map from seed %d" % (name, seed))


# ---------------------------------------------------------------------------
# campaign

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import story_data  # noqa: E402

# the unit template of a cavalry, by the unit type's name
def unit_by_name(name):
    for u in UNITS:
        if u[0] == name:
            return u
    sys.exit("unknown unit type %s" % name)


def cavalry_tiles(m, owner, count):
    """Free grass or road tiles next to the owner's headquarters, in tile
    index order."""
    cells = expand_map(m)
    w, h = m["width"], m["height"]
    taken = set()
    for c, r, _ in m["start"]:
        taken.add(c + r * w)
        taken.add((w - 1 - c) + (h - 1 - r) * w)
    hq = [(r, c) for r in range(h) for c in range(w) if cells[r][c][1] == ("C", owner)][0]
    found = []
    for dist in range(1, 6):
        for r in range(h):
            for c in range(w):
                i = c + r * w
                if (abs(r - hq[0]) + abs(c - hq[1]) == dist and cells[r][c][1] is None and
                        cells[r][c][0] in "GR" and i not in taken and i not in found):
                    found.append(i)
        if len(found) >= count:
            return found[:count]
    sys.exit("%s: no room for the cavalry" % m["file"])


def balancing_set(n):
    """The computer opponent's unit figures of chapter n: structure points
    grow from 80 in the first chapter to 120 in the last."""
    strength = 80 + (n - 1) * 40 // 16
    return [[u[0], u[12], u[13], u[14], strength, strength, u[11]] for u in UNITS]


def story_tables(maps_by_name):
    files = {}
    rows = [
        ["Id", "MapName", "MenuDescription", "MissionText", "BriefingText", "BriefingSpeaker",
         "KIBalancingSet", "DialogBackground", "Condition", "Action", "CavalrySender",
         "CavalryMessage", "NamePlayerOne", "NamePlayerTwo", "DialogPosition", "MaxRounds",
         "DialogueMusic", "UseInFreeplay"],
        ["string"] * 15 + ["int", "string", "bool"],
        ["chapter", "map under export:maps", "locale key", "locale key",
         "locale key of the pages, split at #", "speakers, split at #", "balancing set folder",
         "backgrounds, split at #", "cavalry trigger", "cavalry units", "cavalry sender",
         "locale key of the cavalry message", "player 1", "player 2", "positions 1-4, split at #",
         "rounds for scoring", "dialogue music", "offered in free play once won"],
    ]
    texts = []
    for i, ch in enumerate(story_data.CHAPTERS):
        n = i + 1
        key = "chapter%d_" % n
        pages = ch["brief"] + [("none", "1", "none", "stop", "stop")] + \
            ch["evaluation"] + [("none", "1", "none", "stop", "stop")]
        condition = action = sender = message = ""
        if ch["cavalry"]:
            cond, unit, count, sender, en, de = ch["cavalry"]
            owner = 2 if sender == "drask" else 1
            m = maps_by_name[ch["map"]]
            action = "%s:%d:%d:%s" % (unit_by_name(unit)[0], owner, count,
                                      ";".join(str(t) for t in cavalry_tiles(m, owner, count)))
            condition = cond
            message = key + "cavalry"
            texts.append((message, en, de))
        texts.append((key + "menu",) + ch["menu"])
        texts.append((key + "mission",) + ch["mission"])
        texts.append((key + "briefing", "#".join(p[3] for p in pages), "#".join(p[4] for p in pages)))
        rows.append(["Chapter%d" % n, ch["map"], key + "menu", key + "mission", key + "briefing",
                     "#".join(p[0] for p in pages), "story%02d" % n, "#".join(p[2] for p in pages),
                     condition, action, sender, message, "Tav", ch["enemy"],
                     "#".join(p[1] for p in pages), ch["rounds"],
                     story_data.DIALOGUE_MUSIC[ch["music"]], "true" if ch["free"] else "false"])
        files["data/data/tables/db/story%02d/cust_units.xml" % n] = workbook("cust_units", [
            ["Id", "UnitMovePoints", "UnitMinBattleRange", "UnitMaxBattleRange",
             "UnitStructurePoints", "UnitMaxStructurePoints", "BuildCosts"],
            ["string", "int", "int", "int", "int", "int", "int"],
            ["unit", "move points", "min range", "max range", "structure",
             "max structure", "costs"],
        ] + balancing_set(n))
    files["data/data/tables/db/story.xml"] = workbook("story", rows)
    out = ["# The chapter texts of the locale table, written by scripts/make_match_data.py",
           "# from scripts/story_data.py. One text a line: key, English, German,",
           "# separated by tabs; '#' splits a briefing into pages."]
    for key, en, de in texts:
        out.append("%s\t%s\t%s" % (key, en, de))
    files["data/data/tables/src/locale_story.txt"] = "\n".join(out) + "\n"
    return files


def meta_tables():
    files = {}
    rows = [
        ["Id", "MapName", "MenuDescription", "MissionText", "MenuDescriptionEn", "MissionTextEn"],
        ["string", "string", "string", "string", "string", "string"],
        ["id", "map", "description", "mission", "description (English)", "mission (English)"],
    ]
    for i, entry in enumerate(CUSTOM):
        name = entry[0][:-len(".xml")]
        rows.append(["FreeMap%d" % (i + 1), name] + list(entry[8]))
    files["data/data/tables/db/freemaps.xml"] = workbook("freemaps", rows)
    files["data/data/tables/port.xml"] = workbook("port", [
        ["Key", "Value"],
        ["# the TCP servers for external opponent programs: base port, player 2 on the next", ""],
        ["Port", "5150"],
        ["IP", "127.0.0.1"],
    ])
    return files


def main():
    root = os.getcwd()
    if not os.path.isdir(os.path.join(root, "data")):
        sys.exit("run from the repository root")
    files = rule_tables()
    files.update(meta_tables())
    maps = list(MAPS) + [generated_map(e) for e in GENERATED]
    for m in maps:
        files["data/maps/" + m["file"]] = write_map(m)
    for e in CUSTOM:
        files["data/cust_maps/" + e[0]] = write_map(generated_map(e))
    files.update(story_tables({m["file"][:-len(".xml")]: m for m in maps}))
    for path, text in sorted(files.items()):
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        print(path)


if __name__ == "__main__":
    main()
