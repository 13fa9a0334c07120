#!/usr/bin/env python3
"""The stock visual effects: the effect table "data:tables/effects.xml" and
one graphics tree "gfxlib:effects/<name>.z2" per effect, made of particle
emitters (and a glowing core for projectiles). The particles use the stock
texture "textures:system/glow.dds" (scripts/make_stock_textures.py).

    make_effects.py DATA          writes both into the data tree DATA
    make_effects.py --check DATA  checks the table of DATA: every name the
                                  game plays is there once, timeouts are
                                  above 0, every File has its tree
"""
import os
import sys
import xml.etree.ElementTree as ET

# Every effect the game starts by name.
REQUIRED = [
    "explosion", "unit_explosion", "unit_creation", "unit_hologram", "unit_heal",
    "unit_move_blue", "unit_move_red",
    "beam_out_map", "beam_in_t", "beam_out_t", "beam_in_map",
    "headquarter_occupation", "base_occupation", "building_occupation",
] + ["%s_fire_%s" % (side, weapon) for side in ("blue", "red")
     for weapon in ("cannon", "rocket", "small", "medium", "big")]

BLUE = (0.25, 0.5, 1.0)
RED = (1.0, 0.25, 0.2)
FIRE = [(1.0, 0.95, 0.6), (1.0, 0.6, 0.15), (0.85, 0.3, 0.05), (0.4, 0.15, 0.05)]

# name: (kind, timeout, hotspot, parameters)
EFFECTS = {
    "explosion": ("burst", 1.6, 0.0, dict(rgb=FIRE, size=1.2, count=240, speed=5.0, life=0.9)),
    "unit_explosion": ("burst", 2.5, 0.0, dict(rgb=FIRE, size=1.4, count=320, speed=6.0, life=1.6)),
    "unit_creation": ("column", 2.0, 0.0,
                      dict(rgb=[(1.0, 1.0, 0.8)] * 2 + [(0.6, 0.9, 1.0)] * 2, size=0.25, count=90,
                           speed=2.0, life=0.9, radius=1.2, spread=10)),
    "unit_hologram": ("shimmer", 1.2, 0.0, dict(rgb=[(0.3, 1.0, 1.0)] * 4, size=0.35, count=80, life=0.6)),
    "unit_heal": ("column", 3.0, 0.0,
                  dict(rgb=[(0.4, 1.0, 0.4)] * 3 + [(0.2, 0.6, 0.2)], size=0.3, count=40, speed=1.5, life=1.0,
                       radius=0.8, spread=5, loop=True)),
    # the move effect lives until the move takes it out
    "unit_move_blue": ("dust", 60.0, 0.0, dict(tint=BLUE)),
    "unit_move_red": ("dust", 60.0, 0.0, dict(tint=RED)),
    "beam_out_map": ("column", 1.5, 0.0,
                     dict(rgb=[(0.7, 0.95, 1.0)] * 2 + [(0.2, 0.5, 1.0)] * 2, size=0.3, count=150, speed=5.0,
                          life=0.8, radius=0.6, spread=3)),
    "beam_in_t": ("column", 1.0, 0.0,
                  dict(rgb=[(0.7, 0.95, 1.0)] * 2 + [(0.2, 0.5, 1.0)] * 2, size=0.3, count=120, speed=-3.0,
                       life=0.6, radius=0.5, spread=3)),
    "beam_out_t": ("column", 1.0, 0.0,
                   dict(rgb=[(0.7, 0.95, 1.0)] * 2 + [(0.2, 0.5, 1.0)] * 2, size=0.3, count=120, speed=3.0,
                        life=0.6, radius=0.5, spread=3)),
    "beam_in_map": ("column", 1.5, 0.0,
                    dict(rgb=[(0.7, 0.95, 1.0)] * 2 + [(0.2, 0.5, 1.0)] * 2, size=0.3, count=150, speed=-5.0,
                         life=0.8, radius=0.6, spread=3)),
    "headquarter_occupation": ("column", 2.5, 0.0,
                               dict(rgb=[(1.0, 0.85, 0.3)] * 2 + [(1.0, 0.5, 0.1)] * 2, size=0.45, count=200,
                                    speed=3.0, life=1.2, radius=2.5, spread=15)),
    "base_occupation": ("column", 2.0, 0.0,
                        dict(rgb=[(1.0, 0.9, 0.5)] * 2 + [(0.9, 0.6, 0.2)] * 2, size=0.4, count=160, speed=2.5,
                             life=1.0, radius=2.0, spread=15)),
    "building_occupation": ("column", 1.5, 0.0,
                            dict(rgb=[(1.0, 1.0, 0.7)] * 2 + [(0.8, 0.7, 0.3)] * 2, size=0.35, count=120,
                                 speed=2.0, life=0.9, radius=1.5, spread=15)),
}
for side, tint in (("blue", BLUE), ("red", RED)):
    # projectiles fly their arc for the attack's own time; the table's
    # timeout only bounds them
    EFFECTS["%s_fire_cannon" % side] = ("projectile", 3.0, 0.0, dict(tint=tint, size=0.35))
    EFFECTS["%s_fire_rocket" % side] = ("projectile", 3.0, 0.0, dict(tint=tint, size=0.25, trail=True))
    for weapon, size in (("small", 0.2), ("medium", 0.35), ("big", 0.5)):
        EFFECTS["%s_fire_%s" % (side, weapon)] = ("flash", 0.4, 0.0, dict(tint=tint, size=size))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def f(v):
    return "%f" % v


def curve(name, values, positions=(0.3, 0.7)):
    return ".set%s %s %s %s 0.000000 0.000000 0" % (
        name, " ".join(f(v) for v in values), f(positions[0]), f(positions[1]))


def particles(node, rgb, size, count, life, speed, spread, radius=0.3, position=(0.0, 0.0, 0.0),
              emission=0.25, loop=False, gravity=0.0, alpha=(1.0, 0.9, 0.5, 0.0), sizes=(0.6, 1.0, 1.2, 1.4),
              delay=0.0):
    """One particle emitter node: count particles over the emission time."""
    lines = [
        "new zparticleshapenode2 %s" % node,
        "\tsel %s" % node,
        "\t.setlocalbox %s %s %s %s %s %s" % (f(0), f(radius * 0.5 + 1), f(0), f(radius + 2), f(radius + 2),
                                               f(radius + 2)),
        "\t.setposition %s %s %s" % tuple(f(v) for v in position),
        "\t.setscale %s 1.000000 %s" % (f(radius), f(radius)),
        '\t.setshader "particle"',
        '\t.settexture "DiffMap0" "textures:system/glow.dds"',
        '\t.setmesh "meshes:emitter.zvx2"',
        "\t.setgroupindex 0",
        "\t.setemissionduration %s" % f(emission),
        "\t.setloop %s" % ("true" if loop else "false"),
        "\t.setactivitydistance 200.000000",
        "\t.setgravity %s" % f(gravity),
        "\t.setstartdelay %s" % f(delay),
        "\t.setparticlevelocityrandomize 0.400000",
        "\t.setparticlesizerandomize 0.300000",
        "\t.setparticlerotationrandomize 0.500000",
        "\t.setstartrotationmin -3.000000",
        "\t.setstartrotationmax 3.000000",
        "\t.setrandomrotdir true",
        "\t" + curve("emissionfrequency", [count / emission] * 4),
        "\t" + curve("particlelifetime", [life] * 4),
        "\t" + curve("particlestartvelocity", [speed] * 4),
        "\t" + curve("particlevelocityfactor", (1.0, 0.7, 0.4, 0.2)),
        "\t" + curve("particlespreadmin", [0.0] * 4),
        "\t" + curve("particlespreadmax", [spread] * 4),
        "\t" + curve("particlesize", [size * s for s in sizes]),
        "\t" + curve("particlealpha", alpha),
        "\t" + curve("particlerotationvelocity", [2.0] * 4),
        "\t" + curve("particlemass", [1.0] * 4),
        "\t" + curve("particleairresistance", [1.0] * 4),
        "\t.setparticlergb %s 0.300000 0.700000" % " ".join(f(c) for col in rgb for c in col),
        "sel ..",
    ]
    return lines


def core(node, tint, size):
    """A glowing box: the body of a projectile."""
    return [
        "new zshapenode %s" % node,
        "\tsel %s" % node,
        "\t.setlocalbox 0.000000 0.000000 0.000000 0.500000 0.500000 0.500000",
        "\t.setscale %s %s %s" % (f(size), f(size), f(size * 1.6)),
        '\t.setshader "static"',
        '\t.settexture "DiffMap0" "textures:system/white.dds"',
        "\t.setvector \"MatDiffuse\" %s %s %s 1.000000" % tuple(f(c) for c in tint),
        "\t.setvector \"MatEmissive\" %s %s %s 1.000000" % tuple(f(c) for c in tint),
        '\t.setmesh "meshes:box.zvx2"',
        "\t.setgroupindex 0",
        "sel ..",
    ]


def tree(name, kind, p):
    body = []
    if kind == "burst":
        body += particles("smoke", [(0.55, 0.52, 0.5), (0.45, 0.43, 0.42), (0.35, 0.35, 0.35), (0.3, 0.3, 0.3)],
                          p["size"] * 1.4, p["count"] // 4, p["life"] * 1.3, p["speed"] * 0.3, 30.0,
                          radius=0.5, position=(0, 0.6, 0), emission=0.4, alpha=(0.0, 0.45, 0.3, 0.0), delay=0.2)
        body += particles("fire", p["rgb"], p["size"], p["count"], p["life"], p["speed"], 70.0, radius=0.4,
                          position=(0, 0.2, 0), emission=0.2, gravity=-1.0, alpha=(1.0, 0.95, 0.6, 0.0))
    elif kind == "column":
        body += particles("column", p["rgb"], p["size"], p["count"], p["life"], p["speed"], p.get("spread", 5.0),
                          radius=p.get("radius", 0.5), position=(0, 0.05 if p["speed"] > 0 else 3.0, 0),
                          emission=0.6, loop=p.get("loop", False))
    elif kind == "shimmer":
        body += particles("shimmer", p["rgb"], p["size"], p["count"], p["life"], 0.8, 40.0, radius=0.7,
                          position=(0, 0.5, 0), emission=0.5, alpha=(0.8, 0.6, 0.3, 0.0))
    elif kind == "dust":
        tint = mix(p["tint"], (0.7, 0.65, 0.55), 0.6)
        body += particles("dust", [tint, tint, mix(tint, (0.4, 0.4, 0.4), 0.5), (0.4, 0.4, 0.4)], 0.5, 12, 0.8,
                          0.6, 60.0, radius=0.5, position=(0, 0.05, 0), emission=1.0, loop=True,
                          alpha=(0.6, 0.4, 0.2, 0.0))
    elif kind == "projectile":
        body += core("shell", mix(p["tint"], (1.0, 1.0, 1.0), 0.4), p["size"])
        if p.get("trail"):
            body += particles("trail", [mix(p["tint"], (1, 1, 1), 0.5), p["tint"], (0.4, 0.4, 0.4),
                                        (0.2, 0.2, 0.2)], 0.3, 40, 0.5, 0.3, 20.0, radius=0.1, emission=1.0,
                              loop=True, alpha=(0.8, 0.5, 0.2, 0.0))
    elif kind == "flash":
        flash = [(1.0, 1.0, 0.8), mix(p["tint"], (1.0, 0.8, 0.3), 0.5), (0.3, 0.3, 0.3), (0.2, 0.2, 0.2)]
        body += particles("flash", flash, p["size"], 30, 0.3, 2.0, 25.0, radius=0.15, position=(0, 1.0, 0),
                          emission=0.1)
    else:
        raise SystemExit("make_effects: unknown kind %s" % kind)
    lines = [
        "# ---",
        "# $parser:ztclserver$ $class:ztransformnode$",
        "# ---",
        "# effect %s (%s), made by scripts/make_effects.py" % (name, kind),
        ".setlocalbox 0.000000 1.000000 0.000000 2.000000 2.000000 2.000000",
        "new ztransformnode model",
        "\tsel model",
    ]
    lines += ["\t" + l for l in body]
    lines += ["sel ..", "# ---", "# Eof", ""]
    return "\n".join(lines)


def cell(text, kind="String"):
    return '<Cell><Data ss:Type="%s">%s</Data></Cell>' % (kind, text)


def table():
    rows = ["   <Row>%s</Row>" % "".join(cell(t) for t in ("Name", "File", "Timeout", "Hotspot"))]
    for name in sorted(EFFECTS):
        kind, timeout, hotspot, _ = EFFECTS[name]
        rows.append("   <Row>%s%s%s%s</Row>" % (cell(name), cell("effects/" + name), cell("%g" % timeout, "Number"),
                                                 cell("%g" % hotspot, "Number")))
    return "\n".join([
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<!--",
        "  The visual effects the game plays by name: the graphics tree (gfxlib:<File>.z2),",
        "  how long the effect plays (Timeout, seconds) and how much earlier than its",
        "  start delay it begins (Hotspot, seconds). Made by scripts/make_effects.py.",
        "-->",
        '<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet"',
        ' xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">',
        ' <Worksheet ss:Name="effects">',
        "  <Table>",
    ] + rows + ["  </Table>", " </Worksheet>", "</Workbook>", ""])


def check(data):
    path = os.path.join(data, "data", "tables", "effects.xml")
    ns = {"ss": "urn:schemas-microsoft-com:office:spreadsheet"}
    root = ET.parse(path).getroot()
    sheet = root.find("ss:Worksheet", ns)
    rows = sheet.find("ss:Table", ns).findall("ss:Row", ns)
    values = [[(d.text or "") if d is not None else "" for d in (c.find("ss:Data", ns) for c in r.findall("ss:Cell", ns))]
              for r in rows]
    titles = values[0]
    errors = []
    for t in ("Name", "File", "Timeout"):
        if t not in titles:
            errors.append("no column %s" % t)
    if errors:
        raise SystemExit("%s: %s" % (path, "; ".join(errors)))
    seen = set()
    for i, row in enumerate(values[1:], start=2):
        row = row + [""] * (len(titles) - len(row))
        get = lambda t: row[titles.index(t)].strip()
        name, file = get("Name"), get("File")
        if not name:
            errors.append("row %d: empty Name" % i)
        if name in seen:
            errors.append("row %d: %s given twice" % (i, name))
        seen.add(name)
        try:
            if not float(get("Timeout")) > 0:
                raise ValueError
        except ValueError:
            errors.append("row %d: Timeout of %s is not above 0" % (i, name))
        if file and not os.path.isfile(os.path.join(data, "gfxlib", file + ".z2")):
            errors.append("row %d: %s has no gfxlib:%s.z2" % (i, name, file))
    for name in REQUIRED:
        if name not in seen:
            errors.append("the game's effect %s is missing" % name)
    if errors:
        raise SystemExit("%s:\n  %s" % (path, "\n  ".join(errors)))


def main():
    args = sys.argv[1:]
    if len(args) == 2 and args[0] == "--check":
        check(args[1])
        return
    if len(args) != 1:
        raise SystemExit(__doc__)
    data = args[0]
    os.makedirs(os.path.join(data, "gfxlib", "effects"), exist_ok=True)
    for name, (kind, _, _, p) in sorted(EFFECTS.items()):
        with open(os.path.join(data, "gfxlib", "effects", name + ".z2"), "w") as out:
            out.write(tree(name, kind, p))
    with open(os.path.join(data, "data", "tables", "effects.xml"), "w") as out:
        out.write(table())
    check(data)


if __name__ == "__main__":
    main()
