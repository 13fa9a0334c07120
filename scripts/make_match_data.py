#!/usr/bin/env python3
"""Write the bundled match data: rule tables, the stock rule set and the maps.

Run by hand from the repository root after changing a value or a map:

    python3 scripts/make_match_data.py

Everything is generated from the tables below, so the type rows of the maps,
the rule tables and the customisation tables of the stock set always agree.
The build does not run this script; the files it writes are committed.

Folders (see foundation/io: "export:" is the data/ folder of the tree):
    data/data/tables/          "data:tables/" rule tables of every match
    data/data/tables/db/set0/  the stock rule set: damage and customisation
    data/data/tables/db/       campaign chapters and free-play map texts
    data/maps/                 the stock maps ("export:maps/")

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


# campaign chapters on the stock maps; texts are locale keys
CHAPTERS = [
    # map                  speaker       background     position rounds
    ("01_best_behavior_1", "commander",  "dialog_camp",  "left",  20),
    ("02_crossroads_1",    "commander",  "dialog_camp",  "left",  20),
    ("03_twin_rivers_1",   "engineer",   "dialog_river", "right", 30),
    ("04_highlands_1",     "commander",  "dialog_hills", "left",  35),
    ("05_great_plains_1",  "general",    "dialog_hq",    "right", 45),
]

# German and English menu texts of the stock maps in free play
FREEPLAY_TEXTS = {
    "01_best_behavior_1": ("Offenes Gelaende mit Staedten an den Flanken.", "Nimm das feindliche Hauptquartier ein.",
                           "Open fields with cities on the flanks.", "Take the enemy headquarters."),
    "02_crossroads_1": ("Eine kleine Kreuzung.", "Nimm das feindliche Hauptquartier ein.",
                        "A small crossroads.", "Take the enemy headquarters."),
    "03_twin_rivers_1": ("Ein Fluss teilt das Tal.", "Halte die Bruecken oder fliege hinueber.",
                         "A river splits the valley.", "Hold the bridges or fly over them."),
    "04_highlands_1": ("Paesse und bewaldete Huegel.", "Die Artillerie beherrscht die Hoehen.",
                       "Mountain passes and wooded hills.", "Artillery rules the heights."),
    "05_great_plains_1": ("Das groesste Schlachtfeld.", "Viele Staedte warten auf einen Besitzer.",
                          "The largest battlefield.", "Many cities wait for an owner."),
}


def meta_tables():
    files = {}
    rows = [
        ["Id", "MapName", "MenuDescription", "MissionText", "BriefingText", "BriefingSpeaker",
         "KIBalancingSet", "DialogBackground", "DialogPosition", "MaxRounds", "UseInFreeplay"],
        ["string", "string", "string", "string", "string", "string", "string", "string",
         "string", "int", "bool"],
        ["chapter", "map under export:maps", "locale key", "locale key", "locale key",
         "speaker", "rule set folder", "background", "position", "rounds for scoring",
         "offered in free play once won"],
    ]
    for i, (name, speaker, background, position, rounds) in enumerate(CHAPTERS):
        n = i + 1
        rows.append(["Chapter%d" % n, name, "chapter%d_menu" % n, "chapter%d_mission" % n,
                     "chapter%d_briefing" % n, speaker, "set0", background, position, rounds, "true"])
    files["data/data/tables/db/story.xml"] = workbook("story", rows)
    rows = [
        ["Id", "MapName", "MenuDescription", "MissionText", "MenuDescriptionEn", "MissionTextEn"],
        ["string", "string", "string", "string", "string", "string"],
        ["id", "map", "description", "mission", "description (English)", "mission (English)"],
    ]
    for i, m in enumerate(MAPS):
        name = m["file"][:-len(".xml")]
        rows.append(["Map%d" % (i + 1), name] + list(FREEPLAY_TEXTS[name]))
    files["data/data/tables/db/freemaps.xml"] = workbook("freemaps", rows)
    return files


def main():
    root = os.getcwd()
    if not os.path.isdir(os.path.join(root, "data")):
        sys.exit("run from the repository root")
    files = rule_tables()
    files.update(meta_tables())
    for m in MAPS:
        files["data/maps/" + m["file"]] = write_map(m)
    for path, text in sorted(files.items()):
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        print(path)


if __name__ == "__main__":
    main()
