//------------------------------------------------------------------------------
//  hvsectormap_berlin_plan.cc
//  The move: one behaviour per own unit, run in priority order, then
//  production and the end command.
//------------------------------------------------------------------------------
#include "game/clients/ai/ai_berlin/hvsectormap_berlin.h"
#include "game/clients/ai/ai_berlin/unitai_berlin.h"
#include "game/clients/ai/ai_berlin/infantryai_berlin.h"
#include "game/clients/ai/ai_berlin/transporterai_berlin.h"
#include "game/clients/ai/ai_berlin/artilleryai_berlin.h"
#include "game/gamekernel/hvgamemove.h"
#include "game/gamekernel/hvbuildingtype.h"
#include "game/gamekernel/hvunittype.h"
#include "foundation/core/debug.h"
#include "foundation/util/random.h"
#include <algorithm>

namespace
{
/// a new behaviour of the class for the letter, bound to unit and map;
/// null for a letter no class is made for
Ptr<Client::UnitAI_Berlin>
MakeBehaviour(char letter, HvMapModel::Unit* unit, HvSectorMap_Berlin* map)
{
    Ptr<Client::UnitAI_Berlin> b;
    switch (letter)
    {
    case 'A': case 'B':
        b = Client::InfantryAI_Berlin::Create();
        break;
    case 'D': case 'H':
        b = Client::TransporterAI_Berlin::Create();
        break;
    case 'J': case 'K':
        b = Client::ArtillleryAI_Berlin::Create();
        break;
    case 'C': case 'E': case 'F': case 'G': case 'I':
        b = Client::UnitAI_Berlin::Create();
        break;
    default:
        return b;
    }
    b->SetUnit(unit);
    b->SetSectorMap(map);
    return b;
}
} // namespace

bool
HvSectorMap_Berlin::IsBehaviourBefore(const Ptr<Client::UnitAI_Berlin>& a, const Ptr<Client::UnitAI_Berlin>& b)
{
    return a->GetPriority() > b->GetPriority();
}

//------------------------------------------------------------------------------
/**
    A unit whose letter is not "A" to "K" gets no behaviour and does not
    act. In the many-units mode a behaviour that stays selectable after it
    executed (its unit neither done nor destroyed) is not selected again,
    so every pass makes progress.
*/
int
HvSectorMap_Berlin::ComputeMove(HvGameMove& move, int forPlayer)
{
    HvPathMemoScope memo(this->mapModel);
    // the behaviours' random draws depend on the match alone, so that a
    // match replays identically
    Util::SRand((uint32_t)(this->turnIndex + 1) * 2u + (uint32_t)forPlayer);
    this->fewUnits = false;
    this->attackedTiles.Clear();
    this->ComputeBuildingThreats();
    this->behaviours.Clear();
    this->transporters.Clear();
    this->ComputeBuildingValues();

    this->totalIncome = 0;
    for (int i = 0; i < this->mapModel.buildings.Size(); i++)
    {
        const HvMapModel::Building& b = this->mapModel.buildings[i];
        if (b.owner == this->player && b.ownedSinceTurn < this->turnIndex && b.buildingType)
        {
            this->totalIncome += b.buildingType->GetMoneyPerRound();
        }
    }
    this->aggressive = this->TestAggression();

    // the unit list may not change while behaviours are made
    Util::Array<HvMapModel::Unit*> units = this->mapModel.units;
    for (int i = 0; i < units.Size(); i++)
    {
        HvMapModel::Unit* u = units[i];
        if (u->owner != forPlayer || !this->mapModel.IsPositionValid(u->position) || 2 == u->actionState ||
            0 == u->unitType)
        {
            continue;
        }
        zString id = u->unitType->GetUnitId();
        char letter = id.Length() > 0 ? id[0] : '?';
        if (('D' == letter || 'H' == letter) && 0 == u->loadedUnit)
        {
            Ptr<Client::UnitAI_Berlin> t = MakeBehaviour(letter, u, this);
            this->transporters.Append(t);
            continue;
        }
        Ptr<Client::UnitAI_Berlin> b = MakeBehaviour(letter, u, this);
        if (!b.isvalid())
        {
            z_warning("unit-type unknown:%c\n", letter);
            continue;
        }
        if (0 == u->loadedUnit)
        {
            this->behaviours.Append(b);
        }
        else
        {
            this->loadedBehaviours.Append(b);
        }
    }
    this->remainingBehaviours = this->behaviours.Size();

    if (this->behaviours.Size() < 8)
    {
        this->fewUnits = true;
        for (int i = 0; i < this->behaviours.Size(); i++)
        {
            if (!this->behaviours[i]->HasCandidates())
            {
                this->behaviours[i]->Evaluate();
            }
        }
        // stable: equal priorities keep list order on every build
        std::stable_sort(this->behaviours.Begin(), this->behaviours.End(), IsBehaviourBefore);
        for (int i = 0; i < this->behaviours.Size(); i++)
        {
            Ptr<Client::UnitAI_Berlin> b = this->behaviours[i];
            if (!b->IsDone() && b->HasLiveUnit())
            {
                b->Evaluate();
                b->Execute(move);
                this->ForgetRemovedUnits();
            }
        }
    }
    else
    {
        Util::Array<Client::UnitAI_Berlin*> executed;
        for (;;)
        {
            Ptr<Client::UnitAI_Berlin> best;
            for (int i = 0; i < this->behaviours.Size(); i++)
            {
                Ptr<Client::UnitAI_Berlin> b = this->behaviours[i];
                if (b->IsDone() || !b->HasLiveUnit() || -1 != executed.FindIndex(b.get_unsafe()))
                {
                    continue;
                }
                b->Evaluate();
                if (!best.isvalid() ||
                    (b->GetPriority() > best->GetPriority() && b->GetAttackRating() >= best->GetAttackRating()))
                {
                    best = b;
                }
            }
            if (!best.isvalid())
            {
                break;
            }
            best->Execute(move);
            this->ForgetRemovedUnits();
            executed.Append(best.get_unsafe());
            if (!best->HasLiveUnit())
            {
                this->remainingBehaviours -= 1;
            }
        }
    }

    for (int i = 0; i < this->loadedBehaviours.Size(); i++)
    {
        Ptr<Client::UnitAI_Berlin> b = this->loadedBehaviours[i];
        if (!b->IsDone() && b->HasLiveUnit())
        {
            b->Evaluate();
            b->Execute(move);
            this->ForgetRemovedUnits();
        }
    }
    for (int i = 0; i < this->transporters.Size(); i++)
    {
        Ptr<Client::UnitAI_Berlin> b = this->transporters[i];
        if (!b->IsDone() && b->HasLiveUnit())
        {
            b->Evaluate();
            b->Execute(move);
            this->ForgetRemovedUnits();
        }
    }

    this->ProduceUnits(move, 0);
    this->mapModel.EndMove(move, forPlayer);
    this->behaviours.Clear();
    this->transporters.Clear();
    return 0;
}
