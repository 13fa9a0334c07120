# Added to a test tree's start-up script (scripts/make_test_tree.py
# --startup): F12 shows and hides the system GUI, which holds a file
# dialog on "home:" that saves with the extension "txt".
rename OnGuiServerOpen StockOnGuiServerOpen
proc OnGuiServerOpen {} {
    StockOnGuiServerOpen
    set dialog [/sys/servers/gui.newwindow zguifiledialog true]
    $dialog.setsavemode true
    $dialog.setextension txt
}

proc OnMapInput {} {
    set input /sys/servers/input
    $input.beginmap
    $input.map "keyb0:f12.down" "script:/sys/servers/gui.togglesystemgui"
    $input.endmap
}
