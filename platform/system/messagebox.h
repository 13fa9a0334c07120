#pragma once
//------------------------------------------------------------------------------
/**
    System message boxes. The text always goes to standard error, in one
    line; a modal box is shown only when a display is present and
    HALVANE_NO_MESSAGEBOX is unset, so a headless run never blocks. A box
    goes when its program ends, also by a signal.
*/
#include <string>

namespace Platform
{
/// the text with its line breaks turned into blanks
std::string OneLine(const char* text);
/// true when a box would be shown
bool MessageBoxesEnabled();
/// write the text to stderr in one line (unless the caller did already),
/// then show a top-most error box and wait for OK; minimizeMainWindow first
/// minimises the program's focused window. SIGTERM and SIGINT end the
/// program while the box is up.
void ShowMessageBox(const char* title, const char* text, bool minimizeMainWindow, bool textOnStderr = false);
} // namespace Platform
