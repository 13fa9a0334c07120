#pragma once
//------------------------------------------------------------------------------
/**
    System message boxes. The text always goes to standard error; a modal
    box is shown only when a display is present and HALVANE_NO_MESSAGEBOX is
    unset, so a headless run never blocks.
*/
namespace Platform
{
/// true when a box would be shown
bool MessageBoxesEnabled();
/// write the text to stderr (unless the caller did already), then show a
/// top-most error box and wait for OK; minimizeMainWindow first minimises
/// the program's focused window
void ShowMessageBox(const char* title, const char* text, bool minimizeMainWindow, bool textOnStderr = false);
} // namespace Platform
