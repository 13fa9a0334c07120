#pragma once
//------------------------------------------------------------------------------
/**
    @class Client::TransporterAI_Berlin

    Behaviour of the carriers ("D" and "H"). An empty one drives towards
    own buildings and infantry; a loaded one looks for a tile where it can
    set its cargo down next to a building worth taking, or where it would
    not survive, and unloads there.
*/
#include "game/clients/ai/ai_berlin/unitai_berlin.h"

namespace Client
{
class TransporterAI_Berlin : public UnitAI_Berlin
{
    FoundationDeclareClass(TransporterAI_Berlin);
public:
    TransporterAI_Berlin();

    virtual void RateAttack(Candidate& c) override;
    virtual void RateTargets(Candidate& c) override;
    virtual void RateRepair(Candidate& c) override;
    virtual void RateOccupation(Candidate& c) override;
    virtual void RateSafety(Candidate& c) override;
    virtual bool PlanLongRangeMove(HvGameMove& move) override;
    /// go to the tile and end the action there
    virtual void DriveTo(int target, HvGameMove& move);
    /// true when the cargo should be set down at the tile
    virtual bool ShouldUnloadAt(int tile, int threatRange, int buildingRange);
    /// set the cargo down next to the tile; true when the transporter acted
    virtual bool UnloadNear(int tile, HvGameMove& move);

protected:
    virtual ~TransporterAI_Berlin();
};
} // namespace Client
