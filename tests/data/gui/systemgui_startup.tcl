# Added to a test tree's start-up script (scripts/make_test_tree.py
# --startup): the system GUI gets a client window, and F12 shows and
# hides it.
rename OnGuiServerOpen StockOnGuiServerOpen
proc OnGuiServerOpen {} {
    StockOnGuiServerOpen
    /sys/servers/gui.newwindow zguiclientwindow true
}

proc OnMapInput {} {
    set input /sys/servers/input
    $input.beginmap
    MapStockInput $input
    $input.map "keyb0:f12.down" "script:/sys/servers/gui.togglesystemgui"
    $input.endmap
}
