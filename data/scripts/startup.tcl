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

# Runs once when the input server opens.
proc OnMapInput {} {
}

# Run when the system GUI server opens and closes: the stock skin, the
# system and the user skin at once, with the interface click of the banks.
proc OnGuiServerOpen {} {
    set gui /sys/servers/gui
    set skin [$gui.newskin stock]
    $skin.beginbrushes
    $skin.endbrushes
    $skin.setsound ButtonClick ui_click
    $gui.setskin $skin
    $gui.setsystemskin $skin
}

proc OnGuiServerClose {} {
}

# Runs after every framework server has closed.
proc OnShutdown {} {
}
