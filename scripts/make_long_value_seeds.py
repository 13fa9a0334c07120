#!/usr/bin/env python3
"""Writes the long-value seeds of the physics composite, XML text, whole
file and IPC framing fuzz targets: inputs whose names, values and texts
are far longer than a message quotes (fuzz/corpus/<target>/long_*).

Usage: make_long_value_seeds.py [SOURCE_TREE]
"""
import os
import struct
import sys

N = 20000


def long(c, n=N):
    return c * n


def composite(bodies, joints="", name="c", num_joints=0):
    # the target takes composites of at most 64 KB
    return ('<Physics><Composite name="%s" numBodies="%d" numJoints="%d" numMeshes="0">%s%s</Composite></Physics>'
            % (name, bodies.count("<RigidBody"), num_joints, bodies, joints))


def body(name, shapes, extra=""):
    return '<RigidBody name="%s" numShapes="%d"%s>%s</RigidBody>' % (name, shapes.count("Shape "), extra, shapes)


PHYSICS = {
    # a long composite name, a long body name on a refused shape
    "long_names.xml": composite(body(long("b"), '<SphereShape pos="0 0 0" radius="-1" mat="Wood"/>') +
                                body("c", '<BoxShape pos="0 0 0" rot="0 0 0 0" size="1 1 1" mat="Wood"/>',
                                     ' pos="0 2 0"'), name=long("n")),
    # a material of nobody's
    "long_material.xml": composite(body("b", '<SphereShape pos="0 0 0" radius="0.5" mat="%s"/>' % long("M"))),
    # joints of long unknown body names and long link names
    "long_joint_bodies.xml": composite(
        body("a", '<SphereShape pos="0 0 0" radius="0.5" mat="Wood"/>', ' joint="%s"' % long("j", 5000)) +
        body("b", '<SphereShape pos="0 0 0" radius="0.5" mat="Wood"/>', ' pos="0 2 0"'),
        '<BallAndSocket body1="%s" body2="b" anchor="0 0 0"/><Hinge body1="a" body2="%s" anchor="0 1 0" '
        'axis="0 0 0" joint="%s"/>' % (long("x"), long("y", 5000), long("k", 5000)), num_joints=2),
    # numbers of long texts: digits, trailing words, rotations
    "long_numbers.xml": composite(body("b", '<SphereShape pos="%s 0 0" radius="0.5%s" mat="Wood"/>'
                                            '<CapsuleShape pos="0 0 0" rot="%s" radius="0.5" length="1" mat="Metal"/>'
                                            % (long("1", 5000), long("q", 5000), long("0 ", 5000)))),
}

XML_TEXT = {
    "long_names.xml": '<?xml version="1.0"?><%s %s="%s"><Row Value="%s"/></%s>' % (
        long("e"), long("a"), long("v"), long("w", 5000), long("e")),
    "long_mismatch.xml": "<%s><%s></%s>" % (long("o"), long("i", 5000), long("j", 40000)),
    "long_unclosed.xml": '<Session><SessionHeader MapName="%s' % long("m"),
}


def whole_file(kind, code, head):
    return bytes([kind]) + struct.pack("<Q", code) + head.encode()


SCRIPT = "# $parser:ztclserver$ $class:%s$\nnew %s %s\n" % (long("z"), long("c", 5000), long("o", 5000))
MATCH = '<?xml version="1.0"?><Session><SessionHeader MapName="%s"/></Session>' % long("m")
WHOLE_FILE = {
    # past the script bound: refused unread, whatever its header names
    "long_script_past_bound": whole_file(0, 0, SCRIPT),
    # within it: read as it stands
    "long_script_small": whole_file(0, (60000 << 2) | 1, SCRIPT),
    "long_match_past_bound": whole_file(0x0b, 0, MATCH),
}


def packet(body):
    return struct.pack("<H", len(body) + 2) + body


IPC_FRAMING = {
    # texts of one line far longer than a message quotes, then a malformed length
    "long_text_then_malformed": bytes([0]) + packet(long(b"x", 30000)) + b"\x01\x00" + long(b"y", 5000),
    "long_texts_then_partial": bytes([1]) + packet(long(b"a")) + packet(long(b"b")) +
                               struct.pack("<H", 60000) + long(b"c", 100),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..")
    for target, seeds in (("physics_composite", PHYSICS), ("xml_text", XML_TEXT), ("whole_file", WHOLE_FILE),
                          ("ipc_framing", IPC_FRAMING)):
        out = os.path.join(root, "fuzz/corpus", target)
        os.makedirs(out, exist_ok=True)
        for name, data in sorted(seeds.items()):
            with open(os.path.join(out, name), "wb") as f:
                f.write(data if isinstance(data, bytes) else data.encode())


if __name__ == "__main__":
    main()
