//------------------------------------------------------------------------------
//  unitai_berlin_ratings.cc
//  The six rating steps of a candidate tile, base versions. All ratings are
//  single-precision floats; integers are converted before they combine.
//------------------------------------------------------------------------------
#include "game/clients/ai/ai_berlin/unitai_berlin.h"
#include "game/clients/ai/ai_berlin/unitai_berlin_local.h"
#include "game/clients/ai/ai_berlin/hvsectormap_berlin.h"

namespace Client
{
using namespace BerlinLocal;

//------------------------------------------------------------------------------
/**
    The best strike from the candidate tile, weighted by the unit types'
    worth, the counter strike and the building the target stands on.
*/
void
UnitAI_Berlin::RateAttack(Candidate& c)
{
    HvMapModel& m = *this->sectorMap->GetMapModel();
    int own = this->sectorMap->player;
    int t = c.standTile;
    HvMapModel::Building* here = BuildingAt(m, t);
    // Returning here leaves the candidate's attack fields as they came in, so an own factory tile
    // offers no strike while money is above 1000; at exactly 1000 the tile is still rated.
    if (here && here->owner == own && 2 == BaseType(here) && m.GetMoney(own) > 1000)
    {
        // a factory that has money to produce is kept free
        return;
    }
    Util::Array<HvMapModel::Unit*> targets;
    this->CollectEnemiesInRange(t, MinRange(this->unit), MaxRange(this->unit), this->unit->owner, targets);
    // The bonus is the same for each target, so it mainly decides whether the best score clears
    // the zero limit at the end.
    int bonus = (here && here->owner == own && 2 != BaseType(here)) ? 20 : 0;
    if (targets.IsEmpty())
    {
        return;
    }
    float best = -10000.0f;
    HvMapModel::Unit* bestTarget = 0;
    const Util::Dictionary<int, float>& threats = this->sectorMap->GetBuildingThreats();
    float unitWeight = this->sectorMap->GetUnitTypeWeight(this->unit->unitType);
    for (int i = 0; i < targets.Size(); i++)
    {
        HvMapModel::Unit* target = targets[i];
        int damage = m.GetDamageWithPoints(this->unit, target, this->unit->structurePoints, -1);
        HvMapModel::Building* b = BuildingAt(m, target->position);
        float targetWeight = this->sectorMap->GetUnitTypeWeight(target->unitType);
        int counter;
        // The counter value is later multiplied by the unit's weight and subtracted, so a negative
        // one raises the score. A target that survives but cannot reach back counts -50, or -60 on
        // a building.
        if (damage < target->structurePoints)
        {
            int d = this->sectorMap->GetDistance(t, target->position);
            if (d > MaxRange(target) || d < MinRange(target))
            {
                counter = b ? -60 : -50;
            }
            else
            {
                // Only what is left of the target strikes back: with 80 points and 30 damage it
                // answers with 50.
                counter = m.GetDamageWithPoints(target, this->unit, target->structurePoints - damage, t);
            }
        }
        else
        {
            // A destroyed target gives no counter strike, and its worth becomes a gain: weight 1.5
            // gives -60, and -70 when it stood on a building.
            counter = (int)(targetWeight * -40.0f);
            if (b)
            {
                counter -= 10;
            }
        }
        // With target weight 1.5, damage 40, unit weight 1.0, counter 20 and bonus 20 the score is
        // 60 - 20 + 20 = 60.
        float score = targetWeight * (float)damage - unitWeight * (float)counter + (float)bonus;
        if (this->sectorMap->IsAttackedTile(t))
        {
            score += targetWeight * (float)damage;
        }
        // The building's owner shifts the score: owner 0 adds 40, another player's building costs
        // 20, and an own one adds 75, which grows to 100 for a factory and 175 for a headquarters.
        if (b)
        {
            if (0 == b->owner)
            {
                score += 40.0f;
            }
            else if (b->owner == own)
            {
                score += 75.0f;
                if (2 == BaseType(b))
                {
                    score += 25.0f;
                }
                else if (3 == BaseType(b))
                {
                    score += 100.0f;
                }
            }
            else
            {
                score -= 20.0f;
            }
        }
        if (IsTransporterLetter(Letter(target)) && 0 == target->loadedUnit)
        {
            score -= 40.0f;
            // The floor keeps an empty transporter eligible but behind better targets: 30 drops to
            // -10 and is lifted to 1. The threat is added afterwards, so it still counts in full.
            if (score < 1.0f)
            {
                score = 1.0f;
            }
        }
        if (threats.Contains(target->position))
        {
            score += threats[target->position];
        }
        // The strict comparison lets the earlier target in the list win a tie.
        if (score > best)
        {
            best = score;
            bestTarget = target;
        }
    }
    // Added after the choice, this cannot change which target wins; it only lifts a poor strike
    // over the limit below, for example from -80 to 20.
    if (this->sectorMap->IsAggressive())
    {
        best += 100.0f;
    }
    // A negative best strike is dropped, and the candidate stays without a target, unless the
    // first attack is still pending. Execute tests the rating again, together with the safety
    // rating.
    if (bestTarget && (best >= 0.0f || this->sectorMap->IsFirstAttackPending()))
    {
        c.attackRating = best;
        c.attackTarget = bestTarget->position;
    }
}

//------------------------------------------------------------------------------
/**
    The gathered units are those on the map in list order; the others are
    at distance -1 for the model, never within a range from 0 up, or
    farther from the rated box than the range asked.
*/
void
UnitAI_Berlin::CollectEnemiesInRange(int tile, int minimum, int maximum, int owner,
                                     Util::Array<HvMapModel::Unit*>& list)
{
    HvMapModel& m = *this->sectorMap->GetMapModel();
    // The gathered list is complete only for tiles inside the box and ranges up to boxRange. A
    // unit three columns outside the box is at least three tiles from each tile in it, so leaving
    // it out is harmless for range 2 but not for range 3.
    if (!this->reachesKnown || minimum < 0 || maximum > this->boxRange || !this->InRatedBox(tile))
    {
        m.CollectEnemiesInRange(tile, minimum, maximum, owner, list);
        return;
    }
    const int column = tile % m.width;
    const int row = tile / m.width;
    for (int i = 0; i < this->inRange.Size(); i++)
    {
        const Reach& r = this->inRange[i];
        if (r.unit->owner == owner || r.unit->structurePoints <= 0)
        {
            continue;
        }
        const int dc = r.column - column;
        const int dr = r.row - row;
        // Distance is columns plus rows, so a diagonal neighbour is at 2.
        const int d = (dc < 0 ? -dc : dc) + (dr < 0 ? -dr : dr);
        if (d >= minimum && d <= maximum)
        {
            list.Append(r.unit);
        }
    }
}

//------------------------------------------------------------------------------
void
UnitAI_Berlin::RateTile(Candidate& c)
{
    HvMapModel& m = *this->sectorMap->GetMapModel();
    float v = this->sectorMap->GetTileValue(c.standTile);
    HvMapModel::Building* b = BuildingAt(m, c.standTile);
    if (b && b->owner == this->sectorMap->player && 2 == BaseType(b))
    {
        // This applies whatever the money, unlike the early return in RateAttack.
        v -= 150.0f;
    }
    c.tileRating += v;
}

//------------------------------------------------------------------------------
/**
    Nearness to the own buildings in danger: each threat divided by the
    distance plus one.
*/
void
UnitAI_Berlin::RateTargets(Candidate& c)
{
    const Util::Dictionary<int, float>& threats = this->sectorMap->GetBuildingThreats();
    float sum = 0.0f;
    for (int i = 0; i < threats.Size(); i++)
    {
        // The added one gives a unit on the building the full threat and turns a distance of -1
        // into 0, which is skipped to avoid a division by zero. Threat 60 at distance 2 adds 20.
        int d = this->sectorMap->GetDistance(c.standTile, threats.KeyAtIndex(i)) + 1;
        if (0 == d)
        {
            continue;
        }
        sum += threats.ValueAtIndex(i) * (1.0f / (float)d);
    }
    c.targetRating = sum;
}

//------------------------------------------------------------------------------
/**
    A damaged unit (or an empty transporter below its maximum) is drawn to
    the nearest own building.
*/
void
UnitAI_Berlin::RateRepair(Candidate& c)
{
    HvMapModel& m = *this->sectorMap->GetMapModel();
    HvMapModel::Unit* u = this->unit;
    int typeMax = u->unitType ? u->unitType->GetUnitMaxStructurePoints() : u->maxStructurePoints;
    // At 85 of 100 points only an empty transporter seeks repair; other units wait until they fall
    // below 70.
    bool needsRepair = u->structurePoints < 70 || (IsEmptyTransporter(u) && u->structurePoints < typeMax);
    if (!needsRepair)
    {
        return;
    }
    int own = this->sectorMap->player;
    // Without any own building this value stays, and the division by 10001 leaves a rating close
    // to zero.
    int nearest = 10000;
    for (int i = 0; i < m.buildings.Size(); i++)
    {
        const HvMapModel::Building& b = m.buildings[i];
        if (b.owner != own)
        {
            continue;
        }
        int d = this->sectorMap->GetDistance(c.standTile, b.position);
        if (d < nearest)
        {
            nearest = d;
        }
    }
    // With 40 points missing and weight 1.0 this is 720; a building at distance 3 divides it by 4,
    // giving 180, and an aggressive map halves that to 90.
    float r = (float)(u->maxStructurePoints - u->structurePoints) * 18.0f *
              this->sectorMap->GetUnitTypeWeight(u->unitType);
    int divisor = nearest + 1;
    r = r / (float)(0 == divisor ? 1 : divisor);
    if (this->sectorMap->IsAggressive())
    {
        // Subtracting half the absolute value lowers a negative rating too: -10 becomes -15, where
        // plain halving would raise it.
        r = r - (r < 0.0f ? -r : r) / 2.0f;
    }
    c.repairRating = r;
    HvMapModel::Building* here = BuildingAt(m, c.standTile);
    if (here && here->owner == own)
    {
        HvMapModel::Unit* other = UnitAt(m, c.standTile);
        // Another unit on the building blocks the repair there, but the nearness rating already
        // set remains.
        if (other && other != u)
        {
            return;
        }
        // InsertCandidate favours repairHere and protects such a candidate from being passed by
        // merely favoured ones, so an aggressive map leaves the flag unset.
        if (!this->sectorMap->IsAggressive())
        {
            c.repairHere = true;
        }
    }
}

//------------------------------------------------------------------------------
void
UnitAI_Berlin::RateOccupation(Candidate& c)
{
    HvMapModel& m = *this->sectorMap->GetMapModel();
    HvMapModel::Building* b = BuildingAt(m, c.standTile);
    if (0 == b)
    {
        return;
    }
    // The headquarters bonus does not depend on the owner, so holding the own one counts as well.
    if (3 == BaseType(b))
    {
        c.occupyRating += 20.0f;
    }
    if (b->owner != this->sectorMap->player && !IsInfantryLetter(Letter(this->unit)) && 0 == this->unit->loadedUnit)
    {
        // infantry close by takes it
        if (this->sectorMap->IsBuildingGuarded(c.standTile))
        {
            c.occupyRating -= 25.0f;
        }
    }
}

//------------------------------------------------------------------------------
/**
    Enemy strikes that could reach the tile against own strength nearby.
*/
void
UnitAI_Berlin::RateSafety(Candidate& c)
{
    HvMapModel& m = *this->sectorMap->GetMapModel();
    int own = this->sectorMap->player;
    float s = 0.0f;
    // each unit within its reach of the tile that can strike there
    auto add = [&](HvMapModel::Unit* u) {
        // The unit itself is in the list and would otherwise count as its own support.
        if (u->position == this->unit->position)
        {
            return;
        }
        // With few units on the map side, distance alone decides and the search for an attack
        // position is skipped; otherwise own and enemy units both need one.
        if (!this->sectorMap->HasFewUnits() && -1 == m.GetAttackPosition(u, this->unit, c.standTile, -1))
        {
            return;
        }
        if (u->owner != own)
        {
            // The two sides use very different scales: an enemy strike of 30 costs 0.5, while an
            // own unit with 80 points and weight 1.0 adds 40.
            s -= (float)m.GetDamageWithPoints(u, this->unit, u->structurePoints, -1) / 60.0f;
        }
        else
        {
            s += (float)u->structurePoints * this->sectorMap->GetUnitTypeWeight(u->unitType) / 2.0f;
        }
    };
    if (this->reachesKnown && this->InRatedBox(c.standTile))
    {
        // the units gathered by Evaluate near the rated tiles, in list order
        const int column = c.standTile % m.width;
        const int row = c.standTile / m.width;
        for (int i = 0; i < this->reaches.Size(); i++)
        {
            const Reach& r = this->reaches[i];
            const int dc = r.column - column;
            const int dr = r.row - row;
            // The test per tile is still needed, because the list was gathered against the whole
            // box and also holds units kept only for this unit's own range.
            if ((dc < 0 ? -dc : dc) + (dr < 0 ? -dr : dr) <= r.reach)
            {
                add(r.unit);
            }
        }
    }
    else
    {
        for (int i = 0; i < m.units.Size(); i++)
        {
            HvMapModel::Unit* u = m.units[i];
            // The position is checked first, since a distance of -1 for a unit off the map would
            // pass the reach test.
            if (m.IsPositionValid(u->position) &&
                this->sectorMap->GetDistance(u->position, c.standTile) <= MovePoints(u) + MaxRange(u))
            {
                add(u);
            }
        }
    }
    if (this->sectorMap->IsAggressive())
    {
        // Execute adds a positive safety rating to the attack rating, so this also makes a weak
        // strike more likely to be carried out.
        s += 100.0f;
    }
    c.safetyRating = s;
}

} // namespace Client
