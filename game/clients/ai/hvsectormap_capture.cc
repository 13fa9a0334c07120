//------------------------------------------------------------------------------
//  hvsectormap_capture.cc
//  Sending occupiers to the buildings of other owners, on foot or carried,
//  and the transport steps.
//------------------------------------------------------------------------------
#include "game/clients/ai/hvsectormap.h"
#include "game/gamekernel/hvbuildingtype.h"
#include "game/gamekernel/hvgamemove.h"
#include "game/gamekernel/hvunittype.h"

//------------------------------------------------------------------------------
bool
HvSectorMap::MoveUnitAway(int tile, HvGameMove& move, int player)
{
    // False covers both an empty or foreign tile and an own unit that found nowhere to go.
    Unit* u = this->UnitAt(tile);
    if (0 == u || u->owner != player)
    {
        return false;
    }
    Util::Array<HvMapModel::TileEntry> set = this->model.GetMoveTiles(u);
    this->model.SortTiles(set, u);
    for (int i = 0; i < set.Size(); i++)
    {
        int t = set[i].tile->index;
        // The first accepted tile is taken, so the sort above decides where the unit ends up.
        if (this->model.CanMoveTo(u, t))
        {
            this->DoMove(u, move, t);
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
void
HvSectorMap::ClearTile(int tile, HvGameMove& move, int player)
{
    if (!this->model.IsPositionValid(tile)) return;
    const Tile& t = this->model.Map(tile);
    // Only an own unit on a building the player does not own is sent off. Nothing reports whether
    // that worked, so callers test the tile again before moving onto it.
    if (t.building && t.building->owner != player && t.unit && t.unit->owner == player)
    {
        this->MoveUnitAway(tile, move, player);
    }
}

//------------------------------------------------------------------------------
void
HvSectorMap::SendOccupiers(HvGameMove& move, int player)
{
    Util::Array<Unit*> occupiers = this->model.GetUnits(1, 3, 1);
    this->model.SortUnitsByStructurePoints(occupiers, true);
    for (int i = 0; i < occupiers.Size(); i++)
    {
        Unit* u = occupiers[i];
        if (u->occupying) continue;
        // The list is fetched anew for each occupier, so it reflects what the earlier ones have
        // already done.
        Util::Array<Building*> list = this->model.GetBuildings(2, 0, 0);
        this->model.SortBuildingsByMoveCosts(list, u);
        Building* best = 0;
        bool carrier = this->model.IsTransporter(u->unitLetter, u->owner);
        for (int j = 0; j < list.Size(); j++)
        {
            Building* q = list[j];
            const Unit* on = this->UnitAt(q->position);
            // An own unit is already occupying this building, so a second one would be wasted on
            // it.
            if (on && on->owner == player && on->occupying) continue;
            int turns = carrier ? this->model.GetTransportTurns(q->position, u, true)
                                : this->model.GetTurnsToReach(u->unitType, u->position, q->position, true);
            // Only buildings exactly one turn away qualify, and the highest base type among them
            // wins. The strict comparison keeps the earlier one on a tie: for base types 1, 3, 3
            // the second building is taken.
            if (1 == turns &&
                (0 == best || best->buildingType->GetBuildingBaseType() < q->buildingType->GetBuildingBaseType()))
            {
                best = q;
            }
        }
        if (0 == best) continue;
        if (carrier)
        {
            if (best->buildingType->GetBuildingBaseType() > 1)
            {
                // Without a passenger this call only does something for a loaded carrier. An empty
                // one fails to load, has nobody to drive towards and stays where it is.
                this->TransportUnit(move, player, u, 0, best->position);
            }
        }
        else
        {
            // An own unit may be standing on the building, so it is sent off before the move is
            // tested.
            this->ClearTile(best->position, move, player);
            if (this->model.CanMoveTo(u, best->position))
            {
                this->DoMove(u, move, best->position);
            }
            // This is asked whether or not the move took place, so a unit that stayed can still
            // occupy where it stands.
            if (this->model.CanOccupy(u))
            {
                this->DoOccupy(u, move);
            }
        }
    }
}

//------------------------------------------------------------------------------
void
HvSectorMap::CaptureBuildings(HvGameMove& move, int player)
{
    this->CaptureHeadquarters(move, player);
    int own = this->model.GetBuildings(1, 2, 0).Size();
    int all = this->model.GetBuildings(0, 2, 0).Size();
    // The player's count is set against the rest. With 2 of 5, 2 < 3 puts factories first; with 3
    // of 5, or an even 2 of 4, cities come first. Headquarters precede both in either case.
    if (own < all - own)
    {
        this->CaptureFactories(move, player);
        this->CaptureCities(move, player);
    }
    else
    {
        this->CaptureCities(move, player);
        this->CaptureFactories(move, player);
    }
}

void
HvSectorMap::CaptureHeadquarters(HvGameMove& move, int player)
{
    Util::Array<Building*> list = this->model.GetBuildings(2, 3, 0);
    // Each building picks its unit only when its turn comes, so buildings early in the list, and
    // kinds handled earlier, have first choice of the units.
    for (int i = 0; i < list.Size(); i++) this->CaptureBuilding(move, player, list[i]);
}

void
HvSectorMap::CaptureFactories(HvGameMove& move, int player)
{
    Util::Array<Building*> list = this->model.GetBuildings(2, 2, 0);
    for (int i = 0; i < list.Size(); i++) this->CaptureBuilding(move, player, list[i]);
}

void
HvSectorMap::CaptureCities(HvGameMove& move, int player)
{
    Util::Array<Building*> list = this->model.GetBuildings(2, 1, 0);
    for (int i = 0; i < list.Size(); i++) this->CaptureBuilding(move, player, list[i]);
}

//------------------------------------------------------------------------------
void
HvSectorMap::WalkTo(HvGameMove& move, int player, Unit* unit, int tile)
{
    // The stop can be the target itself or a tile on the way to it, so a distant target is
    // approached over several moves. The tile to clear is therefore the stop and not the target.
    int s = this->model.GetFarthestStop(unit, tile, true);
    if (this->model.IsPositionValid(s))
    {
        this->ClearTile(s, move, player);
    }
    if (this->model.CanMove(unit, s, player))
    {
        this->DoMove(unit, move, s);
        // The question concerns the tile where the unit halted, so it may also occupy something it
        // reached short of the target.
        if (this->model.CanOccupy(unit))
        {
            this->DoOccupy(unit, move);
        }
    }
}

//------------------------------------------------------------------------------
void
HvSectorMap::CaptureBuilding(HvGameMove& move, int player, Building* building)
{
    int x = building->position;
    const Unit* on = this->UnitAt(x);
    // An own unit is already at work here, so nobody else is sent.
    if (on && on->owner == player && on->occupying)
    {
        return;
    }
    Util::Array<Unit*> list = this->model.GetUnits(1, 3, 1);
    this->model.SortUnitsByMoveCosts(list, x);
    // This is the first of two stages: a free unit is looked for, and only if there is none does
    // the search further down take any unit with a path to the building.
    Unit* u = this->model.GetNearestFreeUnit(list, x);
    if (u)
    {
        // A class 5 unit acts as the carrier itself. With no passenger named, it can only deliver
        // what it already holds.
        if (this->model.IsUnitOfClass(u, 5))
        {
            this->TransportUnit(move, player, u, 0, x);
            return;
        }
        int t = this->model.GetTurnsToReach(u->unitType, u->position, x, true);
        // At 2 turns the unit walks; from 3 on a free transporter is sought, and without one it
        // walks all the same.
        if (t < 3)
        {
            this->WalkTo(move, player, u, x);
            return;
        }
        Util::Array<Unit*> carriers = this->model.GetFreeTransporters(1, 0);
        if (carriers.IsEmpty())
        {
            this->WalkTo(move, player, u, x);
            return;
        }
        // The result is a tile, so the carrier has to be looked up there. If nobody is found,
        // nothing happens for this building in this move.
        int c = this->model.GetBestTargetPosition(u, carriers);
        Unit* k = this->UnitAt(c);
        if (k)
        {
            this->TransportUnit(move, player, k, u, x);
        }
        return;
    }

    list = this->model.GetUnits(1, 3, 1);
    this->model.SortUnitsByMoveCosts(list, x);
    Unit* w = 0;
    for (int i = 0; i < list.Size(); i++)
    {
        // The first unit in move cost order that has a path is taken, even if it is occupying;
        // that case is sorted out below.
        if (this->model.IsPositionValid(list[i]->position) &&
            this->model.CanReach(list[i]->unitType, list[i]->position, x, false))
        {
            w = list[i];
            break;
        }
    }
    Util::Array<Unit*> h = this->model.GetUnits(1, 16, 1);
    if (w)
    {
        // The unit may already stand on something it can occupy. That goes first, and the test on
        // occupying below then keeps it from walking off again.
        if (this->model.CanOccupy(w))
        {
            this->DoOccupy(w, move);
        }
        if (this->model.IsPositionValid(x) && !w->occupying)
        {
            if (w->loadedUnit)
            {
                this->TransportUnit(move, player, w, 0, x);
            }
            else
            {
                int t = this->model.GetTurnsToReach(w->unitType, w->position, x, true);
                if (t < 3)
                {
                    // WalkTo returns nothing, so the old position is kept to tell whether the unit
                    // moved. It strikes only if it did.
                    int before = w->position;
                    this->WalkTo(move, player, w, x);
                    if (w->position != before)
                    {
                        this->StrikeWeakest(move, w);
                    }
                }
                else
                {
                    Util::Array<Unit*> carriers = this->model.GetFreeTransporters(1, 0);
                    // Unlike in the first stage, a unit this far away does not set out on foot
                    // when no transporter is free.
                    if (!carriers.IsEmpty())
                    {
                        int c = this->model.GetBestTargetPosition(w, carriers);
                        Unit* k = this->UnitAt(c);
                        if (k)
                        {
                            this->TransportUnit(move, player, k, w, x);
                        }
                    }
                }
            }
        }
    }
    else if (!h.IsEmpty())
    {
        Unit* p = 0;
        // No unit has a path of its own, so one must be carried. The search runs from the back of
        // the list sorted by move costs to the building and takes the first unit that is not
        // occupying.
        for (int i = list.Size() - 1; i >= 0; i--)
        {
            if (!list[i]->occupying)
            {
                p = list[i];
                break;
            }
        }
        if (p)
        {
            // The pick-up is the first leg, so carriers are ordered by their cost to the
            // passenger; the first that can also reach the building gets the job.
            this->model.SortUnitsByMoveCosts(h, p->position);
            for (int i = 0; i < h.Size(); i++)
            {
                if (this->model.IsPositionValid(h[i]->position) &&
                    this->model.CanReach(h[i]->unitType, h[i]->position, x, false))
                {
                    this->TransportUnit(move, player, h[i], p, x);
                    break;
                }
            }
        }
    }
    else if (!list.IsEmpty())
    {
        // There are occupiers but no class 16 unit to carry them, so one is requested. Inserting
        // at index 0 puts it ahead of everything planned so far, and with types A and B the plan
        // starts B, A.
        Util::Array<HvUnitType*> types = this->model.GetProducibleTypes(1);
        for (int i = 0; i < types.Size(); i++)
        {
            if (this->model.IsUnitTypeOfClass(types[i], 16))
            {
                HvMapModel::TypeCount e;
                e.unitType = types[i];
                e.count = 1;
                this->productionPlan.Insert(0, e);
            }
        }
    }
}

//------------------------------------------------------------------------------
void
HvSectorMap::OccupyAt(HvGameMove& move, int tile)
{
    // The nearest unit need not stand on the tile itself. No tile is passed on, so it occupies at
    // its own position or not at all.
    Unit* v = this->model.GetNearestUnit(this->model.GetUnits(1, 3, 1), tile);
    if (v && this->model.CanOccupy(v))
    {
        this->DoOccupy(v, move);
    }
}

//------------------------------------------------------------------------------
void
HvSectorMap::TransportUnit(HvGameMove& move, int player, Unit* carrier, Unit* passenger, int target)
{
    if (0 == carrier) return;
    // A loaded carrier delivers at once. An empty one loads, and if that works it also delivers in
    // the same move. If loading fails, it drives towards the passenger and tries to load once
    // more, leaving delivery to a later move.
    if (carrier->loadedUnit)
    {
        if (!this->model.IsPositionValid(target)) return;
        int d = target;
        // If a unit stands on the target, the cargo is set down on the first of the sorted unload
        // tiles. When there are none, d remains the target.
        if (this->model.Map(target).unit)
        {
            Util::Array<HvMapModel::TileEntry> set = this->model.GetUnloadTiles(target, carrier);
            if (!set.IsEmpty())
            {
                this->model.SortTiles(set, carrier);
                d = set[0].tile->index;
            }
        }
        // The carrier has to move before unloading, because UnloadUnit only examines the tiles
        // around its present position.
        this->MoveTransporterNextTo(move, carrier, d, player);
        if (this->UnloadUnit(move, carrier, d, player))
        {
            this->OccupyAt(move, target);
        }
    }
    else if (this->EnterTransporter(move, carrier, passenger, player))
    {
        this->MoveTransporterNextTo(move, carrier, target, player);
        if (this->UnloadUnit(move, carrier, target, player))
        {
            this->OccupyAt(move, target);
        }
    }
    else
    {
        this->MoveTransporterTowards(move, carrier, passenger, player);
        this->EnterTransporter(move, carrier, passenger, player);
    }
}

//------------------------------------------------------------------------------
void
HvSectorMap::MoveTransporterTowards(HvGameMove& move, Unit* carrier, Unit* passenger, int player)
{
    if (0 == carrier || 0 == passenger || !this->model.IsPositionValid(carrier->position) ||
        !this->model.IsPositionValid(passenger->position))
    {
        return;
    }
    int s = this->model.GetFarthestStop(carrier, passenger->position, true);
    if (s >= 0 && this->model.CanMove(carrier, s, player))
    {
        this->DoMove(carrier, move, s);
    }
}

//------------------------------------------------------------------------------
bool
HvSectorMap::EnterTransporter(HvGameMove& move, Unit* carrier, Unit* passenger, int player)
{
    (void)player;
    if (0 == carrier || 0 == passenger || !this->model.IsPositionValid(carrier->position) ||
        !this->model.IsPositionValid(passenger->position))
    {
        return false;
    }
    // The passenger must get to the carrier within one move: a cost of 4 with 3 move points fails
    // before CanEnter is asked.
    if (this->model.GetUnitMoveCosts(passenger, carrier->position) > passenger->unitType->GetUnitMovePoints() ||
        !this->model.CanEnter(passenger, carrier->position))
    {
        return false;
    }
    // DoEnter reports success as 0, which is turned into true here.
    return 0 == this->DoEnter(passenger, move, carrier->position);
}

//------------------------------------------------------------------------------
void
HvSectorMap::MoveTransporterNextTo(HvGameMove& move, Unit* carrier, int target, int player)
{
    if (0 == carrier || !this->model.IsPositionValid(carrier->position) || !this->model.IsPositionValid(target))
    {
        return;
    }
    // The carrier heads for a neighbour of the target, leaving the target tile itself to the
    // cargo. If the way is long it stops short of that neighbour.
    int a = this->model.GetCheapestNeighbour(carrier, target);
    if (!this->model.IsPositionValid(a)) return;
    int s = this->model.GetFarthestStop(carrier, a, true);
    if (this->model.IsPositionValid(s) && this->model.CanMove(carrier, s, player))
    {
        this->DoMove(carrier, move, s);
    }
}

//------------------------------------------------------------------------------
bool
HvSectorMap::UnloadUnit(HvGameMove& move, Unit* carrier, int target, int player)
{
    if (0 == carrier || 0 == carrier->loadedUnit || !this->model.IsPositionValid(carrier->position))
    {
        return false;
    }
    Unit* cargo = carrier->loadedUnit;
    int chosen = -1;
    // The first neighbour wins where the cargo can stand, may be set down and is exactly one turn
    // from the target. A tile two turns away is refused.
    for (int dir = 0; dir < 4 && chosen < 0; dir++)
    {
        int c = this->model.GetNeighbour(dir, carrier->position);
        if (this->model.IsPositionValid(c) && this->model.GetTileEnterCosts(c, cargo->unitType, cargo->owner) >= 0 &&
            this->model.IsPositionValid(target) &&
            1 == this->model.GetTurnsToReach(cargo->unitType, c, target, true) &&
            this->model.CanUnloadTo(carrier, c, -1))
        {
            chosen = c;
        }
    }
    if (chosen < 0)
    {
        // With no such neighbour, unloading straight onto the target is the last resort. If that
        // fails too, the cargo stays aboard and the caller gets false.
        if (!this->model.IsPositionValid(target) || !this->model.CanUnloadTo(carrier, target, -1))
        {
            return false;
        }
        // The cargo does not occupy here; TransportUnit sees to that after a true result.
        this->DoUnload(carrier, move, target);
        return true;
    }
    this->DoUnload(carrier, move, chosen);
    this->ClearTile(target, move, player);
    // After unloading, the cargo is a unit on the map again and is fetched from the tile it was
    // set down on.
    Unit* now = this->UnitAt(chosen);
    if (now && this->model.CanMoveTo(now, target))
    {
        this->DoMove(now, move, target);
        Unit* there = this->UnitAt(target);
        if (there && this->model.CanOccupy(there))
        {
            this->DoOccupy(there, move);
        }
    }
    // True says that the cargo left the carrier, not that it reached the target.
    return true;
}
