//------------------------------------------------------------------------------
//  Message boxes through SDL; works before and without SDL_Init.
//------------------------------------------------------------------------------
#include "platform/system/messagebox.h"
#include <SDL.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

namespace Platform
{
namespace
{
// SDL shows the box from the asking thread, in a child process it forks
// there with an X connection of its own; it must not touch ours, which is
// why we fork nothing ourselves. That child would outlive us: the thread
// showing a box marks it here, and the child it forks ends when we end.
thread_local pid_t boxMaker = 0;

void
TieBoxToMaker()
{
    const pid_t maker = boxMaker;
    if (0 == maker)
    {
        return;
    }
    boxMaker = 0;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != maker)
    {
        _exit(1);
    }
}

void
RegisterForkHandler()
{
    pthread_atfork(0, 0, TieBoxToMaker);
}

/// shows the box and waits for its OK; SIGTERM and SIGINT end the program
/// meanwhile, whatever handler the window layer installed, and the box too
void
ShowBoxTiedToUs(const char* title, const char* text)
{
    static pthread_once_t once = PTHREAD_ONCE_INIT;
    pthread_once(&once, RegisterForkHandler);
    struct sigaction plain, term, intr;
    memset(&plain, 0, sizeof(plain));
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(SIGTERM, &plain, &term);
    sigaction(SIGINT, &plain, &intr);
    boxMaker = getpid();
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, 0);
    boxMaker = 0;
    sigaction(SIGTERM, &term, 0);
    sigaction(SIGINT, &intr, 0);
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
    ShowBoxTiedToUs(title, text);
}
} // namespace Platform
