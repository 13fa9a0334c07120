//------------------------------------------------------------------------------
//  worldsetupserver.cc
//  The world managers as the application's slots, and its "Database" slot.
//------------------------------------------------------------------------------
#include "framework/managers/worldsetupserver.h"
#include "framework/application/app.h"
#include "framework/db2/dbserver.h"
#include "framework/game/server.h"
#include "framework/loader/loaderserver.h"
#include "framework/loader/userprofile.h"
#include "engine/kernel/zfileserver2.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/factorymanager.h"
#include "framework/managers/focusmanager.h"
#include "framework/managers/globalattrsmanager.h"
#include "framework/managers/worldmanagers.h"

namespace Managers
{
namespace
{
/// a mistake of the user, reported by the application
void
Refuse(const zString& message)
{
    // Callers can run without an application object; the text then goes to the console. Reporting
    // changes no world state, so each caller picks its own fallback afterwards.
    if (Application::App::HasInstance())
    {
        Application::App::Instance()->Refuse(message);
    }
    else
    {
        z_printf("%s\n", message.Get());
    }
}
} // namespace
} // namespace Managers

namespace Db2
{
/// the "Database" slot: the database server with the static database
class DbAppServer : public Application::AppServer
{
    FoundationDeclareClass(DbAppServer);
public:
    // Returns whether the static database opened. A failure is reported through Refuse but keeps
    // the DbServer object, because its error text is still read here; only Close or the destructor
    // lets go of it.
    bool Open() override
    {
        z_assert(!this->isOpen);
        this->dbServer = DbServer::Create();
        this->isOpen = this->dbServer->OpenStaticDatabase("export:db/static.db4");
        if (!this->isOpen)
        {
            zString msg;
            msg.Format("App: failed to open static database 'export:db/static.db4'! %s", this->dbServer->GetError().Get());
            Managers::Refuse(msg);
        }
        return this->isOpen;
    }
    void Close() override
    {
        // Needs the object made by Open, since the pointer is used unchecked. Databases are closed
        // while the reference is still held, and clearing it afterwards makes the destructor skip
        // its own close.
        this->dbServer->CloseAllDatabases();
        this->dbServer = 0;
        this->isOpen = false;
    }

protected:
    ~DbAppServer() override
    {
        // Covers destruction without a preceding Close, including after an Open that failed; after
        // Close the pointer is null and nothing is left to do.
        if (this->dbServer.isvalid())
        {
            this->dbServer->CloseAllDatabases();
        }
    }

private:
    Ptr<DbServer> dbServer;
};
FoundationImplementClass(Db2::DbAppServer, Application::AppServer);
ApplicationRegisterServer("Database", Db2::DbAppServer, true);
} // namespace Db2

namespace Managers
{
FoundationImplementClass(Managers::WorldSetupServer, Application::WorldSetup);
ApplicationRegisterServer("World", Managers::WorldSetupServer, true);
ApplicationRegisterServer("Managers::CategoryManager", Managers::CategoryManager, true);
ApplicationRegisterServer("Managers::EntityManager", Managers::EntityManager, true);
ApplicationRegisterServer("Managers::FactoryManager", Managers::FactoryManager, true);

void
WorldSetupHooks::SaveGlobalAttributes()
{
    // Without a globals manager or an open game database the attributes are silently not saved.
    // The database server is reached without a check, so it has to exist whenever the globals
    // manager does.
    if (GlobalAttrsManager::HasInstance() && Db2::DbServer::Instance()->IsGameDatabaseOpen())
    {
        GlobalAttrsManager::Instance()->SaveAttributes();
    }
}

void
WorldSetupHooks::ShowProgress(const zString& text)
{
    // The text is dropped when the loader server is missing or not open, so world steps may report
    // progress at any time. It is set before the update so that the refreshed display already
    // shows it.
    if (Loader::LoaderServer::HasInstance() && Loader::LoaderServer::Instance()->IsOpen())
    {
        Loader::LoaderServer::Instance()->SetProgressText(text);
        Loader::LoaderServer::Instance()->UpdateProgressDisplay();
    }
}

//------------------------------------------------------------------------------
bool
WorldSetupServer::Open()
{
    // Installed before the base class opens, so the hooks are in place during its Open. The game
    // server gets a pointer to a member of this object, which is why Close has to withdraw it
    // before the object goes away.
    Game::Server::Instance()->SetWorldHooks(&this->hooks);
    return Application::WorldSetup::Open();
}

void
WorldSetupServer::Close()
{
    // The game server may already be gone at shutdown, and hooks that someone else installed in
    // the meantime are left alone; only our own pointer is cleared.
    if (Game::Server::HasInstance() && Game::Server::Instance()->GetWorldHooks() == &this->hooks)
    {
        Game::Server::Instance()->SetWorldHooks(0);
    }
    Application::WorldSetup::Close();
}

void
WorldSetupServer::SetupEmptyWorld()
{
    SetupManager::Instance()->SetupEmptyWorld();
}

//------------------------------------------------------------------------------
/**
    A level that no "Levels" template names, or that the new game's copy
    lacks, is refused before the profile's game database is replaced; a
    refused new game leaves an empty world.
*/
void
WorldSetupServer::NewGame(const zString& level)
{
    SaveGameManager* saves = SaveGameManager::Instance();
    // An empty name skips the lookup and is handed to the save-game manager as it is.
    if (level.IsValid())
    {
        Util::Array<zString> levels = saves->GetLevelNames();
        if (InvalidIndex == levels.FindIndex(level))
        {
            zString known;
            for (IndexT i = 0; i < levels.Size(); i++)
            {
                // The separator goes in front of every name but the first: "a", "b", "c" become
                // "a, b, c", and an empty list leaves the text empty.
                known.Append(i > 0 ? ", " : "");
                known.Append(levels[i]);
            }
            zString msg;
            msg.Format("There is no level '%s' in the world database (its levels: %s).", Core::QuotedText(level.Get()).Get(), known.Get());
            Refuse(msg);
            SetupManager::Instance()->SetupEmptyWorld();
            return;
        }
    }
    // NewGame below takes no level argument, so the start level has to be stored first. A refused
    // name returned above and never reaches this point.
    saves->SetStartLevel(level);
    if (!saves->NewGame())
    {
        zString msg;
        msg.Format("Cannot start a new game: %s", Db2::DbServer::Instance()->GetError().Get());
        Refuse(msg);
        SetupManager::Instance()->SetupEmptyWorld();
    }
}

void
WorldSetupServer::ContinueGame()
{
    // The database error is put into the message before the empty world is set up, so nothing done
    // by that setup can replace the text.
    if (!SaveGameManager::Instance()->ContinueGame())
    {
        zString msg;
        msg.Format("Cannot continue the game: %s", Db2::DbServer::Instance()->GetError().Get());
        Refuse(msg);
        SetupManager::Instance()->SetupEmptyWorld();
    }
}

void
WorldSetupServer::LoadGame(const zString& saveGame)
{
    // The cause is worked out only after the load has failed: a bad name or absent file is
    // reported as a missing save with the path tried, anything else with the database server's
    // error.
    if (!SaveGameManager::Instance()->LoadGame(saveGame))
    {
        zString msg;
        Loader::UserProfile* profile = Loader::LoaderServer::Instance()->GetUserProfile();
        zString path = zFileServer2::Instance()->ManglePath(profile->GetSaveGamePath(saveGame));
        // The name is tested first, so an invalid one counts as missing without asking the file
        // system.
        if (!Loader::UserProfile::IsValidName(saveGame) || !zFileServer2::Instance()->FileExists(path))
        {
            msg.Format("There is no saved game '%s' (looked for '%s').", Core::QuotedText(saveGame.Get()).Get(), Core::QuotedText(path.Get()).Get());
        }
        else
        {
            msg.Format("Cannot load the saved game '%s': %s", Core::QuotedText(saveGame.Get()).Get(), Db2::DbServer::Instance()->GetError().Get());
        }
        Refuse(msg);
        SetupManager::Instance()->SetupEmptyWorld();
    }
}

void
WorldSetupServer::SetCurrentLevel(const zString& level)
{
    // The level is checked only while a game database is open; otherwise any name is passed on. An
    // unknown level leaves the current level and the world untouched, and is only printed, not
    // sent through Refuse.
    if (Db2::DbServer::Instance()->IsGameDatabaseOpen() && !CategoryManager::Instance()->HasLevel(level))
    {
        z_printf("World: there is no level '%s'; staying on '%s'\n", Core::QuotedText(level.Get()).Get(), Core::QuotedText(SetupManager::Instance()->GetCurrentLevel().Get()).Get());
        return;
    }
    SetupManager::Instance()->SetCurrentLevel(level);
}

void
WorldSetupServer::SetupWorldFromCurrentLevel()
{
    // Having no game open is handled as a normal case with a console line, whereas a level that
    // fails to load goes through Refuse. Both end in an empty world, and the caller gets no result
    // to test.
    if (!Db2::DbServer::Instance()->IsGameDatabaseOpen())
    {
        z_printf("World: no game is open; an empty world instead\n");
        SetupManager::Instance()->SetupEmptyWorld();
        return;
    }
    if (!SetupManager::Instance()->SetupWorldFromCurrentLevel())
    {
        zString msg;
        msg.Format("Cannot load the level: %s", Db2::DbServer::Instance()->GetError().Get());
        Refuse(msg);
        SetupManager::Instance()->SetupEmptyWorld();
    }
}
void WorldSetupServer::CleanupWorld() { SetupManager::Instance()->CleanupWorld(); }

void
WorldSetupServer::FocusFrame()
{
    // The frame step is skipped while no focus manager exists.
    if (FocusManager::HasInstance())
    {
        FocusManager::Instance()->OnFrame();
    }
}

// This call and the two for opening and closing the display need an existing loader server.
void WorldSetupServer::SetupLoadingMusic() { Loader::LoaderServer::Instance()->SetupLoadingMusic(); }
void WorldSetupServer::OpenProgressDisplay() { Loader::LoaderServer::Instance()->OpenProgressDisplay(); }
// Goes through the hooks object, so the application's texts and the game server's pass the same
// check for an open loader server.
void WorldSetupServer::ShowProgress(const zString& text) { this->hooks.ShowProgress(text); }
void WorldSetupServer::CloseProgressDisplay() { Loader::LoaderServer::Instance()->CloseProgressDisplay(); }
} // namespace Managers
