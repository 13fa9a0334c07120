//------------------------------------------------------------------------------
//  Message boxes through SDL; works before and without SDL_Init.
//------------------------------------------------------------------------------
#include "platform/system/messagebox.h"
#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace Platform
{
bool
MessageBoxesEnabled()
{
    const char* off = getenv("HALVANE_NO_MESSAGEBOX");
    if (off && off[0])
    {
        return false;
    }
    const char* x11 = getenv("DISPLAY");
    const char* wl = getenv("WAYLAND_DISPLAY");
    return (x11 && x11[0]) || (wl && wl[0]);
}

void
ShowMessageBox(const char* title, const char* text, bool minimizeMainWindow, bool textOnStderr)
{
    if (!textOnStderr)
    {
        size_t len = strlen(text);
        ssize_t r = write(STDERR_FILENO, text, len);
        if (len == 0 || text[len - 1] != '\n')
        {
            r = write(STDERR_FILENO, "\n", 1);
        }
        (void)r;
    }

    if (!MessageBoxesEnabled())
    {
        return;
    }
    if (minimizeMainWindow && SDL_WasInit(SDL_INIT_VIDEO))
    {
        SDL_Window* w = SDL_GetKeyboardFocus();
        if (w)
        {
            SDL_MinimizeWindow(w);
        }
    }
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, 0);
}
} // namespace Platform
