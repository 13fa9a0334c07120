//------------------------------------------------------------------------------
//  unitai_berlin.cc
//  The behaviour record: candidate sums and the plain queries.
//------------------------------------------------------------------------------
#include "game/clients/ai/ai_berlin/unitai_berlin.h"
#include "game/clients/ai/ai_berlin/hvsectormap_berlin.h"
#include "foundation/core/debug.h"

namespace Client
{

// Holds the state shared by the unit behaviours and the null-tolerant queries on it; a new
// candidate starts with neutral ratings and -1 for both targets, because 0 is a real tile index.
UnitAI_Berlin::Candidate::Candidate() :
    category(0),
    repairHere(false),
    standTile(0),
    attackTarget(-1),
    actionTarget(-1),
    attackRating(0.0f),
    tileRating(0.0f),
    targetRating(0.0f),
    repairRating(0.0f),
    occupyRating(0.0f),
    safetyRating(0.0f),
    total(0.0f)
{
}

// Category is left out of the sum. The total is a snapshot: a rating changed afterwards reaches
// GetPriority only after another call.
float
UnitAI_Berlin::Candidate::Sum()
{
    float sum = this->attackRating;
    sum += this->repairRating;
    sum += this->targetRating;
    sum += this->tileRating;
    sum += this->occupyRating;
    sum += this->safetyRating;
    this->total = sum;
    return sum;
}

UnitAI_Berlin::UnitAI_Berlin() :
    reachesKnown(false),
    unit(0),
    sectorMap(0)
{
}

UnitAI_Berlin::~UnitAI_Berlin()
{
    // Only the references are dropped; neither the unit nor the sector map is owned here.
    this->unit = 0;
    this->sectorMap = 0;
}

bool
UnitAI_Berlin::IsDone()
{
    return (0 == this->unit) || (2 == this->unit->actionState) || (this->unit->structurePoints <= 0);
}

void
UnitAI_Berlin::SetSectorMap(HvSectorMap_Berlin* map)
{
    this->sectorMap = map;
}

// Relies on the best candidate being first. A real total can also be -1 or lower, so HasCandidates
// is what identifies an empty list.
float
UnitAI_Berlin::GetPriority() const
{
    if (this->candidates.Size() == 0)
    {
        return -1.0f;
    }
    return this->candidates[0].total;
}

float
UnitAI_Berlin::GetAttackRating() const
{
    // The size test must precede the index. An infantry attack refused with rating -100 and target
    // -1 therefore reads as -10000.
    if (this->candidates.Size() == 0 || -1 == this->candidates[0].attackTarget)
    {
        return -10000.0f;
    }
    return this->candidates[0].attackRating;
}

bool
UnitAI_Berlin::HasLiveUnit() const
{
    return (0 != this->unit) && (this->unit->structurePoints > 0);
}

bool
UnitAI_Berlin::IsLoaded() const
{
    return (0 != this->unit) && (0 != this->unit->loadedUnit);
}

int
UnitAI_Berlin::GetPosition() const
{
    // -1 matches no valid tile, so position comparisons fail without a unit.
    return (0 != this->unit) ? this->unit->position : -1;
}

HvUnitType*
UnitAI_Berlin::GetUnitType() const
{
    // Unlike the queries above, this one needs a unit to be set first.
    z_assert(this->unit != 0);
    return this->unit->unitType;
}

} // namespace Client
