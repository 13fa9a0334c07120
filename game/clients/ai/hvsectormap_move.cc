//------------------------------------------------------------------------------
//  hvsectormap_move.cc
//  The sequence of planning steps of one move, the production plan and the
//  production at the own factories.
//------------------------------------------------------------------------------
#include "game/clients/ai/hvsectormap.h"
#include "game/gamekernel/hvbuildingtype.h"
#include "game/gamekernel/hvgamemove.h"
#include "game/gamekernel/hvunittype.h"

//------------------------------------------------------------------------------
int
HvSectorMap::ComputeMove(HvGameMove& move, int player)
{
    // This object lives until the function returns, so its scope covers every planning step below
    // and the closing EndMove as well.
    HvPathMemoScope memo(this->model);
    this->restarts = 0;
    if (this->IsMatchOpen())
    {
        this->maxMovePoints = this->GetMaxMovePoints();
        this->maxAttackRange = this->GetMaxAttackRange();
        this->model.UpdateThreats(player);
        this->BuildSectors();
        // The plan is drawn up before this move's own defence, attacks and captures. ProduceUnits
        // spends it near the end of the move and makes a new one only when it finds the plan
        // empty.
        this->PlanProduction();
        this->DefendBases(move, player);
        this->PlanAttacks(move, player);
        this->SendOccupiers(move, player);
        this->CaptureBuildings(move, player);
        // The match state is asked again after the four acting steps. Once it is no longer open,
        // the second half is skipped and control goes straight to EndMove.
        if (this->IsMatchOpen())
        {
            // Sectors are built a second time so that the choice of targets does not rest on the
            // sectors from before the steps above.
            this->BuildSectors();
            this->ChooseTargetSectors();
            this->AttackTargetSectors(move, player);
            if (this->IsMatchOpen())
            {
                this->ProduceUnits(move, player);
                this->SendDamagedUnitsHome(move, player);
            }
        }
    }
    // Reached on every path, so a move is closed even when the match was not open and nothing was
    // planned.
    this->model.EndMove(move, player);
    return 0;
}

//------------------------------------------------------------------------------
int
HvSectorMap::CountTransportNeed() const
{
    int need = 0;
    for (int kind = 3; kind >= 1; kind--)
    {
        // Each kind adds at most one, however many buildings it has. Five buildings of kind 3 and
        // one of kind 1 give 2; one own transporter then leaves 1.
        if (!this->model.GetBuildings(2, kind, 0).IsEmpty()) need++;
    }
    need -= this->model.GetUnits(1, 5, 0).Size();
    return need < 0 ? 0 : need;
}

//------------------------------------------------------------------------------
/**
    The unit types wanted: a counter type for every enemy type fielded, then
    transporters for the occupiers. With no own transporter the first one
    goes to the head of the plan and the rest, if any, to its end.
*/
void
HvSectorMap::PlanProduction()
{
    this->productionPlan.Clear();
    Util::Array<HvUnitType*> producible = this->model.GetProducibleTypes(1);
    Util::Array<HvMapModel::TypeCount> enemy = this->model.CountUnitTypes(2);
    for (int i = 0; i < enemy.Size(); i++)
    {
        HvUnitType* choice = this->model.ChooseCounterType(producible, enemy[i].unitType);
        // An enemy type without a counter among the producible types adds nothing to the plan.
        // Otherwise as many units are wanted as the enemy fields of that type.
        if (choice)
        {
            HvMapModel::AddTypeCount(this->productionPlan, choice, enemy[i].count);
        }
    }
    // Sorting has to come before the transporters are added, or the entry put at the head could
    // lose its place.
    HvMapModel::SortTypeCounts(this->productionPlan);

    int need = this->CountTransportNeed();
    int occupiers = this->model.GetUnits(1, 3, 0).Size();
    int transporters = this->model.GetUnits(1, 5, 0).Size();
    // No more transporters are wanted than there are occupiers beyond the transporters already
    // owned. With need 2, two occupiers and one transporter, need drops to 1. The result can be
    // zero or negative, which the need > 0 test below catches.
    if (occupiers - transporters < need)
    {
        need = occupiers - transporters;
    }
    HvUnitType* candidate = 0;
    for (int i = 0; i < producible.Size(); i++)
    {
        if (this->model.IsUnitTypeOfClass(producible[i], 5))
        {
            candidate = producible[i];
            // A type of both class 5 and class 16 ends the search. Without one, the last class 5
            // type in the list stays the candidate.
            if (this->model.IsUnitTypeOfClass(producible[i], 16)) break;
        }
    }
    if (candidate && need > 0)
    {
        HvMapModel::TypeCount e;
        e.unitType = candidate;
        // ProduceUnits builds only from entry 0, so the head place makes the first transporter the
        // next unit built. A need of 3 gives one at the head and two at the end.
        if (0 == transporters)
        {
            e.count = 1;
            this->productionPlan.Insert(0, e);
            // the rest of the need; nothing when the head entry covers it all
            if (need - 1 > 0)
            {
                e.count = need - 1;
                this->productionPlan.Append(e);
            }
        }
        else
        {
            e.count = need;
            this->productionPlan.Append(e);
        }
    }
}

//------------------------------------------------------------------------------
void
HvSectorMap::ProduceUnits(HvGameMove& move, int player)
{
    Util::Array<Building*> factories = this->model.GetBuildings(1, 2, 0);
    Util::Array<Unit*> occupiers = this->model.GetUnits(1, 3, 0);
    for (int i = 0; i < factories.Size(); i++)
    {
        Building* f = factories[i];
        int fp = f->position;
        Util::Array<Unit*> near = this->model.GetUnitsInBox(fp, 5, this->model.GetUnits(2, 0, 0));
        // The plan is followed only while no unit from the side 2 list is within the box around
        // the factory and at least one occupier exists. Otherwise the unit is chosen directly
        // below and the plan stays untouched.
        if (near.IsEmpty() && !occupiers.IsEmpty())
        {
            if (this->productionPlan.IsEmpty())
            {
                // The new plan serves the factories later in the loop; this one builds nothing.
                this->PlanProduction();
                continue;
            }
            // A reference into the plan, so the decrement below changes the stored entry. It must
            // not be used after EraseIndex.
            HvMapModel::TypeCount& head = this->productionPlan[0];
            zString letter = head.unitType->GetUnitId();
            // The tile is cleared first, and CanProduce is asked only if that worked. On failure
            // the entry keeps its count and the next factory tries it again.
            if (this->ClearBuildingTile(move, f, fp, player) && this->model.CanProduce(f, letter))
            {
                this->DoProduce(f, move, letter);
                head.count--;
                if (head.count < 1)
                {
                    this->productionPlan.EraseIndex(0);
                }
            }
            continue;
        }
        int e = (1 == player) ? 2 : 1;
        HvUnitType* t = this->model.GetLastFieldedType(e);
        HvUnitType* c = 0;
        if (occupiers.IsEmpty())
        {
            // With no occupiers left, the choice is limited to the class 3 types this factory
            // offers, the class the occupiers are counted by. An empty list leaves c null and
            // nothing is built.
            Util::Array<HvUnitType*> k = this->model.GetBuildingProduction(f, 3);
            if (!k.IsEmpty())
            {
                c = this->model.ChooseAffordableCounterType(k, k[0]);
            }
        }
        else if (t)
        {
            c = this->model.ChooseAffordableCounterType(f->production, t);
        }
        if (c && this->ClearBuildingTile(move, f, fp, player) && this->model.CanProduce(f, c->GetUnitId()))
        {
            this->DoProduce(f, move, c->GetUnitId());
        }
    }
}
