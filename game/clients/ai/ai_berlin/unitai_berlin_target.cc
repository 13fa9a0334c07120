//------------------------------------------------------------------------------
//  unitai_berlin_target.cc
//  Looking beyond this move: whether the reachable tiles are worth rating,
//  and the choice of one distant target with the step of this move towards
//  it, inserted as a new candidate.
//------------------------------------------------------------------------------
#include "game/clients/ai/ai_berlin/unitai_berlin.h"
#include "game/clients/ai/ai_berlin/unitai_berlin_local.h"
#include "game/clients/ai/ai_berlin/hvsectormap_berlin.h"
#include "foundation/util/random.h"
#include "foundation/core/debug.h"

namespace Client
{
using namespace BerlinLocal;

namespace
{
/// a long-range step: the stand tile with the rating that puts it first
UnitAI_Berlin::Candidate
LongRangeStep(int tile)
{
    UnitAI_Berlin::Candidate c;
    c.standTile = tile;
    c.tileRating = 10000.0f;
    c.Sum();
    return c;
}

/// a random value from 0 to 1 of the program's own generator
float
RandomUnit()
{
    // Both operands are converted before the division; in integers nearly every draw would come
    // out as 0. Both ends of the range can occur.
    return (float)Util::Rand() / (float)Util::RandMax;
}

/// best choice of one kind of target
struct Best
{
    // Tile -1 marks that nothing was found. Score and distance start at the losing end, so the
    // first target with a distance below 10000 wins on distance alone.
    Best() : score(-10000.0f), tile(-1), distance(10000) {}
    float score;
    int tile;
    int distance;
};
} // namespace

//------------------------------------------------------------------------------
/**
    True when nothing near the unit needs it: no enemy within reach, no
    foreign building to take, no own building to be repaired on.
*/
bool
UnitAI_Berlin::SkipsLocalRating()
{
    HvMapModel& m = *this->sectorMap->GetMapModel();
    int own = this->sectorMap->player;
    // The first two exits come before any look at the surroundings: an empty transporter skips the
    // local rating even with enemies beside it.
    if (IsEmptyTransporter(this->unit))
    {
        return true;
    }
    Util::Dictionary<int, float>& threats = this->sectorMap->GetBuildingThreats();
    for (int i = 0; i < threats.Size(); i++)
    {
        if (threats.ValueAtIndex(i) > 1000.0f)
        {
            return true;
        }
    }
    int movePoints = MovePoints(this->unit);
    Util::Array<HvMapModel::Unit*> enemies;
    m.CollectEnemiesInRange(this->unit->position, 0, movePoints + MaxRange(this->unit), own, enemies);
    if (!enemies.IsEmpty())
    {
        return false;
    }
    // Any loaded unit counts as able to capture here; its structure points are not looked at,
    // unlike in ChooseLongRangeTarget, which wants more than 15.
    bool mayCapture = IsInfantryLetter(Letter(this->unit)) || 0 != this->unit->loadedUnit;
    for (int i = 0; i < m.buildings.Size(); i++)
    {
        const HvMapModel::Building& b = m.buildings[i];
        if (b.owner != own)
        {
            if (this->sectorMap->GetDistance(b.position, this->unit->position) <= movePoints && mayCapture)
            {
                return false;
            }
        }
        else if (this->unit->structurePoints < 70)
        {
            // Own buildings count without regard to their distance: below 70 points a single one
            // on the map keeps the local rating on.
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
/**
    A unit not far from the threatened headquarters goes there; a unit
    with nothing to do near it looks for a distant target.
*/
bool
UnitAI_Berlin::PlanLongRangeMove(HvGameMove& move)
{
    HvMapModel& m = *this->sectorMap->GetMapModel();
    int movePoints = MovePoints(this->unit);
    int g = this->sectorMap->GetThreatenedBuildingPos();
    int d = m.GetDistance(this->unit->position, g);
    // The unit must be too far away to arrive in one move yet closer than three: with 4 move
    // points, distances 5 to 11 qualify.
    if (-1 != d && this->sectorMap->GetThreatLevel() > 0 && d < 3 * movePoints && d > movePoints)
    {
        int stop = m.GetApproachPosition(g, this->unit, -1, true, false).stop;
        // no way there: nothing to insert, the other choices still count
        if (m.IsPositionValid(stop))
        {
            // This comes before the test for an empty list below, so the step to the headquarters
            // can be the only candidate.
            this->InsertCandidate(LongRangeStep(stop));
            this->sectorMap->LowerThreatLevel();
            return true;
        }
    }
    if (this->candidates.IsEmpty())
    {
        return false;
    }
    // A reference into the candidate array: it is read before ChooseLongRangeTarget inserts,
    // because an insertion may move the elements.
    const Candidate& first = this->candidates[0];
    if (-1 != first.attackTarget || -1 != first.actionTarget || first.repairHere)
    {
        return false;
    }
    for (int i = 0; i < this->candidates.Size(); i++)
    {
        if (this->candidates[i].HasTarget())
        {
            return false;
        }
    }
    // The result is not passed on, so true means that the search ran; it may still have ended in
    // -1 with nothing inserted.
    this->ChooseLongRangeTarget();
    return true;
}

//------------------------------------------------------------------------------
/**
    The best of five distant targets (an enemy unit, a city, a factory, a
    headquarters, a threatened own building) and the step towards it. The
    random bonuses of the factories come from the program's own generator.
*/
int
UnitAI_Berlin::ChooseLongRangeTarget()
{
    HvMapModel& m = *this->sectorMap->GetMapModel();
    HvMapModel::Unit* u = this->unit;
    int own = this->sectorMap->player;
    int movePoints = MovePoints(u);
    int range = MaxRange(u);
    bool emptyTransporter = IsEmptyTransporter(u);
    bool cargoCaptures = 0 != u->loadedUnit && u->loadedUnit->structurePoints > 15;
    // Infantry may capture itself or through its cargo, other types through cargo alone, each
    // needing more than 15 points. Infantry with 15 and no cargo is out, with 16 it is in.
    bool canCapture = IsInfantryLetter(Letter(u)) ? (u->structurePoints > 15 || cargoCaptures) : cargoCaptures;

    // enemy units
    Best enemy;
    if (!emptyTransporter)
    {
        for (int i = 0; i < m.units.Size(); i++)
        {
            HvMapModel::Unit* e = m.units[i];
            if (e->owner == own || !m.IsPositionValid(e->position))
            {
                continue;
            }
            int a = m.GetDistance(u->position, e->position);
            // Enemies beyond three moves are weighed only until some target has been found, as a
            // fallback.
            if (!(a <= 3 * movePoints || -1 == enemy.tile))
            {
                continue;
            }
            int damage = m.GetDamage(u->position, e->position);
            float v = (float)damage;
            // The value is the damage dealt less the damage returned by what the enemy has left.
            // Dealing 40 to an enemy of 100 lets its remaining 60 strike back; if that costs 15, v
            // is 25. A loaded enemy gets a tenth more instead, with no return damage subtracted.
            if (0 != e->loadedUnit)
            {
                v = v * 1.1f;
            }
            else if (e->structurePoints - damage > 0)
            {
                v = v - (float)m.GetDamageWithPoints(e, u, e->structurePoints - damage, -1);
            }
            v = PerDistance(v, this->sectorMap->GetDistance(u->position, e->position), 1.0f);
            if (!(v > enemy.score && (a < enemy.distance || v > 1.5f * enemy.score)))
            {
                continue;
            }
            HvMapModel::ApproachResult approach = m.GetApproachPosition(e->position, u, -1, false, false);
            if (-1 == approach.stop)
            {
                continue;
            }
            // From here a is the gap left between the stop tile and the enemy, no longer the way
            // from the unit, and enemy.distance keeps this gap. With v at 30 and a gap of 4, flag
            // 1 leaves 22, any other flag 28.
            a = m.GetDistance(e->position, approach.stop);
            v = (1 == approach.flag) ? v - (float)a * 2.0f : v - (float)a * 0.5f;
            if (a < enemy.distance || v > 1.5f * enemy.score)
            {
                enemy.score = v;
                enemy.tile = e->position;
                enemy.distance = a;
            }
        }
    }

    // buildings
    Best city, factory, headquarters;
    Candidate scratch;
    for (int i = 0; i < m.buildings.Size(); i++)
    {
        const HvMapModel::Building& g = m.buildings[i];
        bool isOwn = g.owner == own;
        if (isOwn && u->structurePoints > 30 && !emptyTransporter)
        {
            continue;
        }
        if (!isOwn && !canCapture)
        {
            continue;
        }
        HvMapModel::Unit* standing = UnitAt(m, g.position);
        bool ownUnitOn = 0 != standing && standing->owner == own;
        // The own unit on the tile may be this unit itself. An empty transporter passes here, but
        // cities and factories turn such tiles down below, so the exception has an effect for
        // headquarters alone.
        if (ownUnitOn && !emptyTransporter)
        {
            continue;
        }
        int l = this->sectorMap->GetDistance(g.position, u->position);
        scratch.standTile = g.position;
        float q;
        if (isOwn)
        {
            scratch.repairRating = 0.0f;
            this->RateRepair(scratch);
            q = scratch.repairRating;
        }
        else
        {
            if (emptyTransporter)
            {
                continue;
            }
            scratch.tileRating = 0.0f;
            this->RateTile(scratch);
            q = scratch.tileRating;
        }
        float v = PerDistance(q, l, 3.0f);
        int baseType = BaseType(&g);
        Best* best = 0;
        if (1 == baseType)
        {
            if (ownUnitOn || (l > 3 * movePoints && -1 != city.tile))
            {
                continue;
            }
            if (this->sectorMap->IsAggressive())
            {
                v = v / 10.0f;
            }
            v = v - (float)(this->sectorMap->totalIncome / 500);
            best = &city;
        }
        else if (2 == baseType)
        {
            if (ownUnitOn)
            {
                continue;
            }
            // The random draws stand last in their conditions, so the generator advances only for
            // an empty transporter; reordering the tests would change the sequence of random
            // values.
            if (isOwn && emptyTransporter && RandomUnit() > 0.3f)
            {
                v = v + 40.0f;
            }
            // Doubling comes before the fixed bonuses, so they are not doubled: a factory of owner
            // 0 with nobody on it and a value of 10 goes to 20, then 60, then 80.
            if (0 == g.owner)
            {
                v = 2.0f * v;
            }
            v = v + 40.0f;
            if (0 == g.owner && 0 == standing)
            {
                v = v + 20.0f;
            }
            if (emptyTransporter && RandomUnit() > 0.5f)
            {
                v = v + 30.0f;
            }
            best = &factory;
        }
        else if (3 == baseType)
        {
            // Headquarters compete on value alone, without an approach check or a charge for
            // distance. If the chosen one cannot be approached, the method ends with -1 once the
            // step is worked out.
            v = v + 15.0f;
            if (v > headquarters.score)
            {
                headquarters.score = v;
                headquarters.tile = g.position;
            }
            continue;
        }
        else
        {
            continue;
        }
        // A nearer building replaces the best even at a lower value; a farther one has to beat it
        // by half. Against a best of 40 it needs more than 60, and that after losing 2 for each
        // tile of the way to its stop tile.
        if (l < best->distance || v > 1.5f * best->score)
        {
            int stop = m.GetApproachPosition(g.position, u, -1, false, false).stop;
            if (-1 == stop)
            {
                continue;
            }
            int a = m.GetDistance(u->position, stop);
            v = v - 2.0f * (float)a;
            if (a < best->distance || v > 1.5f * best->score)
            {
                best->score = v;
                best->tile = g.position;
                best->distance = a;
            }
        }
    }

    // own buildings in danger
    Best threatened;
    if (!this->sectorMap->IsAggressive())
    {
        const Util::Dictionary<int, float>& threats = this->sectorMap->GetBuildingThreats();
        for (int i = 0; i < threats.Size(); i++)
        {
            int k = threats.KeyAtIndex(i);
            float v = PerDistance(threats.ValueAtIndex(i) / 2.0f, this->sectorMap->GetDistance(u->position, k), 3.0f);
            int s = this->GetStepTowards(k);
            if (v > threatened.score && -1 != s && s != u->position)
            {
                threatened.score = v;
                threatened.tile = k;
            }
        }
    }

    if (-1 == factory.tile && -1 == city.tile && -1 == headquarters.tile && -1 == enemy.tile && -1 == threatened.tile)
    {
        return -1;
    }
    float score = -10000.0f;
    int target = -1;
    // The comparisons below are strict, so a tie goes to the headquarters, then the factory, the
    // city and the enemy unit.
    if (-1 != headquarters.tile && headquarters.score > -10000.0f)
    {
        score = headquarters.score;
        target = headquarters.tile;
    }
    const Best* others[] = { &factory, &city, &enemy };
    for (const Best* b : others)
    {
        if (-1 != b->tile && b->score > score)
        {
            score = b->score;
            target = b->tile;
        }
    }
    // A threatened building takes over only when there is no target yet or when that target lies
    // within one move plus range of it: 6 tiles for 4 move points and a range of 2.
    if (-1 != threatened.tile && threatened.score > score &&
        (-1 == target || movePoints + range >= m.GetDistance(target, threatened.tile)))
    {
        score = threatened.score;
        target = threatened.tile;
        this->sectorMap->ReduceBuildingThreat(target, -20.0f);
    }
    // every score lost its comparison (not a number): nothing to go to
    if (!m.IsPositionValid(target))
    {
        return -1;
    }
    int step;
    if (0 != u->loadedUnit || emptyTransporter)
    {
        step = m.GetApproachPosition(target, u, u->position, true, true).stop;
    }
    else
    {
        step = this->GetStepTowards(target);
    }
    if (-1 == step || step == u->position)
    {
        return -1;
    }
    return this->InsertCandidate(LongRangeStep(step));
}

} // namespace Client
