//------------------------------------------------------------------------------
//  Device probes over SDL2.
//------------------------------------------------------------------------------
#include "platform/system/deviceprobe.h"
#include "platform/window/window.h"
#include <SDL.h>
#include <cstdlib>

namespace Platform
{
namespace
{
bool
Fail(std::string* error, const char* what)
{
    if (error)
    {
        *error = std::string(what) + ": " + SDL_GetError();
    }
    return false;
}
} // namespace

//------------------------------------------------------------------------------
bool
ProbeVideoDevice(std::string* error)
{
    // A running video subsystem (the program's windows keep it up) answers
    // for its driver; a different driver asked for is not available.
    const char* wanted = getenv("SDL_VIDEODRIVER");
    const char* current = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : 0;
    if (current && wanted && wanted[0] && 0 != SDL_strcasecmp(wanted, current))
    {
        if (error)
        {
            *error = std::string("SDL_InitSubSystem(video): video driver '") + wanted + "' not available";
        }
        return false;
    }
    // Refuses a display that cannot be reached. The subsystem stays up for
    // the window that follows, on the same connection: a display server
    // left without clients in between would reset itself.
    if (!StartVideo(error))
    {
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    bool ok = false;
    SDL_Window* w = SDL_CreateWindow("probe", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64, 64,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w)
    {
        Fail(error, "SDL_CreateWindow");
    }
    else
    {
        SDL_GLContext ctx = SDL_GL_CreateContext(w);
        if (!ctx)
        {
            Fail(error, "SDL_GL_CreateContext");
        }
        else
        {
            SDL_GL_DeleteContext(ctx);
            ok = true;
        }
        SDL_DestroyWindow(w);
    }
    SDL_GL_ResetAttributes();
    return ok;
}

//------------------------------------------------------------------------------
bool
ProbeAudioDevice(std::string* error)
{
    if (0 != SDL_InitSubSystem(SDL_INIT_AUDIO))
    {
        return Fail(error, "SDL_InitSubSystem(audio)");
    }
    SDL_AudioSpec want;
    SDL_AudioSpec have;
    SDL_zero(want);
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    bool ok = true;
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(0, 0, &want, &have, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (0 == dev)
    {
        ok = Fail(error, "SDL_OpenAudioDevice");
    }
    else
    {
        SDL_CloseAudioDevice(dev);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return ok;
}

//------------------------------------------------------------------------------
void
UseSilentAudioDevice()
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}
} // namespace Platform
