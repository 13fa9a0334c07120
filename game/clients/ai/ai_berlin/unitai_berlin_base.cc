//------------------------------------------------------------------------------
//  unitai_berlin_base.cc
//  Interim behaviour: the type record and creator, no candidates, and an
//  Execute that only ends the unit's action where it stands. The full
//  evaluation and execution replace this file.
//------------------------------------------------------------------------------
#include "game/clients/ai/ai_berlin/unitai_berlin.h"
#include "game/clients/ai/ai_berlin/hvsectormap_berlin.h"

namespace Client
{
FoundationImplementClass(Client::UnitAI_Berlin, Foundation::RefCounted);

void
UnitAI_Berlin::Evaluate()
{
    this->candidates.Clear();
}

void
UnitAI_Berlin::Execute(HvGameMove& move)
{
    if (this->IsDone())
    {
        return;
    }
    this->sectorMap->EndActionAt(this->unit, move, this->unit->position);
}

int
UnitAI_Berlin::GetStepTowards(int targetTile)
{
    return -1;
}

void
UnitAI_Berlin::CollectReachableTiles(Util::Array<int>& tiles)
{
}

void
UnitAI_Berlin::FindPathToBuilding(Util::Array<HvMapModel::PathNode>& path, int startTile,
                                  bool includeOccupied, int owner)
{
}

int
UnitAI_Berlin::InsertCandidate(const Candidate& c)
{
    this->candidates.Append(c);
    return this->candidates.Size() - 1;
}

void
UnitAI_Berlin::VisitReachable(int tile, Util::FixedArray<int>& costs, Util::Array<int>& tiles,
                              int remaining, HvMapModel::Unit* u)
{
}

} // namespace Client
