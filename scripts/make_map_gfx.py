#!/usr/bin/env python3
"""Writes the graphics resources of the live map under data/gfxlib/:

terrain/   the ground tiles (8 x 8 units, top at y = 0) with their
           orientations ("_a" to "_d", "horizontal" and "vertical") and
           variations ("_var001", ...), the map border pieces
           ("t_border_a" ... and "t_bordercorner_a" ...), the grid square
           "t_highlight", the overlay highlights and the map cursor;
buildings/ the city, base and headquarters with their ground decals
           ("_ground") and the headquarters' beacon ("b_headquarter_anims");
units/     every unit type in blue, red and neutral, one "model" node per
           state ("idle", "move", "shoot", "hit", "explode", "river",
           "normal") with its blob shadow under "shadow", and the loaded sign;
dummies/   the unit cursors "unit_cursor_blue" and "unit_cursor_red";
gui/       the health and capture bars ("healthbar", "capturebar"): the
           node "model/HealthBarGroup/healthbar" empties over time 0 to 1.

Every shape is the unit box "meshes:box.zvx2", placed and scaled; the
textures are those of scripts/make_stock_textures.py. Run it again after
changing a resource; the files are committed.
"""
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "gfxlib")
TILE = 8.0


def shape(name, pos, scale, colour, texture="textures:system/white.dds", shader="static", euler=None):
    s = ["\tnew zshapenode %s" % name,
         "\t\tsel %s" % name,
         "\t\t.setlocalbox 0.000000 0.000000 0.000000 0.500000 0.500000 0.500000",
         "\t\t.setposition %f %f %f" % pos]
    if euler:
        s.append("\t\t.seteuler %f %f %f" % euler)
    s += ["\t\t.setscale %f %f %f" % scale,
          '\t\t.setshader "%s"' % shader,
          '\t\t.settexture "DiffMap0" "%s"' % texture,
          '\t\t.setvector "MatDiffuse" %f %f %f %f' % colour,
          '\t\t.setmesh "meshes:box.zvx2"',
          "\t\t.setgroupindex 0",
          "\tsel .."]
    return s


def resource(comment, shapes, half=(4.0, 2.0, 4.0)):
    box = "0.000000 %f 0.000000 %f %f %f" % (half[1], half[0], half[1], half[2])
    lines = ["# ---", "# $parser:ztclserver$ $class:ztransformnode$", "# ---", "# " + comment,
             ".setlocalbox " + box, "new ztransformnode model", "\tsel model", "\t.setlocalbox " + box]
    for s in shapes:
        lines += ["\t" + l for l in s]
    lines += ["sel ..", "# ---", "# Eof", ""]
    return "\n".join(lines)


def ground(texture, colour=(1, 1, 1, 1), shader="static"):
    # the tile's slab: 7.9 wide so that neighbours show a fine seam
    return shape("ground", (0, -0.1, 0), (7.9, 0.2, 7.9), colour, texture, shader)


def terrain():
    out = {}
    tex = lambda n: "textures:terrain/%s.dds" % n
    out["t_gravel"] = resource("gravel", [ground(tex("gravel"))])
    out["t_water"] = resource("water", [shape("ground", (0, -0.3, 0), (7.9, 0.2, 7.9), (1, 1, 1, 1), tex("water"))])
    tints = [(1, 1, 1, 1), (0.9, 1.0, 0.85, 1), (1.05, 0.95, 0.85, 1)]
    for i, t in enumerate(tints):
        suffix = "" if i == 0 else "_var%03d" % i
        out["t_grass" + suffix] = resource("grass", [ground(tex("grass"), t)])
        trees = [ground(tex("forest"), t)]
        spots = [(-2.0, -1.5), (1.8, -2.2), (0.2, 1.9), (-2.3, 2.4), (2.4, 1.2)]
        for k, (x, z) in enumerate(spots[: 3 + i]):
            h = 2.2 + 0.4 * ((k + i) % 3)
            trees.append(shape("trunk%d" % k, (x, 0.5, z), (0.3, 1.0, 0.3), (0.4, 0.28, 0.15, 1)))
            trees.append(shape("crown%d" % k, (x, 1.0 + h / 2, z), (1.6, h, 1.6), (0.16 * t[0], 0.42 * t[1], 0.14, 1)))
        out["t_forest" + suffix] = resource("forest", trees, (4.0, 2.5, 4.0))
        peaks = [ground(tex("rock"), t)]
        for k, (x, z, w, h) in enumerate([(-1.2, -0.8, 3.6, 4.5), (1.6, 1.4, 2.8, 3.2), (1.8, -2.0, 2.0, 2.4)][: 2 + (i % 2)]):
            peaks.append(shape("peak%d" % k, (x, h / 2, z), (w, h, w), (0.5 * t[0], 0.48 * t[1], 0.46 * t[2], 1), euler=(0, 20 * k + 10 * i, 0)))
        out["t_mountains" + suffix] = resource("mountains", peaks, (4.0, 2.5, 4.0))
    # hills: four orientations of the ridge, plain and varied
    for code, angle in zip("abcd", (0, 90, 180, 270)):
        for suffix, t in (("", tints[0]), ("_var001", tints[1])):
            ridge = [ground(tex("hills"), t),
                     shape("ridge", (0, 0.5, -1.0), (6.0, 1.0, 2.5), (0.55 * t[0], 0.5 * t[1], 0.3, 1), euler=(0, angle, 0)),
                     shape("knoll", (0, 0.3, 1.5), (3.0, 0.6, 2.0), (0.6 * t[0], 0.55 * t[1], 0.32, 1), euler=(0, angle, 0))]
            out["t_hills_%s%s" % (code, suffix)] = resource("hills", ridge)
        out["t_beach_" + code] = resource("beach", [ground(tex("beach_" + code))])
    for d in ("horizontal", "vertical"):
        out["t_road_" + d] = resource("road", [ground(tex("road_" + d))])
        out["t_bridge_" + d] = resource("bridge", [
            shape("water", (0, -0.3, 0), (7.9, 0.2, 7.9), (1, 1, 1, 1), tex("water")),
            shape("deck", (0, 0.05, 0), (7.9, 0.3, 4.0) if d == "horizontal" else (4.0, 0.3, 7.9), (1, 1, 1, 1), tex("bridge_" + d))])
    # border pieces: a wall on the neighbour's position whose face looks
    # back at the map ("_a" stands right of its tile, "_b" below, "_c"
    # left, "_d" above); corners fill the outer corner of a corner tile
    face = {"a": (-3.5, 0), "b": (0, -3.5), "c": (3.5, 0), "d": (0, 3.5)}
    for code, (x, z) in face.items():
        along_z = code in "ac"
        out["t_border_" + code] = resource("map border", [
            shape("rim", (x, 0.4, z), (1.0, 1.0, 7.9) if along_z else (7.9, 1.0, 1.0), (0.35, 0.33, 0.3, 1)),
            shape("floor", (x / 2, -0.2, z / 2), (4.0, 0.2, 7.9) if along_z else (7.9, 0.2, 4.0), (0.25, 0.24, 0.22, 1))])
    corner = {"a": (1, 1), "b": (-1, 1), "c": (-1, -1), "d": (1, -1)}
    for code, (x, z) in corner.items():
        out["t_bordercorner_" + code] = resource("map border corner", [
            shape("post", (4.5 * x, 0.4, 4.5 * z), (1.0, 1.0, 1.0), (0.35, 0.33, 0.3, 1)),
            shape("floor", (6.0 * x, -0.2, 6.0 * z), (4.0, 0.2, 4.0), (0.25, 0.24, 0.22, 1))])
    # the grid square and the overlay highlights, a little above the ground
    out["t_highlight"] = resource("grid square", [shape("frame", (0, 0.06, 0), (8.0, 0.02, 8.0), (1, 1, 1, 1), tex("grid"), "alpha")])
    highlights = {"move_range": (0.2, 0.5, 1.0, 0.7), "attack_range": (1.0, 0.2, 0.15, 0.7),
                  "unload_range": (1.0, 0.85, 0.2, 0.7), "selected_unit_blue": (0.2, 0.4, 1.0, 0.8),
                  "selected_unit_red": (1.0, 0.15, 0.1, 0.8)}
    for name, c in highlights.items():
        out[name] = resource(name.replace("_", " "), [shape("mark", (0, 0.08, 0), (7.6, 0.02, 7.6), c, tex("highlight"), "alpha")])
    out["cursor"] = resource("map cursor", [shape("frame", (0, 0.12, 0), (8.2, 0.04, 8.2), (1.0, 0.95, 0.3, 1), tex("cursor"), "alpha")])
    return out


BUILDINGS = {
    # name: blocks (x, z, width, height, depth, colour)
    "b_city": [(-1.5, -1.2, 2.5, 3.5, 2.5, (0.75, 0.72, 0.68)), (1.6, -1.0, 2.2, 5.0, 2.2, (0.65, 0.66, 0.7)),
               (-0.2, 1.8, 3.0, 2.5, 2.0, (0.8, 0.76, 0.66))],
    "b_base": [(0, -0.5, 5.5, 2.5, 4.0, (0.55, 0.58, 0.55)), (-2.2, 2.0, 1.2, 4.0, 1.2, (0.45, 0.45, 0.48)),
               (1.5, 2.2, 2.5, 1.2, 1.5, (0.6, 0.55, 0.4))],
    "b_headquarter": [(0, 0, 5.0, 4.0, 5.0, (0.7, 0.7, 0.75)), (0, 0, 2.5, 6.5, 2.5, (0.6, 0.62, 0.7))],
}


def buildings():
    out = {}
    for name, blocks in BUILDINGS.items():
        shapes = []
        for k, (x, z, w, h, d, c) in enumerate(blocks):
            shapes.append(shape("block%d" % k, (x, h / 2, z), (w, h, d), c + (1,)))
        out[name] = resource(name[2:], shapes, (4.0, 3.5, 4.0))
        out[name + "_ground"] = resource(name[2:] + " ground", [
            shape("decal", (0, 0.02, 0), (7.6, 0.02, 7.6), (1, 1, 1, 1), "textures:buildings/b_ground.dds", "alpha")])
    out["b_headquarter_anims"] = resource("headquarters beacon", [
        shape("mast", (0, 7.5, 0), (0.2, 2.0, 0.2), (0.5, 0.5, 0.5, 1)),
        shape("beacon", (0, 8.7, 0), (0.8, 0.8, 0.8), (1, 1, 1, 0.9), "textures:buildings/b_headquarter_beacon_neutral.dds", "additive_alpha")],
        (4.0, 4.5, 4.0))
    return out


UNITS = {
    # name: (hull w, h, d), (turret w, h, d) or None, barrel length, flying
    "soldier": ((1.0, 1.8, 0.8), None, 0.0, False),
    "guardian": ((1.0, 1.8, 0.8), None, 1.0, False),
    "trooper": ((1.1, 1.8, 0.9), None, 1.4, False),
    "patrol": ((2.4, 1.0, 3.6), (1.0, 0.5, 1.0), 1.2, False),
    "hopper": ((2.6, 1.4, 4.2), None, 0.0, False),
    "terraintank": ((3.0, 1.0, 4.0), (1.8, 0.8, 1.8), 2.2, False),
    "brutetank": ((3.6, 1.3, 4.6), (2.2, 1.0, 2.2), 2.8, False),
    "raptor": ((1.4, 1.0, 4.4), (4.4, 0.1, 0.6), 1.0, True),
    "dropship": ((2.2, 1.6, 5.0), (5.0, 0.1, 0.6), 0.0, True),
    "stormraiser": ((3.0, 1.0, 4.0), (1.4, 1.0, 1.4), 1.8, False),
    "atomizer": ((3.0, 1.2, 4.2), (1.4, 0.8, 1.4), 3.2, False),
    "launcher": ((3.0, 1.0, 4.2), (2.2, 1.0, 2.4), 0.0, False),
}
OWNER_COLOURS = {"blue": (0.15, 0.35, 0.95), "red": (0.9, 0.15, 0.1), "neutral": (0.6, 0.6, 0.55)}


STATES = ("idle", "move", "shoot", "hit", "explode", "river", "normal")


def state_node(name, shapes, depth=1):
    """A transform node that the state logic takes for one state."""
    lines = ["new ztransformnode %s" % name, "\tsel %s" % name, '\t.setintattr "osStateObject" 1']
    for s in shapes:
        lines += ["\t" + l for l in s]
    lines.append("sel ..")
    return lines


def stated_resource(comment, states, shadows, half):
    """A resource whose "model" holds one node per state, "shadow" the same names."""
    box = "0.000000 %f 0.000000 %f %f %f" % (half[1], half[0], half[1], half[2])
    lines = ["# ---", "# $parser:ztclserver$ $class:ztransformnode$", "# ---", "# " + comment,
             ".setlocalbox " + box, "new ztransformnode model", "\tsel model", "\t.setlocalbox " + box]
    for name in STATES:
        lines += ["\t" + l for l in state_node(name, states[name])]
    lines += ["sel ..", "new ztransformnode shadow", "\tsel shadow"]
    for name in STATES:
        lines += ["\t" + l for l in state_node(name, shadows[name])]
    lines += ["sel ..", "# ---", "# Eof", ""]
    return "\n".join(lines)


def unit_shapes(hull, turret, barrel, flying, c, state):
    """The unit's boxes in one state: "river" sits lower, "hit" flashes pale,
    "explode" is charred and slumped, "shoot" shows a muzzle flash."""
    base = 3.0 if flying else 0.0
    if state == "river":
        base -= 0.8
    colour = c
    if state == "hit":
        colour = tuple(min(1.0, 0.5 + 0.5 * x) for x in c)
    elif state == "explode":
        colour = (0.12, 0.1, 0.09)
    squash = 0.45 if state == "explode" else 1.0
    hull_h = hull[1] * squash
    shapes = [shape("hull", (0, base + hull_h / 2, 0), (hull[0], hull_h, hull[2]), colour + (1,))]
    top = base + hull_h
    if turret:
        th = turret[1] * squash
        shapes.append(shape("turret", (0, top + th / 2, 0), (turret[0], th, turret[2]),
                            (colour[0] * 0.8, colour[1] * 0.8, colour[2] * 0.8, 1)))
        top += th
    if barrel > 0:
        # units face +z: the barrel points forward
        y = top - 0.3 if turret else base + hull_h * 0.7
        tip = hull[2] / 2 + barrel - 0.3
        shapes.append(shape("barrel", (0, y, hull[2] / 2 + barrel / 2 - 0.3), (0.25, 0.25, barrel), (0.2, 0.2, 0.2, 1)))
        if state == "shoot":
            shapes.append(shape("flash", (0, y, tip + 0.4), (0.7, 0.7, 0.8), (1.0, 0.85, 0.3, 1)))
    elif state == "shoot":
        shapes.append(shape("flash", (0, base + hull_h * 0.8, hull[2] / 2 + 0.5), (0.6, 0.6, 0.6), (1.0, 0.85, 0.3, 1)))
    return shapes


def blob_shadow(hull, state):
    scale = 1.3 if state != "explode" else 1.6
    return [shape("blob", (0, 0.03, 0), (hull[0] * scale, 0.02, hull[2] * scale), (0, 0, 0, 0.35),
                  "textures:system/white.dds", "alpha")]


def units():
    out = {}
    grow = lambda v: tuple(1.6 * x for x in v)
    for name, (hull, turret, barrel, flying) in UNITS.items():
        hull, barrel = grow(hull), 1.6 * barrel
        turret = grow(turret) if turret else None
        for owner, c in OWNER_COLOURS.items():
            states = {s: unit_shapes(hull, turret, barrel, flying, c, s) for s in STATES}
            shadows = {s: blob_shadow(hull, s) for s in STATES}
            out["u_%s_%s" % (name, owner)] = stated_resource("%s, %s" % (name, owner), states, shadows, (2.5, 3.0, 2.5))
    out["loaded_sign"] = resource("loaded sign", [shape("sign", (0, 5.0, 0), (0.8, 0.8, 0.8), (1.0, 0.9, 0.2, 1), euler=(45, 0, 45))])
    return out


def dummies():
    """The unit cursors: a bright frame round the unit's tile, blue or red."""
    out = {}
    for owner, c in (("blue", (0.3, 0.55, 1.0)), ("red", (1.0, 0.25, 0.15))):
        frame = []
        for k, (x, z, w, d) in enumerate([(0, -3.1, 6.6, 0.4), (0, 3.1, 6.6, 0.4), (-3.1, 0, 0.4, 6.6), (3.1, 0, 0.4, 6.6)]):
            frame.append(shape("edge%d" % k, (x, 0.15, z), (w, 0.1, d), c + (1,)))
        out["unit_cursor_" + owner] = resource("unit cursor, " + owner, frame, (3.5, 0.5, 3.5))
    return out


BAR_WIDTH, BAR_HEIGHT = 4.0, 0.45


def bar(comment, colour):
    """A bar of the live map: a dark frame and the fill, whose transform
    animator empties it from full at time 0 to nothing at time 1, towards
    the model's +x end (the screen's left once the bar faces the camera)."""
    w, h = BAR_WIDTH, BAR_HEIGHT
    lines = ["# ---", "# $parser:ztclserver$ $class:ztransformnode$", "# ---", "# " + comment,
             ".setlocalbox 0.000000 0.000000 0.000000 %f %f 0.200000" % (w / 2 + 0.1, h / 2 + 0.1),
             "new ztransformnode model", "\tsel model",
             "\tnew ztransformnode HealthBarGroup", "\t\tsel HealthBarGroup"]
    frame = shape("frame", (0, 0, 0.02), (w + 0.16, h + 0.16, 0.04), (0.05, 0.05, 0.05, 1))
    lines += ["\t" + l for l in frame]
    fill = ["\tnew zshapenode healthbar",
            "\t\tsel healthbar",
            "\t\t.setlocalbox 0.000000 0.000000 0.000000 0.500000 0.500000 0.500000",
            "\t\t.setposition 0.000000 0.000000 0.000000",
            "\t\t.setscale %f %f 0.060000" % (w, h),
            '\t\t.setshader "static"',
            '\t\t.settexture "DiffMap0" "textures:system/white.dds"',
            '\t\t.setvector "MatDiffuse" %f %f %f 1.000000' % colour,
            '\t\t.setmesh "meshes:box.zvx2"',
            "\t\t.setgroupindex 0",
            "\t\tnew ztransformanimator empty",
            "\t\t\tsel empty",
            '\t\t\t.setchannel "time"',
            '\t\t\t.setlooptype "clamp"',
            "\t\t\t.addscalekey 0 %f %f 0.060000" % (w, h),
            "\t\t\t.addscalekey 1 0.000000 %f 0.060000" % h,
            "\t\t\t.addposkey 0 0.000000 0.000000 0.000000",
            "\t\t\t.addposkey 1 %f 0.000000 0.000000" % (w / 2),
            "\t\tsel ..",
            '\t\t.addanimator "empty"',
            "\tsel .."]
    lines += ["\t" + l for l in fill]
    lines += ["\tsel ..", "sel ..", "# ---", "# Eof", ""]
    return "\n".join(lines)


def bars():
    return {"healthbar": bar("health bar", (0.2, 0.85, 0.25)), "capturebar": bar("capture bar", (0.95, 0.8, 0.15))}


def main():
    for folder, items in (("terrain", terrain()), ("buildings", buildings()), ("units", units()),
                          ("dummies", dummies()), ("gui", bars())):
        path = os.path.join(ROOT, folder)
        os.makedirs(path, exist_ok=True)
        for name, text in sorted(items.items()):
            with open(os.path.join(path, name + ".z2"), "w", newline="\n") as f:
                f.write(text)


if __name__ == "__main__":
    main()
