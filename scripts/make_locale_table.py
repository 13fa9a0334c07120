#!/usr/bin/env python3
"""Writes the locale table "export:data/tables/locale.xml" from its text
sources.

Usage: make_locale_table.py OUT.xml SOURCE...

Each source holds one text a line: key, English text, German text,
separated by tabs; blank lines and lines starting with '#' are skipped.
"{p}" in a key stands for the owner numbers 0, 1 and 2: the line gives
three keys with the same texts. The workbook's only sheet has the header
row "ID", "TextEn", "TextDe" and one row per key below it.

The game reads the cells in the Latin-1 code page, so every text must be
Latin-1; a key given twice, an empty text or a text outside Latin-1 stops
the script with the file and line, and nothing is written."""
import os
import sys


def fail(msg):
    sys.stderr.write("make_locale_table.py: %s\n" % msg)
    sys.exit(1)


def xml_text(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def read_sources(paths):
    rows, seen = [], {}
    for path in paths:
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                line = line.rstrip("\n")
                if not line.strip() or line.startswith("#"):
                    continue
                where = "%s:%d" % (path, number)
                cells = line.split("\t")
                if len(cells) != 3:
                    fail("%s: %d cells, 3 expected (key, English, German)" % (where, len(cells)))
                key, en, de = cells
                for text in (key, en, de):
                    if not text.strip():
                        fail("%s: empty cell" % where)
                    try:
                        text.encode("latin-1")
                    except UnicodeEncodeError:
                        fail("%s: text outside Latin-1: %r" % (where, text))
                keys = [key.replace("{p}", str(p)) for p in range(3)] if "{p}" in key else [key]
                for k in keys:
                    if k in seen:
                        fail("%s: key '%s' given twice (first at %s)" % (where, k, seen[k]))
                    seen[k] = where
                    rows.append((k, en, de))
    return rows


def workbook(rows):
    cell = lambda v: '<Cell><Data ss:Type="String">%s</Data></Cell>' % xml_text(v)
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet"',
           ' xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">',
           ' <Worksheet ss:Name="locale">',
           '  <Table ss:ExpandedColumnCount="3" ss:ExpandedRowCount="%d">' % (len(rows) + 1),
           "   <Row>" + cell("ID") + cell("TextEn") + cell("TextDe") + "</Row>"]
    for r in rows:
        out.append("   <Row>" + "".join(cell(v) for v in r) + "</Row>")
    out += ["  </Table>", " </Worksheet>", "</Workbook>"]
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) < 3:
        fail("usage: make_locale_table.py OUT.xml SOURCE...")
    out = sys.argv[1]
    text = workbook(read_sources(sys.argv[2:]))
    tmp = out + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
