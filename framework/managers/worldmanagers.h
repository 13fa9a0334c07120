#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::SaveGameManager
    New game, continue, save and load of the current user profile's game,
    each a whole-file copy of the game database followed by the world load
    (progress display, the state's OnLoadBefore, the world of the current
    level, OnLoadAfter). Also names the start level: the one set here, or
    the single "Levels" template whose "StartLevel" is true.

    @class Managers::SetupManager
    Builds the world: empty, or the current level from the game database;
    tears it down again. The current level is the "CurrentLevel" global
    when one is set (a continued or loaded game goes on where it was
    saved), otherwise the start level.

    @class Managers::LayerManager
    The active layers of the current level, stored with the level in
    "_Instance_Levels" ("_Layers", ";"-separated). Changes are written on
    save and take effect when the level is loaded again.
*/
#include "framework/game/manager.h"
#include "engine/mathlib/bbox3.h"
#include "foundation/util/array.h"

namespace Managers
{
class SaveGameManager : public Game::Manager
{
    FoundationDeclareClass(SaveGameManager);
public:
    SaveGameManager();
    static SaveGameManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// a fresh game database of the profile, on the start level; false with
    /// the server's error when there is no start level, the profile cannot
    /// take it or its copy lacks the level (then nothing is replaced and
    /// no world is set up)
    virtual bool NewGame();
    /// the profile's current game database, on its saved level; false with
    /// the server's error when it does not open (nothing is changed)
    virtual bool ContinueGame();
    /// saves every manager and entity, then copies the game database
    virtual bool SaveGame(const zString& saveName);
    /// a save replaces the current game; false with a message when it is
    /// missing, unreadable or lacks its current level (the current game stays)
    virtual bool LoadGame(const zString& saveName);

    /// the set start level, or the one "StartLevel" template; false with
    /// one line naming the static database when there is none or several
    bool FindStartLevel(zString& level, zString& why) const;
    /// the same, empty when there is none
    zString GetStartLevel() const;
    /// empty clears it
    void SetStartLevel(const zString& level) { this->startLevel = level; }
    bool CurrentGameExists() const;
    /// the names of the "Levels" templates, in table order
    Util::Array<zString> GetLevelNames() const;

protected:
    ~SaveGameManager() override;

private:
    /// the world load between the loader's progress display brackets;
    /// false when the level does not load (the game database refused)
    bool LoadWorld();
    /// the global attributes of the game database just opened
    void ReloadGlobals(bool deactivate);

    static SaveGameManager* Singleton;
    zString startLevel;
};

//------------------------------------------------------------------------------
class SetupManager : public Game::Manager
{
    FoundationDeclareClass(SetupManager);
public:
    SetupManager();
    static SetupManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// an empty world, started unless it takes the place of a refused start
    virtual void SetupEmptyWorld();
    /// false when the current level does not load or a manager refuses
    /// its start: nothing of it is in the world, and the game database is
    /// refused (closed, with the reason as the database server's error)
    virtual bool SetupWorldFromCurrentLevel();
    /// saves the world (while its game database is open) and removes it;
    /// the next world starts afresh
    virtual void CleanupWorld();

    /// sets the "CurrentLevel" global
    void SetCurrentLevel(const zString& level);
    /// the "CurrentLevel" global when set, otherwise the start level (false
    /// with why as FindStartLevel)
    bool FindCurrentLevel(zString& level, zString& why) const;
    /// the same, empty when there is none
    zString GetCurrentLevel() const;
    /// hands the level and its "FatLevel" flag to the graphics resources
    void SetupLevelResources(const zString& level);
    /// the box of an empty world
    const bbox3& GetWorldBox() const { return this->worldBox; }

protected:
    ~SetupManager() override;

private:
    /// the entities, instance rows, levels, mesh cache and navigation go
    void RemoveWorld();

    static SetupManager* Singleton;
    bbox3 worldBox;
};

//------------------------------------------------------------------------------
class LayerManager : public Game::Manager
{
    FoundationDeclareClass(LayerManager);
public:
    LayerManager();
    static LayerManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// reads the current level's layers
    void OnLoad() override;
    /// writes them when they changed
    void OnSave() override;

    bool IsLayerActive(const zString& layerName) const;
    void ActivateLayer(const zString& layerName);
    void DeactivateLayer(const zString& layerName);
    void SetLayers(const Util::Array<zString>& activate, const Util::Array<zString>& deactivate);
    /// loads the level again with the changed layers
    void ApplyLayerChanges();
    const Util::Array<zString>& GetActiveLayers() const { return this->activeLayers; }
    bool IsChanged() const { return this->changed; }

protected:
    ~LayerManager() override;

private:
    static LayerManager* Singleton;
    Util::Array<zString> activeLayers;
    bool changed;
};
} // namespace Managers

FoundationRegisterClass(Managers::SaveGameManager);
FoundationRegisterClass(Managers::SetupManager);
FoundationRegisterClass(Managers::LayerManager);
