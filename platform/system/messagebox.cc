//------------------------------------------------------------------------------
//  Message boxes through SDL; works before and without SDL_Init.
//------------------------------------------------------------------------------
#include "platform/system/messagebox.h"
#include <SDL.h>
#include <atomic>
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

struct BoxCall
{
    std::string title;
    std::string text;
    std::atomic<bool> answered{ false };
};

void*
ShowBoxOnItsThread(void* arg)
{
    BoxCall* call = static_cast<BoxCall*>(arg);
    boxMaker = getpid();
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, call->title.c_str(), call->text.c_str(), 0);
    boxMaker = 0;
    call->answered = true;
    return 0;
}

/// shows the box and waits for its OK; SIGTERM and SIGINT end the program
/// meanwhile, whatever handler the window layer installed, and the box too.
/// While the program has its window, the box waits on a thread of its own
/// and the window's close ends the wait: the quit is put back for the
/// program, and the box goes when the program ends.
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
    pthread_t thread;
    // left to the box when the window closes first: it must outlive this call
    BoxCall* call = new BoxCall;
    call->title = title;
    call->text = text;
    if (0 == SDL_WasInit(SDL_INIT_VIDEO) || 0 != pthread_create(&thread, 0, ShowBoxOnItsThread, call))
    {
        ShowBoxOnItsThread(call);
        delete call;
    }
    else
    {
        bool closed = false;
        SDL_Event event;
        while (!call->answered && !closed)
        {
            closed = SDL_WaitEventTimeout(&event, 50) && SDL_QUIT == event.type;
        }
        if (closed)
        {
            SDL_PushEvent(&event);
            pthread_detach(thread);
        }
        else
        {
            pthread_join(thread, 0);
            delete call;
        }
    }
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
