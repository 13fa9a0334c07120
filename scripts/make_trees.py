#!/usr/bin/env python3
"""Writes the stock trees: three kinds ("trees/pine", "trees/oak",
"trees/birch"), each a graphics resource with two mesh levels and a
billboard, and a collide mesh.

data/gfxlib/trees/<kind>.z2     model/lod (a LOD node): "near" and "middle"
                                (trunk and crown, shader "static") and
                                "billboard" (one picture, "treebillboard")
data/meshes/tree_<kind>.z3d2    the mesh levels: groups near trunk, near
                                crown, middle trunk, middle crown
data/meshes/tree_billboards.z3d2  one picture quad per kind (group 0 pine,
                                1 oak, 2 birch); the build packs its
                                normals and uvs ("meshes:tree_billboards.zvx2")
data/meshes/tree_<kind>_c_0.z3d2  the collide mesh: a box round the trunk
data/textures/trees/billboards.dds  the three pictures side by side, with
                                alpha; one texture, so that one draw shows
                                every kind

The build turns the z3d2 sources into ZVX2 (apps/zmeshconv). Run it again
after changing a tree; its outputs are committed.
"""
import math
import os
import random
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")

# kind: trunk height and radius, crown shape, crown colour, trunk colour,
# picture size (width, height), LOD thresholds
KINDS = {
    "pine": dict(trunk=(2.0, 0.25), crown="cones", height=9.0, radius=2.3,
                 leaf=(0.13, 0.33, 0.16), bark=(0.36, 0.24, 0.14), thresholds=(40.0, 110.0)),
    "oak": dict(trunk=(2.6, 0.35), crown="ball", height=7.5, radius=3.0,
                leaf=(0.22, 0.45, 0.15), bark=(0.33, 0.23, 0.15), thresholds=(40.0, 110.0)),
    "birch": dict(trunk=(3.4, 0.18), crown="egg", height=8.5, radius=1.7,
                  leaf=(0.45, 0.62, 0.22), bark=(0.88, 0.86, 0.80), thresholds=(35.0, 100.0)),
}
ORDER = ["pine", "oak", "birch"]
ATLAS_W, ATLAS_H, CELL_W = 192, 128, 64


class Mesh:
    def __init__(self):
        self.verts = []   # tuples of floats
        self.tris = []
        self.groups = []  # (first vertex, count, first tri, count)

    def begin(self):
        self.mark = (len(self.verts), len(self.tris))

    def end(self):
        v0, t0 = self.mark
        self.groups.append((v0, len(self.verts) - v0, t0, len(self.tris) - t0))

    def write(self, path, comps):
        width = len(self.verts[0])
        with open(path, "w") as f:
            f.write("type z3d2\nnumgroups %d\nnumvertices %d\nvertexwidth %d\nnumtris %d\nnumedges 0\n"
                    % (len(self.groups), len(self.verts), width, len(self.tris)))
            f.write("vertexcomps %s \n" % " ".join(comps))
            for g in self.groups:
                f.write("g %d %d %d %d 0 0\n" % g)
            for v in self.verts:
                f.write("v " + " ".join("%f" % x for x in v) + " \n")
            for t in self.tris:
                f.write("t %d %d %d\n" % t)


def norm(v):
    l = math.sqrt(sum(x * x for x in v)) or 1.0
    return tuple(x / l for x in v)


def prism(m, sides, radius, y0, y1):
    """an open-ended prism round the y axis, outward normals"""
    base = len(m.verts)
    for i in range(sides + 1):
        a = 2 * math.pi * i / sides
        n = (math.cos(a), 0.0, math.sin(a))
        for y in (y0, y1):
            m.verts.append((radius * n[0], y, radius * n[2]) + n + (i / sides, 1.0 if y == y0 else 0.0))
    for i in range(sides):
        a, b, c, d = base + 2 * i, base + 2 * i + 1, base + 2 * i + 2, base + 2 * i + 3
        m.tris += [(a, b, c), (c, b, d)]


def cone(m, sides, radius, y0, y1):
    base = len(m.verts)
    slope = radius / (y1 - y0)
    for i in range(sides):
        a = 2 * math.pi * (i + 0.5) / sides
        n = norm((math.cos(a), slope, math.sin(a)))
        m.verts.append((0.0, y1, 0.0) + n + (0.5, 0.0))
        for k in (i, i + 1):
            b = 2 * math.pi * k / sides
            m.verts.append((radius * math.cos(b), y0, radius * math.sin(b)) + n + (k / sides, 1.0))
        t = base + 3 * i
        m.tris.append((t, t + 2, t + 1))
    # the underside
    centre = len(m.verts)
    m.verts.append((0.0, y0, 0.0, 0.0, -1.0, 0.0, 0.5, 0.5))
    for i in range(sides + 1):
        b = 2 * math.pi * i / sides
        m.verts.append((radius * math.cos(b), y0, radius * math.sin(b), 0.0, -1.0, 0.0, 0.5, 0.5))
    for i in range(sides):
        m.tris.append((centre, centre + 1 + i, centre + 2 + i))


def ellipsoid(m, rings, sides, rx, ry, cy):
    base = len(m.verts)
    for r in range(rings + 1):
        phi = math.pi * r / rings
        for s in range(sides + 1):
            th = 2 * math.pi * s / sides
            n = (math.sin(phi) * math.cos(th), math.cos(phi), math.sin(phi) * math.sin(th))
            p = (rx * n[0], cy + ry * n[1], rx * n[2])
            m.verts.append(p + norm((n[0] / rx, n[1] / ry, n[2] / rx)) + (s / sides, r / rings))
    for r in range(rings):
        for s in range(sides):
            a = base + r * (sides + 1) + s
            b = a + sides + 1
            m.tris += [(a, a + 1, b), (b, a + 1, b + 1)]


def crown(m, kind, k, detailed):
    th, _ = k["trunk"]
    h, rad = k["height"], k["radius"]
    if k["crown"] == "cones":
        layers = 3 if detailed else 1
        sides = 8 if detailed else 5
        span = (h - th * 0.7) / layers
        for i in range(layers):
            y0 = th * 0.7 + i * span * 0.8
            top = h if i == layers - 1 else y0 + span * 1.4
            cone(m, sides, rad * (1.0 - 0.25 * i), y0, top)
    elif k["crown"] == "ball":
        ry = (h - th) / 2 + 0.3
        ellipsoid(m, 6 if detailed else 3, 10 if detailed else 5, rad, ry, h - ry)
    else:
        ry = (h - th * 0.6) / 2
        ellipsoid(m, 6 if detailed else 3, 8 if detailed else 4, rad, ry, h - ry)


def tree_mesh(kind):
    k = KINDS[kind]
    th, tr = k["trunk"]
    m = Mesh()
    for detailed in (True, False):
        m.begin()
        prism(m, 6 if detailed else 4, tr, 0.0, th + 0.5)
        m.end()
        m.begin()
        crown(m, kind, k, detailed)
        m.end()
    return m


def billboard_mesh():
    """coord, normal, uv0, tangent, binormal per corner; x across, y up"""
    m = Mesh()
    n = norm((0.0, 0.3, 0.95))
    for i, kind in enumerate(ORDER):
        k = KINDS[kind]
        w, h = 2 * k["radius"] + 0.4, k["height"] + 0.2
        u0, u1 = (i * CELL_W + 0.5) / ATLAS_W, ((i + 1) * CELL_W - 0.5) / ATLAS_W
        m.begin()
        base = len(m.verts)
        for x, y, u, v in ((-w / 2, 0, u0, 1.0), (w / 2, 0, u1, 1.0), (w / 2, h, u1, 0.0), (-w / 2, h, u0, 0.0)):
            m.verts.append((x, y, 0.0) + n + (u, v) + (1.0, 0.0, 0.0) + (0.0, 1.0, 0.0))
        m.tris += [(base, base + 1, base + 2), (base, base + 2, base + 3)]
        m.end()
    return m


def collide_mesh(kind):
    th, tr = KINDS[kind]["trunk"]
    r, h = tr + 0.1, th + 1.0
    m = Mesh()
    m.begin()
    for y in (0.0, h):
        for x, z in ((-r, -r), (r, -r), (r, r), (-r, r)):
            m.verts.append((x, y, z))
    # sides and top, outward
    for a, b in ((0, 1), (1, 2), (2, 3), (3, 0)):
        m.tris += [(a, b + 4, b), (a, a + 4, b + 4)]
    m.tris += [(4, 6, 5), (4, 7, 6)]
    m.end()
    return m


def picture():
    """the atlas: a tree per cell, drawn from the bottom up; (b, g, r, a) rows"""
    rnd = random.Random(7)
    px = [[(0, 0, 0, 0)] * ATLAS_W for _ in range(ATLAS_H)]

    def put(x, y, rgb):
        if 0 <= x < ATLAS_W and 0 <= y < ATLAS_H:
            s = 0.8 + 0.4 * rnd.random()
            r, g, b = (min(255, int(c * 255 * s)) for c in rgb)
            px[y][x] = (b, g, r, 255)

    for i, kind in enumerate(ORDER):
        k = KINDS[kind]
        x0 = i * CELL_W
        w, h = 2 * k["radius"] + 0.4, k["height"] + 0.2
        sx, sy = CELL_W / w, ATLAS_H / h   # pixels per unit
        th, tr = k["trunk"]
        for y in range(ATLAS_H):
            wy = (ATLAS_H - 1 - y + 0.5) / sy       # height in units
            for x in range(CELL_W):
                wx = (x + 0.5) / sx - w / 2          # across in units
                if abs(wx) < tr * 1.4 and wy < th + 1.0:
                    bark = k["bark"]
                    if kind == "birch" and (int(wy * 5) % 4 == 0):
                        bark = (0.2, 0.2, 0.2)
                    put(x0 + x, y, bark)
                inside = False
                rad, top = k["radius"], k["height"]
                if k["crown"] == "cones":
                    span = (top - th * 0.7) / 3
                    for layer in range(3):
                        y0 = th * 0.7 + layer * span * 0.8
                        y1 = top if layer == 2 else y0 + span * 1.4
                        if y0 <= wy <= y1 and abs(wx) <= rad * (1 - 0.25 * layer) * (y1 - wy) / (y1 - y0):
                            inside = True
                else:
                    ry = (top - th) / 2 + 0.3 if k["crown"] == "ball" else (top - th * 0.6) / 2
                    cy = top - ry
                    if (wx / rad) ** 2 + ((wy - cy) / ry) ** 2 <= 1.0:
                        inside = True
                if inside:
                    shade = 0.65 + 0.3 * (wy / top) - 0.15 * (wx / rad)
                    put(x0 + x, y, tuple(c * shade for c in k["leaf"]))
    return px


def dds_a8r8g8b8(width, height, rows):
    header = struct.pack(
        "<4sIIIIIII44sIIIIIIIIIIIII", b"DDS ", 124, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000,
        height, width, width * 4, 0, 1, b"\0" * 44,
        32, 0x41, 0, 32, 0xff0000, 0xff00, 0xff, 0xff000000, 0x1000, 0, 0, 0, 0)
    return header + b"".join(bytes(p) for row in rows for p in row)


def shape(name, mesh, group, shader, texture, colour=None, extra=()):
    s = ["new zshapenode %s" % name, "\tsel %s" % name,
         '\t.setshader "%s"' % shader, '\t.settexture "DiffMap0" "%s"' % texture]
    if colour:
        s.append('\t.setvector "MatDiffuse" %f %f %f 1.000000' % colour)
    s += ["\t" + e for e in extra]
    s += ['\t.setmesh "%s"' % mesh, "\t.setgroupindex %d" % group, "sel .."]
    return s


def resource(kind, index):
    k = KINDS[kind]
    h, r = k["height"], k["radius"] + 0.2
    box = "0.000000 %f 0.000000 %f %f %f" % (h / 2, r, h / 2, r)
    mesh = "meshes:tree_%s.zvx2" % kind
    white = "textures:system/white.dds"
    levels = []
    for name, g in (("near", 0), ("middle", 2)):
        body = shape("trunk", mesh, g, "static", white, k["bark"]) + shape("crown", mesh, g + 1, "static", white, k["leaf"])
        levels.append((name, body))
    levels.append(("billboard", shape("picture", "meshes:tree_billboards.zvx2", index, "treebillboard",
                                      "textures:trees/billboards.dds", None, ['.setint "CullMode" 1'])))
    lines = ["# ---", "# $parser:ztclserver$ $class:ztransformnode$", "# ---",
             "# %s: two mesh levels and a billboard (scripts/make_trees.py)" % kind,
             ".setlocalbox " + box, "new ztransformnode model", "\tsel model", "\t.setlocalbox " + box,
             "\tnew zlodnode lod", "\t\tsel lod"]
    lines += ["\t\t.appendthreshold %f" % t for t in k["thresholds"]]
    for name, body in levels:
        lines += ["\t\tnew ztransformnode %s" % name, "\t\t\tsel %s" % name]
        lines += ["\t\t\t" + l for l in body]
        lines += ["\t\tsel .."]
    lines += ["\tsel ..", "sel ..", "# ---", "# Eof", ""]
    return "\n".join(lines)


def main():
    meshes = os.path.join(ROOT, "meshes")
    comps = ["coord", "normal", "uv0"]
    for i, kind in enumerate(ORDER):
        tree_mesh(kind).write(os.path.join(meshes, "tree_%s.z3d2" % kind), comps)
        collide_mesh(kind).write(os.path.join(meshes, "tree_%s_c_0.z3d2" % kind), ["coord"])
        out = os.path.join(ROOT, "gfxlib", "trees")
        os.makedirs(out, exist_ok=True)
        with open(os.path.join(out, kind + ".z2"), "w") as f:
            f.write(resource(kind, i))
    billboard_mesh().write(os.path.join(meshes, "tree_billboards.z3d2"), comps + ["tangent", "binormal"])
    tex = os.path.join(ROOT, "textures", "trees")
    os.makedirs(tex, exist_ok=True)
    with open(os.path.join(tex, "billboards.dds"), "wb") as f:
        f.write(dds_a8r8g8b8(ATLAS_W, ATLAS_H, picture()))


if __name__ == "__main__":
    main()
