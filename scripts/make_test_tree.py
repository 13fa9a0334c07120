#!/usr/bin/env python3
"""Makes a test data tree: the bundled tree with test levels of its own.

    make_test_tree.py OUT [--startup FILE.tcl] [FRAGMENT.json ...]

OUT/data mirrors the repository's data/ through symbolic links, except for
what the fragments change: the world databases and the blueprints are made
anew (scripts/make_world_db.py) from data/db/src/world.json with every
fragment merged in, and the files beside a fragment ("sequences/*.xml")
are linked into OUT/data. Without fragments the sequencer's test level
(tests/data/sequencer/seqtest.json) is used. Start a program on it with

    HALVANE_HOME=OUT build/release/apps/fwapp/fwapp -level seqtest

A fragment has the keys of world.json: "types" are added; "static" and
"game" list tables whose rows are appended to the bundled table of that
name (an empty one takes the fragment's "columns"), or that are added
whole when the bundled world has no such table;
"blueprints" are appended; "onlyLevels" keeps just these rows of
"_Template_Levels" and the start level's, so that a match of the game program, which plays on a
random level of that table, plays on a test level; "about" is ignored.

    HALVANE_HOME=OUT scripts/play -novideo -map "'river_duel'"

--startup appends a Tcl file to the copy's start-up script
(OUT/data/scripts/startup.tcl); procedures it defines replace the
bundled ones of the same name."""
import json
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data")
GENERATED = {"db", os.path.join("data", "tables", "blueprints.xml")}


def merge(world, fragment):
    world["types"].update(fragment.get("types", {}))
    for section in ("static", "game"):
        tables = {t["table"]: t for t in world[section]}
        for t in fragment.get(section, []):
            if t["table"] in tables:
                into = tables[t["table"]]
                # an empty bundled table takes the fragment's columns
                if "columns" in t and not into["rows"]:
                    into["columns"] = t["columns"]
                into["rows"].extend(t["rows"])
            else:
                world[section].append(t)
    world["blueprints"].extend(fragment.get("blueprints", []))
    only = fragment.get("onlyLevels")
    if only:
        for t in world["static"]:
            if t["table"] == "_Template_Levels":
                # the start level stays: the program opens its menus there
                start = t["columns"].index("StartLevel")
                t["rows"] = [r for r in t["rows"] if r[0] in only or r[start]]


def mirror(src, dst, rel=""):
    """Links every entry of src into dst, descending only where a generated file lies."""
    os.makedirs(dst, exist_ok=True)
    for name in sorted(os.listdir(src)):
        r = os.path.join(rel, name)
        if r in GENERATED:
            continue
        s = os.path.join(src, name)
        d = os.path.join(dst, name)
        if any(g.startswith(r + os.sep) for g in GENERATED):
            mirror(s, d, r)
        else:
            os.symlink(s, d)


def main():
    if len(sys.argv) < 2:
        sys.stderr.write(__doc__)
        sys.exit(2)
    out = os.path.abspath(sys.argv[1])
    args = sys.argv[2:]
    startup = None
    if "--startup" in args:
        i = args.index("--startup")
        if i + 1 >= len(args):
            sys.stderr.write(__doc__)
            sys.exit(2)
        startup = os.path.abspath(args[i + 1])
        del args[i:i + 2]
    fragments = args or [os.path.join(ROOT, "tests", "data", "sequencer", "seqtest.json")]
    data = os.path.join(out, "data")
    if os.path.lexists(data):
        shutil.rmtree(data)
    mirror(DATA, data)
    # "proj:export/" is the data tree, as in the repository
    export = os.path.join(out, "export")
    if not os.path.lexists(export):
        os.symlink("data", export)
    # "home:bin/" holds the viewer tools' standard light
    bin_dir = os.path.join(out, "bin")
    if not os.path.lexists(bin_dir):
        os.symlink(os.path.join(ROOT, "bin"), bin_dir)
    with open(os.path.join(DATA, "db", "src", "world.json"), encoding="utf-8") as f:
        world = json.load(f)
    for path in fragments:
        with open(path, encoding="utf-8") as f:
            merge(world, json.load(f))
        # the files beside the fragment ("sequences/...") join the tree
        here = os.path.dirname(os.path.abspath(path))
        for sub in sorted(os.listdir(here)):
            if os.path.isdir(os.path.join(here, sub)) and not os.path.lexists(os.path.join(data, sub)):
                os.symlink(os.path.join(here, sub), os.path.join(data, sub))
    os.makedirs(os.path.join(data, "db", "src"))
    merged = os.path.join(data, "db", "src", "world.json")
    with open(merged, "w", encoding="utf-8") as f:
        json.dump(world, f, indent=1)
    subprocess.check_call([sys.executable, os.path.join(ROOT, "scripts", "make_world_db.py"), merged, data])
    if startup:
        # the scripts folder becomes a copy of its own, with the addition at the end
        scripts = os.path.join(data, "scripts")
        os.unlink(scripts)
        shutil.copytree(os.path.join(DATA, "scripts"), scripts)
        with open(startup, encoding="utf-8") as f:
            extra = f.read()
        with open(os.path.join(scripts, "startup.tcl"), "a", encoding="utf-8") as f:
            f.write("\n" + extra)
    print(data)


if __name__ == "__main__":
    main()
