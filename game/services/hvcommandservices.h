#pragma once
//------------------------------------------------------------------------------
/**
    @class HvCommandServices

    What the map entities and the turn bookkeeping need of the command
    manager: whether it is replaying earlier turns, and its capture
    handling (capture effect, the building leaving the other player's
    bookkeeping); what the map manager needs of it: the hold flag, the
    replay of the last move, the current player's bookkeeping, units
    that left the map and the tile under the cursor; and what the in-game
    interface hands it or asks of it (clicks, end of turn, the next ready
    unit, its busy and match-over flags), and what the order windows
    (action menu, build menu, attack overlays) ask of it or hand it. Those
    do nothing by default.
*/
#include "engine/mathlib/vector3.h"
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "game/services/hvserviceslot.h"

class HvPlayerState;
namespace Game
{
class HvBuilding;
class HvUnit;
} // namespace Game

/// one arrival of a campaign's reinforcements
class HvReinforcement
{
public:
    /// the type letter
    zString unitType;
    int tile = -1;
    /// player number
    int owner = 0;
};

class HvCommandServices : public HvServiceSlot<HvCommandServices>
{
public:
    /// true while a recorded list of commands is carried out
    virtual bool IsRunningCommandList() const = 0;
    /// true while earlier turns of a loaded match are replayed
    virtual bool IsReplayingTurns() const = 0;
    /// a player took the building standing at that world position: plays
    /// the capture effect and takes the building from the other player
    virtual void OnBuildingOccupied(const vector3& position, Game::HvBuilding* building) = 0;
    /// true while play is held (a remote player's turn is awaited)
    virtual bool IsHoldSet() const { return false; }
    /// replays the last move (after the last-events window closed)
    virtual void ReplayLastMove() {}
    /// the bookkeeping of the player whose turn it is
    virtual void SetCurrentPlayerState(HvPlayerState* state) {}
    /// a unit left the map: the command manager forgets it
    virtual void ForgetUnit(Game::HvUnit* unit) {}
    /// the map cursor moved onto the tile: its info is shown
    virtual void ShowTileInfo(int tileIndex) {}

    // --- the player's orders from the in-game interface
    /// a click on a tile (select, destination, target by the command state)
    virtual void OnTileClicked(int tile, bool fromMouse) {}
    /// a right click: tile info, or a step back out of the selection
    virtual void OnRightClicked(int tile) {}
    /// hands the end-of-move command to the session manager when idle
    virtual void EndTurn() {}
    /// true while commands are played out
    virtual bool IsBusy() const { return false; }
    virtual bool IsMatchOver() const { return false; }
    /// the match is decided: its end is played out, shown or over
    virtual bool IsMatchDecided() const { return false; }
    /// the command state; 14 while an explosion or occupation plays
    virtual int GetCommandState() const { return 0; }
    /// the current player's next unit that can still act, or null
    virtual Game::HvUnit* GetNextReadyUnit() { return 0; }
    /// drops the selected unit and its ranges
    virtual void ClearSelection() {}
    /// a campaign message is on screen (saving refused)
    virtual bool IsCampaignMessageShown() const { return false; }
    /// the turn record of player 1 or 2, or null
    virtual HvPlayerState* GetPlayerState(int player) { return 0; }
    /// a unit is selected and its move is being carried out
    virtual bool IsExecutingMove() const { return false; }
    /// the selected unit is no longer marked as moving
    virtual void ClearSelectedUnitMoving() {}
    /// a campaign reinforcement is being brought in
    virtual bool IsBringingReinforcement() const { return false; }
    /// this computer plays the coming turn (false: the remote player's move is awaited)
    virtual void SetLocalTurn(bool local) {}

    // --- what the unit properties tell it
    /// the unit is done for this turn (a destroyed unit only re-runs the all-finished test)
    virtual void SetUnitFinished(Game::HvUnit* unit) {}
    /// an action chosen for the selected unit; 5 records the attack
    virtual void ExecuteMenuAction(int commandType) {}
    /// a destroyed unit is being played out (no further commands of another client meanwhile)
    virtual void SetUnitDestroying(bool on) {}

    // --- what the action menu, the build menu and the overlays ask
    /// the action menu's load (false) or unload (true) button
    virtual void LoadOrUnloadSelected(bool unload) {}
    /// the action menu's occupy button while the unit's occupation runs
    virtual void ContinueSelectedOccupation() {}
    /// the build menu's choice of a unit type and its cost
    virtual void ProduceSelected(const zString& unitType, int cost) {}
    /// true when a neighbour of the selected unit is free for unloading
    virtual bool HasFreeUnloadTile() { return false; }
    /// the build menu's info button: the extra info window about a unit type
    virtual void ShowUnitTypeInfoOf(const zString& unitName) {}
    /// the damage the attacker would deal to the defender now
    virtual int ComputeAttackDamage(Game::HvUnit* attacker, Game::HvUnit* defender) { return 0; }
    /// the selected unit, or null
    virtual Game::HvUnit* GetSelectedUnit() { return 0; }
    /// the "Occupy" rule of the match's occupy-move-and-attack table for a unit type letter
    virtual bool CanOccupyType(const zString& unitType) { return false; }
    /// the "Move_And_Attack" rule of that table for a unit type letter
    virtual bool MayMoveAndAttackType(const zString& unitType) { return false; }

    // --- what the profile, the options and the campaign set
    /// the player's moves are carried out at once
    virtual void SetBlitzMove(bool on) {}
    /// the campaign's scripts run: clicks and played commands wait
    virtual void SetCampaignBusy(bool on) {}
    /// the campaign's new units arrive on their tiles (or the nearest free ones)
    virtual void PlaceReinforcements(const Util::Array<HvReinforcement>& list) {}

    /// the capture effect of a building letter: "headquarter_occupation"
    /// for "C", "base_occupation" for "B", "building_occupation" otherwise
    static const char* CaptureEffectName(const zString& buildingLetter)
    {
        if (buildingLetter == "C")
        {
            return "headquarter_occupation";
        }
        return buildingLetter == "B" ? "base_occupation" : "building_occupation";
    }
};
