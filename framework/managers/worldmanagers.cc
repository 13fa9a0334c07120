//------------------------------------------------------------------------------
//  worldmanagers.cc
//  Save-game, setup and layer managers.
//------------------------------------------------------------------------------
#include "framework/managers/worldmanagers.h"
#include "framework/application/app.h"
#include "framework/application/gamestatehandler.h"
#include "framework/attr/attributes.h"
#include "framework/db2/database.h"
#include "framework/db2/dbfactory.h"
#include "framework/db2/dbserver.h"
#include "framework/db2/reader.h"
#include "framework/db2/writer.h"
#include "framework/game/server.h"
#include "framework/loader/levelloader.h"
#include "framework/loader/loaderserver.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/factorymanager.h"
#include "framework/managers/globalattrsmanager.h"
#include "framework/managers/worldservices.h"
#include "engine/kernel/zfileserver2.h"

namespace Managers
{
// Moves a game between the profile's database files and the running world, through three singleton
// managers that call one another. Starting, continuing or loading a game first opens a game
// database, then takes the global attributes from it, then builds the level named by the
// CurrentLevel global; that order matters, because the level name is read from the globals. A
// refusal is carried as text in "why" and usually ends as the database server's error. Saving runs
// the other way: live state goes into the open game database before that database is copied. The
// active layers wait in memory with a changed flag until a save writes them.
FoundationImplementClass(Managers::SaveGameManager, Game::Manager);
FoundationImplementClass(Managers::SetupManager, Game::Manager);
FoundationImplementClass(Managers::LayerManager, Game::Manager);
ApplicationRegisterServer("Managers::SaveGameManager", Managers::SaveGameManager, true);
ApplicationRegisterServer("Managers::SetupManager", Managers::SetupManager, true);
ApplicationRegisterServer("Managers::LayerManager", Managers::LayerManager, true);

SaveGameManager* SaveGameManager::Singleton = 0;
SetupManager* SetupManager::Singleton = 0;
LayerManager* LayerManager::Singleton = 0;

namespace
{
Loader::UserProfile*
Profile()
{
    return Loader::LoaderServer::Instance()->GetUserProfile();
}

/// the current state's handler, when the application runs one
Application::StateHandler*
CurrentStateHandler()
{
    // Callers must be ready for 0: LoadWorld then skips the state's hooks and ApplyLayerChanges
    // does nothing, so a world can be loaded without a running application.
    if (!Application::App::HasInstance() || !Application::App::Instance()->GetCurrentState().IsValid())
    {
        return 0;
    }
    return Application::App::Instance()->FindStateHandlerByName(Application::App::Instance()->GetCurrentState());
}

void
ShowProgress(const char* text)
{
    // Each call comes before the step it names, so the display already shows that text while the
    // step keeps the program busy.
    Loader::LoaderServer* loader = Loader::LoaderServer::Instance();
    loader->SetProgressText(text);
    loader->UpdateProgressDisplay();
}

} // namespace

//------------------------------------------------------------------------------
SaveGameManager::SaveGameManager()
{
    // A second instance trips this assertion. HasInstance reads the same pointer, so it turns true
    // here and false again in the destructor.
    z_assert(0 == Singleton);
    Singleton = this;
}

SaveGameManager::~SaveGameManager()
{
    z_assert(0 != Singleton);
    Singleton = 0;
}

SaveGameManager*
SaveGameManager::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

/**
    The "Levels" templates come from the static database: a fault of theirs
    is said of it.
*/
bool
SaveGameManager::FindStartLevel(zString& level, zString& why) const
{
    // A level set through SetStartLevel wins without a look at the templates, so a wrong name is
    // not noticed here; NewGame finds it when the copied database is checked for the level's row.
    if (this->startLevel.IsValid())
    {
        level = this->startLevel;
        return true;
    }
    CategoryManager* categories = CategoryManager::Instance();
    Util::Array<int> rows;
    Db2::ValueTable* levels = 0;
    if (categories->HasTemplateTable("Levels"))
    {
        levels = categories->GetTemplateTable("Levels");
        // a table without the column has no start level either
        if (levels->HasColumn(Attr::StartLevel))
        {
            rows = levels->FindRowIndicesByAttr(Attr::Attribute(Attr::StartLevel, true), false);
        }
    }
    // One match means the table was there, so levels is not null when it is read. With two matches
    // neither is picked: the result is false and the text says 2 start levels.
    if (1 == rows.Size())
    {
        level = levels->GetString(Attr::Id, rows[0]);
        return true;
    }
    Db2::Database* db = Db2::DbServer::Instance()->GetStaticDatabase();
    // Only the messages need the file name. Without a static database they are still built, with
    // an empty name.
    const zString file = db ? zFileServer2::Instance()->ManglePath(db->GetFilename()) : zString();
    if (rows.IsEmpty())
    {
        why.Format("the static database '%s' has no start level (no \"Levels\" template with \"StartLevel\" set)",
                   Core::QuotedText(file.Get()).Get());
    }
    else
    {
        why.Format("the static database '%s' has %d start levels (\"Levels\" templates with \"StartLevel\" set) instead of one",
                   Core::QuotedText(file.Get()).Get(), rows.Size());
    }
    return false;
}

zString
SaveGameManager::GetStartLevel() const
{
    // The reason is dropped here, so a caller that has to report it must use FindStartLevel
    // itself.
    zString level, why;
    return this->FindStartLevel(level, why) ? level : zString();
}

Util::Array<zString>
SaveGameManager::GetLevelNames() const
{
    Util::Array<zString> names;
    CategoryManager* categories = CategoryManager::Instance();
    if (categories->HasTemplateTable("Levels"))
    {
        Db2::ValueTable* levels = categories->GetTemplateTable("Levels");
        for (int r = 0; r < levels->GetNumRows(); r++)
        {
            names.Append(levels->GetString(Attr::Id, r));
        }
    }
    return names;
}

bool
SaveGameManager::CurrentGameExists() const
{
    return Db2::DbServer::Instance()->CurrentGameExists(Profile());
}

namespace
{
/// the open game database holds every table the categories need, or is
/// closed with the reason as the server's error
bool
PrepareGameDatabase()
{
    zString why;
    // RefuseGameDatabase runs only when the preparation fails, and its result then becomes the
    // result here. ContinueGame therefore finds the reason in the server's error, as it does when
    // the database does not open at all.
    return CategoryManager::Instance()->PrepareGameDatabase(why) || Db2::DbServer::Instance()->RefuseGameDatabase(why);
}

/**
    The check of a game database that is to replace the profile's, run on
    its copy: the tables the categories need, the one row of the level the
    start will load (level; when empty the copy's own current level, read
    from its globals as the setup manager reads it once it is open), then
    every value of those tables.
*/
Db2::DbServer::GameDatabaseCheck
CopiedGameDatabaseCheck(const zString& level)
{
    // The level is captured as a copy, so the check does not depend on the caller's string still
    // being there when the database server runs it. NewGame passes the start level, LoadGame an
    // empty name.
    return [level](const zString& file, zString& why) {
        if (!CategoryManager::Instance()->PrepareGameDatabase(why, file))
        {
            return false;
        }
        zString loaded = level;
        if (loaded.IsEmpty())
        {
            // The globals must come from the copy before FindCurrentLevel asks for CurrentLevel;
            // otherwise the level of the game played before would be looked up in the new file.
            if (GlobalAttrsManager::HasInstance())
            {
                GlobalAttrsManager::Instance()->LoadAttributes();
            }
            if (!SetupManager::Instance()->FindCurrentLevel(loaded, why))
            {
                return false;
            }
        }
        Ptr<Db2::Reader> row = Loader::LevelLoader::OpenLevelRow(Db2::DbServer::Instance()->GetGameDatabase(), loaded,
                                                                 zFileServer2::Instance()->ManglePath(file), why);
        // The reader serves only as proof that the level has its row, so it is closed again at
        // once and nothing is read from it here.
        if (!row.isvalid())
        {
            return false;
        }
        row->Close();
        // the level's row first: its refusal says more
        return CategoryManager::Instance()->CheckInstanceTables(why, zFileServer2::Instance()->ManglePath(file));
    };
}
} // namespace

// Called in pairs around a change of game database: true lets the old globals go, false takes up
// those of the database now open. The second call is made after a failed change too, so the
// globals are not left inactive.
void
SaveGameManager::ReloadGlobals(bool deactivate)
{
    if (!GlobalAttrsManager::HasInstance())
    {
        return;
    }
    GlobalAttrsManager* globals = GlobalAttrsManager::Instance();
    if (deactivate)
    {
        // The globals may not be active yet, for example before the first game. The other branch
        // makes no such test, so a call with true has to come before it.
        if (globals->IsActive())
        {
            globals->OnDeactivate();
        }
    }
    else
    {
        globals->OnActivate();
    }
}

// Expects an open game database, reloaded globals and no entities left from an earlier world,
// which SetupWorldFromCurrentLevel asserts. The progress display is closed on both ways out.
bool
SaveGameManager::LoadWorld()
{
    Loader::LoaderServer* loader = Loader::LoaderServer::Instance();
    Application::StateHandler* state = CurrentStateHandler();
    loader->SetupLoadingMusic();
    loader->OpenProgressDisplay();
    ShowProgress("On Load Before...");
    if (state)
    {
        state->OnLoadBefore();
    }
    ShowProgress("Setup World...");
    // When this fails, OnLoadAfter is not called although OnLoadBefore was, so a state handler
    // must not count on getting both.
    if (!SetupManager::Instance()->SetupWorldFromCurrentLevel())
    {
        loader->CloseProgressDisplay();
        return false;
    }
    ShowProgress("On Load After...");
    if (state)
    {
        state->OnLoadAfter();
    }
    loader->CloseProgressDisplay();
    return true;
}

bool
SaveGameManager::NewGame()
{
    Db2::DbServer* db = Db2::DbServer::Instance();
    zString level, why;
    // The start level is settled before anything is copied, because the check of the copy needs
    // its name.
    if (!this->FindStartLevel(level, why))
    {
        db->RefuseGameDatabase(why);
        z_printf("Managers::SaveGameManager::NewGame(): %s\n", db->GetError().Get());
        return false;
    }
    this->ReloadGlobals(true);
    bool opened = db->SetupNewGame(Profile(), CopiedGameDatabaseCheck(level));
    this->ReloadGlobals(false);
    if (!opened)
    {
        z_printf("Managers::SaveGameManager::NewGame(): %s\n", db->GetError().Get());
        return false;
    }
    // Has to follow ReloadGlobals(false), which takes the globals from the new database, and come
    // before LoadWorld, which finds the level through this global.
    SetupManager::Instance()->SetCurrentLevel(level);
    return this->LoadWorld();
}

bool
SaveGameManager::ContinueGame()
{
    // The caller has to ask CurrentGameExists first; a profile without a current game is a
    // programming error here, not a false result.
    z_assert(this->CurrentGameExists());
    Db2::DbServer* db = Db2::DbServer::Instance();
    this->ReloadGlobals(true);
    // The tables are prepared only in a database that did open. No level is set afterwards: it
    // comes from the saved globals, or from the start level when they name none.
    const bool opened = db->ContinueGame(Profile()) && PrepareGameDatabase();
    this->ReloadGlobals(false);
    if (!opened)
    {
        z_printf("Managers::SaveGameManager::ContinueGame(): %s\n", db->GetError().Get());
        return false;
    }
    return this->LoadWorld();
}

bool
SaveGameManager::LoadGame(const zString& saveName)
{
    Db2::DbServer* db = Db2::DbServer::Instance();
    Loader::UserProfile* profile = Profile();
    // The name is tested before a path is made from it. Both tests come before the globals are let
    // go, so an unknown save leaves the running game untouched; the reason is only printed and
    // does not become the server's error.
    if (!Loader::UserProfile::IsValidName(saveName) || !zFileServer2::Instance()->FileExists(profile->GetSaveGamePath(saveName)))
    {
        z_printf("Managers::SaveGameManager::LoadGame(): there is no save '%s'\n", Core::QuotedText(saveName.Get()).Get());
        return false;
    }
    this->ReloadGlobals(true);
    if (!db->LoadGame(profile, saveName, CopiedGameDatabaseCheck(zString())))
    {
        z_printf("Managers::SaveGameManager::LoadGame(): %s\n", db->GetError().Get());
        // the current game has its bytes again: go on with it
        if (!db->IsGameDatabaseOpen() && db->CurrentGameExists(profile))
        {
            db->ContinueGame(profile);
        }
        // Follows the reopening, so that the globals are read from the game that goes on and not
        // while no database is open.
        this->ReloadGlobals(false);
        return false;
    }
    this->ReloadGlobals(false);
    return this->LoadWorld();
}

bool
SaveGameManager::SaveGame(const zString& saveName)
{
    // The live state has to reach the open game database first, because the save is a copy of that
    // database; copying first would store the state of the save before. If the copy fails, the
    // game database has already taken the new state.
    Game::Server::Instance()->Save();
    Db2::DbServer* db = Db2::DbServer::Instance();
    if (!db->SaveGame(Profile(), saveName))
    {
        z_printf("Managers::SaveGameManager::SaveGame(): %s\n", db->GetError().Get());
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
SetupManager::SetupManager() : worldBox(vector3(0.0f, 0.0f, 0.0f), vector3(500.0f, 100.0f, 500.0f))
{
    z_assert(0 == Singleton);
    Singleton = this;
}

SetupManager::~SetupManager()
{
    z_assert(0 != Singleton);
    Singleton = 0;
}

SetupManager*
SetupManager::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

void
SetupManager::SetCurrentLevel(const zString& level)
{
    // Needs the global attributes manager, whereas FindCurrentLevel also works without it.
    GlobalAttrsManager::Instance()->SetString(Attr::CurrentLevel, level);
    // The factory manager is told the name separately from the global. SetupWorldFromCurrentLevel
    // does this again, since a level from a saved game or from the templates does not pass through
    // here.
    if (FactoryManager::HasInstance())
    {
        FactoryManager::Instance()->SetCurrentLevelName(level);
    }
}

bool
SetupManager::FindCurrentLevel(zString& level, zString& why) const
{
    if (GlobalAttrsManager::HasInstance() && GlobalAttrsManager::Instance()->HasAttr(Attr::CurrentLevel))
    {
        const zString& current = GlobalAttrsManager::Instance()->GetAttr(Attr::CurrentLevel).GetString();
        // An empty global counts as not set and falls through to the start level. A global of
        // "harbour" is returned as it stands, without a look at the templates, and why is left
        // alone.
        if (current.IsValid())
        {
            level = current;
            return true;
        }
    }
    return SaveGameManager::Instance()->FindStartLevel(level, why);
}

zString
SetupManager::GetCurrentLevel() const
{
    zString level, why;
    return this->FindCurrentLevel(level, why) ? level : zString();
}

void
SetupManager::SetupLevelResources(const zString& level)
{
    CategoryManager* categories = CategoryManager::Instance();
    CategoryManager::Entry e = categories->HasTemplateTable("Levels") ? categories->GetTemplate("Levels", level) : CategoryManager::Entry();
    // Each test guards the next: without the table, the template or the column the flag is false,
    // and the row is read only when all three are there.
    bool fat = e.IsValid() && e.Values()->HasColumn(Attr::FatLevel) && e.Values()->GetBool(Attr::FatLevel, e.GetRowIndex());
    WorldServices::Instance()->SetupLevelResources(level, fat);
}

void
SetupManager::SetupEmptyWorld()
{
    z_assert(!EntityManager::Instance()->HasEntities());
    WorldServices* services = WorldServices::Instance();
    // Closed before it is opened, so a cache still open from an earlier world is not carried into
    // this one.
    services->CloseMeshCache();
    services->OpenMeshCache();
    services->SetPhysicsLevel(&this->worldBox);
    services->SetGraphicsLevel(&this->worldBox, 3);
    services->SetTreeLevelBox(this->worldBox);
    WorldServices::Instance()->SetupLevelResources("empty", false);
    services->OpenNavigation();
    // in the place of a refused start: nothing of that start runs again
    if (Game::Server::Instance()->GetStartRefusal().IsEmpty())
    {
        Game::Server::Instance()->Start();
    }
}

bool
SetupManager::SetupWorldFromCurrentLevel()
{
    z_assert(!EntityManager::Instance()->HasEntities());
    WorldServices* services = WorldServices::Instance();
    services->CloseMeshCache();
    services->OpenMeshCache();
    services->OpenNavigation();
    zString level = this->GetCurrentLevel();
    if (FactoryManager::HasInstance())
    {
        FactoryManager::Instance()->SetCurrentLevelName(level);
    }
    this->SetupLevelResources(level);
    zString why;
    if (!Loader::LoaderServer::Instance()->LoadLevel(level, why))
    {
        return Db2::DbServer::Instance()->RefuseGameDatabase(why);
    }
    // Saved state is loaded before the start, so that what starts finds it in place.
    Game::Server::Instance()->Load();
    ShowProgress("Starting Game World...");
    if (!Game::Server::Instance()->Start())
    {
        // refused before it ran: the game database keeps nothing of it
        Db2::DbServer::Instance()->RefuseGameDatabase(Game::Server::Instance()->GetStartRefusal());
        // RemoveWorld and not CleanupWorld, which would also clear the refusal that
        // SetupEmptyWorld tests.
        this->RemoveWorld();
        return false;
    }
    ShowProgress("After Start Game World...");
    z_printf("World: level '%s' loaded, %d entities\n", Core::QuotedText(level.Get()).Get(), EntityManager::Instance()->GetEntities().Size());
    return true;
}

void
SetupManager::CleanupWorld()
{
    Game::Server* server = Game::Server::Instance();
    if (server->IsStarted())
    {
        server->Stop();
    }
    // Saving has to happen before RemoveWorld takes away the entities and instance rows. After a
    // refusal the game database is closed and there is nothing to save into.
    if (Db2::DbServer::Instance()->IsGameDatabaseOpen())
    {
        server->Save();
    }
    this->RemoveWorld();
    server->ClearStartRefusal();
}

void
SetupManager::RemoveWorld()
{
    EntityManager::Instance()->RemoveAllEntities();
    // the rows belong to the game database, which a load may replace next
    CategoryManager::Instance()->UnloadInstances();
    WorldServices* services = WorldServices::Instance();
    // A null box takes the level away; SetupEmptyWorld passes the world box to the same two calls
    // to set one up.
    services->SetPhysicsLevel(0);
    services->SetGraphicsLevel(0, 0);
    services->CloseMeshCache();
    services->CloseNavigation();
}

//------------------------------------------------------------------------------
LayerManager::LayerManager() : changed(false)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

LayerManager::~LayerManager()
{
    z_assert(0 != Singleton);
    Singleton = 0;
}

LayerManager*
LayerManager::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

bool
LayerManager::IsLayerActive(const zString& layerName) const
{
    // Activating and deactivating go through this test as well, so an empty layer name is not
    // allowed there either.
    z_assert(layerName.IsValid());
    return InvalidIndex != this->activeLayers.FindIndex(layerName);
}

void
LayerManager::ActivateLayer(const zString& layerName)
{
    // A layer that is already active is not added twice and does not set the flag, so it causes
    // neither a write nor a reload.
    if (!this->IsLayerActive(layerName))
    {
        this->activeLayers.Append(layerName);
        this->changed = true;
    }
}

void
LayerManager::DeactivateLayer(const zString& layerName)
{
    if (this->IsLayerActive(layerName))
    {
        this->activeLayers.EraseIndex(this->activeLayers.FindIndex(layerName));
        this->changed = true;
    }
}

void
LayerManager::SetLayers(const Util::Array<zString>& activate, const Util::Array<zString>& deactivate)
{
    // Activation runs first, so a name in both lists ends inactive. With "cave" active, activating
    // and deactivating "night" leaves just "cave", yet changed is now true.
    for (IndexT i = 0; i < activate.Size(); i++)
    {
        this->ActivateLayer(activate[i]);
    }
    for (IndexT i = 0; i < deactivate.Size(); i++)
    {
        this->DeactivateLayer(deactivate[i]);
    }
}

void
LayerManager::OnLoad()
{
    // Cleared first, so a level whose row has no layer column starts with no active layers instead
    // of those of the level before.
    this->activeLayers.Clear();
    Ptr<Db2::Reader> reader = Db2::DbFactory::Instance()->CreateReader();
    reader->SetDatabase(Db2::DbServer::Instance()->GetGameDatabase());
    reader->SetTableName("_Instance_Levels");
    reader->AddFilterAttr(Attr::Attribute(Attr::Id, SetupManager::Instance()->GetCurrentLevel()));
    bool success = reader->Open();
    z_assert(success);
    // The current level must have its row in the game database; a level without one stops here,
    // not with an empty list.
    z_assert(reader->GetNumRows() > 0);
    reader->SetToRow(0);
    if (reader->HasAttr(Attr::_Layers))
    {
        // "cave;night" becomes the two names "cave" and "night".
        this->activeLayers = reader->GetString(Attr::_Layers).Tokenize(";");
    }
    reader->Close();
    // The list now matches the row. Changes that were not saved before this load are gone.
    this->changed = false;
    Game::Manager::OnLoad();
}

void
LayerManager::OnSave()
{
    if (this->changed)
    {
        zString joined;
        for (IndexT i = 0; i < this->activeLayers.Size(); i++)
        {
            // The separator goes between names only: no layers give an empty text, one gives
            // "cave", two give "cave;night". A layer name must not contain ";" itself, or OnLoad
            // would split it in two.
            if (i > 0)
            {
                joined.Append(";");
            }
            joined.Append(this->activeLayers[i]);
        }
        Ptr<Db2::Writer> writer = Db2::DbFactory::Instance()->CreateWriter();
        writer->SetDatabase(Db2::DbServer::Instance()->GetGameDatabase());
        writer->SetTableName("_Instance_Levels");
        writer->AddColumn(Db2::Column(Attr::Id, Db2::Column::Primary));
        writer->AddColumn(Db2::Column(Attr::_Layers, Db2::Column::Default));
        bool ok = writer->Open();
        if (ok)
        {
            writer->BeginRow();
            writer->SetString(Attr::Id, SetupManager::Instance()->GetCurrentLevel());
            writer->SetString(Attr::_Layers, joined);
            writer->EndRow();
            // The result of closing counts too, so a failure reported only at that point is also
            // printed.
            ok = writer->Close();
        }
        if (!ok)
        {
            z_printf("Managers::LayerManager::OnSave(): %s\n", writer->GetError().Get());
        }
        this->changed = false;
    }
    Game::Manager::OnSave();
}

void
LayerManager::ApplyLayerChanges()
{
    // OnSave clears the flag as well, so changes that were saved before this call no longer cause
    // a reload.
    if (!this->changed)
    {
        return;
    }
    Application::StateHandler* state = CurrentStateHandler();
    if (state && state->IsA(Application::GameStateHandler::RTTI))
    {
        // The type test above makes this cast valid; under any other state the changes simply
        // wait.
        Application::GameStateHandler* game = (Application::GameStateHandler*)state;
        // Mode and level are set before the application is asked for the state it is already in,
        // so that the state starts again with them. The changed flag stays set here until OnSave
        // or OnLoad clears it.
        game->SetSetupMode(Application::GameStateHandler::LoadLevel);
        game->SetLevelName(SetupManager::Instance()->GetCurrentLevel());
        Application::App::Instance()->SetState(game->GetName());
    }
}
} // namespace Managers
