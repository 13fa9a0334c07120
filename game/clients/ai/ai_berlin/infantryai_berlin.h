#pragma once
//------------------------------------------------------------------------------
/**
    @class Client::InfantryAI_Berlin

    Behaviour of the units that take buildings ("A" and "B", and every unit
    a transporter has just set down): rates foreign buildings by their
    value, puts free enemy factories and headquarters before everything
    else, refuses fights it cannot win, and, with nothing to do nearby,
    calls an empty own transporter and boards it.
*/
#include "game/clients/ai/ai_berlin/unitai_berlin.h"

namespace Client
{
class InfantryAI_Berlin : public UnitAI_Berlin
{
    FoundationDeclareClass(InfantryAI_Berlin);
public:
    InfantryAI_Berlin();

    virtual void Execute(HvGameMove& move) override;
    virtual void RateAttack(Candidate& c) override;
    virtual void RateOccupation(Candidate& c) override;
    virtual bool PlanLongRangeMove(HvGameMove& move) override;
    /// board (or drive towards) an empty own transporter; true when acted
    virtual bool TryBoardTransporter(HvGameMove& move);

    /// false for a unit set down in this move: it does not board again
    void SetMayBoard(bool flag) { this->mayBoard = flag; }
    bool GetMayBoard() const { return this->mayBoard; }

protected:
    virtual ~InfantryAI_Berlin();

    bool mayBoard;
};
} // namespace Client
