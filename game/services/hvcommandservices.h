#pragma once
//------------------------------------------------------------------------------
/**
    @class HvCommandServices

    What the map entities and the turn bookkeeping need of the command
    manager: whether it is replaying earlier turns, and its capture
    handling (capture effect, the building leaving the other player's
    bookkeeping); what the map manager needs of it: the hold flag, the
    replay of the last move, the current player's bookkeeping and units
    that left the map. Those do nothing by default.
*/
#include "engine/mathlib/vector3.h"
#include "engine/util/zstring.h"
#include "game/services/hvserviceslot.h"

class HvPlayerState;
namespace Game
{
class HvBuilding;
class HvUnit;
} // namespace Game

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
