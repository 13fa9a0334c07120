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
    /// a player took the building standing at that world position
    virtual void OnBuildingOccupied(const vector3& position, Game::HvBuilding* building) = 0;
};
