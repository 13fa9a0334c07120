//------------------------------------------------------------------------------
//  appsetup.cc
//  The application's set-up steps: display mode, command line, start-up
//  checks, servers and managers.
//------------------------------------------------------------------------------
#include "framework/application/app.h"
#include "framework/foundation/server.h"
#include "framework/input2/inputserver.h"
#include "framework/loader/loaderserver.h"
#include "framework/script/scriptserver.h"
#include "framework/zephra3/zephra3runtime.h"
#include "engine/kernel/zfileserver2.h"
#include "platform/file/file.h"
#include <cmath>
#include <string>

namespace Application
{
namespace
{
/// the framework managers after the time manager, in creation and attach order
const char* const ManagerNames[] = {
    "Managers::CategoryManager", "Managers::GlobalAttrsManager", "Managers::EntityManager",
    "Managers::EnvQueryManager", "Managers::FocusManager", "Managers::SaveGameManager",
    "Managers::SetupManager", "Managers::FactoryManager", "Managers::LayerManager",
    "Managers::ScriptTemplateManager", "Managers::DebugManager", "Managers::SequencerManager",
};
/// the order CleanupManagers removes them in
const char* const ManagerRemoveOrder[] = {
    "Managers::SequencerManager", "Managers::ScriptTemplateManager", "Managers::DebugManager",
    "Managers::LayerManager", "Managers::FactoryManager", "Managers::SetupManager",
    "Managers::SaveGameManager", "Managers::FocusManager", "Managers::EnvQueryManager",
    "Managers::EntityManager", "Managers::GlobalAttrsManager", "Managers::CategoryManager",
};

/// true when the folder exists or can be made, and a file can be created in it
bool
CanWriteFolder(const zString& dir)
{
    if (!::Platform::DirectoryCreateAll(dir.Get()))
    {
        return false;
    }
    // An existing folder can still refuse new files, so creating one is the actual test. The probe
    // is closed and deleted again at once.
    std::string probe = std::string(dir.Get()) + "/.write_probe";
    ::Platform::FileHandle* h = ::Platform::FileOpen(probe.c_str(), ::Platform::FileWriteAccess, ::Platform::FileSequential);
    if (0 == h)
    {
        return false;
    }
    ::Platform::FileClose(h);
    ::Platform::FileDelete(probe.c_str());
    return true;
}

/// the framework's command-line options: name, whether it takes a value
const struct { const char* name; bool withValue; } Options[] = {
    { "-loadgame", true }, { "-level", true }, { "-d3dstats", false }, { "-lowtex", false },
    { "-miptest", false }, { "-fullscreen", false }, { "-x", true }, { "-y", true }, { "-w", true },
    { "-h", true }, { "-relsize", true }, { "-aa", true }, { "-vsync", false }, { "-adapter", true },
    { "-projdir", true }, { "-featureset", true }, { "-renderpath", true }, { "-language", true },
    { "-audio", true }, { "-logname", true },
};
} // namespace

//------------------------------------------------------------------------------
bool
App::IsKnownOption(const zString& option, bool* withValue)
{
    // The name must match exactly. For an unknown option withValue is left untouched, so callers
    // initialise it themselves; it may also be null.
    for (const auto& o : Options)
    {
        if (option == o.name)
        {
            if (withValue)
            {
                *withValue = o.withValue;
            }
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
/**
    Every entry that is neither an option of IsKnownOption nor the value
    after one is ignored with one line.
*/
void
App::ReportUnknownOptions() const
{
    const zCmdLineArgs& args = this->cmdLineArgs;
    // Entry 0 is the program itself, so the scan starts at 1.
    for (int i = 1; i < args.GetNumArgs(); i++)
    {
        bool withValue = false;
        if (IsKnownOption(args.GetArg(i), &withValue))
        {
            // Steps over the value so that it isn't judged as an option. With "-w 800 -foo", i
            // goes from 1 to 2 here and to 3 by the loop, and only "-foo" is reported. The entry
            // after such an option counts as its value even when it starts with '-'.
            i += withValue ? 1 : 0;
            continue;
        }
        z_warning("unknown option '%s' ignored\n", Core::QuotedText(args.GetArg(i).Get()).Get());
    }
}

//------------------------------------------------------------------------------
void
App::SetupDisplayMode()
{
    // Builds a fresh mode and replaces the stored one as a whole. It therefore has to run before
    // SetupFromCmdLineArgs, which changes single values of the stored mode; the other way round,
    // "-w" or "-aa" would be lost.
    zDisplayMode2 mode;
    mode.SetWindowTitle(this->GetVendorName() + " - " + this->GetAppName() + " - " + this->GetAppVersion());
    mode.SetXPos(0);
    mode.SetYPos(0);
    mode.SetWidth(1024);
    mode.SetHeight(768);
    mode.SetType(zDisplayMode2::Windowed);
    mode.SetVerticalSync(false);
    mode.SetIconName("Icon");
    this->displayMode = mode;
}

//------------------------------------------------------------------------------
/**
    Letters, digits, '_' and '-', at most 16: a language code becomes part
    of file names ("locale_%s.db4", "audio_%s").
*/
bool
App::IsValidLanguage(const zString& language)
{
    // An empty code is refused too. The character set leaves out '.', '/' and ':', so a code can't
    // lead to another folder or assign: "en_US" passes, "../en" fails.
    if (!language.IsValid() || language.Length() > 16)
    {
        return false;
    }
    return language.CheckValidCharSet("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-");
}

//------------------------------------------------------------------------------
/**
    Values outside what the display accepts are refused with a message and
    leave the setting unchanged.
*/
void
App::SetupFromCmdLineArgs()
{
    const zCmdLineArgs& args = this->cmdLineArgs;
    this->ReportUnknownOptions();
    // Savegame, level and the statistics flag are overwritten on each call, so a value set earlier
    // is gone when its option is missing. The two flags after them can only be switched on here,
    // which keeps a setting made by an earlier step.
    this->startupSavegame = args.GetStringArg("-loadgame", "");
    this->startupLevel = args.GetStringArg("-level", "");
    this->d3dStats = args.HasArg("-d3dstats");
    if (args.HasArg("-lowtex"))
    {
        this->lowTextures = true;
    }
    if (args.HasArg("-miptest"))
    {
        this->mipTest = true;
    }

    // Changes go into a copy that is stored in one piece further down; a refused value simply
    // never reaches the copy.
    zDisplayMode2 mode = this->displayMode;
    const bool fullscreen = args.HasArg("-fullscreen") || this->GetForceFullscreen();
    // Set in both directions: without the option and without the forced mode the display becomes
    // windowed, even if an earlier step chose full screen.
    mode.SetType(fullscreen ? zDisplayMode2::Fullscreen : zDisplayMode2::Windowed);
    struct Range { const char* option; int min; int max; };
    static const Range ranges[] = {
        { "-x", 0, 65535 }, { "-y", 0, 65535 }, { "-w", 1, 16384 }, { "-h", 1, 16384 },
    };
    for (const Range& r : ranges)
    {
        zString opt(r.option);
        // An option that is the last entry has no value and is passed over without a message. With
        // "-w" as entry 1 of 2, 1 + 1 is not below 2, so the width stays as it was.
        if (!args.HasArg(opt) || args.FindArg(opt) + 1 >= args.GetNumArgs())
        {
            continue;
        }
        int v = args.GetIntArg(opt, 0);
        // Both bounds are included: a width of 1 or 16384 is taken, 0 or 16385 is refused.
        if (v < r.min || v > r.max)
        {
            z_printf("App: %s %s refused (%d to %d)\n", r.option, Core::QuotedText(args.GetStringArg(opt, "").Get()).Get(), r.min, r.max);
            continue;
        }
        // The character after the dash selects the setter. A new row in the table needs its own
        // case here, or its value would end up as the height.
        switch (r.option[1])
        {
            case 'x': mode.SetXPos(v); break;
            case 'y': mode.SetYPos(v); break;
            case 'w': mode.SetWidth(v); break;
            default: mode.SetHeight(v); break;
        }
    }
    if (args.HasArg("-relsize") && args.FindArg("-relsize") + 1 < args.GetNumArgs())
    {
        float s = args.GetFloatArg("-relsize", 1.0f);
        // Zero, negative, infinite and not-a-number sizes all fail this test, and so does 16.5;
        // 0.5 and 16 pass.
        if (std::isfinite(s) && s > 0.0f && s <= 16.0f)
        {
            mode.SetRelSize(s);
        }
        else
        {
            z_printf("App: -relsize %s refused (above 0, at most 16)\n", Core::QuotedText(args.GetStringArg("-relsize", "").Get()).Get());
        }
    }
    if (args.HasArg("-aa") && args.FindArg("-aa") + 1 < args.GetNumArgs())
    {
        int s = args.GetIntArg("-aa", 0);
        // A count of 1 lies in the gap and is refused like 17 or -2; the previous sample count
        // then stays.
        if (0 == s || (s >= 2 && s <= 16))
        {
            mode.SetAntiAliasSamples(s);
        }
        else
        {
            z_printf("App: -aa %s refused (0, or 2 to 16)\n", Core::QuotedText(args.GetStringArg("-aa", "").Get()).Get());
        }
    }
    if (args.HasArg("-vsync"))
    {
        mode.SetVerticalSync(true);
    }
    if (args.HasArg("-adapter"))
    {
        // Only the exact word "secondary" selects adapter 1; every other value gives adapter 0.
        mode.SetAdapter(args.GetStringArg("-adapter", "primary") == "secondary" ? 1 : 0);
    }
    this->displayMode = mode;

    zString projDir = args.GetStringArg("-projdir", "");
    // For this and the next two options an empty string counts as not given, so a value from the
    // profile or a derived application survives.
    if (projDir.IsValid())
    {
        this->projectDirectory = projDir;
    }
    zString featureSet = args.GetStringArg("-featureset", "");
    if (featureSet.IsValid())
    {
        this->featureSet = featureSet;
    }
    zString renderPath = args.GetStringArg("-renderpath", "");
    if (renderPath.IsValid())
    {
        // Taken as it stands; whether the path exists is tested later, in CheckUserFiles.
        this->renderPath = renderPath;
    }
    if (args.HasArg("-language"))
    {
        zString lang = args.GetStringArg("-language", "");
        // There are three outcomes: a valid code is taken, an invalid one is refused with a
        // message, and an empty one is passed over silently.
        if (IsValidLanguage(lang))
        {
            this->language = lang;
        }
        else if (lang.IsValid())
        {
            z_printf("App: -language '%s' refused (letters, digits, '_' and '-', at most 16)\n", Core::QuotedText(lang.Get()).Get());
        }
    }
    if (args.HasArg("-audio"))
    {
        int i = args.GetIntArg("-audio", -1);
        // -1 and every index from 0 up are taken; -2 and below are refused.
        if (i >= -1)
        {
            this->audioRenderer = i;
        }
        else
        {
            z_printf("App: -audio %d refused (-1 or a renderer index)\n", i);
        }
    }
    // Comes after "-language" so that the final language counts, whichever step set it. "en" gives
    // "export:audio_en" and replaces a folder set before; without a language the folder stays.
    if (this->language.IsValid())
    {
        this->audioFolder = zString("export:audio_") + this->language;
    }
}

//------------------------------------------------------------------------------
bool
App::RunStartupChecks()
{
    const zString appName = this->GetAppName();
    zString message;
    message.Format("Cannot start '%s' because it is already\nrunning in another desktop session!", Core::QuotedText(appName.Get()).Get());
    // This check returns true when the start has to stop, while the two after it return false for
    // that. It is also given the display mode, which therefore has to be settled before the checks
    // run.
    if (this->startupChecker.CheckAlreadyRunning(this->GetVendorName(), appName, this->displayMode, appName, message))
    {
        return false;
    }
    if (!this->startupChecker.CheckDirect3D(appName, "Cannot initialize OpenGL 3.3!"))
    {
        return false;
    }
    if (!this->startupChecker.CheckDirectSound(appName, "Cannot initialize the audio device!"))
    {
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
void
App::SetupServers()
{
    this->foundationServer->SetProjectDirectory(this->projectDirectory);
    zString scriptDir = this->GetScriptDirectory();
    if (scriptDir.IsValid())
    {
        this->foundationServer->SetScriptDirectory(scriptDir);
    }
    this->foundationServer->Open();
    // This method returns nothing, so a refusal reaches the caller through the refused flag that
    // Refuse sets during Open. Returning here means that none of the servers below has been
    // created yet.
    if (!this->CheckUserFiles())
    {
        return;
    }

    // the engine's video and particle servers, as the game state drives them
    this->SetupServer("Video", false);
    // Created but not opened: GameStateHandler opens this slot when it enters a state and closes
    // it when it leaves. "Effects" below is handled the same way.
    this->SetupServer("Particles", false);

    this->zephra3Runtime = Zephra3::Zephra3Runtime::Create();
    this->zephra3Runtime->Open();

    this->scriptServer = Script::ScriptServer::Create();
    this->scriptServer->Open();

    AppServer* db = this->SetupServer("Database", false);
    if (db)
    {
        // a failure is refused by the server: the chain ends after this step
        db->Open();
    }
    this->SetupServer("Locale", true);

    this->inputServer = Input2::InputServer::Create();
    this->inputServer->Open();

    this->SetupServer("Physics", true);
    // Catches a refusal by any of the steps since CheckUserFiles. After a failed database,
    // "Locale", the input server and "Physics" are still set up, but "Graphics" and everything
    // behind it is not.
    if (this->refused)
    {
        return;
    }
    this->SetupServer("Graphics", true);
    this->SetupServer("Audio", true);
    this->SetupServer("Effects", false);
    this->SetupServer("Navigation", false);
    this->SetupServer("Trees", true);
    this->SetupServer("Grass", true);
    this->SetupServer("SystemGui", true);
    this->SetupServer("Ui", true);
    // Done last, when the slot servers are in place. The loader server is not created in this
    // method, and without one the step is left out.
    if (Loader::LoaderServer::HasInstance())
    {
        Loader::LoaderServer::Instance()->AttachStandardEntityLoaders();
    }
}

//------------------------------------------------------------------------------
/**
    Before the servers that would stop on them: the render path of
    "-renderpath" must exist, and the profile folder (where the game
    database goes) must take files.
*/
bool
App::CheckUserFiles()
{
    zFileServer2* fs = zFileServer2::Instance();
    // The test works on the path as given, while the message also shows the resolved one, so the
    // user can see which folder was searched. An empty render path is not tested.
    if (this->renderPath.IsValid() && !fs->FileExists(this->renderPath))
    {
        zString msg;
        msg.Format("The render path '%s' of -renderpath does not exist ('%s').", Core::QuotedText(this->renderPath.Get()).Get(),
                   Core::QuotedText(fs->ManglePath(this->renderPath).Get()).Get());
        this->Refuse(msg);
        return false;
    }
    // Without a loader server or a user profile there is no folder to test, and the start-up goes
    // on.
    if (Loader::LoaderServer::HasInstance() && Loader::LoaderServer::Instance()->GetUserProfile())
    {
        // CanWriteFolder hands its argument straight to the platform's file calls, so the path is
        // resolved by the file server first.
        zString dir = fs->ManglePath(Loader::LoaderServer::Instance()->GetUserProfile()->GetProfileDirectory());
        if (!CanWriteFolder(dir))
        {
            zString msg;
            msg.Format("Cannot write the profile folder '%s'.\n"
                       "Make it writable, or set XDG_DATA_HOME to a folder that is.", Core::QuotedText(dir.Get()).Get());
            this->Refuse(msg);
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
void
App::CleanupServers()
{
    // Roughly the reverse of SetupServers. CleanupServer passes over a slot that has no server,
    // and the members are tested before use, so this also works after a set-up that stopped
    // halfway.
    this->CleanupServer("SystemGui", true);
    this->CleanupServer("Ui", true);
    this->CleanupServer("Grass", true);
    this->CleanupServer("Trees", true);
    this->CleanupServer("Loader", true);
    this->CleanupServer("Navigation", true);
    // Not closed here, because GameStateHandler::OnStateLeave already closes the effects server.
    this->CleanupServer("Effects", false);
    this->CleanupServer("Audio", true);
    this->CleanupServer("Graphics", true);
    this->CleanupServer("Physics", true);
    if (this->inputServer.isvalid())
    {
        this->inputServer->Close();
        this->inputServer = 0;
    }
    this->CleanupServer("Database", true);
    this->CleanupServer("Locale", true);
    if (this->scriptServer.isvalid())
    {
        this->scriptServer->Close();
        this->scriptServer = 0;
    }
    if (this->zephra3Runtime.isvalid())
    {
        this->zephra3Runtime->Close();
        this->zephra3Runtime = 0;
    }
    // whatever a derived application set up on its own
    while (this->serverOrder.Size() > 0)
    {
        // Takes the most recent server first. The loop relies on CleanupServer removing the slot
        // from serverOrder; if the slot stayed there, the loop would never end.
        this->CleanupServer(this->serverOrder.Back().Get(), true);
    }
    // Closed last because the other servers were opened on top of it. The pointer is used
    // untested, so the foundation server must still exist.
    this->foundationServer->Close();
}

//------------------------------------------------------------------------------
/**
    A manager class that is not built into this program is skipped with
    one message.
*/
static Game::Manager*
CreateManager(const char* className)
{
    Foundation::RefCounted* obj = AppServer::CreateForSlot(className);
    // Anything can be registered under a slot name, so the class is checked before the cast below.
    if (0 == obj || !obj->IsA(Game::Manager::RTTI))
    {
        if (obj)
        {
            // The temporary Ptr takes a reference and gives it up at the end of the block, which
            // releases an object of the wrong class instead of leaking it.
            Ptr<Foundation::RefCounted> drop = obj;
        }
        z_printf("App: no %s in this program; skipped\n", className);
        return 0;
    }
    return (Game::Manager*)obj;
}

//------------------------------------------------------------------------------
void
App::SetupManagers()
{
    this->gameServer = Game::Server::Create();
    this->gameServer->Open();
    Game::Manager* timeManager = CreateManager("Managers::TimeManager");
    // Attached ahead of all other managers and before the time sources are set up. It isn't
    // entered in the managers table, so the loop in CleanupManagers doesn't reach it.
    if (timeManager)
    {
        this->gameServer->AttachManager(timeManager);
    }
    this->SetupTimeSources();
    // Two passes: every manager is created and entered in the table before the first one is
    // attached. Code that runs on attaching can thus find any other manager through GetManager,
    // whatever its place in the list.
    for (const char* name : ManagerNames)
    {
        Game::Manager* m = CreateManager(name);
        if (m)
        {
            this->managers.Add(name, m);
        }
    }
    for (const char* name : ManagerNames)
    {
        Game::Manager* m = this->GetManager(name);
        // Null for a class that CreateManager skipped in the first pass.
        if (m)
        {
            this->gameServer->AttachManager(m);
        }
    }
    // what the game state asks of the world managers and the loader
    this->SetupServer("World", true);
}

//------------------------------------------------------------------------------
void
App::CleanupManagers()
{
    // "World" was set up after the managers it works with, so it goes before them.
    this->CleanupServer("World", true);
    for (const char* name : ManagerRemoveOrder)
    {
        Game::Manager* m = this->GetManager(name);
        if (m)
        {
            // Taken out of the game server while the table still holds its reference; the table is
            // cleared only after the loop.
            this->gameServer->RemoveManager(m);
        }
    }
    this->managers.Clear();
    // Used without a test, so SetupManagers must have run before this method is called.
    this->gameServer->Close();
    this->gameServer = 0;
}

//------------------------------------------------------------------------------
/**
    The system, game, input and GUI clocks belong to the time server of
    slot "Time"; it steps them in that order.
*/
void
App::SetupTimeSources()
{
    this->SetupServer("Time", true);
}
} // namespace Application
