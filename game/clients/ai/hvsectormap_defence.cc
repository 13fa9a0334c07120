//------------------------------------------------------------------------------
//  hvsectormap_defence.cc
//  Defending the own bases, choosing and attacking target sectors, and
//  sending damaged units home.
//------------------------------------------------------------------------------
#include "game/clients/ai/hvsectormap.h"
#include "game/gamekernel/hvbuildingtype.h"
#include "game/gamekernel/hvgamemove.h"
#include "game/gamekernel/hvoccupy_move_attack_table.h"
#include "game/gamekernel/hvunittype.h"

//------------------------------------------------------------------------------
bool
HvSectorMap::ClearBuildingTile(HvGameMove& move, Building* building, int position, int player)
{
    int b = building->position;
    Unit* u = this->UnitAt(b);
    // True means that the tile is free, either because it was empty or because its unit has just
    // moved off. DefendFactories produces only after such an answer.
    if (0 == u)
    {
        return true;
    }
    Util::Array<HvMapModel::TileEntry> set = this->model.GetReachableNeighbours(b, u, true);
    for (int i = 0; i < set.Size(); i++)
    {
        int t = set[i].tile->index;
        if (t != b && this->model.CanMove(u, t, player))
        {
            this->DoMove(u, move, t);
            return true;
        }
    }
    // The wider search runs only when no neighbouring tile was reachable at all, not when tiles
    // were found but each move was refused. It looks at the neighbours of the four neighbours, so
    // up to two steps away.
    if (set.IsEmpty())
    {
        for (int dir = 0; dir < 4; dir++)
        {
            int q = this->model.GetNeighbour(dir, position);
            if (!this->model.IsPositionValid(q)) continue;
            Util::Array<HvMapModel::TileEntry> more = this->model.GetReachableNeighbours(q, u, true);
            for (int i = 0; i < more.Size(); i++)
            {
                int t = more[i].tile->index;
                if (t != b && this->model.CanMove(u, t, player))
                {
                    this->DoMove(u, move, t);
                    return true;
                }
            }
        }
    }
    return false;
}

//------------------------------------------------------------------------------
void
HvSectorMap::MoveUnitTowards(HvGameMove& move, int player, Unit* unit, int tile)
{
    (void)player;
    // A unit already on the tile is left alone, so no move is spent on it.
    if (0 == unit || !this->model.IsPositionValid(tile) || unit->position == tile ||
        !this->model.IsPositionValid(unit->position))
    {
        return;
    }
    int s = this->model.GetFarthestStop(unit, tile, false);
    if (this->model.CanMove(unit, s, this->player))
    {
        this->DoMove(unit, move, s);
    }
}

//------------------------------------------------------------------------------
bool
HvSectorMap::StrikeWeakest(HvGameMove& move, Unit* unit)
{
    Util::Array<Unit*> targets;
    this->model.GetAttackTargets(unit, targets);
    // Only the first target is struck, so this order decides which enemy it is.
    this->model.SortUnitsByStructurePoints(targets, false);
    if (targets.IsEmpty())
    {
        // False tells the caller that nothing was in range and nothing was done: StrikeOrStand
        // then ends the unit's action, and AttackUnit goes on to move it.
        return false;
    }
    this->DoAttack(unit, move, targets[0]->position);
    return true;
}

void
HvSectorMap::StrikeOrStand(HvGameMove& move, Unit* unit)
{
    if (!this->StrikeWeakest(move, unit))
    {
        this->DoEndAction(unit, move, unit->position);
    }
}

//------------------------------------------------------------------------------
void
HvSectorMap::DefendBases(HvGameMove& move, int player)
{
    // Headquarters go first, so they get first call on the units; factories work with what is
    // left.
    this->DefendHeadquarters(move, player);
    this->DefendFactories(move, player);
}

//------------------------------------------------------------------------------
void
HvSectorMap::DefendHeadquarters(HvGameMove& move, int player)
{
    Util::Array<Building*> hqs = this->model.GetBuildings(1, 3, 0);
    for (int i = 0; i < hqs.Size(); i++)
    {
        int q = hqs[i]->position;
        Util::Array<Unit*> d = this->model.GetUnits(1, 4, 0);
        Util::Array<Unit*> e = this->model.GetUnits(2, 3, 0);
        // Only the head of each list is used below, so these two sorts choose the one defender and
        // the one enemy that are compared.
        this->model.SortUnitsByTurns(d, q);
        this->model.SortUnitsByTurns(e, q);
        if (d.IsEmpty() || e.IsEmpty())
        {
            continue;
        }
        Unit* a = d[0];
        Unit* b = e[0];
        // Both tiles are noted before anything acts. Comparing the unit now on a tile with the old
        // pointer shows whether it is still there, without reading a unit that may have fallen.
        int ta0 = a->position;
        int tb0 = b->position;
        // A damaged defender is called back at once, however far off the enemy is.
        if (a->structurePoints < a->maxStructurePoints)
        {
            this->MoveUnitTowards(move, player, a, q);
            this->StrikeOrStand(move, a);
        }
        // b may have fallen to a's strike: only the same unit counts
        if (b == this->UnitAt(tb0))
        {
            int tb = this->model.IsTransporter(b->unitLetter, b->owner)
                         ? this->model.GetTransportTurns(q, b, true)
                         : this->model.GetTurnsToReach(b->unitType, tb0, q, true);
            // The defender has left its tile or fallen, so the lists are out of date. The whole
            // method is run again to pick from the new situation.
            if (a != this->UnitAt(ta0))
            {
                // The counter is a member, so nested calls share it and the recursion ends. With 5
                // units on the map, a count of 4 still allows a restart and 5 does not.
                if (this->restarts++ < this->model.units.Size())
                {
                    this->DefendHeadquarters(move, player);
                }
                continue;
            }
            int ta = this->model.GetTurnsToReach(a->unitType, a->position, q, true);
            // The defender moves only if it would arrive later than the enemy. With the enemy 2
            // turns away, a defender at 3 turns sets out now and one at 2 stays.
            if (ta >= tb + 1)
            {
                this->MoveUnitTowards(move, player, a, q);
                this->StrikeOrStand(move, a);
            }
        }
    }
}

//------------------------------------------------------------------------------
/**
    The units of the list that reach a factory tile within one move. An own
    unit on the tile would block every path to it, so then the tile counts
    as free: a unit reaches it when it reaches a neighbour with the step onto
    the tile to spare. A unit standing on the tile itself is within reach.
*/
Util::Array<HvSectorMap::Unit*>
HvSectorMap::GetFactoryThreats(int tile, const Util::Array<Unit*>& units) const
{
    Unit* on = this->UnitAt(tile);
    if (0 == on || !this->IsOwn(on))
    {
        Util::Array<Unit*> result = this->model.GetUnitsWithinTurns(tile, 1, units);
        // The unit on the tile is added only if it belongs to the given list and the search has
        // not returned it already, so it cannot appear twice.
        if (on && units.Find(on) && !result.Find(on)) result.Append(on);
        return result;
    }
    Util::Array<Unit*> result;
    for (int i = 0; i < units.Size(); i++)
    {
        Unit* u = units[i];
        if (0 == u || 0 == u->unitType || !this->model.IsPositionValid(u->position)) continue;
        // Transporters are judged by their transport turns alone and skip the neighbour test
        // below.
        if (this->model.IsTransporter(u->unitLetter, u->owner))
        {
            int turns = this->model.GetTransportTurns(tile, u, true);
            if (turns >= 0 && turns <= 1) result.Append(u);
            continue;
        }
        // a path that ignores units costs no more: most units fail this
        // one search, and the four below are left for the few near ones
        int loose = this->model.GetTurnsToReach(u->unitType, u->position, tile, false);
        int enter = this->model.GetTileEnterCosts(tile, u->unitType, -1);
        // A negative enter cost means that this type cannot step onto the tile, whatever the path.
        if (loose < 0 || loose > 1 || enter < 0) continue;
        int points = u->unitType->GetUnitMovePoints();
        for (int dir = 0; dir < 4; dir++)
        {
            int n = this->model.GetNeighbour(dir, tile);
            if (!this->model.IsPositionValid(n)) continue;
            int cost = (n == u->position) ? 0 : this->model.GetMoveCosts(u->unitType, u->position, n);
            // With 5 move points, 3 to the neighbour and 2 for the last step just fit; a last step
            // of 3 makes 6 and fails.
            if (cost >= 0 && cost + enter <= points)
            {
                result.Append(u);
                // One neighbour is enough, and stopping here keeps the unit from being listed
                // twice.
                break;
            }
        }
    }
    return result;
}

//------------------------------------------------------------------------------
void
HvSectorMap::DefendFactories(HvGameMove& move, int player)
{
    Util::Array<Building*> factories = this->model.GetBuildings(1, 2, 0);
    for (int i = 0; i < factories.Size(); i++)
    {
        Building* f = factories[i];
        int fp = f->position;
        // Two rounds follow, each with its own list of enemies. The second list is fetched after
        // the first round's strikes, so it shows only what is left.
        Util::Array<Unit*> a = this->GetFactoryThreats(fp, this->model.GetUnits(2, 0, 0));
        this->model.SortUnitsByMoveCosts(a, fp);
        if (!a.IsEmpty())
        {
            // The type to build answers only the first enemy in the sorted list.
            HvUnitType* c = this->model.ChooseAffordableCounterType(f->production, a[0]->unitType);
            // Whether the factory can make the type at all is settled before anyone is moved off
            // the tile. CanProduce is asked only afterwards, when the order is about to be given.
            if (c && this->model.CanProduceType(f, c->GetUnitId()))
            {
                if (this->model.HasUnit(fp, 1))
                {
                    Util::Array<Unit*> n = this->model.GetAdjacentUnits(fp, 2);
                    this->model.SortUnitsByStructurePoints(n, false);
                    for (int j = 0; j < n.Size(); j++)
                    {
                        // The unit on the factory is sent out against an adjacent enemy, with the
                        // factory named as the tile to avoid, so that the place becomes free for
                        // the new unit. The tile is read again each time, and once it is empty the
                        // call returns false.
                        if (this->MoveAndAttack(move, this->UnitAt(fp), n[j], fp)) break;
                    }
                }
                for (int j = 0; j < a.Size(); j++) this->AttackUnit(move, player, a[j]);
                if (this->model.CanProduce(f, c->GetUnitId()) && this->IsMatchOpen())
                {
                    this->DoProduce(f, move, c->GetUnitId());
                }
            }
            // This runs even if nothing can be produced. Enemies that fell in the meantime are
            // sorted out by AttackUnit.
            for (int j = 0; j < a.Size(); j++) this->AttackUnit(move, player, a[j]);
        }
        Util::Array<Unit*> d = this->GetFactoryThreats(fp, this->model.GetUnits(2, 4, 0));
        this->model.SortUnitsByMoveCosts(d, fp);
        if (!d.IsEmpty())
        {
            HvUnitType* c = this->model.ChooseAffordableCounterType(f->production, d[0]->unitType);
            if (c && this->model.CanProduceType(f, c->GetUnitId()))
            {
                // The order of the conditions matters: the tile must be cleared before CanProduce
                // is asked about it.
                if (this->ClearBuildingTile(move, f, fp, player) && this->model.CanProduce(f, c->GetUnitId()) &&
                    this->IsMatchOpen())
                {
                    this->DoProduce(f, move, c->GetUnitId());
                }
            }
            for (int j = 0; j < d.Size(); j++) this->AttackUnit(move, player, d[j]);
        }
    }
}

//------------------------------------------------------------------------------
bool
HvSectorMap::MoveAndAttack(HvGameMove& move, Unit* unit, Unit* enemy, int avoid)
{
    if (0 == unit || 0 == enemy || !this->model.IsPositionValid(avoid) ||
        !this->model.IsPositionValid(enemy->position) || !this->model.IsPositionValid(unit->position))
    {
        return false;
    }
    Util::Array<HvMapModel::TileEntry> set = this->model.GetReachableNeighbours(enemy->position, unit, true);
    this->model.SortTiles(set, unit);
    for (int i = 0; i < set.Size(); i++)
    {
        int t = set[i].tile->index;
        if (t == avoid) continue;
        // The stop can lie short of t, which is why the attack is tested again after the move.
        int s = this->model.GetFarthestStop(unit, t, false);
        if (this->model.CanMove(unit, s, this->player))
        {
            this->DoMove(unit, move, s);
            if (this->model.CanAttack(unit, enemy->position))
            {
                this->DoAttack(unit, move, enemy->position);
                return true;
            }
        }
    }
    // False means that no attack was made; the unit may have moved all the same.
    return false;
}

//------------------------------------------------------------------------------
void
HvSectorMap::AttackUnit(HvGameMove& move, int player, Unit* enemy)
{
    // the enemy may have fallen to an earlier strike of this move
    if (0 == enemy || 0 == this->model.units.Find(enemy) || enemy->owner == player) return;
    Util::Array<Unit*> c = this->model.GetUnits(1, 4, 1);
    // This counts down the points the enemy should have left. Starting at 100, expected hits of 55
    // and 50 give 45 and then -5, so a third attacker is not called.
    int h = enemy->structurePoints;
    int v = enemy->position;
    if (!this->model.IsPositionValid(v) || c.IsEmpty())
    {
        return;
    }
    this->model.SortUnitsForAttack(c, enemy);
    for (int i = 0; i < c.Size(); i++)
    {
        Unit* u = c[i];
        if (u->occupying || !this->model.IsPositionValid(u->position) ||
            !this->model.CanReach(u->unitType, u->position, v, false))
        {
            continue;
        }
        // If anything is in range already, the unit strikes that and is done. It may be a
        // different enemy, so h is left as it is.
        if (this->StrikeWeakest(move, u))
        {
            continue;
        }
        // An earlier strike may have emptied the tile, and then there is nothing left to send
        // units against.
        Unit* there = this->UnitAt(v);
        if (0 == there)
        {
            break;
        }
        int d = this->model.GetDamageWithPoints(u, there, u->structurePoints, v);
        // Expected damage of 5 or less is not worth a move unless it finishes the enemy: 4 against
        // 4 points goes ahead, 5 against 20 does not.
        if (d > 5 || (d >= there->structurePoints && h > 0))
        {
            h -= d;
            Util::Array<HvMapModel::TileEntry> tiles = this->model.GetAttackTiles(v, u, true);
            this->model.SortTiles(tiles, u);
            if (!tiles.IsEmpty())
            {
                int p = tiles[0].tile->index;
                // The unit already stands on the first choice of tile, so it attacks without
                // moving.
                if (u->position == p)
                {
                    if (this->model.CanAttack(u, v)) this->DoAttack(u, move, v);
                }
                else
                {
                    int s = this->model.GetFarthestStop(u, p, false);
                    if (this->model.CanMove(u, s, player))
                    {
                        this->DoMove(u, move, s);
                        // The enemy is attacked after a move only if the table grants this unit
                        // letter a move with attack and the unit got all the way to p. Otherwise
                        // it strikes whatever is in range from where it stopped.
                        if (this->occupy_move_attack && this->occupy_move_attack->GetMoveAndAttackValue(u->unitLetter) &&
                            u->position == p)
                        {
                            if (this->model.CanAttack(u, v)) this->DoAttack(u, move, v);
                        }
                        else
                        {
                            this->StrikeWeakest(move, u);
                        }
                    }
                }
            }
        }
        if (h < 1)
        {
            break;
        }
    }
}

//------------------------------------------------------------------------------
void
HvSectorMap::ChooseTargetSectors()
{
    Util::Array<Building*> own;
    own.AppendArray(this->model.GetBuildings(1, 3, 0));
    own.AppendArray(this->model.GetBuildings(1, 2, 0));
    own.AppendArray(this->model.GetBuildings(1, 1, 0));
    if (!own.IsEmpty())
    {
        for (int i = 0; i < own.Size(); i++)
        {
            Util::Array<Sector*> r;
            this->FindSectorsAround(r, own[i]->position);
            AddSectors(this->targetSectors, r);
        }
        // Any own building settles the choice. The search by units below is only for a player
        // without one.
        return;
    }
    Sector* best = 0;
    for (int i = 0; i < this->sectors.Size(); i++)
    {
        // The strict test keeps the first sector on a tie: with 2, 5 and 5 own units the second is
        // chosen, and if all have none, the first.
        if (0 == best || this->sectors[i].ownUnits.Size() > best->ownUnits.Size())
        {
            // This points into the sectors array, so the array must not grow or be rebuilt while
            // the pointer is in use.
            best = &this->sectors[i];
        }
    }
    if (best && !best->tiles.IsEmpty())
    {
        Util::Array<Sector*> r;
        // The sector's first tile stands in for the whole sector as the centre of the search.
        this->FindSectorsAround(r, best->tiles[0]->index);
        AddSectors(this->targetSectors, r);
    }
}

//------------------------------------------------------------------------------
void
HvSectorMap::AttackTargetSectors(HvGameMove& move, int player)
{
    SortSectorsByEnemies(this->targetSectors, true);
    for (int i = 0; i < this->targetSectors.Size(); i++)
    {
        if (!this->targetSectors[i]->otherUnits.IsEmpty())
        {
            this->AttackSector(move, player, this->targetSectors[i]);
        }
    }
}

//------------------------------------------------------------------------------
void
HvSectorMap::AttackSector(HvGameMove& move, int player, Sector* sector)
{
    // Earlier attacks in the same move may have changed this sector, so its lists are refreshed
    // and the emptiness test of the caller is repeated.
    this->UpdateSector(*sector);
    if (sector->otherUnits.IsEmpty())
    {
        return;
    }
    Util::Array<Unit*> f = this->model.GetUnits(1, 4, 1);
    if (f.IsEmpty())
    {
        return;
    }
    // The two sorts build on each other: own units are ordered by their cost to the first enemy,
    // then the enemies by their cost to the first own unit. Both reads of element 0 rely on the
    // empty checks above.
    this->model.SortUnitsByMoveCosts(f, sector->otherUnits[0]->position);
    this->model.SortUnitsByMoveCosts(sector->otherUnits, f[0]->position);
    for (int i = 0; i < sector->otherUnits.Size(); i++)
    {
        // Each attack can remove any enemy in the list, so it is pruned before every step. Entries
        // are set to null and not erased, which keeps the index and the size steady during the
        // loop.
        this->PruneSectorLists(sector);
        if (sector->otherUnits[i])
        {
            this->AttackUnit(move, player, sector->otherUnits[i]);
        }
    }
}

//------------------------------------------------------------------------------
void
HvSectorMap::PruneSectorLists(Sector* sector) const
{
    Util::Array<Unit*>* lists[2] = { &sector->otherUnits, &sector->otherOccupiers };
    for (int l = 0; l < 2; l++)
    {
        Util::Array<Unit*>& list = *lists[l];
        for (int i = 0; i < list.Size(); i++)
        {
            bool found = false;
            for (int t = 0; t < sector->tiles.Size() && list[i]; t++)
            {
                // Only pointers are compared, so a unit that has fallen is never read. One that
                // merely left the sector is dropped as well.
                if (sector->tiles[t]->unit == list[i])
                {
                    found = true;
                    break;
                }
            }
            if (!found) list[i] = 0;
        }
    }
}

//------------------------------------------------------------------------------
void
HvSectorMap::SendDamagedUnitsHome(HvGameMove& move, int player)
{
    Util::Array<Building*> own = this->model.GetBuildings(1, 0, 0);
    if (own.IsEmpty())
    {
        return;
    }
    Util::Array<Unit*> units = this->model.GetUnits(1, 0, 1);
    for (int i = 0; i < units.Size(); i++)
    {
        Unit* u = units[i];
        // A unit with 29 points is sent home, one with 30 fights on.
        if (u->structurePoints >= 30 || !this->model.IsPositionValid(u->position)) continue;
        const Building* b = this->model.Map(u->position).building;
        // A unit already standing on an own building has arrived and stays there.
        if (b && b->owner == player) continue;
        int h = this->model.GetNearestBuildingPosition(u, own);
        if (!this->model.IsPositionValid(h)) continue;
        // A building more than one move away is approached step by step, since the unit is picked
        // again in a later move while its points are still below the limit.
        int s = this->model.GetFarthestStop(u, h, false);
        if (this->model.CanMove(u, s, player))
        {
            this->DoMove(u, move, s);
        }
    }
}
