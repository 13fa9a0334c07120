#pragma once
//------------------------------------------------------------------------------
/**
    @class Game::HvGameServer

    The game's game server. Two pauses: the game pause freezes the running
    match (the entity manager's begin-frame and frame are skipped, its
    end-frame still runs) while a pausing menu is open or the program
    window is inactive; the dialogue pause stops the game, system and
    input clocks while a match's opening or closing window is shown.
    After the managers, Escape toggles the in-game menu and P the pause
    window while a match is played (phase 3 or 4) and keys are not
    locked; Escape wins when both went down. Save writes only the
    managers' state and the global attributes.
*/
#include "framework/game/server.h"

namespace Game
{
class HvGameServer : public Server
{
    FoundationDeclareClass(HvGameServer);
public:
    HvGameServer();
    static HvGameServer* Instance();
    static bool HasInstance();

    void OnFrame() override;
    void Save() override;

    /// pauses or resumes the running match; nothing while a pausing menu
    /// is open or outside phases 3 and 4
    void RequestGamePause(bool pause);
    /// stops or continues the clocks; only in phases 2 and 5
    void RequestPauseForDialoges(bool pause);
    bool IsGamePaused() const { return this->gamePaused; }
    bool IsDialoguePaused() const { return this->dialoguePaused; }

    /// the game phase (0 menus ... 5 match over); the application's by default
    static void SetGamePhaseQuery(int (*query)()) { GamePhase = query; }
    /// whether a key went down in this frame; the framework keyboard's by default
    static void SetKeyQuery(bool (*query)(int keyCode)) { KeyWentDown = query; }

protected:
    ~HvGameServer() override;

private:
    static int (*GamePhase)();
    static bool (*KeyWentDown)(int keyCode);
    bool gamePaused;
    bool dialoguePaused;
};
} // namespace Game
FoundationRegisterClass(Game::HvGameServer);
