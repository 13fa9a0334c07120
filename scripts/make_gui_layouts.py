#!/usr/bin/env python3
"""Writes window layouts ("gfxlib:gui/<name>.z2", object scripts of scene
nodes) from a compact table.

Usage: make_gui_layouts.py TABLE [TABLE ...] OUTDIR

A table holds one or more layouts; a layout name may appear in one table
only. A layout starts with a line
"layout <name>"; each further line is one element, nested by indentation
(two blanks a level):

    <Type> <name> <x> <y> <w> <h> [key=value ...]

x, y: the element's centre in its parent's frame of the GUI plane (x -2 at
the left screen edge to 2 at the right, y 1.5 at the top to -1.5 at the
bottom); w, h: its size. The first element of a layout must be a Canvas.
Types are the element types of the UI; each gets every attribute and
every part its class requires, with the defaults below. key=value pairs
set attributes ("osGui" may be left off the key: color=1,0,0,1 sets
"osGuiColor"); values are typed by the attribute. Parts a composite
control needs and the table does not give are made with default looks.
Shape options, not attributes: texture=, diffuse= (r,g,b,a), pri= (render
priority), mesh=, grow=left|center (a quad that grows from nothing to its
full width over the first second of its layout's animation time, from its
left edge or its centre), for buttons pressed= and disabled= (r,g,b,a:
the diffuse of the pressed, or checked, and of the disabled look; by
default the normal diffuse when pressed, a check mark over it when checked,
and the normal diffuse darkened and faded when disabled), and for check
buttons checked= (the picture of the checked look, in place of the check
mark). A disabled check button that is checked shows its checked look with
the disabled diffuse. A TiledLabel's
diffuse= and texture= go to its nine tiles. Lines starting with # are
comments.

Render priorities: without pri= an element is drawn one priority above
every earlier quad of its layout that it overlaps, and not below its
parent, so what the table lists later lies in front. A pri= equal to that
of an earlier quad it overlaps is an error: equal priorities have no fixed
drawing order.

Layouts are plain node commands only, so they load in the restricted
interpreter the kernel runs object scripts in.
"""
import os
import re
import shlex
import sys

QUAD = "meshes:guiquad.z3d2"
WHITE = "textures:system/white.dds"
CLEAR = "textures:system/clear.dds"
CHECK = "textures:gui/check_mark.dds"

TYPES = ["Canvas", "Button", "CheckButton", "CheckButtonGroup", "Label", "Icon", "TextButton",
         "TextLabel", "Frame", "List", "DropDownList", "TextView", "DynamicLabel", "GridFrame",
         "TabLayout", "Tab", "Tooltip", "AdvancedTooltip", "VSlider", "HSlider", "DirectoryLister",
         "DirectoryFrame", "TextEntry", "TiledLabel", "ProgressBar", "OverHeadTextLabel",
         "SimpleTextView"]

STATES = ["Normal", "Pressed", "MouseOver", "Disabled"]

# the text settings every text-showing control reads
TEXT = {
    "osGuiText": "", "osGuiLocalize": False, "osGuiWordBreak": False, "osGuiShowBackground": False,
    "osGuiTypeFace": "Arial", "osGuiFilePath": "", "osGuiHeight": 16, "osGuiWeight": "Normal",
    "osGuiItalic": False, "osGuiUnderline": False, "osGuiAntiAliased": True, "osGuiHAlignment": "Center",
    "osGuiVAlignment": "Center", "osGuiColor": (1.0, 1.0, 1.0, 1.0), "osGuiAlpha": 1.0,
}
TEXT_BUTTON = dict(TEXT, osGuiEvent="")
del TEXT_BUTTON["osGuiColor"]
for s in STATES:
    TEXT_BUTTON["osGuiColor" + s] = (1.0, 1.0, 1.0, 1.0)
TEXT_BUTTON["osGuiColorDisabled"] = (0.55, 0.55, 0.55, 1.0)

# required attributes and their defaults, by type
ATTRS = {
    "Button": {"osGuiEvent": ""},
    "CheckButton": {"osGuiEvent": ""},
    "TextButton": TEXT_BUTTON,
    "TextLabel": TEXT,
    "DynamicLabel": {"osGuiResourceName": "gui/dynamiclabel"},
    "Tooltip": {"osGuiShowBackground": True},
    "AdvancedTooltip": {"osGuiShowBackground": True},
    "DropDownList": {"osGuiHorizontal": False, "osGuiDirection": "Down", "osGuiListAlignment": "Left/Bottom"},
    "TextEntry": {"osGuiCharRestrictionSet": "", "osGuiPasswordMode": False, "osGuiTextPanning": False,
                  "osGuiMapping": False},
    "ProgressBar": {"osGuiProgressDirection": "Horizontal", "osGuiHAlignment": "Left",
                    "osGuiVAlignment": "Center"},
}

# parts a composite control needs, in node order: (type, name or None, x, y, w, h) relative to it
PARTS = {
    "VSlider": [("Button", "up", 0, 0.45, 1, 0.1), ("Button", "down", 0, -0.45, 1, 0.1),
                ("Icon", "knob", 0, 0.3, 1, 0.1), ("Label", "range", 0, 0, 1, 0.8)],
    "HSlider": [("Button", "left", -0.45, 0, 0.1, 1), ("Button", "right", 0.45, 0, 0.1, 1),
                ("Icon", "knob", -0.3, 0, 0.1, 1), ("Label", "range", 0, 0, 0.8, 1)],
    "List": [("VSlider", "slider", 0.45, 0, 0.1, 1), ("Label", "listrect", -0.05, 0, 0.9, 1)],
    "TextView": [("VSlider", "slider", 0.45, 0, 0.1, 1), ("Label", "listrect", -0.05, 0, 0.9, 1),
                 ("TextLabel", "template", -0.05, 0.4, 0.9, 0.1)],
    "DropDownList": [("CheckButton", "drop", 0.45, 0, 0.1, 1), ("Label", "reference", -0.05, 0, 0.9, 1)],
    "Tab": [("TextButton", "header", 0, 0.45, 0.3, 0.1), ("Frame", "page", 0, -0.05, 1, 0.9)],
    "TabLayout": [("Tab", "tab0", 0, 0, 1, 1)],
    "TextEntry": [("TextLabel", "text", 0, 0, 1, 1), ("Label", "cursor", 0, 0, 0.02, 0.8)],
    "Tooltip": [("TiledLabel", "background", 0, 0, 1, 1), ("TextLabel", "text", 0, 0, 0.9, 0.8)],
    "AdvancedTooltip": [("TiledLabel", "background", 0, 0, 1, 1), ("TextLabel", "text", 0, 0, 0.9, 0.8)],
    "OverHeadTextLabel": [("TiledLabel", "background", 0, 0, 1, 1), ("TextLabel", "text", 0, 0, 0.9, 0.8)],
    "SimpleTextView": [("VSlider", "SimpleTextViewSlider", 0.45, 0, 0.1, 1),
                       ("TextLabel", "SimpleTextViewLabel", -0.05, 0, 0.9, 1)],
    "DirectoryLister": [("HSlider", "hslider", 0, -0.45, 1, 0.1), ("VSlider", "vslider", 0.45, 0, 0.1, 1),
                        ("Label", "HighlightLabel", 0, 0, 0.9, 0.1), ("Label", "ListRect", 0, 0, 0.9, 0.9),
                        ("DirectoryFrame", "template", 0, 0.4, 0.9, 0.1)],
    "DirectoryFrame": [("TextLabel", "name", 0.05, 0, 0.9, 1), ("CheckButton", "OpenClose", -0.45, 0, 0.1, 1)],
}
# which part types count as the required ones (what a control finds by type)
REQUIRED_PART_TYPES = {
    "VSlider": ["Icon", "Label"], "HSlider": ["Icon", "Label"],
    "List": [("VSlider", "HSlider"), "Label"], "TextView": [("VSlider", "HSlider"), "Label", "TextLabel"],
    "DropDownList": ["CheckButton", "Label"], "Tab": ["TextButton", "Frame"], "TextEntry": ["TextLabel"],
    "Tooltip": ["TextLabel"], "AdvancedTooltip": ["TextLabel"], "OverHeadTextLabel": ["TextLabel", "TiledLabel"],
    "DirectoryFrame": ["TextLabel"], "DirectoryLister": ["HSlider", "VSlider", "Label", "DirectoryFrame"],
}
NAMED_PARTS = {"SimpleTextView": ["SimpleTextViewSlider", "SimpleTextViewLabel"],
               "DirectoryLister": ["HighlightLabel", "ListRect"], "DirectoryFrame": ["OpenClose"]}

# types drawn as one quad (the label family)
# (a dynamic label's quad comes from its own resource, "osGuiResourceName")
QUAD_TYPES = {"Label", "Icon", "ProgressBar"}


class TableError(Exception):
    pass


class Element:
    def __init__(self, etype, name, x, y, w, h, opts, line):
        self.type, self.name, self.x, self.y, self.w, self.h = etype, name, x, y, w, h
        self.opts, self.line, self.children = opts, line, []


def fmt(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, float):
        return ("%.6g" % v)
    return str(v)


def quote(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"').replace("$", "\\$").replace("[", "\\[") + '"'


def typed(name, default, text, line):
    """A table value in the type of the attribute's default."""
    try:
        if isinstance(default, bool):
            if text not in ("true", "false"):
                raise ValueError
            return text == "true"
        if isinstance(default, int):
            return int(text)
        if isinstance(default, float):
            return float(text)
        if isinstance(default, tuple):
            parts = tuple(float(p) for p in text.split(","))
            if len(parts) != 4:
                raise ValueError
            return parts
    except ValueError:
        raise TableError("line %d: %s wants a value like %s, not '%s'" % (line, name, fmt(default), text))
    return text


def attr_cmd(name, value):
    if isinstance(value, bool):
        return ".setboolattr %s %s" % (quote(name), fmt(value))
    if isinstance(value, int):
        return ".setintattr %s %d" % (quote(name), value)
    if isinstance(value, float):
        return ".setfloatattr %s %s" % (quote(name), fmt(value))
    if isinstance(value, tuple):
        return ".setvector4attr %s %s" % (quote(name), " ".join(fmt(c) for c in value))
    return ".setstringattr %s %s" % (quote(name), quote(value))


def parse(text):
    layouts, stack, current = [], [], None
    for n, raw in enumerate(text.splitlines(), 1):
        if not raw.strip() or raw.lstrip().startswith("#"):
            continue
        indent = len(raw) - len(raw.lstrip(" "))
        words = shlex.split(raw.strip())
        if words[0] == "layout":
            if indent or len(words) != 2 or not re.fullmatch(r"[A-Za-z0-9_]+(/[A-Za-z0-9_]+)*", words[1]):
                raise TableError("line %d: 'layout <name>' at the left margin, a name of letters, digits, _ and /" % n)
            current = (words[1], [])
            layouts.append(current)
            stack = []
            continue
        if current is None:
            raise TableError("line %d: an element before the first 'layout' line" % n)
        if indent % 2:
            raise TableError("line %d: indent by two blanks a level" % n)
        level = indent // 2
        if len(words) < 6:
            raise TableError("line %d: '<Type> <name> <x> <y> <w> <h> [key=value ...]'" % n)
        etype, name = words[0], words[1]
        if etype not in TYPES:
            raise TableError("line %d: unknown element type '%s'" % (n, etype))
        if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", name):
            raise TableError("line %d: element name '%s' is not a node name" % (n, name))
        try:
            x, y, w, h = (float(v) for v in words[2:6])
        except ValueError:
            raise TableError("line %d: x, y, w and h are numbers" % n)
        opts = {}
        for kv in words[6:]:
            if "=" not in kv:
                raise TableError("line %d: '%s' is not key=value" % (n, kv))
            k, v = kv.split("=", 1)
            opts[k] = v
        e = Element(etype, name, x, y, w, h, opts, n)
        if level < 0 or level > len(stack):
            raise TableError("line %d: indented deeper than its parent" % n)
        del stack[level:]
        if level == 0:
            if current[1]:
                raise TableError("line %d: a layout has one canvas at its top" % n)
            if etype != "Canvas":
                raise TableError("line %d: the top element of a layout is a Canvas" % n)
            current[1].append(e)
        else:
            if etype == "Canvas":
                raise TableError("line %d: a Canvas is always the top element" % n)
            stack[-1].children.append(e)
        stack.append(e)
    for name, roots in layouts:
        if not roots:
            raise TableError("layout %s has no canvas" % name)
    return layouts


def tiles(e):
    """The nine tiles of a tiled label in the order it reads them: the
    corners top-left, bottom-left, top-right, bottom-right, then the left,
    top, centre, bottom and right pieces. Square corners a third of the
    shorter side, so the frame is three corners high or wide at least; the
    tiles take the line's look."""
    c = min(e.w, e.h) / 3.0
    hx, hy, iw, ih = (e.w - c) / 2, (e.h - c) / 2, e.w - 2 * c, e.h - 2 * c
    look = {k: v for k, v in e.opts.items() if k in ("texture", "diffuse")}
    places = [(-hx, hy, c, c), (-hx, -hy, c, c), (hx, hy, c, c), (hx, -hy, c, c),
              (-hx, 0, c, ih), (0, hy, iw, c), (0, 0, iw, ih), (0, -hy, iw, c), (hx, 0, c, ih)]
    return [Element("Label", "tile%d" % i, x, y, w, h, dict(look), e.line) for i, (x, y, w, h) in enumerate(places)]


def draws(e):
    """The element has quads of its own."""
    return e.type in QUAD_TYPES or e.type in ("Button", "CheckButton", "TextButton", "TextLabel", "DirectoryFrame")


def layer(e, x=0.0, y=0.0, floor=0, drawn=None):
    """Gives every element its render priority (e.pri): one above every
    earlier quad of the layout that it overlaps, and not below its parent's,
    so backgrounds stay behind what the table lists after them; pri= sets it."""
    if drawn is None:
        drawn = []
    x, y = x + e.x, y + e.y
    rect = (x - e.w / 2, y - e.h / 2, x + e.w / 2, y + e.h / 2)
    # quads that only touch do not overlap
    eps = 1e-5
    under = [top for (r, top) in drawn
             if r[0] + eps < rect[2] and rect[0] + eps < r[2] and r[1] + eps < rect[3] and rect[1] + eps < r[3]]
    if "pri" in e.opts:
        try:
            e.pri = int(e.opts["pri"])
        except ValueError:
            raise TableError("line %d: pri= wants a whole number" % e.line)
        if draws(e) and e.pri in under:
            # equal priorities are drawn in no fixed order
            raise TableError("line %d: pri=%d is the priority of an earlier element it overlaps" % (e.line, e.pri))
    else:
        e.pri = max([floor] + [top + 1 for top in under])
    if draws(e):
        drawn.append((rect, e.pri))
    if not -127 <= e.pri <= 127:
        raise TableError("line %d: render priority %d is outside -127..127" % (e.line, e.pri))
    for c in e.children:
        layer(c, x, y, e.pri, drawn)


def complete(e):
    """Adds the parts a composite control needs and the table left out."""
    need = REQUIRED_PART_TYPES.get(e.type, [])
    have = [c.type for c in e.children]
    have_names = [c.name for c in e.children]
    missing = [t for t in need if not any(h in (t if isinstance(t, tuple) else (t,)) for h in have)]
    missing_names = [nm for nm in NAMED_PARTS.get(e.type, []) if nm not in have_names]
    if missing or missing_names or (e.type in PARTS and not e.children) or \
            (e.type == "TiledLabel" and sum(1 for c in e.children if c.type == "Label") != 9):
        if e.type == "TiledLabel" and any(c.type == "Label" for c in e.children):
            raise TableError("line %d: a TiledLabel has exactly nine Label children" % e.line)
        if e.type == "TiledLabel":
            made = tiles(e)
        else:
            made = [Element(t, nm, px, py, pw, ph, {}, e.line) for (t, nm, px, py, pw, ph) in PARTS[e.type]]
        # the parts first: controls take the first child of each type
        e.children = [m for m in made if m.name not in have_names] + e.children
    for c in e.children:
        complete(c)


def disabled_look(diffuse, line):
    """The normal look darkened and faded, for buttons the table gives no disabled= look."""
    try:
        r, g, b, a = (float(c) for c in diffuse.split(","))
    except ValueError:
        raise TableError("line %d: diffuse wants r,g,b,a" % line)
    return ",".join(fmt(v) for v in (r * 0.4, g * 0.4, b * 0.4, a * 0.55))


class Writer:
    def __init__(self):
        self.out = []

    def emit(self, depth, text):
        self.out.append("\t" * depth + text)

    def quad(self, depth, name, w, h, opts, pri):
        self.emit(depth, "new zshapenode %s" % name)
        self.emit(depth, "sel %s" % name)
        self.emit(depth + 1, ".setscale %s %s 1" % (fmt(w), fmt(h)))
        self.emit(depth + 1, ".setrenderpri %d" % pri)
        self.emit(depth + 1, '.setshader "gui"')
        self.emit(depth + 1, ".settexture \"DiffMap0\" %s" % quote(opts.get("texture", WHITE)))
        diffuse = opts.get("diffuse", "1,1,1,1").split(",")
        if len(diffuse) != 4:
            raise TableError("diffuse wants r,g,b,a")
        self.emit(depth + 1, ".setvector \"MatDiffuse\" %s" % " ".join(fmt(float(c)) for c in diffuse))
        # parameters a node leaves unset keep another node's values: not lit, not transformed
        self.emit(depth + 1, ".setvector \"MatEmissive\" 0 0 0 0")
        self.emit(depth + 1, ".setmatrix \"TextureTransform0\" 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1")
        # no text (or the overlay) and no shadow until a text renderer binds its texture;
        # the background fully shown (a text control may hide it)
        self.emit(depth + 1, ".settexture \"DiffMap1\" %s" % quote(opts.get("overlay", CLEAR)))
        self.emit(depth + 1, ".setvector \"MatSpecular\" 0 0 0 0")
        self.emit(depth + 1, ".setfloat \"MatTransparency\" 1")
        self.emit(depth + 1, ".setmesh %s" % quote(opts.get("mesh", QUAD)))
        self.emit(depth + 1, ".setgroupindex 0")

    def grow(self, depth, e, anchor):
        """A transform animator on the layout's time: width 0 at 0 s, full at 1 s."""
        if anchor not in ("left", "center"):
            raise TableError("line %d: grow=left or grow=center, not '%s'" % (e.line, anchor))
        start_x = e.x - e.w / 2 if anchor == "left" else e.x
        self.emit(depth, "new ztransformanimator grow")
        self.emit(depth, "sel grow")
        self.emit(depth + 1, '.setchannel "time"')
        self.emit(depth + 1, '.setlooptype "clamp"')
        self.emit(depth + 1, ".addscalekey 0 0 %s 1" % fmt(e.h))
        self.emit(depth + 1, ".addscalekey 1 %s %s 1" % (fmt(e.w), fmt(e.h)))
        self.emit(depth + 1, ".addposkey 0 %s %s 0" % (fmt(start_x), fmt(e.y)))
        self.emit(depth + 1, ".addposkey 1 %s %s 0" % (fmt(e.x), fmt(e.y)))
        self.emit(depth, "sel ..")
        self.emit(depth, '.addanimator "grow"')

    def state_looks(self, e, shape_opts):
        """the shape options of each visual state of a button, and of a
        check button's disabled look while it is checked"""
        looks = {s: {k: v for k, v in shape_opts.items() if k != "checked"} for s in STATES}
        if "pressed" in shape_opts:
            looks["Pressed"]["diffuse"] = shape_opts["pressed"]
        looks["Disabled"]["diffuse"] = shape_opts.get("disabled") or \
            disabled_look(shape_opts.get("diffuse", "1,1,1,1"), e.line)
        if e.type == "CheckButton":
            if "checked" in shape_opts:
                looks["Pressed"]["texture"] = shape_opts["checked"]
            elif "pressed" not in shape_opts:
                # a checked check button shows a check mark over its picture
                looks["Pressed"]["overlay"] = CHECK
            looks["DisabledChecked"] = dict(looks["Pressed"], diffuse=looks["Disabled"]["diffuse"])
        return looks

    def element(self, e, depth):
        attrs = dict(ATTRS.get(e.type, {}))
        shape_opts = {k: v for k, v in e.opts.items()
                      if k in ("texture", "diffuse", "pri", "mesh", "grow", "pressed", "disabled", "checked")}
        for k, v in e.opts.items():
            if k in shape_opts:
                continue
            key = k if k.startswith("osGui") else "osGui" + k[:1].upper() + k[1:]
            default = attrs.get(key, ATTRS.get(e.type, {}).get(key))
            if default is None:
                # optional attributes: typed by their look
                default = {"osGuiEnabled": False, "osGuiClickThrough": False, "osGuiTooltip": "",
                           "osGuiShadow": False, "osGuiHorizontal": False, "osGuiDirection": "",
                           "osGuiListAlignment": "", "osGuiAlphaNormal": 1.0}.get(key, "")
                if key.startswith("osGuiAlpha"):
                    default = 1.0
            attrs[key] = typed(key, default, v, e.line)
        pri = e.pri
        if e.type in QUAD_TYPES:
            self.quad(depth, e.name, e.w, e.h, shape_opts, pri)
            self.emit(depth + 1, ".setposition %s %s 0" % (fmt(e.x), fmt(e.y)))
            if "grow" in shape_opts:
                self.grow(depth + 1, e, shape_opts["grow"])
        elif "grow" in shape_opts:
            raise TableError("line %d: grow= is for quads (%s)" % (e.line, ", ".join(sorted(QUAD_TYPES))))
        else:
            self.emit(depth, "new ztransformnode %s" % e.name)
            self.emit(depth, "sel %s" % e.name)
            self.emit(depth + 1, ".setposition %s %s 0" % (fmt(e.x), fmt(e.y)))
            self.emit(depth + 1, ".setlocalbox 0 0 0 %s %s 0" % (fmt(e.w / 2), fmt(e.h / 2)))
        self.emit(depth + 1, '.setboolattr "osGui" true')
        self.emit(depth + 1, '.setstringattr "osGuiType" %s' % quote(e.type))
        for k in sorted(attrs):
            self.emit(depth + 1, attr_cmd(k, attrs[k]))
        # the look of the non-quad types, before the child elements
        if e.type in ("Button", "CheckButton", "TextButton"):
            if "checked" in shape_opts and e.type != "CheckButton":
                raise TableError("line %d: checked= is for check buttons" % e.line)
            looks = self.state_looks(e, shape_opts)
            for s in STATES:
                node = s.lower()
                self.emit(depth + 1, "new ztransformnode %s" % node)
                self.emit(depth + 1, "sel %s" % node)
                self.emit(depth + 2, ".setactive %s" % ("true" if s == "Normal" else "false"))
                self.quad(depth + 2, "background", e.w, e.h, looks[s], pri)
                self.emit(depth + 2, "sel ..")
                if s == "Disabled" and e.type == "CheckButton":
                    # shown in place of the background while the button is checked
                    self.quad(depth + 2, "checked", e.w, e.h, looks["DisabledChecked"], pri)
                    self.emit(depth + 3, ".setactive false")
                    self.emit(depth + 2, "sel ..")
                self.emit(depth + 1, "sel ..")
        elif e.type == "TextLabel":
            self.emit(depth + 1, "new ztransformnode normal")
            self.emit(depth + 1, "sel normal")
            self.quad(depth + 2, "text", e.w, e.h, shape_opts, pri)
            self.emit(depth + 2, "sel ..")
            self.emit(depth + 1, "sel ..")
        elif e.type == "TextEntry":
            self.emit(depth + 1, "new ztransformnode active")
            self.emit(depth + 1, "sel active")
            self.emit(depth + 2, ".setactive false")
            self.emit(depth + 1, "sel ..")
        elif e.type == "DirectoryFrame":
            self.emit(depth + 1, "new ztransformnode icon")
            self.emit(depth + 1, "sel icon")
            self.quad(depth + 2, "shape", e.h, e.h, shape_opts, pri)
            self.emit(depth + 2, "sel ..")
            self.emit(depth + 1, "sel ..")
        for c in e.children:
            self.element(c, depth + 1)
        self.emit(depth, "sel ..")


def write_layout(name, root, outdir):
    complete(root)
    layer(root)
    w = Writer()
    w.emit(0, "# $parser:ztclserver$ $class:ztransformnode$")
    w.emit(0, "# made by scripts/make_gui_layouts.py: edit the table")
    w.element(root, 0)
    path = os.path.join(outdir, name + ".z2")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(w.out) + "\n")
    return path


def main(argv):
    if len(argv) < 3:
        sys.stderr.write("usage: make_gui_layouts.py TABLE [TABLE ...] OUTDIR\n")
        return 2
    tables, outdir = argv[1:-1], argv[-1]
    seen = {}
    for table in tables:
        try:
            with open(table, encoding="utf-8") as f:
                layouts = parse(f.read())
            for name, roots in layouts:
                if name in seen:
                    raise TableError("layout %s is in %s too" % (name, seen[name]))
                seen[name] = table
                write_layout(name, roots[0], outdir)
        except (TableError, OSError) as e:
            sys.stderr.write("make_gui_layouts.py: %s: %s\n" % (table, e))
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
