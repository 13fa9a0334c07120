#!/usr/bin/env python3
"""Writes the stock grass and the sloped test field it grows on.

data/gfxlib/grass/meadow.z2       the grass library "grass/meadow": three
                                  plants (transform nodes with hint bit 0,
                                  each over a shape of one mesh group,
                                  shader "grass", both faces drawn)
data/meshes/grass_plants.z3d2     the plants: tufts of crossed blade quads
                                  (coord, normal, uv0, colour, tangent,
                                  binormal; the build packs normals, uvs and
                                  colours, the layout grass patches copy)
data/textures/grass/blades.dds    the blade picture, with alpha
data/gfxlib/environment/grassfield.z2  a sloped 160 x 160 m field whose
                                  multi-layered ground node carries
                                  "GrassLayer0" = "chn 0 lib grass/meadow"
data/meshes/grass_field.z3d2      its ground (coord, normal, uv0 tiled, uv1
                                  over the whole field for the weights)
data/textures/grass/field.dds     the field's ground colour (tiled)
data/textures/grass/field_weights.dds  where grass grows (red): everywhere
                                  but a winding path and a round clearing

Run it again after changing the grass; its outputs are committed.
"""
import math
import os
import random
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
FIELD = 160.0
STEPS = 40


class Mesh:
    def __init__(self):
        self.verts = []
        self.tris = []
        self.groups = []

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


def dds_a8r8g8b8(width, height, rows):
    header = struct.pack(
        "<4sIIIIIII44sIIIIIIIIIIIII", b"DDS ", 124, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000,
        height, width, width * 4, 0, 1, b"\0" * 44,
        32, 0x41, 0, 32, 0xff0000, 0xff00, 0xff, 0xff000000, 0x1000, 0, 0, 0, 0)
    return header + b"".join(bytes(p) for row in rows for p in row)


# plants: (blade quads, height, width, tint at the root)
PLANTS = [(3, 0.55, 0.6, (0.55, 0.7, 0.45)), (3, 0.8, 0.5, (0.5, 0.65, 0.4)), (4, 0.38, 0.7, (0.6, 0.75, 0.5))]


def plants():
    m = Mesh()
    for quads, height, width, root in PLANTS:
        m.begin()
        for q in range(quads):
            a = math.pi * q / quads
            dx, dz = math.cos(a) * width / 2, math.sin(a) * width / 2
            n = (-math.sin(a), 0.0, math.cos(a))
            t = (math.cos(a), 0.0, math.sin(a))
            b = (0.0, 1.0, 0.0)
            base = len(m.verts)
            lean = 0.08 * height
            for (x, y, z, u, v, c) in [(-dx, 0.0, -dz, 0.0, 1.0, root), (dx, 0.0, dz, 1.0, 1.0, root),
                                       (dx + lean * n[0], height, dz + lean * n[2], 1.0, 0.0, (1.0, 1.0, 1.0)),
                                       (-dx + lean * n[0], height, -dz + lean * n[2], 0.0, 0.0, (1.0, 1.0, 1.0))]:
                m.verts.append((x, y, z) + n + (u, v) + c + (1.0,) + t + b)
            m.tris += [(base, base + 1, base + 2), (base, base + 2, base + 3)]
        m.end()
    return m


def blades():
    """64 x 64 (b, g, r, a) rows: blades from the bottom up"""
    w = h = 64
    px = [[(0, 0, 0, 0)] * w for _ in range(h)]
    rnd = random.Random(11)
    for _ in range(14):
        x0 = rnd.uniform(4, w - 4)
        top = rnd.uniform(6, 30)
        bend = rnd.uniform(-10, 10)
        half = rnd.uniform(1.5, 3.0)
        shade = rnd.uniform(0.8, 1.1)
        for y in range(int(top), h):
            f = (h - 1 - y) / (h - 1 - top)          # 0 at the bottom, 1 at the tip
            cx = x0 + bend * f * f
            hw = half * (1.0 - f) + 0.3
            for x in range(int(cx - hw), int(cx + hw) + 1):
                if 0 <= x < w:
                    g = min(255, int((120 + 90 * f) * shade))
                    r = min(255, int((60 + 60 * f) * shade))
                    b = min(255, int((30 + 20 * f) * shade))
                    px[y][x] = (b, g, r, 255)
    return px


def height(x, z):
    """the field: rising to +x, with a long swell across"""
    return 0.07 * x + 2.0 * math.sin(z / 14.0) * math.cos(x / 23.0)


def field():
    m = Mesh()
    m.begin()
    step = FIELD / STEPS
    for j in range(STEPS + 1):
        for i in range(STEPS + 1):
            x, z = -FIELD / 2 + i * step, -FIELD / 2 + j * step
            e = 0.5
            nx = -(height(x + e, z) - height(x - e, z)) / (2 * e)
            nz = -(height(x, z + e) - height(x, z - e)) / (2 * e)
            ln = math.sqrt(nx * nx + 1 + nz * nz)
            m.verts.append((x, height(x, z), z, nx / ln, 1 / ln, nz / ln, x / 6.0, z / 6.0,
                            (x + FIELD / 2) / FIELD, (z + FIELD / 2) / FIELD))
    row = STEPS + 1
    for j in range(STEPS):
        for i in range(STEPS):
            a = j * row + i
            m.tris += [(a, a + row, a + 1), (a + 1, a + row, a + row + 1)]
    m.end()
    return m


def field_colour():
    rnd = random.Random(5)
    rows = []
    for y in range(64):
        row = []
        for x in range(64):
            s = rnd.uniform(0.85, 1.15)
            row.append((int(40 * s), int(105 * s), int(80 * s), 255))
        rows.append(row)
    return rows


def field_weights():
    """128 x 128 over the field; rows by z, columns by x"""
    n = 128
    rows = []
    for y in range(n):
        z = -FIELD / 2 + (y + 0.5) * FIELD / n
        row = []
        for x in range(n):
            wx = -FIELD / 2 + (x + 0.5) * FIELD / n
            path = abs(wx - 12.0 * math.sin(z / 20.0) - 6.0) < 2.5
            clearing = (wx + 30.0) ** 2 + (z - 25.0) ** 2 < 11.0 ** 2
            red = 0 if (path or clearing) else 255
            row.append((0, 0, red, 255))
        rows.append(row)
    return rows


LIBRARY = """# ---
# $parser:ztclserver$ $class:ztransformnode$
# ---
# the grass library "grass/meadow" (scripts/make_grass.py)
.setlocalbox 0.000000 0.400000 0.000000 0.400000 0.400000 0.400000
new ztransformnode model
	sel model
%s	sel ..
# ---
# Eof
"""

PLANT = """	new ztransformnode plant%d
		sel plant%d
		.addhints 1
		new zshapenode shape
			sel shape
			.setlocalbox 0.000000 0.400000 0.000000 0.400000 0.400000 0.400000
			.setshader "grass"
			.settexture "DiffMap0" "textures:grass/blades.dds"
			.setint "CullMode" 1
			.setmesh "meshes:grass_plants.zvx2"
			.setgroupindex %d
		sel ..
	sel ..
"""

GROUND = """# ---
# $parser:ztclserver$ $class:ztransformnode$
# ---
# a sloped field of grass (scripts/make_grass.py)
.setlocalbox 0.000000 0.000000 0.000000 80.000000 9.000000 80.000000
new ztransformnode model
	sel model
	.setlocalbox 0.000000 0.000000 0.000000 80.000000 9.000000 80.000000
	new zmultilayerednode ground
		sel ground
		.setlocalbox 0.000000 0.000000 0.000000 80.000000 9.000000 80.000000
		.setshader "grassground"
		.settexture "DiffMap0" "textures:grass/field.dds"
		.settexture "DiffMap1" "textures:grass/field_weights.dds"
		.setint "CullMode" 1
		.setmesh "meshes:grass_field.zvx2"
		.setgroupindex 0
		.setstringattr "GrassLayer0" "chn 0 lib grass/meadow"
	sel ..
sel ..
# ---
# Eof
"""


def main():
    meshes = os.path.join(ROOT, "meshes")
    plants().write(os.path.join(meshes, "grass_plants.z3d2"), ["coord", "normal", "uv0", "color", "tangent", "binormal"])
    field().write(os.path.join(meshes, "grass_field.z3d2"), ["coord", "normal", "uv0", "uv1"])
    tex = os.path.join(ROOT, "textures", "grass")
    os.makedirs(tex, exist_ok=True)
    for name, (w, h, rows) in {"blades.dds": (64, 64, blades()), "field.dds": (64, 64, field_colour()),
                               "field_weights.dds": (128, 128, field_weights())}.items():
        with open(os.path.join(tex, name), "wb") as f:
            f.write(dds_a8r8g8b8(w, h, rows))
    lib = os.path.join(ROOT, "gfxlib", "grass")
    os.makedirs(lib, exist_ok=True)
    with open(os.path.join(lib, "meadow.z2"), "w") as f:
        f.write(LIBRARY % "".join(PLANT % (i, i, i) for i in range(len(PLANTS))))
    with open(os.path.join(ROOT, "gfxlib", "environment", "grassfield.z2"), "w") as f:
        f.write(GROUND)


if __name__ == "__main__":
    main()
