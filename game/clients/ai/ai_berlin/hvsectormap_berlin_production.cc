//------------------------------------------------------------------------------
//  hvsectormap_berlin_production.cc
//------------------------------------------------------------------------------
#include "game/clients/ai/ai_berlin/hvsectormap_berlin.h"

void
HvSectorMap_Berlin::ScoreUnitTypes(Util::Dictionary<char, int>& own, Util::Dictionary<char, int>& enemy,
                                   Util::Dictionary<char, float>& scores, const Util::Array<bool>* flags)
{
}

bool
HvSectorMap_Berlin::TestAggression()
{
    return false;
}

void
HvSectorMap_Berlin::ProduceUnits(HvGameMove& move, int depth)
{
}

bool
HvSectorMap_Berlin::CanProduceAnything()
{
    return false;
}
