# Start-up script of the application: run once the engine servers exist,
# before the framework's servers open.

proc OnStartup {} {
}

# Runs once when the input server opens.
proc OnMapInput {} {
}

# Runs after every framework server has closed.
proc OnShutdown {} {
}
