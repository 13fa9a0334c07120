#!/usr/bin/env python3
"""Makes the seeds of fuzz/world_start_fuzz.cc in fuzz/corpus/world_start/.

Each seed is a role byte (0: a save, 1: a static database, 3: a static
database played on the map without owner 1's rows of a unit) and a world
database made from the stock ones in data/db/ (built by the world_databases
target): the stock game with a few of its trees (its rows of every other
table kept), or the stock static database, each with one change that sends
the start down another road (a category, template or table left out, a
value out of the ordinary).

  make_world_start_seeds.py [OUT] [--cases DIR]

--cases DIR also writes the start's known faulty cases to DIR (none
now); they join the corpus once the start refuses them cleanly.
"""
import os
import sqlite3
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DB = os.path.join(HERE, "..", "data", "db")
TREES = 12

SEEDS = {
    # role 0: saves over the stock current game
    "save_stock": (0, []),
    "save_no_environment_rows": (0, ["DELETE FROM _Instance_Environment"]),
    "save_level_box_inverted": (0, ["UPDATE _Instance_Levels SET Extents = x'000080C20000804100008042' WHERE Id = 'test'"]),
    # a save without the row of its current level, or with it twice
    "save_without_its_level": (0, ["UPDATE _Instance_Levels SET Id = Id || '_' WHERE Id <> 'weather3'"]),
    "save_its_level_twice": (0, ["INSERT INTO _Instance_Levels SELECT * FROM _Instance_Levels WHERE Id = 'test'"]),
    # role 1: static databases a new game starts with
    "static_stock": (1, []),
    "static_no_environment_category": (1, ["DELETE FROM _Categories WHERE CategoryName = '_Environment'"]),
    "static_no_terrain_templates": (1, ["DELETE FROM _Template_Terrain"]),
    "static_no_unit_templates": (1, ["DELETE FROM _Template_Units"]),
    "static_grass_many_variations": (1, [
        "UPDATE _Template_Terrain SET Graphics = Graphics || replace(hex(zeroblob(40)), '00', ';terrain/t_grass') "
        "WHERE Id = 'Grass'"]),
    "static_no_camera_category": (1, ["DELETE FROM _Categories WHERE CategoryName = 'StrategyCamera'"]),
    "static_category_without_blueprint": (1, ["INSERT INTO _Categories VALUES ('Stray', 0, 0, '', '_Instance_StrategyCamera')"]),
    # no level: the new game has no start level
    "static_no_level_templates": (1, ["DELETE FROM _Template_Levels"]),
    "static_no_categories": (1, ["DELETE FROM _Categories"]),
    "static_levels_no_start_level_column": (1, ["ALTER TABLE _Template_Levels DROP COLUMN StartLevel"]),
    # a start level the new game's database has no row of
    "static_start_level_not_in_the_game": (1, ["UPDATE _Template_Levels SET Id = Id || '~' WHERE StartLevel = 1"]),
    # a save of a game before a category existed: its table is made with the columns of its entities
    "save_no_map_border_table": (0, ["DROP TABLE _Instance_MapBorder"]),
    # instance tables without a column every entity made from a template has
    "save_instance_tables_no_transform": (0, ["ALTER TABLE _Instance_%s DROP COLUMN Transform" % t
                                               for t in ("MapBorder", "Units", "Buildings", "Terrain")]),
    # a static database without the cursor's template
    "static_no_cursor_template": (1, ["DELETE FROM _Template_Cursor"]),
    # a category row without a name
    "static_category_empty_name": (1, ["UPDATE _Categories SET CategoryName = '' WHERE CategoryName = 'Marker'"]),
    # a template value that becomes an object path
    "static_graphics_600_bytes": (1, ["UPDATE _Template_Buildings SET Graphics = 'buildings/' || "
                                      "replace(hex(zeroblob(300)), '00', 'ab')"]),
    "save_environment_graphics_600_bytes": (0, ["UPDATE _Instance_Environment SET Graphics = 'environment/' || "
                                                "replace(hex(zeroblob(300)), '00', 'ab')"]),
    # a column the categories' load needs
    "static_categories_no_name": (1, ["ALTER TABLE _Categories RENAME COLUMN CategoryName TO Name"]),
    # a category row naming another category's tables; empty template tables
    "static_units_category_names_terrain_tables": (1, [
        "UPDATE _Categories SET CategoryTemplateTable = '_Template_Terrain', CategoryInstanceTable = '_Instance_Terrain' "
        "WHERE CategoryName = 'Units'"]),
    "static_terrain_category_names_units_tables": (1, [
        "UPDATE _Categories SET CategoryTemplateTable = '_Template_Units', CategoryInstanceTable = '_Instance_Units' "
        "WHERE CategoryName = 'Terrain'"]),
    "static_no_building_templates": (1, ["DELETE FROM _Template_Buildings"]),
    # role 3: a new game on the map without owner 1's rows of its first unit
    "static_stock_map_without_owner_1_rows": (3, []),
    # the chapter's story rows: none of the map, twice, a balancing set past its bound or no folder name
    "static_story_names_no_map": (1, ["UPDATE _Template_Story SET MapName = MapName || '_gone'"]),
    "static_story_map_twice": (1, ["INSERT INTO _Template_Story SELECT Id || '_again', MapName, KIBalancingSet FROM _Template_Story WHERE MapName = '02_crossroads_1'"]),
    "static_story_set_600_bytes": (1, ["UPDATE _Template_Story SET KIBalancingSet = replace(hex(zeroblob(300)), '00', 'ab')"]),
    "static_story_set_not_a_folder": (1, ["UPDATE _Template_Story SET KIBalancingSet = '../story02'"]),
    "static_no_story_table": (1, ["DROP TABLE _Template_Story"]),
}

CASES = {}


def make(role, change):
    source = os.path.join(DB, "game.db4" if 0 == role & 1 else "static.db4")
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "seed.db4")
        src = sqlite3.connect(source)
        db = sqlite3.connect(path)
        src.backup(db)
        src.close()
        if 0 == role & 1:
            db.execute("DELETE FROM _Instance_Tree WHERE rowid NOT IN (SELECT rowid FROM _Instance_Tree LIMIT %d)" % TREES)
        for s in change:
            db.execute(s)
        db.commit()
        db.execute("PRAGMA page_size=1024")
        db.execute("VACUUM")
        db.close()
        with open(path, "rb") as f:
            return bytes([role]) + f.read()


def damaged(seed):
    """the seed with one page of its tables' b-tree overwritten"""
    page = 1024
    data = bytearray(seed)
    at = 1 + 3 * page
    data[at:at + page] = b"\xff" * page
    return bytes(data)


def write(out, seeds):
    os.makedirs(out, exist_ok=True)
    for name, (role, change) in sorted(seeds.items()):
        with open(os.path.join(out, name), "wb") as f:
            f.write(make(role, change))


def main():
    args = sys.argv[1:]
    cases = None
    if "--cases" in args:
        i = args.index("--cases")
        cases = args[i + 1]
        del args[i:i + 2]
    out = args[0] if args else os.path.join(HERE, "..", "fuzz", "corpus", "world_start")
    write(out, SEEDS)
    with open(os.path.join(out, "save_damaged_page"), "wb") as f:
        f.write(damaged(make(0, [])))
    if cases:
        write(cases, CASES)


if __name__ == "__main__":
    main()
