#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::HvCommandManager

    Command execution during a match. It turns the current player's clicks
    on tiles and choices in the action and build menus into commands,
    carries them out on the map entities (units act through the game
    messages sent to their entities), waits frame by frame until the units
    have played them, and records every finished command into the current
    move through the session manager. It keeps the per-turn state of units
    and buildings, plays the moves of the other player clients, hands the
    turn over and runs the end of the match; it composes the info window
    rows and the build menu contents.

    The per-frame work is a state machine (OnFrame), nothing of which
    advances while the game is paused:
    |  0 idle                        | 11 attack exchange ending       |
    |  1 unit selected, ranges shown | 13 produced unit growing in     |
    |  2 action menu open            | 14 match ends after an effect   |
    |  3 build menu open             | 15 winner message shown         |
    |  4 choosing an attack target   | 16 campaign debriefing (won)    |
    |  5 attack playing              | 17 action menu pending          |
    |  6 unit moving                 | 18 before the evaluation        |
    |  7 entering a transporter      | 19 waiting for the remote player|
    |  8 choosing an unload tile     | 20 match over                   |
    |  9 unloading                   | 21 refused computer command     |
    |                                | 22 another unit inspected       |
    |                                | 23 final move of a remote match |
    A refused order plays "abortAction" (sound category 0) and shows the
    localised reason in the small message box; nothing returns an error.

    hvcommandmanager.cc: lifecycle, frame machine, recording, selecting and
    ordering, carrying out, build menu, the services.
    hvcommandmanager_turns.cc: other players' moves, turn hand-over and
    match end, command validation, replay, reinforcements.
    hvcommandmanager_info.cc: info texts, tile info, extra info, produce icons.

    The command manager reaches the other managers through the narrow
    services in game/services, the map manager and the input manager
    directly; each is skipped when it does not exist.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/vector3.h"
#include "engine/util/zstring.h"
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"
#include "framework/game/manager.h"
#include "game/gamekernel/hvcargotable.h"
#include "game/gamekernel/hvcommand.h"
#include "game/gamekernel/hvgamemove.h"
#include "game/gamekernel/hvgameturn.h"
#include "game/gamekernel/hvoccupy_move_attack_table.h"
#include "game/managers/command/hvcombat.h"
#include "game/services/hvcommandservices.h"
#include "game/services/hvmanagerservices.h"

class HvDamageTable;
class HvInfoRecord;
class HvInfoPage;
class HvPlayerState;
namespace Game
{
class HvBuilding;
class HvEntity;
class HvTerrain;
class HvUnit;
} // namespace Game
namespace Message
{
class Msg;
}

/// the commands of one move in order; instant: played without animation, all at once
class HvCommandQueue
{
public:
    Util::Array<HvCommand> commands;
    bool instant = false;
};

namespace Managers
{
class HvCommandManager : public Game::Manager, public HvCommandServices, public HvCommandShellServices
{
    FoundationDeclareClass(HvCommandManager);
public:
    /// called with true when a played queue is finished
    using FinishCallback = void (*)(bool);

    /// whether a key is held: Shift 5, Control 6
    using KeyReader = bool (*)(int keyCode);

    HvCommandManager();
    static HvCommandManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }
    /// the reader of Shift and Control (tests); null restores the keyboard
    static void SetKeyReader(KeyReader reader);
    static bool ReadKey(int keyCode) { return keyReader(keyCode); }
    /// the game time in seconds
    using Clock = double (*)();
    /// the clock of the timed waits (tests); null restores the game time source
    static void SetClock(Clock c) { gameClock = c; }

    // --- lifecycle and frame machine
    /// every per-match field to its start value
    void ResetState();
    /// the frame machine; returns at once while the game is paused
    void OnFrame() override;
    /// the end of every order: finishes the unit, appends the current
    /// command (a move ahead of an action) and then command when its type differs
    void RecordCommand(const HvCommand& command);
    /// the unit is done for this turn; a foreign, destroyed or null unit
    /// only re-runs the all-finished test
    void SetUnitFinished(Game::HvUnit* unit) override;
    /// releases the origin's building and marks the target's (after a menu action)
    void UpdateBuildingMarks(int commandType);
    /// the building on fromTile is ready again and its repair effect removed
    void ReleaseOriginBuilding();
    /// damage, cargo and occupy-move-attack tables of the match
    void SetRuleTables(const HvDamageTable& damage, const HvCargoTable& cargo, const HvOccupyMoveAttackTable& occupy);

    // --- selecting and ordering
    /// a left click on a tile; fromUser: by the mouse (ignored while another client's move plays)
    void OnTileClicked(int tile, bool fromUser) override;
    /// a right click: a step back out of the selection, or the tile's extra info
    void CancelAction(int tile);
    /// back to idle (states 14 and 19 stay; 15 is kept)
    void ClearSelection() override;
    /// a menu choice or the end of a unit's animation (3 enter, 4 unload, 5 attack, 11 placed)
    void ExecuteMenuAction(int type) override;
    /// the occupy button while the unit's occupation runs
    void ContinueOccupation();
    /// appends the end-of-move command; only in states 0, 22 and 23
    void EndTurn() override;
    /// the current player's next unit that has not finished, or null
    Game::HvUnit* NextReadyUnit();
    void SelectAtTile();
    void InspectUnit();
    void ShowSelectionOptions();
    void OrderMove();
    /// the target toTile of the selected unit: move, enter, attack or reselect;
    /// true when a move started
    bool ExecuteTargetClick();
    void ReportNoAttackTarget(int tile);
    void ChooseWait();
    void AbortAction();

    // --- carrying out
    /// places the selected unit on currentCommand's target at once; true when it stands there
    bool MoveInstantly();
    /// the target toTile holds u or nothing: enter, reselect or attack;
    /// resetMarker gives the selected unit its plain marker before reselecting
    void ClickOnUnitTile(Game::HvUnit* selected, Game::HvUnit* u, bool reachable, bool resetMarker);
    /// turns the transform to face from fromTile to toTile
    void FaceMoveDirection(matrix44& transform);
    /// sends the selected unit along the path from, to; false without a path
    bool StartPathMove(int from, int to);
    void OnMoveFinished();
    /// takes the selected unit's move back (the argument is not looked at)
    void UndoMove(bool unused);
    void EnterTransporter(Game::HvUnit* transporter);
    /// the free neighbours (left, right, up, down) of the selected unit for
    /// unloading; column, row and map width of its tile
    bool FindFreeUnloadTiles(bool freeTiles[4], int& column, int& row, int& width);
    void LoadOrUnload(bool unload);
    /// the build menu's choice for the selected base
    void ProduceUnit(const zString& unitType, int cost);
    void StartOccupation();
    void OnBuildingOccupied(const vector3& position, Game::HvBuilding* building) override;
    void OnUnitDestroyed(Game::HvUnit* unit);
    /// starts the named effect at the transform; its duration in seconds
    double PlayEffect(const zString& name, const matrix44& transform);
    void RecordAttack();
    void RecordEnter();
    void RecordUnload();
    void RecordPlaceUnit();
    void RecordProduce(const zString& unitType);

    // --- build menu
    /// the build menu of the selected base, or its refusal
    void ShowBuildMenu();
    /// the produce icons of a base in the info window
    void ShowProduceIcons(Game::HvBuilding* building);

    // --- combat arithmetic
    void SetDamageTable(const HvDamageTable& table);
    int GetBaseDamage(const zString& attackerType, const zString& targetType) const;
    int ComputeDamage(Game::HvUnit* attacker, Game::HvUnit* defender);
    bool CanStrikeBack(Game::HvUnit* defender, int attackerTile);

    // --- moves of other players, turn and match end (hvcommandmanager_turns.cc)
    void PlayClientMove(FinishCallback callback, const HvCommandQueue& queue);
    void PlayAllCommands();
    void PlayNextCommand();
    void FinishClientMove();
    void PlayCommand(const HvCommand& command);
    void PlayMove(const HvCommand& command);
    void PlayEndAction(const HvCommand& command);
    void PlayEnter(const HvCommand& command);
    void PlayUnload(const HvCommand& command);
    void PlayAttack(const HvCommand& command);
    void PlayOccupy(const HvCommand& command);
    void PlayProduce(const HvCommand& command);
    void PlayPlaceUnit(const HvCommand& command);
    void SetUnitFinishedAt(int tile);
    void BeginTurn(bool fromPlayedEnd);
    void SetWaitingForRemote(bool waiting);
    void ToggleWaitingForRemote();
    void EndMatch(int loser);

    // --- campaign reinforcements and camera path (hvcommandmanager_turns.cc)
    void PlaceReinforcements(const Util::Array<HvReinforcement>& list) override;
    void SetCameraPathActive(bool active) { this->cameraPathActive = active; }

    // --- command validation (hvcommandmanager_turns.cc)
    bool CheckAiCommand(const HvCommand& command);
    bool CheckCommand(const HvCommand& command);
    bool CheckMove(const HvCommand& command);
    bool CheckEndAction(const HvCommand& command);
    bool CheckEnter(const HvCommand& command);
    bool CheckUnload(const HvCommand& command);
    bool CheckAttack(const HvCommand& command);
    bool CheckOccupy(const HvCommand& command);
    bool CheckProduce(const HvCommand& command);
    zString ReportInvalidAiMove(const HvCommand& command);
    /// the playback stops at the command: the refusal told (a computer's
    /// invalid move, else RefuseRecordedMove) and state 21
    void RefusePlayback(const HvCommand& command, bool computer);
    /// a refused command of a recorded human move: message, log and stderr
    void RefuseRecordedMove(const HvCommand& command);

    // --- replay of recorded turns (hvcommandmanager_turns.cc)
    void StartReplay(bool replayingValue, bool instantValue, int firstTurnNumber);
    void PlayReplayMove();
    void OnReplayMoveDone();

    // --- info texts (hvcommandmanager_info.cc)
    void BuildUnitInfo(Game::HvUnit* unit, bool attackPreview, HvInfoRecord& info);
    int EstimateDamage(int alreadyLost, Game::HvUnit* attacker, Game::HvUnit* defender);
    int GetOccupationRounds(Game::HvBuilding* building, Game::HvUnit* unit);
    bool BuildUnitTypeInfo(const zString& unitName, int owner, HvInfoRecord& info);
    void BuildBuildingInfo(Game::HvBuilding* building, HvInfoRecord& info);
    void BuildTerrainInfo(Game::HvTerrain* terrain, HvInfoRecord& info);
    void ShowTileInfo(int tileIndex) override;
    /// the info of the tile under the map cursor with the values an attack
    /// left, never its preview (the attack has been carried out)
    void ShowCursorInfoAfterAttack();
    /// the tile's info, with the attack preview or without
    void ShowTileInfoOf(int tileIndex, bool attackPreview);
    void ShowUnitInfoAndRange(Game::HvUnit* unit);
    void ShowForeignMoveRange();
    /// leaves the target choice: the action menu reopens for the selected unit (state 17)
    void CancelTargetChoice();
    void ShowUnitTypeInfo(const zString& unitName);
    void ShowTileExtraInfo(int tileIndex);

    // --- what other managers and windows ask (HvCommandServices, HvCommandShellServices)
    bool IsRunningCommandList() const override { return this->playingClientMove; }
    bool IsReplayingTurns() const override { return this->replaying; }
    bool IsHoldSet() const override { return this->waitingForRemote; }
    void ReplayLastMove() override;
    void SetCurrentPlayerState(HvPlayerState* state) override;
    void ForgetUnit(Game::HvUnit* unit) override { this->OnUnitDestroyed(unit); }
    void OnRightClicked(int tile) override { this->CancelAction(tile); }
    bool IsBusy() const override;
    bool IsMatchOver() const override { return 20 == this->state; }
    /// from the last unit's explosion or the taken headquarters on
    bool IsMatchDecided() const override
    {
        return 14 == this->state || 15 == this->state || 16 == this->state || 18 == this->state || 20 == this->state;
    }
    int GetCommandState() const override { return this->state; }
    /// a unit is selected and walking (state 6)
    bool IsExecutingMove() const override { return 6 == this->state && 0 != this->selectedEntity; }
    Game::HvUnit* GetNextReadyUnit() override { return this->NextReadyUnit(); }
    bool IsCampaignMessageShown() const override { return this->campaignBusy; }
    /// from the campaign's block of input until the camera has visited the new units
    bool IsBringingReinforcement() const override { return this->campaignBusy || this->cameraPathActive; }
    /// the selected unit is no longer marked as moving
    void ClearSelectedUnitMoving() override;
    HvPlayerState* GetPlayerState(int player) override;
    void SetUnitDestroying(bool on) override { this->unitDestroying = on; }
    void LoadOrUnloadSelected(bool unload) override { this->LoadOrUnload(unload); }
    void ContinueSelectedOccupation() override { this->ContinueOccupation(); }
    void ProduceSelected(const zString& unitType, int cost) override { this->ProduceUnit(unitType, cost); }
    bool HasFreeUnloadTile() override;
    void ShowUnitTypeInfoOf(const zString& unitName) override { this->ShowUnitTypeInfo(unitName); }
    /// the selected entity when it is a unit
    Game::HvUnit* GetSelectedUnit() override;
    bool CanOccupyType(const zString& unitType) override { return this->occupyMoveAttackTable.GetOccupyValue(unitType); }
    bool MayMoveAndAttackType(const zString& unitType) override
    {
        return this->occupyMoveAttackTable.GetMoveAndAttackValue(unitType);
    }
    int ComputeAttackDamage(Game::HvUnit* attacker, Game::HvUnit* defender) override
    {
        return this->ComputeDamage(attacker, defender);
    }
    void SetBlitzMove(bool on) override { this->blitzMove = on; }
    void SetLocalTurn(bool local) override { this->notWaiting = local; }
    void SetCampaignBusy(bool on) override { this->campaignBusy = on; }
    void ResetCommands() override;

    // --- read by tests and windows
    int GetState() const { return this->state; }
    /// the index of the next command of the move being played; after a
    /// refusal, of the refused command
    int GetCommandIndex() const { return this->nextCommandIndex; }
    /// the loser while a match's end waits (state 14), then the winner
    int GetMatchPlayer() const { return this->matchPlayer; }
    void SetState(int s) { this->state = s; }
    Game::HvEntity* GetSelectedEntity() const { return this->selectedEntity; }
    Game::HvUnit* GetInspectedUnit() const { return this->inspectedUnit; }
    const HvCommand& GetCurrentCommand() const { return this->currentCommand; }
    int GetFromTile() const { return this->fromTile; }
    int GetToTile() const { return this->toTile; }
    const zString& GetRefusalText() const { return this->refusalText; }
    const Util::Array<Ptr<Game::HvUnit>>& GetFinishedUnits() const { return this->finishedUnits; }
    HvCombat& GetCombat() { return this->combat; }

    // --- fields other managers read and write
    /// the player's moves are carried out instantly (profile option "BlitzMove")
    bool blitzMove;
    /// set by the campaign manager while its scripts run; clicks and played commands wait
    bool campaignBusy;
    /// set by the attack property while a destroyed unit is removed
    bool unitDestroying;
    /// the opposite of the last value given to SetWaitingForRemote
    bool notWaiting;

protected:
    ~HvCommandManager() override;

private:
    /// a refusal: "abortAction" in category 0, the localised text in the small message box
    void Refuse(const char* localeKey);
    /// the building on the tile, or null
    Game::HvBuilding* BuildingOnTile(int tile) const;
    /// the unit on the tile, or null
    Game::HvUnit* UnitOnTile(int tile) const;
    /// the tile of the entity's world position
    int TileOf(Game::HvEntity* entity) const;
    /// the current player of the session manager (1 without one)
    int CurrentPlayer() const;
    /// the game time in seconds
    double Now() const;
    /// marks the building on the tile finished and starts its repair effect
    void MarkBuilding(int tile);
    /// the building on the tile ready again, its occupation and repair effect ended
    void ReleaseBuilding(int tile, bool cancelOccupation);
    /// moves the tile table's unit entry
    void MoveTileUnit(int from, int to);
    /// the frame machine's state 13 step
    void GrowProducedUnit();
    /// the frame machine's state 17 step
    void ArmActionMenu();
    /// the camera path step; false ends the frame
    bool StepCameraPath();
    /// sends a message to the strategy camera entity, when there is one
    void SendToCamera(Message::Msg* msg);
    /// the task bar's buttons after a cleared selection
    void ApplyInputBlocked();

    static HvCommandManager* Singleton;
    static KeyReader keyReader;
    static Clock gameClock;
    /// the turn number of the last check (read by the report of refused computer moves)
    static int checkTurnNumber;

    int state;
    bool playingClientMove;
    bool moveUndone;
    bool produceIconsShown;
    bool extraInfoBeingBuilt;
    bool inputBlocked;
    bool enterPending;
    bool replaying;
    HvCommand currentCommand;
    int actionMode;
    Game::HvEntity* selectedEntity;
    Game::HvUnit* inspectedUnit;
    Util::Array<Ptr<Game::HvUnit>> finishedUnits;
    int instantMoveDelay;
    int nextCommandIndex;
    int currentPlayerNumber;
    int replayStartDelay;
    int fromTile;
    int toTile;
    /// the damage table and the strike-back range grid
    HvCombat combat;
    /// player 1's and player 2's bookkeeping, owned by the map manager
    HvPlayerState* playerStates[2];
    /// the queue being played; points at playedQueue or null
    HvCommandQueue* commandQueue;
    /// the copy of the queue handed to PlayClientMove
    HvCommandQueue playedQueue;
    HvCommandQueue replayQueue;
    /// the effect started last (HvEffectServices handle; 0 none)
    int effectEntity;
    double waitDuration;
    double waitStart;
    HvCargoTable cargoTable;
    HvOccupyMoveAttackTable occupyMoveAttackTable;
    FinishCallback finishCallback;
    double nextStepTime;
    zString producedUnitType;
    zString refusalText;
    /// the played command whose target building is marked when the selection clears
    HvCommand lastPlayedCommand;
    bool hasLastPlayedCommand;
    int lastTurnIndex;
    int turnIndex;
    int moveIndex;
    int matchPlayer;
    int placeOwner;
    int lastTurn;
    bool instant;
    bool waitingForRemote;
    bool actionMenuArmed;
    bool lastMove;
    bool allUnitsDone;
    Util::Array<HvGameMove> moves;
    Util::Array<HvGameTurn> turns;
    bool cameraPathActive;
    Util::Array<vector3> cameraPath;
    int cameraPathIndex;
    int cameraPathFrame;
};
} // namespace Managers
FoundationRegisterClass(Managers::HvCommandManager);
