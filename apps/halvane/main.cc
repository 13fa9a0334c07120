//------------------------------------------------------------------------------
//  halvane: the game.
//
//  halvane [options]   opens the game window and runs the game's states:
//                      the intro movies, the main screen, the match.
//                      Options: "-map 'NAME'" (a hot-seat match of two
//                      local players on that map, windowed), "-novideo"
//                      (no intro movies), "-language en|de",
//                      "-profile NAME", "-logname NAME" and match files
//                      "*.hvs" (the last one is loaded at start).
//
//  The arguments are joined into one command-line text (arguments with
//  blanks in double quotes) and split again as the game splits its
//  command line. The exit code is 0, or 1 when the start-up failed (no
//  display, no data tree, a profile folder that cannot be written, a
//  "-map" map that cannot be read; the reason goes to stderr and, with a
//  display, into a message box).
//------------------------------------------------------------------------------
#include "game/application/hvapp.h"
#include "game/application/hvcmdline.h"
#include "foundation/core/coreserver.h"
#include "foundation/io/ioserver.h"
#include "platform/system/process.h"

int
main(int argc, char** argv)
{
    // an opponent program runs with the player's rights
    Platform::KeepMemoryPrivate();
    Ptr<Core::CoreServer> coreServer = Core::CoreServer::Create();
    coreServer->Open();
    Ptr<IO::IoServer> ioServer = IO::IoServer::Create();
    int exitCode = 0;
    {
        const zString raw = HvCmdLine::Join(argc, argv);
        const Util::Array<zString> entries = HvCmdLine::Split(raw.Get());
        std::vector<const char*> ptrs;
        for (int i = 0; i < entries.Size(); i++)
        {
            ptrs.push_back(entries[i].Get());
        }
        Application::HvApp app;
        app.SetCmdLineArgs(zCmdLineArgs((int)ptrs.size(), ptrs.data()));
        app.SetCommandLine(raw);
        if (app.Open())
        {
            app.Run();
            app.Close();
        }
        else
        {
            exitCode = 1;
        }
        if (0 == exitCode)
        {
            exitCode = app.GetExitStatus();
        }
    }
    Foundation::Factory::Destroy();
    ioServer = 0;
    coreServer->Close();
    coreServer = 0;
    return exitCode;
}
