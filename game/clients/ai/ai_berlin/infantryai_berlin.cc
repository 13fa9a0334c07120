//------------------------------------------------------------------------------
//  infantryai_berlin.cc
//  The infantry behaviour, and the sector map's service that lets a unit
//  just set down by a transporter act at once.
//------------------------------------------------------------------------------
#include "game/clients/ai/ai_berlin/infantryai_berlin.h"
#include "game/clients/ai/ai_berlin/transporterai_berlin.h"
#include "game/clients/ai/ai_berlin/unitai_berlin_local.h"
#include "game/clients/ai/ai_berlin/hvsectormap_berlin.h"
#include "game/gamekernel/hvgamemove.h"
#include "foundation/core/debug.h"

namespace Client
{
using namespace BerlinLocal;

FoundationImplementClass(Client::InfantryAI_Berlin, Foundation::RefCounted);

InfantryAI_Berlin::InfantryAI_Berlin() :
    mayBoard(true)
{
}

InfantryAI_Berlin::~InfantryAI_Berlin()
{
}

namespace
{
/// accumulated cost of a path's last node
int
LastCost(const Util::Array<HvMapModel::PathNode>& p)
{
    return p.Back().cost;
}

/// the transporter's tile is not the first candidate's stand tile (true
/// for almost every transporter; the path test decides the rest)
bool
FirstAcceptance(const UnitAI_Berlin* t, const Util::Array<UnitAI_Berlin::Candidate>& candidates)
{
    return candidates.IsEmpty() || t->GetPosition() != candidates[0].standTile;
}

/// the transporter can get from its tile to the first candidate's tile
bool
ReachesFirstCandidate(HvMapModel& m, const UnitAI_Berlin* t, const Util::Array<UnitAI_Berlin::Candidate>& candidates,
                      int own)
{
    if (candidates.IsEmpty())
    {
        return false;
    }
    Util::Array<HvMapModel::PathNode> p;
    m.FindPath(p, candidates[0].standTile, t->GetPosition(), t->GetUnit()->unitType, own, true, false);
    return !p.IsEmpty();
}
} // namespace

//------------------------------------------------------------------------------
/**
    Infantry only attacks what pays: a rating below 1 becomes -100 without
    a target unless the sector map is aggressive.
*/
void
InfantryAI_Berlin::RateAttack(Candidate& c)
{
    HvMapModel& m = *this->sectorMap->GetMapModel();
    int own = this->sectorMap->player;
    HvMapModel::Building* here = BuildingAt(m, c.standTile);
    if (here && here->owner == own && 2 == BaseType(here) && m.GetMoney(own) > 1000)
    {
        return;
    }
    UnitAI_Berlin::RateAttack(c);
    if (c.attackRating < 1.0f && !this->sectorMap->IsAggressive())
    {
        c.attackRating = -100.0f;
        c.attackTarget = -1;
    }
}

//------------------------------------------------------------------------------
/**
    Foreign buildings by their value; free enemy factories and headquarters
    get a category of their own. The candidate of the unit's own tile also
    looks for an empty own transporter to board.
*/
void
InfantryAI_Berlin::RateOccupation(Candidate& c)
{
    UnitAI_Berlin::RateOccupation(c);
    HvMapModel& m = *this->sectorMap->GetMapModel();
    int own = this->sectorMap->player;
    int t = c.standTile;
    HvMapModel::Unit* u = this->unit;
    HvMapModel::Building* b = BuildingAt(m, t);
    if (b)
    {
        HvMapModel::Unit* standing = UnitAt(m, t);
        int baseType = BaseType(b);
        if (0 == standing && 2 == baseType && b->owner != own)
        {
            c.category = 3;
            return;
        }
        if (0 == standing && 3 == baseType && b->owner != own)
        {
            c.category = 4;
            return;
        }
        if (b->owner != u->owner)
        {
            // a building type of 0 occupation points counts as 1
            int points = b->occupationPoints > 0 ? b->occupationPoints : 1;
            float f = this->sectorMap->GetBuildingValue(t, u->owner) * (1.0f / (float)points);
            if (1 == baseType)
            {
                int money = m.GetMoney(own) + this->sectorMap->totalIncome;
                if (money > 30000)
                {
                    return;
                }
                if (money > 12000)
                {
                    f = f / 2.0f;
                }
            }
            if (u->position == t)
            {
                f = 2.0f * f;
            }
            if (-1 == c.actionTarget || f > c.occupyRating)
            {
                if (0 != standing && t != u->position)
                {
                    c.tileRating += this->sectorMap->GetBuildingValue(t, u->owner);
                }
                else
                {
                    c.actionTarget = t;
                    c.occupyRating += f;
                }
            }
        }
    }
    else if (u->occupying)
    {
        return;
    }
    if (-1 != c.actionTarget || t != u->position || -1 == u->position || this->candidates.IsEmpty() ||
        !this->mayBoard)
    {
        return;
    }
    Util::Array<Ptr<UnitAI_Berlin>> transporters = this->sectorMap->GetTransporters();
    int lr = this->ChooseLongRangeTarget();
    int movePoints = MovePoints(u);
    UnitAI_Berlin* best = 0;
    int bestCost = 10000;
    for (int i = 0; i < transporters.Size(); i++)
    {
        UnitAI_Berlin* tr = transporters[i].get_unsafe();
        if (0 == tr || 0 == tr->GetUnit() || tr->IsLoaded())
        {
            continue;
        }
        Util::Array<HvMapModel::PathNode> p;
        m.FindPath(p, tr->GetPosition(), u->position, u->unitType, own, true, false);
        if (p.IsEmpty())
        {
            continue;
        }
        int cost = LastCost(p);
        if (!(cost <= movePoints && cost < bestCost))
        {
            continue;
        }
        if (FirstAcceptance(tr, this->candidates) || -1 == lr || ReachesFirstCandidate(m, tr, this->candidates, own))
        {
            best = tr;
            bestCost = cost;
        }
    }
    if (best)
    {
        c.actionTarget = best->GetPosition();
        c.occupyRating += 80.0f;
    }
    if (-1 != lr && lr < this->candidates.Size())
    {
        this->candidates.EraseIndex(lr);
    }
}

//------------------------------------------------------------------------------
bool
InfantryAI_Berlin::PlanLongRangeMove(HvGameMove& move)
{
    if (this->candidates.IsEmpty())
    {
        return false;
    }
    const Candidate& first = this->candidates[0];
    if (-1 != first.attackTarget)
    {
        if (first.attackRating >= 1.0f || this->sectorMap->IsFirstAttackPending() || -1 != first.actionTarget ||
            first.repairHere)
        {
            return false;
        }
    }
    for (int i = 0; i < this->candidates.Size(); i++)
    {
        const Candidate& c = this->candidates[i];
        if (-1 != c.attackTarget && this->candidates[0].attackRating > 0.0f)
        {
            return false;
        }
        if (-1 != c.actionTarget)
        {
            return false;
        }
    }
    this->ChooseLongRangeTarget();
    return true;
}

//------------------------------------------------------------------------------
/**
    With nothing to do nearby, call the nearest empty own transporter and
    board it, unless an enemy would be quicker or a building is in reach.
*/
bool
InfantryAI_Berlin::TryBoardTransporter(HvGameMove& move)
{
    if (this->candidates.IsEmpty())
    {
        return false;
    }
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
    HvMapModel& m = *this->sectorMap->GetMapModel();
    int own = this->sectorMap->player;
    HvMapModel::Unit* u = this->unit;
    int movePoints = MovePoints(u);
    Util::Array<Ptr<UnitAI_Berlin>> transporters = this->sectorMap->GetTransporters();
    Ptr<UnitAI_Berlin> best;
    int bestCost = 10000;
    this->PlanLongRangeMove(move);
    for (int i = 0; i < transporters.Size(); i++)
    {
        UnitAI_Berlin* tr = transporters[i].get_unsafe();
        if (0 == tr || 0 == tr->GetUnit())
        {
            continue;
        }
        Util::Array<HvMapModel::PathNode> p;
        m.FindPath(p, tr->GetPosition(), u->position, u->unitType, own, true, false);
        if (p.IsEmpty())
        {
            continue;
        }
        int cost = LastCost(p);
        if (!(cost < bestCost))
        {
            continue;
        }
        if (FirstAcceptance(tr, this->candidates) || ReachesFirstCandidate(m, tr, this->candidates, own))
        {
            best = transporters[i];
            bestCost = cost;
        }
    }
    if (!best.isvalid())
    {
        return false;
    }

    // an enemy that gets here before the pickup
    Util::Array<HvMapModel::Unit*> enemies;
    m.CollectEnemiesInRange(u->position, 0, bestCost + movePoints, own, enemies);
    for (int i = 0; i < enemies.Size(); i++)
    {
        HvMapModel::Unit* e = enemies[i];
        Util::Array<HvMapModel::PathNode> q;
        m.FindPath(q, u->position, e->position, e->unitType, e->owner, false, false);
        int enemyMoves = MovePoints(e);
        int enemyTurns = (!q.IsEmpty() && enemyMoves > 0) ? LastCost(q) / enemyMoves : 10000;
        int speed = MovePoints(best->GetUnit()) + movePoints;
        int pickup = (speed > 0) ? (bestCost - 3) / speed : 10000;
        if (!(IsEmptyTransporter(e) || pickup < enemyTurns))
        {
            return false;
        }
    }

    // a building to take or to repair on is better than a ride
    int reach = movePoints + bestCost;
    for (int i = 0; i < m.buildings.Size(); i++)
    {
        const HvMapModel::Building& b = m.buildings[i];
        if (b.owner == own)
        {
            if (u->structurePoints < 35)
            {
                return false;
            }
        }
        else if (this->sectorMap->GetDistance(b.position, u->position) <= reach)
        {
            return false;
        }
    }

    if (!best->IsDone())
    {
        if (best->IsA(TransporterAI_Berlin::RTTI))
        {
            TransporterAI_Berlin* tr = static_cast<TransporterAI_Berlin*>(best.get_unsafe());
            tr->DriveTo(tr->GetStepTowards(u->position), move);
        }
    }
    int pos = best->GetPosition();
    if (this->sectorMap->EnterTransporter(u, move, pos))
    {
        this->sectorMap->InfantryLoaded(pos, move);
    }
    else
    {
        int s = this->GetStepTowards(pos);
        if (!this->sectorMap->EndActionAt(u, move, s))
        {
            EndActionHere(this, move);
        }
    }
    return true;
}

//------------------------------------------------------------------------------
void
InfantryAI_Berlin::Execute(HvGameMove& move)
{
    HvMapModel::Unit* u = this->unit;
    if (0 == u || u->structurePoints <= 0 || this->candidates.IsEmpty() || this->IsDone())
    {
        return;
    }
    if (this->mayBoard && this->TryBoardTransporter(move))
    {
        return;
    }
    if (u->occupying)
    {
        // it stays on the building it is taking
        u->actionState = 2;
        this->sectorMap->GetMapModel()->StateChanged();
        return;
    }
    if (this->candidates.IsEmpty())
    {
        return;
    }
    Candidate c = this->candidates[0];
    if (-1 == c.actionTarget)
    {
        UnitAI_Berlin::Execute(move);
        return;
    }
    HvMapModel& m = *this->sectorMap->GetMapModel();
    HvMapModel::Unit* x = UnitAt(m, c.actionTarget);
    if (x && c.actionTarget != u->position)
    {
        if (!this->mayBoard || x->owner != this->sectorMap->player)
        {
            UnitAI_Berlin::Execute(move);
            return;
        }
        if (this->sectorMap->EnterTransporter(u, move, c.actionTarget))
        {
            this->sectorMap->InfantryLoaded(c.actionTarget, move);
            return;
        }
        EndActionHere(this, move);
        return;
    }
    // OccupyAt reports success after a move even when the occupation was
    // refused; the unit then ends where it stands
    this->sectorMap->OccupyAt(u, move, c.actionTarget);
    EndActionHere(this, move);
}

} // namespace Client

//------------------------------------------------------------------------------
/**
    A unit the transporter has just set down acts at once: through its own
    behaviour when it has one (and only in the few-units mode), else
    through a new infantry behaviour that may not board again.
*/
void
HvSectorMap_Berlin::ActUnloadedUnit(const Ptr<Client::UnitAI_Berlin>& caller, HvMapModel::Unit* unit,
                                    HvGameMove& move)
{
    if (0 == unit || 2 == unit->actionState)
    {
        return;
    }
    for (int i = 0; i < this->behaviours.Size(); i++)
    {
        Ptr<Client::UnitAI_Berlin> b = this->behaviours[i];
        if (b->GetPosition() == unit->position)
        {
            if (!b->IsDone() && this->fewUnits && b->HasLiveUnit())
            {
                b->Evaluate();
                b->Execute(move);
            }
            return;
        }
    }
    Ptr<Client::InfantryAI_Berlin> b = Client::InfantryAI_Berlin::Create();
    b->SetUnit(unit);
    b->SetSectorMap(this);
    b->SetMayBoard(false);
    b->Evaluate();
    b->Execute(move);
}
