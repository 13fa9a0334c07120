# Added to a test tree's start-up script (scripts/make_test_tree.py
# --startup): F12 shows and hides the system GUI, and F5 to F8 open the
# inspection windows in it (texture browser, watcher, system information,
# display adjustments).
proc OnMapInput {} {
    set input /sys/servers/input
    $input.beginmap
    $input.map "keyb0:f12.down" "script:/sys/servers/gui.togglesystemgui"
    $input.map "keyb0:f5.down" "script:/sys/servers/gui.newwindow zguitexbrowserwindow true"
    $input.map "keyb0:f6.down" "script:/sys/servers/gui.newwindow zguiwatcherwindow true"
    $input.map "keyb0:f7.down" "script:/sys/servers/gui.newwindow zguisysteminfowindow true"
    $input.map "keyb0:f8.down" "script:/sys/servers/gui.newwindow zguiadjustdisplaywindow true"
    $input.endmap
}
