#!/usr/bin/env python3
"""Writes the zip fixtures of the I/O tests into this folder.

Run from this folder; needs the zip command for the encrypted archive.
Each archive "<name>.zip" holds entries below "<name>/", so that it
stands for the folder <name> beside it.
"""
import os
import struct
import subprocess
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
STAMP = (2020, 1, 1, 0, 0, 0)


def write(name, entries, method=zipfile.ZIP_DEFLATED):
    path = os.path.join(HERE, name)
    with zipfile.ZipFile(path, "w", method) as z:
        for entry, data in entries:
            info = zipfile.ZipInfo(entry, STAMP)
            info.compress_type = method
            info.external_attr = (0o40755 << 16) | 0x10 if entry.endswith("/") else 0o644 << 16
            z.writestr(info, data)
    return path


def patch(path, offset, fmt, value):
    with open(path, "r+b") as f:
        f.seek(offset)
        f.write(struct.pack(fmt, value))


def central_dir(path):
    """Offsets of each central-directory record and of the end record."""
    data = open(path, "rb").read()
    end = data.rfind(b"PK\x05\x06")
    cd_offset = struct.unpack_from("<I", data, end + 16)[0]
    records = []
    p = cd_offset
    while data[p:p + 4] == b"PK\x01\x02":
        records.append(p)
        n, m, k = struct.unpack_from("<HHH", data, p + 28)
        p += 46 + n + m + k
    return data, records, end


# the same tree listed three ways
write("tree_dirfirst.zip", [("tree_dirfirst/a/", b""), ("tree_dirfirst/a/b.txt", b"b")])
write("tree_fileonly.zip", [("tree_fileonly/a/b.txt", b"b")])
write("tree_filefirst.zip", [("tree_filefirst/a/b.txt", b"b"), ("tree_filefirst/a/", b"")])

xml = b'<?xml version="1.0"?>\n<Table name="a">\n  <Row id="1"/>\n  <Row id="2"/>\n</Table>\n'
write("export.zip", [
    ("export/data/tables/a.xml", xml),
    ("export/data/tables/b.xml", b"<Table/>\n"),
    ("export/data/ten.bin", b"0123456789"),
    ("export/data/empty.txt", b""),
    ("export/data/Z.txt", b"z" * 5000),
    ("export/data/sub/", b""),
    ("export/data/sub/inner.txt", b"inner"),
])
# a second archive over the same folder; "export" sorts before "export2"
write("export2.zip", [("export/data/ten.bin", b"ABCDEFGHIJ"), ("export/data/only2.txt", b"2")])
write("stored.zip", [("stored/s.txt", b"stored bytes")], zipfile.ZIP_STORED)

# one entry whose compressed bytes are damaged: the checksum fails
path = write("damaged.zip", [("damaged/good.txt", b"good " * 100), ("damaged/bad.txt", b"bad " * 100)])
data = open(path, "rb").read()
local = data.find(b"PK\x03\x04damaged/bad.txt"[:4], data.find(b"damaged/bad.txt") - 30)
name_len, extra_len = struct.unpack_from("<HH", data, local + 26)
payload = local + 30 + name_len + extra_len
with open(path, "r+b") as f:
    f.seek(payload + 3)
    b = f.read(1)
    f.seek(payload + 3)
    f.write(bytes([b[0] ^ 0x55]))

# an entry whose directory claims 2 GB uncompressed
path = write("badsize.zip", [("badsize/big.bin", b"x" * 1000), ("badsize/ok.txt", b"ok")])
data, records, end = central_dir(path)
patch(path, records[0] + 24, "<I", 0x7FFF0000)
# a stored entry whose sizes disagree
path = write("badstored.zip", [("badstored/s.bin", b"y" * 100)], zipfile.ZIP_STORED)
data, records, end = central_dir(path)
patch(path, records[0] + 24, "<I", 100000)

# a name too long for the name buffer beside a normal one
write("longname.zip", [("longname/" + "n" * 600, b"long"), ("longname/ok.txt", b"ok")])

# not a zip at all
with open(os.path.join(HERE, "notazip.zip"), "wb") as f:
    f.write(b"this is not a zip archive\n" * 10)

# a central directory that claims more entries than it holds
path = write("brokendir.zip", [("brokendir/a.txt", b"a"), ("brokendir/b.txt", b"b")])
data, records, end = central_dir(path)
patch(path, end + 8, "<H", 3)
patch(path, end + 10, "<H", 3)

# an encrypted entry (password "letmein")
with tempfile.TemporaryDirectory() as tmp:
    os.makedirs(os.path.join(tmp, "secret"))
    with open(os.path.join(tmp, "secret", "pw.txt"), "wb") as f:
        f.write(b"hidden text")
    out = os.path.join(HERE, "secret.zip")
    if os.path.exists(out):
        os.remove(out)
    subprocess.check_call(["zip", "-q", "-X", "-P", "letmein", out, "secret/pw.txt"], cwd=tmp)
