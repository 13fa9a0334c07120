#pragma once
// Leaks of system libraries that SDL loads when it opens a window (the
// D-Bus connection lives until the process ends), and fontconfig's
// configuration, loaded once for the process. Our own code is still
// checked. Include from exactly one source of a test binary.
extern "C" const char*
__lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libfontconfig.so\n";
}
