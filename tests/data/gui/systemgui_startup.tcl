# Added to a test tree's start-up script (scripts/make_test_tree.py
# --startup): the system GUI gets a client window, F12 shows and hides
# it, and F11 prints how many fonts the program made (its font
# resources) as "fonts made: N".
rename OnGuiServerOpen StockOnGuiServerOpen
proc OnGuiServerOpen {} {
    StockOnGuiServerOpen
    /sys/servers/gui.newwindow zguiclientwindow true
}

proc PutsFontsMade {} {
    puts "fonts made: [llength [/sys/share/rsrc/font.getchildren]]"
}

proc OnMapInput {} {
    set input /sys/servers/input
    $input.beginmap
    MapStockInput $input
    $input.map "keyb0:f12.down" "script:/sys/servers/gui.togglesystemgui"
    $input.map "keyb0:f11.down" "script:PutsFontsMade"
    $input.endmap
}
