//------------------------------------------------------------------------------
//  artilleryai_berlin.cc
//------------------------------------------------------------------------------
#include "game/clients/ai/ai_berlin/artilleryai_berlin.h"
#include "game/clients/ai/ai_berlin/unitai_berlin_local.h"
#include "game/clients/ai/ai_berlin/hvsectormap_berlin.h"
#include "game/gamekernel/hvgamemove.h"
#include "foundation/core/debug.h"

namespace Client
{
using namespace BerlinLocal;

// Rates, orders and carries out the candidate moves of one unit that strikes over a distance.
// RateAttack scores the strikes possible from a candidate's tile, InsertCandidate places the rated
// candidate in the shared list, and Execute works through that list from the front, so the place
// given at insertion decides what is tried first. Ratings, targets and total have to be set before
// insertion, because the order is built from them. Execute issues a strike only from the tile the
// unit already stands on; a candidate elsewhere is just a move.
FoundationImplementClass(Client::ArtillleryAI_Berlin, Foundation::RefCounted);

ArtillleryAI_Berlin::ArtillleryAI_Berlin()
{
}

ArtillleryAI_Berlin::~ArtillleryAI_Berlin()
{
}

//------------------------------------------------------------------------------
/**
    The strike with the best damage less counter damage; a tile from which
    a target cannot strike back earns 1000 on its tile rating.
*/
void
ArtillleryAI_Berlin::RateAttack(Candidate& c)
{
    HvMapModel& m = *this->sectorMap->GetMapModel();
    int own = this->sectorMap->player;
    int t = c.standTile;
    HvMapModel::Building* here = BuildingAt(m, t);
    // On an own building of base type 2 with more than 1000 money the candidate keeps its ratings
    // as they are, without target, tile bonus or the closeness penalty at the end. Exactly 1000 is
    // still rated.
    if (here && here->owner == own && 2 == BaseType(here) && m.GetMoney(own) > 1000)
    {
        return;
    }
    Util::Array<HvMapModel::Unit*> targets;
    // Ranges are measured from the candidate's tile, not from where the unit stands now.
    this->CollectEnemiesInRange(t, MinRange(this->unit), MaxRange(this->unit), this->unit->owner, targets);
    if (!targets.IsEmpty())
    {
        float best = 0.0f;
        HvMapModel::Unit* bestTarget = 0;
        for (int i = 0; i < targets.Size(); i++)
        {
            HvMapModel::Unit* target = targets[i];
            int damage = m.GetDamageWithPoints(this->unit, target, this->unit->structurePoints, -1);
            // Skipped before the range test below, so a target that cannot be harmed adds no tile
            // bonus either.
            if (0 == damage)
            {
                continue;
            }
            HvMapModel::Building* b = BuildingAt(m, target->position);
            // The deduction also feeds the survival test and the counter damage: with 50 damage
            // against 40 points, a target on such a building counts as surviving with 10.
            if (b && b->owner != own && 0 != b->owner)
            {
                damage -= 20;
            }
            int counter;
            if (damage < target->structurePoints)
            {
                int d = m.GetDistance(t, target->position);
                // The bonus is added for each surviving target that cannot reach this tile, chosen
                // or not, so two of them give 2000.
                if (d > MaxRange(target) || d < MinRange(target))
                {
                    counter = -10;
                    c.tileRating += 1000.0f;
                }
                else
                {
                    counter = m.GetDamageWithPoints(target, this->unit, target->structurePoints - damage, -1);
                }
            }
            else
            {
                counter = -10;
            }
            // Damage 30 against a counter of 12 scores 18; with the counter of -10, for no answer,
            // it scores 40.
            float score = (float)(damage - counter);
            // Starting from 0 with a strict comparison, only a positive score names a target, and
            // the first of equal scores wins.
            if (score > best)
            {
                best = score;
                bestTarget = target;
            }
        }
        if (this->sectorMap->IsAggressive())
        {
            best += 100.0f;
        }
        if (bestTarget && (best >= 0.0f || this->sectorMap->IsFirstAttackPending()))
        {
            c.attackRating += best;
            c.attackTarget = bestTarget->position;
        }
    }
    if (-1 == c.attackTarget && !this->sectorMap->IsAggressive())
    {
        Util::Array<HvMapModel::Unit*> close;
        // Both bounds are MinRange, so the search covers a single distance. It runs only when no
        // strike was chosen, and the penalty replaces the attack rating instead of adding to it.
        this->CollectEnemiesInRange(t, MinRange(this->unit), MinRange(this->unit), own, close);
        if (!close.IsEmpty())
        {
            c.attackRating = -100.0f;
        }
    }
}

//------------------------------------------------------------------------------
/**
    A strike from the present tile stays first; the others go by targets
    and totals.
*/
int
ArtillleryAI_Berlin::InsertCandidate(const Candidate& c)
{
    int here = this->unit ? this->unit->position : -1;
    // Goes in front whatever the totals; of several such strikes the one inserted last leads.
    if (c.standTile == here && -1 != c.attackTarget && c.attackRating > 0.0f)
    {
        this->candidates.Insert(0, c);
        return 0;
    }
    int start = 0;
    if (!this->candidates.IsEmpty())
    {
        const Candidate& first = this->candidates[0];
        // Keeps the leading strike in place by starting the comparisons behind it.
        if (first.standTile == here && -1 != first.attackTarget && first.attackRating > 0.0f)
        {
            start = 1;
        }
    }
    for (int i = start; i < this->candidates.Size(); i++)
    {
        const Candidate& p = this->candidates[i];
        // A candidate with a target is favoured over one without, and a repairing one over one
        // that does not repair, even when its total is lower.
        bool favoured = (-1 != c.attackTarget && !p.HasTarget()) || (-1 != c.actionTarget && !p.HasTarget()) ||
                        (c.repairHere && !p.repairHere);
        if (!(c.total > p.total) && !favoured)
        {
            continue;
        }
        if (favoured && p.repairRating <= 0.0f)
        {
            this->candidates.Insert(i, c);
            return i;
        }
        // More than double the total wins even over a candidate with a target: 50 passes 20, while
        // 30 against 20 still has to pass the next test.
        if (c.total > 2.0f * p.total)
        {
            this->candidates.Insert(i, c);
            return i;
        }
        // With a smaller lead, a candidate lacking the kind of target p has moves on behind it.
        if ((-1 != p.attackTarget && -1 == c.attackTarget) || (-1 != p.actionTarget && -1 == c.actionTarget))
        {
            continue;
        }
        this->candidates.Insert(i, c);
        return i;
    }
    this->candidates.Append(c);
    return this->candidates.Size() - 1;
}

//------------------------------------------------------------------------------
/**
    Fire from the present tile, or move to the first candidate that can be
    reached. A candidate that cannot be reached is dropped and the next one
    tried; the long-range step is planned once per call, so the retries end
    with the candidate list.
*/
void
ArtillleryAI_Berlin::Execute(HvGameMove& move)
{
    z_assert(!this->IsDone());
    HvMapModel& m = *this->sectorMap->GetMapModel();
    bool planned = false;
    bool retry = false;
    while (!this->candidates.IsEmpty())
    {
        const Candidate& c = this->candidates[0];
        if (-1 != c.attackTarget && c.standTile == this->unit->position)
        {
            HvMapModel::Unit* target = UnitAt(m, c.attackTarget);
            // The tile may have emptied or the target gone out of range since the rating, so both
            // are checked again before striking.
            if (0 == target || !m.IsInAttackRange(this->unit, target, -1))
            {
                this->sectorMap->EndActionAt(this->unit, move, c.standTile);
            }
            else if (0 == this->unit->actionState)
            {
                // a refused strike is taken back out of the move
                HvSectorMap_Berlin::IssueChecked(move, m.Attack(this->unit, move, c.attackTarget));
                // Runs before the unit itself is looked up, as the strike and its counter can
                // remove units from the map.
                this->sectorMap->ForgetRemovedUnits();
                if (-1 == m.units.FindIndex(this->unit))
                {
                    // destroyed by the counter strike
                    this->unit = 0;
                    return;
                }
            }
            // a refused strike leaves the unit ready: it ends where it stands
            EndActionHere(this, move);
            return;
        }
        if (!planned)
        {
            // Planning may change the list, hence the second test for empty and the fresh read of
            // the first candidate below instead of the use of c.
            planned = true;
            this->PlanLongRangeMove(move);
            if (this->candidates.IsEmpty())
            {
                break;
            }
        }
        if (this->sectorMap->EndActionAt(this->unit, move, this->candidates[0].standTile))
        {
            return;
        }
        // Each failed move shortens the list by one, which bounds the loop; the next candidate may
        // again be a strike from the present tile.
        this->candidates.EraseIndex(0);
        retry = true;
        if (this->IsDone())
        {
            return;
        }
    }
    // Ends the unit where it stands once every candidate was dropped. A list that was empty at the
    // start, or emptied by the planning, leaves retry false and issues nothing here.
    if (retry || !this->candidates.IsEmpty())
    {
        EndActionHere(this, move);
    }
}

} // namespace Client
