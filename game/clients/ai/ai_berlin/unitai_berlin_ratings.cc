//------------------------------------------------------------------------------
//  unitai_berlin_ratings.cc
//  Interim ratings: every rating stays 0. The rating steps replace this file.
//------------------------------------------------------------------------------
#include "game/clients/ai/ai_berlin/unitai_berlin.h"

namespace Client
{
void UnitAI_Berlin::RateAttack(Candidate& c) {}
void UnitAI_Berlin::RateTile(Candidate& c) {}
void UnitAI_Berlin::RateTargets(Candidate& c) {}
void UnitAI_Berlin::RateRepair(Candidate& c) {}
void UnitAI_Berlin::RateOccupation(Candidate& c) {}
void UnitAI_Berlin::RateSafety(Candidate& c) {}
} // namespace Client
