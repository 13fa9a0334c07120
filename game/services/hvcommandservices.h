#pragma once
//------------------------------------------------------------------------------
/**
    @class HvCommandServices

    What the map entities and the turn bookkeeping need of the command
    manager: whether it is replaying earlier turns, and its capture
    handling (capture effect, the building leaving the other player's
    bookkeeping).
*/
#include "engine/mathlib/vector3.h"
#include "engine/util/zstring.h"
#include "game/services/hvserviceslot.h"

namespace Game
{
class HvBuilding;
}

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
