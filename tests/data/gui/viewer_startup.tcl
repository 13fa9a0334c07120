# Added to a test tree's start-up script (scripts/make_test_tree.py
# --startup) for trying the viewer tools by hand or under xvfb: F12 shows
# and hides the system GUI; F5 opens Scene Control, F6 the graphics
# browser, F7 the hardpoints browser, F8 Character Control; the stock
# mappings (the wheel scrolls lists) stay.
proc OnMapInput {} {
    set input /sys/servers/input
    $input.beginmap
    MapStockInput $input
    $input.map "keyb0:f12.down" "script:/sys/servers/gui.togglesystemgui"
    $input.map "keyb0:f5.down" "script:/sys/servers/gui.newwindow zguiscenecontrolwindow true"
    $input.map "keyb0:f6.down" "script:/sys/servers/gui.newwindow zguigraphicsbrowserwindow true"
    $input.map "keyb0:f7.down" "script:/sys/servers/gui.newwindow zguihardpointsbrowserwindow true"
    $input.map "keyb0:f8.down" "script:/sys/servers/gui.newwindow zguicharactercontrolwindow true"
    $input.endmap
}
