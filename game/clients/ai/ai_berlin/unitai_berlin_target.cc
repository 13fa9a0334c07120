//------------------------------------------------------------------------------
//  unitai_berlin_target.cc
//  Interim long-range planning: never plans. The long-range target search
//  replaces this file.
//------------------------------------------------------------------------------
#include "game/clients/ai/ai_berlin/unitai_berlin.h"

namespace Client
{

bool
UnitAI_Berlin::SkipsLocalRating()
{
    return false;
}

bool
UnitAI_Berlin::PlanLongRangeMove(HvGameMove& move)
{
    return false;
}

int
UnitAI_Berlin::ChooseLongRangeTarget()
{
    return -1;
}

} // namespace Client
