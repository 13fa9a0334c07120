/*
 * Surrounds the GUI and input managers with fakes that record what reaches them. Many calls append
 * a short line to the shared Log, which a test takes and compares as one string, while public
 * fields set by the test decide what the services answer. CreateFakeWindow makes the windows and
 * enters them in Windows; a close that was requested takes effect when WindowBook::Frame runs. Log
 * and Windows are global, so they have to be emptied between tests.
 */
#pragma once
//------------------------------------------------------------------------------
//  hvguifixture.h
//
//  Stand-in game windows (open, close, hide and show without a layout; a
//  close request happens at the next Frame), the managers the GUI and
//  input managers talk to, and a camera that writes down its messages.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "framework/game/entity.h"
#include "framework/message/port.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/managers/input/hvinputmanager.h"
#include "game/messages/hvmessages.h"
#include "game/services/hvappservices.h"
#include "game/services/hvcommandservices.h"
#include "game/services/hvmapservices.h"
#include "game/services/hvsessionservices.h"
#include "game/services/hvsoundservices.h"
#include "game/ui/hvwindow.h"
#include "game/ui/hvwindowfaces.h"

namespace HvGuiTest
{
/// what happened, in order, one short line each
extern std::vector<std::string> Log;
// Joins the lines with ", " and empties the log, so the next call returns just what happened in
// between. An empty log gives "".
std::string TakeLog();

/// window behaviour without a layout
#define HV_FAKE_WINDOW_BODY(BASE) \
    void Open() override \
    { \
        this->isOpen = true; \
        this->hidden = false; \
        this->closeRequested = false; \
        this->opens++; \
        this->AfterOpen(); \
    } \
    void Close() override \
    { \
        this->isOpen = false; \
        this->closeRequested = false; \
    } \
    void Hide() override \
    { \
        if (this->isOpen) \
        { \
            this->hidden = true; \
        } \
    } \
    void Show() override \
    { \
        if (!this->isOpen) \
        { \
            this->Open(); \
        } \
        this->hidden = false; \
        this->closeRequested = false; \
    } \
    /* the close a request asked for, as the window's next frame does it */ \
    void Frame() \
    { \
        if (this->closeRequested) \
        { \
            this->Close(); \
        } \
    } \
    int opens = 0;

class FakeWindow : public UI::HvWindow
{
    FoundationDeclareClass(FakeWindow);
public:
    // The macro's Open calls AfterOpen by name in the class it is expanded in, so a class using it
    // has to supply that method even when it has nothing to do. Neither AfterOpen nor Frame is
    // declared virtual here; Frame has to be called through the fake's own type.
    HV_FAKE_WINDOW_BODY(UI::HvWindow)
    void AfterOpen() {}
    void Refresh() override { Log.push_back("refresh"); }
};

// Implements all the window faces at once, so that one class can fill any slot that needs one of
// them. Setters whose effect a test looks at log or store their value; the others do nothing.
class FakeMoveable : public UI::HvMoveableWindow,
                     public UI::HvTaskBarFace,
                     public UI::HvMinimapFace,
                     public UI::HvDialogOverlayFace,
                     public UI::HvAttackOverlayFace,
                     public UI::HvTextWindowFace,
                     public UI::HvMessageBoxFace
{
    FoundationDeclareClass(FakeMoveable);
public:
    HV_FAKE_WINDOW_BODY(UI::HvMoveableWindow)
    void AfterOpen()
    {
        this->onScreen = true;
        // The slide positions expected in the tests follow from the width of 0.2: x = -0.1 lies
        // half a width beyond the left edge, x = 1.2 a full width beyond the right one.
        this->extent = vector2(0.2f, 0.3f);
    }
    // task bar
    void SetPlayer(int index, const zString& name, int money) override
    {
        Log.push_back("player " + std::to_string(index) + " " + name.Get() + " " + std::to_string(money));
    }
    void SetMoney(int index, int money) override {}
    void SetEndOfTurnEnabled(bool on) override { this->endOfTurn = on; }
    bool IsEndOfTurnEnabled() const override { return this->endOfTurn; }
    void SetEndOfTurnHighlight(bool on) override { Log.push_back(on ? "highlight on" : "highlight off"); }
    void SetButtonEnabled(const zString& name, bool on) override
    {
        // Other button names are ignored, since nextUnit is the one button state that is read
        // back, through IsNextUnitEnabled.
        if (name == "nextUnit")
        {
            this->nextUnit = on;
        }
    }
    bool IsNextUnitEnabled() const override { return this->nextUnit; }
    void UpdateCurrentPlayer() override {}
    void SetRemoteWaitMode(bool on) override {}
    // minimap
    void RotateCompassLeft() override { Log.push_back("compass left"); }
    void RotateCompassRight() override { Log.push_back("compass right"); }
    void ResetCompass() override { Log.push_back("compass reset"); }
    void ResetMap() override {}
    void RequestRefresh() override {}
    void SetHeadquartersBlinking(bool on, int player) override {}
    // dialogue overlay
    void SetLeft(bool left) override {}
    void SetTop(bool top) override {}
    void SetText(const zString& text) override { this->text = text.Get(); }
    void SetPicture(const zString& name) override { this->picture = name.Get(); }
    // attack overlay
    void ShowUnit(Game::HvUnit* unit) override {}
    void ComputeExchange(Game::HvUnit* unit, Game::HvUnit* other) override {}
    void SetCountDownEnabled(bool on) override {}
    // Reports the count-down as finished at once, so nothing has to wait for it.
    bool IsCountDownDone() const override { return true; }
    int GetDamage() const override { return 0; }
    // message box
    void SetText(const zString& text, bool withCancel) override
    {
        // Writes the same field as the SetText with one argument, so a test reads text whichever
        // face was used.
        this->text = text.Get();
        this->withCancel = withCancel;
    }

    // The end-of-turn button starts enabled, which the save question needs.
    bool endOfTurn = true;
    bool nextUnit = true;
    bool withCancel = false;
    std::string text;
    std::string picture;
};

/// the windows a test made, and the slots whose class is "not built"
struct WindowBook
{
    // Holds a reference to each window made. A window the manager has let go of therefore stays
    // alive, and its address cannot be reused, so comparing an old pointer with the present slot
    // is meaningful.
    std::vector<Ptr<UI::HvWindow>> made;
    // CreateFakeWindow answers null for these slots. Fill the set before the manager is created if
    // a window made during construction is to be missing.
    std::set<int> absent;
    /// runs every window's next frame: requested closes happen
    void Frame();
};
extern WindowBook Windows;
UI::HvWindow* CreateFakeWindow(int slot);

class FakeApp : public HvAppServices
{
public:
    // The answer follows the latest request at once. Tests also set the field directly, which
    // leaves no line in the log.
    bool IsGamePaused() const override { return this->paused; }
    void RequestGamePause(bool pause) override
    {
        Log.push_back(pause ? "pause" : "resume");
        this->paused = pause;
    }
    // Logged but not stored: this request on its own does not change what IsGamePaused answers.
    void RequestPauseForDialoges(bool pause) override { Log.push_back(pause ? "dialogue pause" : "dialogue resume"); }
    zString GetStateName() const override { return this->state.c_str(); }
    int GetGamePhase() const override { return this->phase; }
    bool IsEnglish() const override { return true; }
    void EndMatchOpening() override { Log.push_back("end opening"); }
    bool paused = false;
    // "Game" stands for a running match, in which windows stack; tests set "MainScreen" for the
    // menus, where screens replace each other.
    std::string state = "Game";
    int phase = 3;
};

class FakeSession : public HvSessionServices
{
public:
    int GetTurnState() const override { return this->turnState; }
    bool IsThinkingWindowOpened() const override { return this->thinking; }
    zString GetSessionType() const override { return this->sessionType.c_str(); }
    int GetCurrentPlayer() const override { return 1; }
    Util::Array<ClientSetup> GetClientSetups() const override
    {
        Util::Array<ClientSetup> setups;
        for (int i = 0; i < 2; i++)
        {
            // Entry 0 of clientTypes belongs to player 1 and entry 1 to player 2. GetCurrentPlayer
            // is fixed at 1, so changing entry 0 changes whose turn it is, human or computer.
            ClientSetup s;
            s.playerNumber = i + 1;
            s.clientType = this->clientTypes[i];
            setups.Append(s);
        }
        return setups;
    }
    void HoldTurnMachine() override { Log.push_back("hold"); }
    void ResumeTurnMachine() override { Log.push_back("resume turns"); }
    // In turn state 5 a click gets through to the map; the input test sets 4 to have it dropped.
    int turnState = 5;
    bool thinking = false;
    std::string sessionType = "Freeplay";
    int clientTypes[2] = { 1, 1 };
};

class FakeSound : public HvSoundServices
{
public:
    void PlaySound(const zString& name, int category) override
    {
        Log.push_back(std::string("play ") + name.Get());
        this->playing.insert(name.Get());
    }
    void StopSound(const zString& name, int category) override
    {
        Log.push_back(std::string("stop ") + name.Get());
        this->playing.erase(name.Get());
    }
    bool IsPlaying(const zString& name, int category) const override { return this->playing.count(name.Get()) > 0; }
    void PauseSound(const zString& name, int category, bool pause) override
    {
        Log.push_back(std::string(pause ? "pause " : "unpause ") + name.Get());
        // A paused sound counts as not playing until it is unpaused. The category plays no part,
        // so the same name in two categories is one sound here.
        if (pause)
        {
            this->playing.erase(name.Get());
        }
        else
        {
            this->playing.insert(name.Get());
        }
    }
    void StopAllEffects() override { Log.push_back("stop effects"); }
    // Leaves the playing set alone, unlike PauseSound, so IsPlaying still answers true after it.
    void PauseAllSounds() override { Log.push_back("pause all"); }
    void ResumeAllSounds() override { Log.push_back("resume all"); }
    std::set<std::string> playing;
};

class FakeCommands : public HvCommandServices
{
public:
    bool IsRunningCommandList() const override { return false; }
    bool IsReplayingTurns() const override { return false; }
    void OnBuildingOccupied(const vector3&, Game::HvBuilding*) override {}
    void OnTileClicked(int tile, bool fromMouse) override { Log.push_back("click " + std::to_string(tile)); }
    void OnRightClicked(int tile) override { Log.push_back("right " + std::to_string(tile)); }
    void EndTurn() override { Log.push_back("end turn"); }
    bool IsBusy() const override { return this->busy; }
    bool busy = false;
};

class FakeMap : public HvMapServices
{
public:
    int GetNumTiles() const override { return 100; }
    // The fractions are cut off before the sum: the point (3, 0, 2) gives 3 + 10 * 2 = tile 23.
    int PositionToTileIndex(float x, float y, float z) const override { return int(x) + 10 * int(z); }
    vector3 TileIndexToPosition(int index) const override { return vector3(); }
    Game::HvUnit* GetUnitOnTile(int) override { return 0; }
    Game::HvUnit* CreateUnit(const vector3&, const zString&, int) override { return 0; }
    void RemoveUnitFromTile(int) override {}
    int GetTerrainRepair(const zString&) const override { return 0; }
    // Counted instead of logged, so cursor updates do not appear in the log texts that tests
    // compare.
    void UpdateCursor(const vector3& p) override { this->cursorUpdates++; }
    void ToggleGrid() override { Log.push_back("grid"); }
    int cursorUpdates = 0;
};

/// writes down the camera messages it gets
class CameraLog : public Message::Port
{
    FoundationDeclareClass(CameraLog);
public:
    void SetupAcceptedMessages() override;
    void HandleMessage(Message::Msg* msg) override;
};
} // namespace HvGuiTest
