#pragma once
//------------------------------------------------------------------------------
//  The start of the view programs: the game opened as
//  "halvane -novideo [game options]", with "-chapter N" and one number
//  option of the view's own taken out of the command line first.
//------------------------------------------------------------------------------
#include <cstdlib>
#include <cstring>
#include <vector>
#include "foundation/core/coreserver.h"
#include "foundation/io/ioserver.h"
#include "game/application/hvcmdline.h"

/// runs APP; `configure(app, chapter, value)` sets it up before Open
template <class APP, class CONFIGURE>
int
HvRunView(int argc, char** argv, int chapter, const char* valueFlag, double value, CONFIGURE configure)
{
    Ptr<Core::CoreServer> coreServer = Core::CoreServer::Create();
    coreServer->Open();
    Ptr<IO::IoServer> ioServer = IO::IoServer::Create();
    {
        std::vector<char*> gameArgs = { argv[0], (char*)"-novideo" };
        for (int i = 1; i < argc; i++)
        {
            if (0 == strcmp(argv[i], "-chapter") && i + 1 < argc)
            {
                chapter = atoi(argv[++i]);
            }
            else if (0 == strcmp(argv[i], valueFlag) && i + 1 < argc)
            {
                value = atof(argv[++i]);
            }
            else
            {
                gameArgs.push_back(argv[i]);
            }
        }
        const zString raw = HvCmdLine::Join((int)gameArgs.size(), gameArgs.data());
        const Util::Array<zString> entries = HvCmdLine::Split(raw.Get());
        std::vector<const char*> ptrs;
        for (int i = 0; i < entries.Size(); i++)
        {
            ptrs.push_back(entries[i].Get());
        }
        APP app;
        configure(app, chapter, value);
        app.SetCmdLineArgs(zCmdLineArgs((int)ptrs.size(), ptrs.data()));
        app.SetCommandLine(raw);
        if (app.Open())
        {
            app.Run();
            app.Close();
        }
    }
    Foundation::Factory::Destroy();
    ioServer = 0;
    coreServer->Close();
    coreServer = 0;
    return 0;
}
