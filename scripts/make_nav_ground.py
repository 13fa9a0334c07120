#!/usr/bin/env python3
"""Writes the walkable ground of a level as a z3d2 mesh for znavmap: a square
grid of nodes, each cell cut into two triangles.

    make_nav_ground.py out.z3d2 half_size spacing height

The bundled level "test" stands on a ground 128 units wide with its top at
y = 0.1; its navigation map covers it up to 4 units from the edge.
"""
import sys


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    out, half, spacing, height = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
    n = int(round(2 * half / spacing)) + 1
    verts = [(-half + x * spacing, height, -half + z * spacing) for z in range(n) for x in range(n)]
    tris = []
    for z in range(n - 1):
        for x in range(n - 1):
            a = z * n + x
            b, c = a + 1, a + n
            d = c + 1
            tris += [(a, d, b), (a, c, d)]
    with open(out, "w") as f:
        f.write("type z3d2\nnumgroups 1\nnumvertices %d\nvertexwidth 3\nnumtris %d\nnumedges 0\n" % (len(verts), len(tris)))
        f.write("vertexcomps coord \ng 0 %d 0 %d 0 0\n" % (len(verts), len(tris)))
        for v in verts:
            f.write("v %g %g %g \n" % v)
        for t in tris:
            f.write("t %d %d %d \n" % t)


if __name__ == "__main__":
    main()
