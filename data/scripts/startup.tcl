# Start-up script of the application: run once the engine servers exist,
# before the framework's servers open.

# Sets an assign unless the program has set it already.
proc DefaultAssign {name path} {
    set fs /sys/servers/file2
    if {[$fs.getassign $name] eq "<unknown_assign>"} {
        $fs.setassign $name $path
    }
}

proc OnStartup {} {
    # folders of the bundled tree the framework reads by assign
    DefaultAssign gfxlib     export:gfxlib
    DefaultAssign physics    export:physics
    DefaultAssign navigation export:navigation
    DefaultAssign shaders    export:shaders
    DefaultAssign renderpath export:renderpath
    DefaultAssign movies     export:video
    DefaultAssign db         export:db
}

# Run when the graphics server opens (before the window and device) and closes.
proc OnGraphicsStartup {} {
}

proc OnGraphicsShutdown {} {
}

# The stock mappings, for use between beginmap and endmap: a wheel click
# towards the user ("-zbtn") holds "ScrollUp" for that frame, which moves a
# system GUI text view's lines up; a click away ("+zbtn") holds "ScrollDown".
proc MapStockInput {input} {
    $input.map "relmouse0:-zbtn.down" ScrollUp
    $input.map "relmouse0:+zbtn.down" ScrollDown
}

# Runs once when the input server opens. A map batch replaces every
# mapping, so a script that maps more calls MapStockInput in its own batch.
proc OnMapInput {} {
    set input /sys/servers/input
    if {![exists $input]} {
        return
    }
    $input.beginmap
    MapStockInput $input
    $input.endmap
}

# Run when the system GUI server opens and closes: a user and a system skin
# of the stock atlas (scripts/make_gui_skin.py), each with the interface
# click of the banks, set before any window is made; then the dock, shown
# with the system GUI ("togglesystemgui", which no stock key calls).
proc OnGuiServerOpen {} {
    set gui /sys/servers/gui
    source home:data/scripts/guiskin.tcl
    foreach name {user system} {
        set skin [$gui.newskin $name]
        $skin.settextureprefix textures:system/
        $skin.settexturepostfix .dds
        $skin.beginbrushes
        AddStockBrushes $skin
        $skin.endbrushes
        $skin.setsound ButtonClick ui_click
    }
    $gui.setskin /sys/share/rsrc/skins/user
    $gui.setsystemskin /sys/share/rsrc/skins/system
    # the tooltip, the GUI-drawn mouse cursor and the drag box (the brushes
    # "tooltip", "mousecursor" and "dragbox" of the stock skin)
    set root [$gui.getrootpath]
    new zguitooltip $root/Tooltip
    new zguimousecursor $root/GuiMouseCursor
    $gui.setdragbox [new zguidragbox $root/DragBox]
    # the dock of the developer tools, in the system root window
    /sys/servers/gui.newwindow zguidockwindow true
}

proc OnGuiServerClose {} {
}

# Runs after every framework server has closed.
proc OnShutdown {} {
}
