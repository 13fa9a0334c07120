//------------------------------------------------------------------------------
//  Message boxes through SDL; works before and without SDL_Init.
//------------------------------------------------------------------------------
#include "platform/system/messagebox.h"
#include <SDL.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Platform
{
namespace
{
// the box's own process group ends with it: SDL draws the box in a child
// of the process that asks for it, which would outlive us otherwise
void
EndBoxGroup(int)
{
    if (getpgrp() == getpid())
    {
        kill(0, SIGKILL);
    }
    _exit(1);
}

/// runs the box in a process of its own group that ends when the caller
/// ends; false when no such process could be made
bool
ShowBoxInOwnGroup(const char* title, const char* text)
{
    const pid_t maker = getpid();
    const pid_t box = fork();
    if (box < 0)
    {
        return false;
    }
    if (0 == box)
    {
        setpgid(0, 0);
        signal(SIGTERM, EndBoxGroup);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != maker)
        {
            _exit(1);
        }
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, 0);
        _exit(0);
    }
    // a request to end the program ends it while its box is up, whatever
    // handler the window layer installed
    struct sigaction plain, term, intr;
    memset(&plain, 0, sizeof(plain));
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(SIGTERM, &plain, &term);
    sigaction(SIGINT, &plain, &intr);
    int status = 0;
    while (waitpid(box, &status, 0) < 0 && EINTR == errno)
    {
    }
    sigaction(SIGTERM, &term, 0);
    sigaction(SIGINT, &intr, 0);
    return true;
}
} // namespace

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

std::string
OneLine(const char* text)
{
    std::string line;
    for (const char* c = text; *c; c++)
    {
        const bool breakChar = ('\n' == *c || '\r' == *c);
        if (!breakChar)
        {
            line += *c;
        }
        else if (!line.empty() && ' ' != line.back())
        {
            line += ' ';
        }
    }
    while (!line.empty() && ' ' == line.back())
    {
        line.pop_back();
    }
    return line;
}

void
ShowMessageBox(const char* title, const char* text, bool minimizeMainWindow, bool textOnStderr)
{
    if (!textOnStderr)
    {
        const std::string line = OneLine(text) + "\n";
        ssize_t r = write(STDERR_FILENO, line.data(), line.size());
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
    if (!ShowBoxInOwnGroup(title, text))
    {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, 0);
    }
}
} // namespace Platform
