#pragma once
//------------------------------------------------------------------------------
/**
    @class Client::ArtillleryAI_Berlin

    Behaviour of the ranged units ("J" and "K"): rates a tile by the best
    strike it offers and by how far it lies out of the enemies' reach,
    keeps a strike from the present tile first, and in one move either
    fires from where it stands or moves, never both.
*/
#include "game/clients/ai/ai_berlin/unitai_berlin.h"

namespace Client
{
class ArtillleryAI_Berlin : public UnitAI_Berlin
{
    FoundationDeclareClass(ArtillleryAI_Berlin);
public:
    ArtillleryAI_Berlin();

    virtual void Execute(HvGameMove& move) override;
    virtual void RateAttack(Candidate& c) override;
    virtual int InsertCandidate(const Candidate& c) override;

protected:
    virtual ~ArtillleryAI_Berlin();
};
} // namespace Client
