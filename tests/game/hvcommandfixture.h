#pragma once
//------------------------------------------------------------------------------
//  hvcommandfixture.h
//
//  The command manager over a real level: small maps built by the map
//  manager from the bundled world databases (units with their move,
//  attack and load properties), the real input manager with a camera that
//  writes down its messages, and stand-ins for the in-game windows, the
//  session, the sounds, the effects and the game shell. Game time, Shift
//  and Control are the test's.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "foundation/io/console.h"
#include "foundation/io/consolehandler.h"
#include "foundation/util/random.h"
#include "framework/attr/attributes.h"
#include "framework/db2/dbserver.h"
#include "framework/game/server.h"
#include "framework/game/time/timesource.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/worldhooks.h"
#include "framework/message/port.h"
#include "game/entities/hvbuilding.h"
#include "game/entities/hvterrain.h"
#include "game/entities/hvunit.h"
#include "game/gamekernel/hvdamagetable.h"
#include "game/managers/command/hvcommandmanager.h"
#include "game/managers/command/hvinfotypes.h"
#include "game/managers/hvfactorymanager.h"
#include "game/managers/input/hvinputmanager.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/messages/hvmessages.h"
#include "game/properties/hvattackproperty.h"
#include "game/properties/hvloadproperty.h"
#include "game/properties/hvmoveproperty.h"
#include "game/services/hvappservices.h"
#include "game/services/hveffectservices.h"
#include "game/services/hvinterfaceservices.h"
#include "game/services/hvmatchservices.h"
#include "game/services/hvsessionservices.h"
#include "game/services/hvshellservices.h"
#include "game/services/hvsoundservices.h"
#include "hvmatchworldfixture.h"
#include "support/testpaths.h"

namespace HvCommandTest
{
/// what the stand-ins were told, in order, one short line each
extern std::vector<std::string> Log;
/// the lines so far joined by ", "; forgets them
std::string TakeLog();
extern double GameTime;
// Read through the key hook at the moment the manager asks, so set it before the click; SetUp
// releases both keys.
extern bool ShiftHeld;
extern bool ControlHeld;

// Menus, boxes and the match's end are logged in order, while the buttons only store their last
// state and so leave no line in an expected log.
class Gui : public HvInterfaceServices
{
public:
    void SetHeadquartersBlinking(bool, int) override {}
    bool HasTaskBar() const override { return true; }
    void SetTaskBarMoney(int, int) override {}
    void RefreshMinimap() override { this->minimapRefreshes++; }
    void ShowMiniMessageBox(const zString& text) override { Log.push_back(std::string("mini ") + text.Get()); }
    void ShowOkMessageBox(const zString& text) override { Log.push_back(std::string("box ") + text.Get()); }
    int GetMessageBoxAnswer() const override { return this->answer; }
    void ShowActionMenu(bool occupying) override
    {
        Log.push_back(occupying ? "action menu occupying" : "action menu");
    }
    void ReleaseCameraAndCloseActionMenu() override { Log.push_back("close action menu"); }
    void OpenBuildMenu(Game::HvBuilding* base) override
    {
        // Logs how many units the base can build: "build menu 2" for the basis "12*AB". The base
        // must not be null.
        Log.push_back("build menu " + std::to_string(base->GetProductionList().Size()));
    }
    void CloseBuildMenu() override { Log.push_back("close build menu"); }
    void SetEndOfTurnEnabled(bool on) override { this->endOfTurn = on; }
    void SetEndOfTurnHighlight(bool on) override { this->highlight = on; }
    void SetNextUnitEnabled(bool on) override { this->nextUnit = on; }
    void SetMenuButtonsEnabled(bool on) override { this->menuButtons = on; }
    void ShowWaitRemotePlayer(bool on) override { this->waitShown = on; }
    bool IsWaitRemoteShown() const override { return this->waitShown; }
    void HideHud() override { Log.push_back("hide hud"); }
    void ShowEvaluation(int winner) override { Log.push_back("evaluation " + std::to_string(winner)); }

    int answer = 0;
    int minimapRefreshes = 0;
    bool endOfTurn = true;
    bool highlight = false;
    bool nextUnit = true;
    bool menuButtons = true;
    bool waitShown = false;
};

class Session : public HvSessionServices
{
public:
    int GetTurnState() const override { return 5; }
    bool IsThinkingWindowOpened() const override { return false; }
    zString GetSessionType() const override { return this->type.c_str(); }
    int GetCurrentPlayer() const override { return this->player; }
    Util::Array<ClientSetup> GetClientSetups() const override
    {
        Util::Array<ClientSetup> setups;
        for (int p = 1; p <= 2; p++)
        {
            ClientSetup s;
            s.playerNumber = p;
            s.clientType = this->clientType[p - 1];
            setups.Append(s);
        }
        return setups;
    }
    void HoldTurnMachine() override {}
    void ResumeTurnMachine() override {}
    void AppendCommand(const HvCommand& c) override
    {
        // Type -1 marks the empty command, which the manager also starts with; it is not recorded.
        if (-1 != c.GetType())
        {
            this->commands.push_back(Text(c));
        }
    }
    void WritePendingMove() override { this->written++; }
    /// "type from to" of a command, with owner and unit type where they are set
    static std::string Text(const HvCommand& c)
    {
        std::string s = std::to_string(c.GetType()) + " " + std::to_string(c.GetFirstPosition()) + " " +
                        std::to_string(c.GetSecondPosition());
        if (-1 != c.GetThirdNumber())
        {
            s += " o" + std::to_string(c.GetThirdNumber());
        }
        if (c.GetUnitText() != "NONE")
        {
            s += std::string(" ") + c.GetUnitText().Get();
        }
        return s;
    }
    // Unlike TakeLog this forgets nothing, so an expected text grows with the turn until the test
    // clears commands.
    std::string Commands() const
    {
        std::string s;
        for (const std::string& c : this->commands)
        {
            s += (s.empty() ? "" : ", ") + c;
        }
        return s;
    }

    std::string type = "Freeplay";
    int player = 1;
    // One entry per player. With 1 or 2 the manager highlights the end of turn after the last
    // unit, with 3 or 4 it does not.
    int clientType[2] = { 1, 1 };
    std::vector<std::string> commands;
    int written = 0;
};

class Sound : public HvSoundServices
{
public:
    void PlaySound(const zString& n, int c) override
    {
        Log.push_back(std::string("play ") + n.Get() + (0 == c ? "" : " in 1"));
        this->playing.insert(n.Get());
    }
    void StopSound(const zString& n, int) override
    {
        Log.push_back(std::string("stop ") + n.Get());
        this->playing.erase(n.Get());
    }
    // Goes by the name alone. Nothing ends by itself: a sound counts as playing from PlaySound
    // until StopSound.
    bool IsPlaying(const zString& n, int) const override { return this->playing.count(n.Get()) > 0; }
    void PauseSound(const zString&, int, bool) override {}
    void StopAllEffects() override {}
    void PauseAllSounds() override {}
    void ResumeAllSounds() override {}
    std::set<std::string> playing;
};

class Effects : public HvEffectServices
{
public:
    int StartEffect(const zString& name, const matrix44& at) override
    {
        Log.push_back(std::string("effect ") + name.Get());
        this->names.push_back(name.Get());
        this->where.push_back(at.pos_component());
        // The handle is the new count, so the first effect gets 1 and handle - 1 is its index in
        // names and where.
        return int(this->names.size());
    }
    // Keeps the entry, as erasing it would make the handles of later effects point at the wrong
    // name.
    void RemoveEffect(int) override {}
    double GetEffectDuration(int handle) const override
    {
        // A handle that was not given out lasts 0.0, a started effect without an entry in
        // durations 1.0, which is eight frames.
        return (handle >= 1 && handle <= int(this->names.size())) ? this->Duration(this->names[handle - 1]) : 0.0;
    }
    double GetTemplateDuration(const zString& name) const override { return this->Duration(name.Get()); }
    double Duration(const std::string& name) const
    {
        auto d = this->durations.find(name);
        return d == this->durations.end() ? 1.0 : d->second;
    }
    std::vector<std::string> names;
    std::vector<vector3> where;
    std::map<std::string, double> durations;
};

class Shell : public HvShellServices
{
public:
    int GetTurnNumber(bool) const override { return 1; }
    int GetOccupationPoints(const zString&) const override { return -1; }
    HvMatchStatistics* GetMatchStatistics() override { return &this->stats; }
    HvMatchStatistics stats;
};

class Match : public HvMatchServices
{
public:
    // Fixed, and not tied to Session::type: a test that changes that field still gets "Freeplay"
    // here.
    zString GetSessionType() const override { return "Freeplay"; }
    zString GetSessionId() const override { return "S1"; }
    zString GetReceivedMatchName() const override { return ""; }
    void SetCurrentPlayer(int) override {}
    bool SaveMatch(const zString&) override { return false; }
    bool IsShowLastEventsRequested() const override { return false; }
    void ClearShowLastEvents() override {}
    void RestoreTurnState() override {}
    int GetGameMode() const override { return FreePlay; }
    zString GetProfileName() const override { return "default"; }
    zString GetUserProfileName() const override { return "default"; }
    zString GetPlayerName(int player) const override { return 1 == player ? "Ann" : "Bob"; }
    zString GetFreeplayMapName() const override { return ""; }
    zString GetCampaignMapName() const override { return ""; }
};

class App : public HvAppServices
{
public:
    bool IsGamePaused() const override { return this->paused; }
    // Requests are ignored; the match pauses only when the test sets paused.
    void RequestGamePause(bool) override {}
    void RequestPauseForDialoges(bool) override {}
    zString GetStateName() const override { return "Game"; }
    int GetGamePhase() const override { return 3; }
    bool IsEnglish() const override { return true; }
    void EndMatchOpening() override {}
    // Also read by Frame, which then stops the clock and the unit properties but still calls the
    // manager.
    bool paused = false;
};

/// writes down the camera messages
class Camera : public Message::Port
{
    FoundationDeclareClass(Camera);
public:
    void SetupAcceptedMessages() override;
    void HandleMessage(Message::Msg* msg) override;
};

/// a map of width x height tiles: every tile "GA" (grass) unless listed in
/// tiles, with the given building, unit and base lists
struct SmallMap
{
    // Tiles are numbered row by row from 0: in a map 5 wide, tile 8 is column 3 of row 1.
    int width = 5;
    int height = 5;
    std::map<int, std::string> tiles;
    // Tile, letter and owner, joined by "-": "12B1-18B2" is a base of player 1 on tile 12 and one
    // of player 2 on tile 18.
    std::string buildings;
    // Same form, with the letters of the unit table: "6A1-18A2".
    std::string units;
    // What a base can build: "12*AB" lets the one on tile 12 make A and B. Without an entry its
    // build list is empty.
    std::string basis;
    int unitLimit = 20;
    // For player 1 only; player 2 gets a fixed 800.
    int money1 = 500;
    std::string Text() const;
};

class HvCommandFixture : public HvMatchWorldFixture
{
public:
    void SetUp() override;
    void TearDown() override;
    /// the servers and managers of a match on the map; false when it cannot be built
    bool Start(const SmallMap& m);
    /// one frame: the command manager, then the properties of every unit
    void Frame();
    /// frames until the state is one of the two, at most 200; the frames run
    int RunUntil(int state, int orState = -1);
    // Null when no unit stands there; cargo inside a transporter is not found by its tile. The
    // tile must lie on the map.
    Game::HvUnit* Unit(int tile) const { return this->map->GetTile(tile)->unit.get_unsafe(); }
    Game::HvBuilding* Building(int tile) const { return this->map->GetTile(tile)->building.get_unsafe(); }
    int Colour(int tile) const { return this->map->GetGridTiles()[tile].colour; }
    vector3 PositionOf(Game::Entity* e) const { return e->GetMatrix44(Attr::Transform).pos_component(); }
    Managers::HvCommandManager* Cmd() const { return this->cmd.get_unsafe(); }

    Gui gui;
    Session session;
    Sound sound;
    Effects effects;
    Shell shell;
    Match match;
    App app;
    Ptr<Game::GameTimeSource> gameTime;
    Ptr<Game::SystemTimeSource> systemTime;
    Ptr<Managers::HvInputManager> input;
    Ptr<Managers::HvCommandManager> cmd;
    Ptr<Game::Entity> cameraEntity;
    Ptr<Camera> camera;

protected:
    // Releases the managers and the camera that Start made; one added there has to be let go here
    // as well.
    void ReleaseMatchManagers() override;
};
} // namespace HvCommandTest
