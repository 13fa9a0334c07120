#!/usr/bin/env python3
"""Makes the bundled world databases from their text source.

    make_world_db.py SOURCE.json EXPORT_DIR

writes, below EXPORT_DIR (the folder "export:" names):
  db/static.db4        "_Attributes", "_Categories" and the template tables
  db/game.db4          the pristine game database a new game copies
  db/locale.db4, db/locale_<lang>.db4   "_Locale" (LocaId, LocaText)
  data/tables/blueprints.xml

"forests" entries add rows of placed trees to a game table: "count" trees
of the given "kinds" (tree resource, collide resource) on "level", spread
at random ("seed") over the "area" rectangle [x0, z0, x1, z1] outside the
"clear" rectangle, each turned about the up axis and scaled uniformly
between the two "scale" values, standing at the height "y" (0 when not
given). Several forests of one level number their trees on.

Tables are laid out as the program's own database layer lays them out:
one column per attribute, typed by the attribute's value type, the key
column "PRIMARY KEY ON CONFLICT REPLACE", no defaults. Each file is built
under a temporary name and renamed into place, so a failed run leaves the
previous file."""
import json
import math
import os
import random
import sqlite3
import struct
import sys
import uuid
from xml.sax.saxutils import quoteattr

SQL_TYPES = {
    "int": "INTEGER", "bool": "INTEGER", "float": "REAL", "string": "TEXT",
    "vector3": "BLOB", "vector4": "BLOB", "matrix44": "BLOB", "blob": "BLOB", "guid": "BLOB",
}


def fail(msg):
    sys.stderr.write("make_world_db.py: %s\n" % msg)
    sys.exit(1)


def matrix(value):
    if isinstance(value, dict):
        m = [1.0, 0, 0, 0, 0, 1.0, 0, 0, 0, 0, 1.0, 0, 0, 0, 0, 1.0]
        m[12:15] = value.get("pos", [0, 0, 0])
        return m
    if len(value) != 16:
        fail("a matrix needs 16 numbers: %r" % (value,))
    return value


def floats(values, count):
    if len(values) != count:
        fail("%d numbers expected: %r" % (count, values))
    return struct.pack("<%df" % count, *[float(v) for v in values])


def guid(text):
    # the GUID layout: 32-bit and two 16-bit fields little-endian, then 8 bytes
    return uuid.UUID(text).bytes_le


def encode(type_name, value, where):
    if type_name in ("int", "bool"):
        return int(value)
    if type_name == "float":
        return float(value)
    if type_name == "string":
        if not isinstance(value, str):
            fail("%s: text expected" % where)
        return value
    if type_name == "vector3":
        return floats(value, 3)
    if type_name == "vector4":
        return floats(value, 4)
    if type_name == "matrix44":
        return floats(matrix(value), 16)
    if type_name == "guid":
        return guid(value)
    if type_name == "blob":
        if "matrices" in value:
            return b"".join(floats(matrix(m), 16) for m in value["matrices"])
        if "guids" in value:
            return b"".join(guid(g) for g in value["guids"])
        fail("%s: a blob is {\"matrices\": [...]} or {\"guids\": [...]}" % where)
    fail("%s: unknown type '%s'" % (where, type_name))


def forest_rows(forest, first=0):
    """the rows of one forest: Guid, _ID, _Level, _Layers, Graphics, Physics, Transform;
    the trees' ids count from first"""
    rnd = random.Random(forest["seed"])
    x0, z0, x1, z1 = forest["area"]
    cx0, cz0, cx1, cz1 = forest["clear"]
    s0, s1 = forest["scale"]
    y = float(forest.get("y", 0.0))
    rows = []
    while len(rows) < forest["count"]:
        x, z = rnd.uniform(x0, x1), rnd.uniform(z0, z1)
        if cx0 <= x <= cx1 and cz0 <= z <= cz1:
            continue
        kind, collide = forest["kinds"][rnd.randrange(len(forest["kinds"]))]
        a = rnd.uniform(0.0, 2.0 * math.pi)
        sc = rnd.uniform(s0, s1)
        c, sn = math.cos(a) * sc, math.sin(a) * sc
        n = len(rows)
        gid = str(uuid.UUID(int=(forest["seed"] << 64) | (0x7ee << 32) | n))
        rows.append(["{%s}" % gid, "%s_tree_%d" % (forest["level"], first + n), forest["level"], "", kind, collide,
                     [c, 0, -sn, 0, 0, sc, 0, 0, sn, 0, c, 0, x, y, z, 1]])
    return rows


def write_table(db, types, table):
    name = table["table"]
    primary = table.get("primary")
    columns = table["columns"]
    defs = []
    for c in columns:
        if c not in types:
            fail("table %s: column '%s' has no type" % (name, c))
        d = '"%s" %s' % (c, SQL_TYPES[types[c]])
        if c == primary:
            d += " PRIMARY KEY ON CONFLICT REPLACE"
        defs.append(d)
    db.execute("CREATE TABLE '%s' ( %s)" % (name, ",".join(defs)))
    sql = "INSERT INTO %s (%s) VALUES (%s)" % (
        name, ",".join('"%s"' % c for c in columns), ",".join("?" * len(columns)))
    for i, row in enumerate(table.get("rows", [])):
        if len(row) != len(columns):
            fail("table %s, row %d: %d values for %d columns" % (name, i, len(row), len(columns)))
        db.execute(sql, [encode(types[c], v, "table %s, row %d, %s" % (name, i, c))
                         for c, v in zip(columns, row)])


def build_db(path, fill):
    tmp = path + ".tmp"
    if os.path.exists(tmp):
        os.remove(tmp)
    db = sqlite3.connect(tmp)
    try:
        fill(db)
        db.commit()
    finally:
        db.close()
    os.replace(tmp, path)


def write_text(path, text):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


def main():
    if len(sys.argv) != 3:
        fail("usage: make_world_db.py SOURCE.json EXPORT_DIR")
    with open(sys.argv[1], encoding="utf-8") as f:
        src = json.load(f)
    export = sys.argv[2]
    types = dict(src["types"])
    for name, type_name, _ in src.get("dynamic", []):
        types[name] = type_name
    os.makedirs(os.path.join(export, "db"), exist_ok=True)
    os.makedirs(os.path.join(export, "data", "tables"), exist_ok=True)

    def fill_static(db):
        write_table(db, types, {
            "table": "_Attributes",
            "columns": ["AttrName", "AttrType", "AttrReadWrite", "AttrDynamic"],
            "rows": [[n, t, rw, True] for n, t, rw in src.get("dynamic", [])],
        })
        for table in src["static"]:
            write_table(db, types, table)

    def fill_game(db):
        for table in src["game"]:
            table = dict(table)
            planted = {}
            for forest in src.get("forests", []):
                if forest["table"] == table["table"]:
                    rows = forest_rows(forest, planted.get(forest["level"], 0))
                    planted[forest["level"]] = planted.get(forest["level"], 0) + len(rows)
                    table["rows"] = list(table.get("rows", [])) + rows
            write_table(db, types, table)

    build_db(os.path.join(export, "db", "static.db4"), fill_static)
    build_db(os.path.join(export, "db", "game.db4"), fill_game)
    for lang, texts in src.get("locale", {}).items():
        name = "locale_%s.db4" % lang if lang else "locale.db4"
        build_db(os.path.join(export, "db", name), lambda db, texts=texts: write_table(db, types, {
            "table": "_Locale", "primary": "LocaId", "columns": ["LocaId", "LocaText"],
            "rows": sorted([k, v] for k, v in texts.items()),
        }))

    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<BluePrints>"]
    for bp in src.get("blueprints", []):
        lines.append("  <Entity type=%s cppclass=%s>" % (quoteattr(bp["type"]), quoteattr(bp["cppclass"])))
        for p in bp.get("properties", []):
            lines.append("    <Property type=%s/>" % quoteattr(p))
        lines.append("  </Entity>")
    lines.append("</BluePrints>")
    write_text(os.path.join(export, "data", "tables", "blueprints.xml"), "\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
