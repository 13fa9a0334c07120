//------------------------------------------------------------------------------
//  transporterai_berlin.cc
//  The transporter behaviour, and the sector map's service that gives a
//  transporter just boarded a behaviour that acts at once.
//------------------------------------------------------------------------------
#include "game/clients/ai/ai_berlin/transporterai_berlin.h"
#include "game/clients/ai/ai_berlin/infantryai_berlin.h"
#include "game/clients/ai/ai_berlin/unitai_berlin_local.h"
#include "game/clients/ai/ai_berlin/hvsectormap_berlin.h"
#include "game/gamekernel/hvgamemove.h"
#include "foundation/core/debug.h"

namespace Client
{
using namespace BerlinLocal;

FoundationImplementClass(Client::TransporterAI_Berlin, Foundation::RefCounted);

TransporterAI_Berlin::TransporterAI_Berlin()
{
}

TransporterAI_Berlin::~TransporterAI_Berlin()
{
}

//------------------------------------------------------------------------------
void
TransporterAI_Berlin::RateAttack(Candidate& c)
{
    if (this->IsLoaded())
    {
        UnitAI_Berlin::RateAttack(c);
        return;
    }
    c.attackRating = 0.0f;
}

//------------------------------------------------------------------------------
void
TransporterAI_Berlin::RateTargets(Candidate& c)
{
    if (this->IsLoaded())
    {
        UnitAI_Berlin::RateTargets(c);
        return;
    }
    c.targetRating = 0.0f;
}

//------------------------------------------------------------------------------
void
TransporterAI_Berlin::RateRepair(Candidate& c)
{
    UnitAI_Berlin::RateRepair(c);
    if (!this->IsLoaded())
    {
        c.repairRating = 3.0f * c.repairRating;
    }
}

//------------------------------------------------------------------------------
/**
    An empty transporter is no fighter: own strength nearby does not make a
    tile safe for it, danger weighs three times.
*/
void
TransporterAI_Berlin::RateSafety(Candidate& c)
{
    UnitAI_Berlin::RateSafety(c);
    if (this->IsLoaded())
    {
        return;
    }
    if (this->sectorMap->IsAggressive())
    {
        c.safetyRating = -c.safetyRating;
    }
    if (c.safetyRating < 0.0f)
    {
        c.safetyRating = 3.0f * c.safetyRating;
    }
}

//------------------------------------------------------------------------------
/**
    Loaded: the best tile next to the candidate (or the transporter's own
    tile) to set the cargo down on, rated as the cargo's infantry behaviour
    would rate it.
*/
void
TransporterAI_Berlin::RateOccupation(Candidate& c)
{
    HvMapModel& m = *this->sectorMap->GetMapModel();
    int t = c.standTile;
    if (BuildingAt(m, t) && this->sectorMap->IsBuildingGuarded(t))
    {
        return;
    }
    if (!this->IsLoaded())
    {
        UnitAI_Berlin::RateOccupation(c);
        return;
    }
    if (!m.IsPositionValid(t) || m.width <= 0)
    {
        return;
    }
    int column = t % m.width;
    int row = t / m.width;
    int tries[5] = {
        this->unit->position,        m.GetIndex(column, row - 1), m.GetIndex(column, row + 1),
        m.GetIndex(column - 1, row), m.GetIndex(column + 1, row),
    };
    float best = -10000.0f;
    int bestTile = -1;
    for (int i = 0; i < 5; i++)
    {
        if (!m.IsPositionValid(tries[i]))
        {
            continue;
        }
        Ptr<InfantryAI_Berlin> cargo = InfantryAI_Berlin::Create();
        cargo->SetSectorMap(this->sectorMap);
        cargo->SetUnit(this->unit->loadedUnit);
        Candidate d;
        d.standTile = tries[i];
        cargo->RateOccupation(d);
        if (-1 != d.actionTarget && d.occupyRating > best)
        {
            best = d.occupyRating;
            bestTile = d.standTile;
        }
    }
    if (-1 != bestTile)
    {
        c.occupyRating = best;
        c.actionTarget = bestTile;
    }
}

//------------------------------------------------------------------------------
/**
    Loaded: unload at the first candidate when it names a tile to set the
    cargo down on; otherwise head for a distant target and set the cargo
    down on the way where it should be.
*/
bool
TransporterAI_Berlin::PlanLongRangeMove(HvGameMove& move)
{
    if (!this->IsLoaded())
    {
        UnitAI_Berlin::PlanLongRangeMove(move);
        return false;
    }
    if (this->candidates.IsEmpty())
    {
        return false;
    }
    HvMapModel& m = *this->sectorMap->GetMapModel();
    HvMapModel::Unit* t = this->unit;
    HvMapModel::Unit* cargo = t->loadedUnit;
    Candidate c = this->candidates[0];
    if (-1 != c.actionTarget &&
        (0 == UnitAt(m, c.actionTarget) || (c.actionTarget == t->position && 0 == t->actionState)) &&
        m.IsWithinMoveRange(t, c.standTile))
    {
        if (this->sectorMap->UnloadTo(t, move, c.actionTarget, c.standTile))
        {
            this->sectorMap->ActUnloadedUnit(Ptr<UnitAI_Berlin>(this), cargo, move);
            return true;
        }
        EndActionHere(this, move);
        return true;
    }
    int lr = this->ChooseLongRangeTarget();
    if (this->candidates.IsEmpty())
    {
        return false;
    }
    c = this->candidates[0];
    int half = MovePoints(t) / 2;
    if (!this->ShouldUnloadAt(c.standTile, half, half) && c.safetyRating < 50.0f)
    {
        return false;
    }
    if (m.IsWithinMoveRange(t, c.standTile) && -1 != c.actionTarget &&
        (c.actionTarget == t->position || 0 == UnitAt(m, c.actionTarget)))
    {
        if (this->sectorMap->UnloadTo(t, move, c.actionTarget, c.standTile))
        {
            this->sectorMap->ActUnloadedUnit(Ptr<UnitAI_Berlin>(this), cargo, move);
            return true;
        }
        if (-1 != lr && lr < this->candidates.Size())
        {
            this->candidates.EraseIndex(lr);
        }
        return false;
    }
    Util::Array<HvMapModel::PathNode> p;
    m.FindPath(p, c.standTile, t->position, t->unitType, this->sectorMap->player, true, false);
    if (p.IsEmpty())
    {
        return false;
    }
    for (int i = p.Size() - 1; i >= 0; i--)
    {
        int tile = p[i].tile;
        if ((0 == UnitAt(m, tile) || tile == t->position) && this->UnloadNear(tile, move))
        {
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
/**
    True on a foreign building, where the enemies in reach would destroy
    the transporter, when it is weak and the side owns a building, or with
    a free foreign building within the building range.
*/
bool
TransporterAI_Berlin::ShouldUnloadAt(int a, int threatRange, int buildingRange)
{
    HvMapModel& m = *this->sectorMap->GetMapModel();
    int own = this->sectorMap->player;
    if (!m.IsPositionValid(a))
    {
        return false;
    }
    HvMapModel::Building* here = BuildingAt(m, a);
    if (here && here->owner != own)
    {
        return true;
    }
    Util::Array<HvMapModel::Unit*> enemies;
    m.CollectEnemiesInRange(a, 0, threatRange, own, enemies);
    int hp = this->unit->structurePoints;
    for (int i = 0; i < enemies.Size(); i++)
    {
        hp -= m.GetDamageWithPoints(enemies[i], this->unit, enemies[i]->structurePoints, a);
    }
    if (hp <= 0)
    {
        return true;
    }
    for (int i = 0; i < m.buildings.Size(); i++)
    {
        const HvMapModel::Building& b = m.buildings[i];
        if (b.owner == own)
        {
            if (this->unit->structurePoints < 35)
            {
                return true;
            }
        }
        else
        {
            HvMapModel::Unit* standing = UnitAt(m, b.position);
            if (!(standing && standing->owner == own) && this->sectorMap->GetDistance(b.position, a) <= buildingRange)
            {
                return true;
            }
        }
    }
    return false;
}

//------------------------------------------------------------------------------
/**
    Set the cargo down on the best free neighbour of the tile: foreign
    factories and headquarters first, then cover.
*/
bool
TransporterAI_Berlin::UnloadNear(int a, HvGameMove& move)
{
    HvMapModel::Unit* t = this->unit;
    HvMapModel::Unit* cargo = t->loadedUnit;
    if (0 == cargo)
    {
        return false;
    }
    HvMapModel& m = *this->sectorMap->GetMapModel();
    int own = this->sectorMap->player;
    if (!m.IsPositionValid(a) || m.width <= 0)
    {
        return false;
    }
    int column = a % m.width;
    int row = a / m.width;
    int neighbours[4] = {
        m.GetIndex(column, row - 1),
        m.GetIndex(column - 1, row),
        m.GetIndex(column + 1, row),
        m.GetIndex(column, row + 1),
    };
    Util::FixedArray<int>* covers = this->sectorMap->tileCovers;
    float best = -10000.0f;
    int bestTile = -1;
    for (int i = 0; i < 4; i++)
    {
        int n = neighbours[i];
        if (!m.IsPositionValid(n) || -1 == m.GetTileEnterCosts(n, cargo->unitType, 0))
        {
            continue;
        }
        float score = 0.0f;
        HvMapModel::Building* b = BuildingAt(m, n);
        if (b && b->owner != own)
        {
            if (cargo->structurePoints > 45)
            {
                score += 10.0f;
            }
            if (2 == BaseType(b))
            {
                score += 20.0f;
            }
            else if (3 == BaseType(b))
            {
                score += 30.0f;
            }
        }
        else if (b && cargo->structurePoints < 70)
        {
            score += 5.0f;
        }
        if (covers && n < covers->Size())
        {
            score += (float)(*covers)[n];
        }
        if (score > best)
        {
            best = score;
            bestTile = n;
        }
    }
    if (-1 == bestTile)
    {
        return false;
    }
    if (this->sectorMap->UnloadTo(t, move, bestTile, a))
    {
        if (0 == t->loadedUnit)
        {
            this->sectorMap->ActUnloadedUnit(Ptr<UnitAI_Berlin>(this), cargo, move);
        }
        return true;
    }
    if (!this->sectorMap->EndActionAt(t, move, a))
    {
        EndActionHere(this, move);
    }
    return true;
}

//------------------------------------------------------------------------------
/**
    Called by a boarding infantry: leave the empty-transporter list and
    meet it at the target. A target off the map (no way towards the
    infantry) is reported and the transporter stays where it is.
*/
void
TransporterAI_Berlin::DriveTo(int target, HvGameMove& move)
{
    if (this->IsDone() || target == this->unit->position)
    {
        return;
    }
    if (!this->sectorMap->GetMapModel()->IsPositionValid(target))
    {
        z_warning("no valid position given for transporter at %i: %i\n", this->unit->position, target);
        return;
    }
    this->sectorMap->RemoveTransporter(this->unit->position);
    if (this->sectorMap->EndActionAt(this->unit, move, target))
    {
        return;
    }
    EndActionHere(this, move);
}

} // namespace Client

//------------------------------------------------------------------------------
/**
    The transporter on pos has just been boarded: it leaves the list of
    empty transporters and, when it can still act, acts at once through a
    transporter behaviour. A carrier whose letter is not "D" or "H" (the
    cargo table of a match may allow one) is reported and does not act.
*/
void
HvSectorMap_Berlin::InfantryLoaded(int pos, HvGameMove& move)
{
    z_assert2(this->GetMapModel()->IsPositionValid(pos), "invalid pos for HvSectorMap_Berlin::InfantryLoaded()");
    z_assert2(this->GetTileAtIndex(pos)->unit != 0,
              "no transporter found at given pos in HvSectorMap_Berlin::InfantryLoaded()");
    this->RemoveTransporter(pos);
    HvMapModel::Unit* carrier = this->GetTileAtIndex(pos)->unit;
    if (0 != carrier->actionState || carrier->structurePoints < 1)
    {
        return;
    }
    char letter = Client::BerlinLocal::Letter(carrier);
    if (!Client::BerlinLocal::IsTransporterLetter(letter))
    {
        z_warning("loaded carrier of letter %c has no transporter behaviour\n", letter ? letter : '?');
        return;
    }
    Ptr<Client::TransporterAI_Berlin> newLoadedTransporter = Client::TransporterAI_Berlin::Create();
    newLoadedTransporter->SetSectorMap(this);
    newLoadedTransporter->SetUnit(carrier);
    newLoadedTransporter->Evaluate();
    newLoadedTransporter->Execute(move);
}
