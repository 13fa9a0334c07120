#!/usr/bin/env python3
"""Makes the seeds of fuzz/world_database_fuzz.cc in fuzz/corpus/world_database/.

Each seed is a role byte (0: a save, 1: a static database) and a small
SQLite file: the tables the program reads, each with a row or two, and one
hostile change (a view in a table's place, an endless view, a missing
table, a trigger, a name or a text past its bound, a column missing) or one page
overwritten. A table past the rows a query may give is megabytes, too big
for a seed: the program's tests make one.
"""
import os
import sqlite3
import sys
import tempfile

ENDLESS = "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c)"

GAME = [
    'CREATE TABLE "_Instance_Levels" ("Id" TEXT PRIMARY KEY ON CONFLICT REPLACE, "Center" BLOB, "Extents" BLOB, '
    '"_Layers" TEXT, "NavMesh" TEXT)',
    "INSERT INTO _Instance_Levels(Id) VALUES ('test'), ('seed')",
    'CREATE TABLE "_Instance_StrategyCamera" ("Guid" BLOB PRIMARY KEY ON CONFLICT REPLACE, "Id" TEXT, "Name" TEXT, '
    '"_Level" TEXT, "_Layers" TEXT, "Transform" BLOB, "CameraFocus" INTEGER, "InputFocus" INTEGER)',
    "INSERT INTO _Instance_StrategyCamera(Guid, Id, _Level) VALUES (zeroblob(16), 'cam', 'seed')",
    'CREATE TABLE "_Instance_Marker" ("Guid" BLOB PRIMARY KEY ON CONFLICT REPLACE, "Id" TEXT, "Name" TEXT, '
    '"_Level" TEXT, "_Layers" TEXT, "Graphics" TEXT, "Transform" BLOB)',
    "INSERT INTO _Instance_Marker(Guid, Id, _Level) VALUES (x'000102030405060708090a0b0c0d0e0f', 'mark', 'seed')",
]

STATIC = [
    'CREATE TABLE "_Categories" ("CategoryName" TEXT PRIMARY KEY ON CONFLICT REPLACE, "IsVirtualCategory" INTEGER, '
    '"IsSpecialCategory" INTEGER, "CategoryTemplateTable" TEXT, "CategoryInstanceTable" TEXT)',
    "INSERT INTO _Categories VALUES ('Levels', 0, 0, '_Template_Levels', ''), "
    "('Marker', 0, 0, '_Template_Marker', '_Instance_Marker'), ('StrategyCamera', 0, 0, '', '_Instance_StrategyCamera')",
    'CREATE TABLE "_Template_Levels" ("Id" TEXT PRIMARY KEY ON CONFLICT REPLACE, "Name" TEXT)',
    "INSERT INTO _Template_Levels VALUES ('test', 'Test')",
    'CREATE TABLE "_Template_Marker" ("Id" TEXT PRIMARY KEY ON CONFLICT REPLACE, "Graphics" TEXT)',
    "INSERT INTO _Template_Marker VALUES ('mark', 'marker')",
]

SEEDS = {
    # role 0: saves
    "save_sound": (0, GAME, []),
    "save_camera_endless_view": (0, GAME, [
        "DROP TABLE _Instance_StrategyCamera",
        "CREATE VIEW _Instance_StrategyCamera AS " + ENDLESS + " SELECT 'L'||n AS _Level FROM c"]),
    "save_marker_billion_view": (0, GAME, [
        "DROP TABLE _Instance_Marker",
        "CREATE VIEW _Instance_Marker AS " + ENDLESS + " SELECT randomblob(16) AS Guid, 'seed' AS _Level FROM c LIMIT 1000000000"]),
    "save_levels_view": (0, GAME, [
        "DROP TABLE _Instance_Levels", "CREATE VIEW _Instance_Levels AS SELECT 'test' AS Id"]),
    "save_no_levels": (0, GAME, ["DROP TABLE _Instance_Levels"]),
    "save_no_marker": (0, GAME, ["DROP TABLE _Instance_Marker"]),
    "save_trigger": (0, GAME, [
        "CREATE TRIGGER spin AFTER INSERT ON _Instance_Marker BEGIN INSERT INTO _Instance_Marker(Guid) "
        "SELECT randomblob(16) FROM (" + ENDLESS + " SELECT n FROM c); END"]),
    "save_marker_text_guid": (0, GAME, ["INSERT INTO _Instance_Marker(Guid, _Level) VALUES ('text', 'seed')"]),
    # role 1: static databases
    "static_sound": (1, STATIC, []),
    "static_no_categories": (1, STATIC, ["DROP TABLE _Categories"]),
    "static_categories_view": (1, STATIC, [
        "DROP TABLE _Categories",
        "CREATE VIEW _Categories AS " + ENDLESS + " SELECT 'C'||n AS CategoryName, 0 AS IsVirtualCategory, "
        "0 AS IsSpecialCategory, '' AS CategoryTemplateTable, '' AS CategoryInstanceTable FROM c"]),
    "static_no_template_levels": (1, STATIC, ["DROP TABLE _Template_Levels"]),
    "static_template_endless_view": (1, STATIC, [
        "DROP TABLE _Template_Marker",
        "CREATE VIEW _Template_Marker AS " + ENDLESS + " SELECT 'M'||n AS Id FROM c"]),
    "static_instance_named_levels": (1, STATIC, [
        "INSERT INTO _Categories VALUES ('Odd', 0, 0, '', '_Instance_Levels')"]),
    "static_instance_named_sqlite": (1, STATIC, [
        "INSERT INTO _Categories VALUES ('Odd', 0, 0, '', 'sqlite_master')"]),
    # a name past its bound, a list with a name past it, a column the program reads missing
    "static_long_graphics": (1, STATIC, ["UPDATE _Template_Marker SET Graphics = 'markers/' || hex(zeroblob(300))"]),
    "static_long_category_name": (1, STATIC, [
        "INSERT INTO _Categories VALUES (hex(zeroblob(150)), 0, 0, '', '')"]),
    "static_no_category_name": (1, STATIC, [
        "CREATE TABLE c AS SELECT IsVirtualCategory, IsSpecialCategory, CategoryTemplateTable, CategoryInstanceTable "
        "FROM _Categories", "DROP TABLE _Categories", "ALTER TABLE c RENAME TO _Categories"]),
    "static_template_no_id": (1, STATIC, [
        "CREATE TABLE m AS SELECT Graphics FROM _Template_Marker", "DROP TABLE _Template_Marker",
        "ALTER TABLE m RENAME TO _Template_Marker"]),
    "save_long_graphics_list": (0, GAME, ["UPDATE _Instance_Marker SET Graphics = 'a;' || hex(zeroblob(2100))"]),
    # past its bound in a row of a level no start loads: a name, a text
    "save_long_name_other_level": (0, GAME, [
        "INSERT INTO _Instance_Marker(Guid, Id, Name, _Level) VALUES (x'0f0e0d0c0b0a09080706050403020100', 'mark', "
        "hex(zeroblob(150)), 'other')"]),
    "save_long_text_other_level": (0, GAME, [
        "ALTER TABLE _Instance_Marker ADD COLUMN LocaText TEXT",
        "INSERT INTO _Instance_Marker(Guid, Id, _Level, LocaText) VALUES (x'0f0e0d0c0b0a09080706050403020100', 'mark', "
        "'other', hex(zeroblob(33000)))"]),
}


# seeds with one page overwritten: the root of a table, or the middle page
DAMAGED = {
    "save_damaged_levels_root": (0, GAME, "_Instance_Levels"),
    "save_damaged_camera_root": (0, GAME, "_Instance_StrategyCamera"),
    "save_damaged_middle_page": (0, GAME, None),
    "static_damaged_template_levels_root": (1, STATIC, "_Template_Levels"),
}


def damage(data, table):
    """The file with the table's root page (the middle page for None) overwritten."""
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "seed.db4")
        with open(path, "wb") as f:
            f.write(data)
        db = sqlite3.connect(path)
        size = db.execute("PRAGMA page_size").fetchone()[0]
        if table is None:
            page = db.execute("PRAGMA page_count").fetchone()[0] // 2
        else:
            page = db.execute("SELECT rootpage FROM sqlite_master WHERE name=?", (table,)).fetchone()[0]
        db.close()
    return data[:(page - 1) * size] + b"\xa5" * size + data[page * size:]


def make(sql):
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "seed.db4")
        db = sqlite3.connect(path)
        db.execute("PRAGMA page_size=512")
        for s in sql:
            db.execute(s)
        db.commit()
        db.close()
        with open(path, "rb") as f:
            return f.read()


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "fuzz", "corpus", "world_database")
    os.makedirs(out, exist_ok=True)
    for name, (role, base, change) in sorted(SEEDS.items()):
        with open(os.path.join(out, name), "wb") as f:
            f.write(bytes([role]) + make(base + change))
    for name, (role, base, table) in sorted(DAMAGED.items()):
        with open(os.path.join(out, name), "wb") as f:
            f.write(bytes([role]) + damage(make(base), table))
    # a file that is no database, in each role
    for role, name in ((0, "save_not_a_database"), (1, "static_not_a_database")):
        with open(os.path.join(out, name), "wb") as f:
            f.write(bytes([role]) + b"SQLite format 3\0 but no more")


if __name__ == "__main__":
    main()
