#pragma once
//------------------------------------------------------------------------------
/**
    Start-up probes of the graphics and sound devices: each opens the device
    the program will use and closes it again at once.
*/
#include <string>

namespace Platform
{
/// opens a hidden window with an OpenGL 3.3 core context (the video
/// subsystem stays up for the program's window); false with the reason in
/// *error when there is no display, it cannot be reached or has no such context
bool ProbeVideoDevice(std::string* error);
/// opens the default audio output device; false with the reason in *error
bool ProbeAudioDevice(std::string* error);
/// makes every later audio device SDL's silent dummy device (a machine
/// without sound output)
void UseSilentAudioDevice();
} // namespace Platform
