//------------------------------------------------------------------------------
//  hvsectormap.cc
//  The sector map's state, the replay of the turn list and the sector grid.
//------------------------------------------------------------------------------
#include "game/clients/ai/hvsectormap.h"
#include <stdio.h>
#include "foundation/core/debug.h"
#include "game/gamekernel/hvbuildingtype.h"
#include "game/gamekernel/hvgamemove.h"
#include "game/gamekernel/hvgameturn.h"
#include "game/gamekernel/hvsession.h"
#include "game/gamekernel/hvunittype.h"

//------------------------------------------------------------------------------
HvSectorMap::HvSectorMap() :
    player(-1),
    maxMovePoints(-1),
    maxAttackRange(-1),
    sectorColumns(0),
    sectorRows(0),
    occupy_move_attack(0),
    turns(0),
    restarts(0),
    rating(false)
{
}

//------------------------------------------------------------------------------
HvSectorMap::~HvSectorMap()
{
    this->model.Clear();
    this->productionPlan.Clear();
    this->targetSectors.Clear();
    this->sectors.Clear();
}

//------------------------------------------------------------------------------
/**
    Build the model from the session and carry out every command of the
    turn list, so that the model stands where the opponent's move begins.
    A command the model refuses is reported and skipped; the replay goes on.
    A session whose map strings do not parse leaves an empty model, which
    counts as a decided match.
*/
int
HvSectorMap::ReplayHistory(HvSession& session)
{
    // Threats are off while the turns are replayed; both ways out of the method switch them on
    // again, the one for a refused map included.
    this->model.SetThreatsEnabled(false);
    int initResult = this->model.Init(session);
    // These are addresses of what the session returns by reference, not copies, so the session has
    // to outlive their use.
    this->occupy_move_attack = &session.GetOccupyMoveAttackTable();
    this->turns = &session.GetTurns();
    if (0 != initResult)
    {
        z_warning("HvSectorMap: map of the session refused (0x%x), nothing replayed\n", initResult);
        this->model.Clear();
        this->model.SetThreatsEnabled(true);
        return SECTOR_MAP_ERROR_OK;
    }

    int t = 0;
    for (t = 0; t < this->turns->Size(); t++)
    {
        HvGameTurn& turn = (*this->turns)[t];
        for (int m = 0; m < turn.GetNumMoves(); m++)
        {
            HvGameMove& move = turn.GetMove(m);
            int mover = move.GetPlayer();
            // The first turn of the list starts without repair or income. From the second on,
            // every mover gets both ahead of its first command, repair before income, in the order
            // used for ownPlayer after the loop.
            if (t > 0)
            {
                this->model.RepairUnits(mover);
                this->model.CollectIncome(mover);
            }
            for (int c = 0; c < move.GetNumCommands(); c++)
            {
                const HvCommand& cmd = move.GetCommand(c);
                int result = this->model.Execute(cmd, mover);
                if (SECTOR_MAP_ERROR_OK != result)
                {
                    zString msg;
                    msg.Format("Fehler beim Nachvollziehen !!\nTURN:%dMOVE:%d\nCMD:%d \nPOS:%d \nTO:%d ID:%s OWNER:%d",
                               move.GetTurnNumber(), move.GetPlayer(), cmd.GetType(), cmd.GetFirstPosition(),
                               cmd.GetSecondPosition(), Core::QuotedText(cmd.GetUnitText().Get()).Get(),
                               cmd.GetThirdNumber());
                    // reported like an assertion, but a match text from outside may hold
                    // such a command: the command is skipped and the replay goes on
                    z_printf("*** ZEPHRA ASSERTION ***\nprogrammer says: %s\nexpression: %s\nfile: %s\nline: %d\n",
                             msg.Get(), "result == SECTOR_MAP_ERROR_OK", "clients/ai/hvsectormap", 175);
                }
            }
            this->model.FinishMove(mover);
        }
    }
    // After the loop t is the number of turns, so this asks whether the last turn is a later one
    // than the first, the same rule as inside the loop. With one turn nothing is added; with two,
    // ownPlayer gets repair and income for the move about to be planned.
    if (t - 1 > 0)
    {
        this->model.RepairUnits(this->model.ownPlayer);
        this->model.CollectIncome(this->model.ownPlayer);
    }
    this->model.SetThreatsEnabled(true);
    return SECTOR_MAP_ERROR_OK;
}

//------------------------------------------------------------------------------
bool
HvSectorMap::IsMatchOpen() const
{
    const HvMapModel& m = this->model;
    // Buildings of kind 3 have a say only if the map has any; without them the last return, which
    // needs units on both sides, decides alone.
    if (!m.GetBuildings(0, 3, 0).IsEmpty())
    {
        if (m.GetBuildings(1, 3, 0).IsEmpty())
        {
            return false;
        }
        Util::Array<Building*> others = m.GetBuildings(2, 3, 0);
        // A building counts as fallen when a unit of ownPlayer on it is occupying and has at least
        // occupationPoints: against 20, a unit with 20 is enough, one with 19 is not. The loop
        // runs backwards so that erasing leaves the indexes still to come unchanged.
        for (int i = others.Size() - 1; i >= 0; i--)
        {
            const Building* b = others[i];
            const Unit* u = m.IsPositionValid(b->position) ? m.Map(b->position).unit : 0;
            if (u && u->owner == m.ownPlayer && u->occupying && u->structurePoints >= b->occupationPoints)
            {
                others.EraseIndex(i);
            }
        }
        if (others.IsEmpty())
        {
            return false;
        }
    }
    return !m.GetUnits(1, 0, 0).IsEmpty() && !m.GetUnits(2, 0, 0).IsEmpty();
}

//------------------------------------------------------------------------------
int
HvSectorMap::GetMaxMovePoints() const
{
    // The best over the types that can be produced and the types counted on the map, so present
    // and coming units are both covered. With neither it stays -1, which BuildSectors turns into a
    // sector size of 1.
    int best = -1;
    Util::Array<HvUnitType*> types = this->model.GetProducibleTypes(0);
    for (int i = 0; i < types.Size(); i++)
    {
        if (types[i]->GetUnitMovePoints() > best) best = types[i]->GetUnitMovePoints();
    }
    Util::Array<HvMapModel::TypeCount> counts = this->model.CountUnitTypes(0);
    for (int i = 0; i < counts.Size(); i++)
    {
        if (counts[i].unitType && counts[i].unitType->GetUnitMovePoints() > best)
        {
            best = counts[i].unitType->GetUnitMovePoints();
        }
    }
    return best;
}

//------------------------------------------------------------------------------
int
HvSectorMap::GetMaxAttackRange() const
{
    // Works like GetMaxMovePoints, but on battle ranges; -1 again means that no type was found.
    int best = -1;
    Util::Array<HvUnitType*> types = this->model.GetProducibleTypes(0);
    for (int i = 0; i < types.Size(); i++)
    {
        if (types[i]->GetUnitMaxBattleRange() > best) best = types[i]->GetUnitMaxBattleRange();
    }
    Util::Array<HvMapModel::TypeCount> counts = this->model.CountUnitTypes(0);
    for (int i = 0; i < counts.Size(); i++)
    {
        if (counts[i].unitType && counts[i].unitType->GetUnitMaxBattleRange() > best)
        {
            best = counts[i].unitType->GetUnitMaxBattleRange();
        }
    }
    return best;
}

//------------------------------------------------------------------------------
/**
    Lay the grid of sectors over the map. Every grid place keeps a sector,
    an empty one where the centre's square holds no tile, so that a sector's
    index is always column + row * columns and the grid lookups name the
    sector of the place asked for.
*/
void
HvSectorMap::BuildSectors()
{
    // The side must be odd so that a sector has a centre tile, and it is held between 1 and 5: 4
    // becomes 5, 6 becomes 7 and then 5, and -1 becomes 1.
    int s = this->GetMaxMovePoints();
    if (0 == s % 2) s++;
    if (s > 5) s = 5;
    if (s < 1) s = 1;
    int h = s / 2;
    int w = this->model.width;
    int hgt = this->model.height;
    // A side that does not divide evenly puts the first centre left of the map, which shares the
    // remainder between both edges. For width 12 and s 5, ox is 1 + 2 - 5 = -2 and the centres -2,
    // 3, 8 and 13 cover columns 0 to 11. For width 11 it is -3, whose square ends at column -1: an
    // empty first sector.
    int ox = (0 == w % s) ? 0 : (w % s) / 2 + h - s;
    int oy = (0 == hgt % s) ? 0 : (hgt % s) / 2 + h - s;

    // Old sector numbers are wiped first, so a tile that no new sector takes in is left at -1,
    // which GetSectorX and GetSectorY answer with -1.
    for (int i = 0; i < this->model.tiles.Size(); i++)
    {
        this->model.tiles[i].sector = -1;
    }
    // targetSectors holds pointers to sectors, so it must be emptied whenever the array is
    // rebuilt.
    this->targetSectors.Clear();
    this->sectors.Clear();
    this->sectorColumns = 0;
    this->sectorRows = 0;
    for (int y = oy; y < hgt + s - h; y += s)
    {
        int columns = 0;
        for (int x = ox; x < w + s - h; x += s)
        {
            Sector sector = this->CreateSector(x, y, h);
            int index = this->sectors.Size();
            for (int i = 0; i < sector.tiles.Size(); i++)
            {
                sector.tiles[i]->sector = index;
            }
            this->sectors.Append(sector);
            columns++;
        }
        this->sectorColumns = columns;
        this->sectorRows++;
    }
}

//------------------------------------------------------------------------------
HvSectorMap::Sector
HvSectorMap::CreateSector(int x, int y, int half) const
{
    // Takes the square of 2 * half + 1 tiles a side around a centre that may itself lie off the
    // map; places outside are left out. The sector holds pointers to the model's tiles, so it is
    // good only while those stay where they are.
    Sector sector;
    for (int dx = -half; dx <= half; dx++)
    {
        for (int dy = -half; dy <= half; dy++)
        {
            int cx = x + dx, cy = y + dy;
            if (cx < 0 || cy < 0 || cx >= this->model.width || cy >= this->model.height)
            {
                continue;
            }
            int index = this->model.GetIndex(cx, cy);
            if (this->model.IsPositionValid(index))
            {
                sector.tiles.Append(&this->model.Map(index));
            }
        }
    }
    this->UpdateSector(sector);
    sector.visited = false;
    return sector;
}

//------------------------------------------------------------------------------
static bool
PassesOwner(int filter, int owner, int own)
{
    // Filter 0 lets everything through, 1 what is own, 2 everything else, which takes in buildings
    // of owner 0 as well unless own is 0. Any other filter value lets nothing through.
    return 0 == filter || (1 == filter && owner == own) || (2 == filter && owner != own);
}

static bool
PassesState(int filter, int state)
{
    return 0 == filter || (1 == filter && 0 == state) || (2 == filter && 0 != state);
}

//------------------------------------------------------------------------------
Util::Array<HvSectorMap::Unit*>
HvSectorMap::GetSectorUnits(const Sector& sector, int ownerFilter, int unitClass, int actionFilter) const
{
    Util::Array<Unit*> list;
    for (int i = 0; i < sector.tiles.Size(); i++)
    {
        Unit* u = sector.tiles[i]->unit;
        if (u && PassesOwner(ownerFilter, u->owner, this->model.ownPlayer) &&
            this->model.IsUnitOfClass(u, unitClass) && PassesState(actionFilter, u->actionState))
        {
            list.Append(u);
        }
    }
    return list;
}

//------------------------------------------------------------------------------
Util::Array<HvSectorMap::Building*>
HvSectorMap::GetSectorBuildings(const Sector& sector, int ownerFilter, int kind, int productionFilter) const
{
    Util::Array<Building*> list;
    for (int i = 0; i < sector.tiles.Size(); i++)
    {
        Building* b = sector.tiles[i]->building;
        if (b && PassesOwner(ownerFilter, b->owner, this->model.ownPlayer) && this->model.IsBuildingOfKind(b, kind) &&
            PassesState(productionFilter, b->productionMark))
        {
            list.Append(b);
        }
    }
    return list;
}

//------------------------------------------------------------------------------
void
HvSectorMap::UpdateSector(Sector& sector) const
{
    // The lists are a snapshot and do not follow later moves, so this has to run again before a
    // sector is judged after units have moved. otherOccupiers is the part of otherUnits that
    // belongs to class 3.
    sector.otherUnits = this->GetSectorUnits(sector, 2, 0, 0);
    sector.otherOccupiers = this->GetSectorUnits(sector, 2, 3, 0);
    sector.ownUnits = this->GetSectorUnits(sector, 1, 0, 0);
    sector.otherBuildings = this->GetSectorBuildings(sector, 2, 0, 0);
}

//------------------------------------------------------------------------------
HvSectorMap::Sector*
HvSectorMap::GetSector(int column, int row) const
{
    // Column and row are tested separately, since column -1 in row 1 would otherwise give the
    // valid index of the last sector in row 0. The returned pointer goes into sectors and is void
    // after the next BuildSectors.
    if (column < 0 || column >= this->sectorColumns || row < 0 || row >= this->sectorRows)
    {
        return 0;
    }
    int index = column + row * this->sectorColumns;
    if (index >= this->sectors.Size())
    {
        return 0;
    }
    return &this->sectors[index];
}

//------------------------------------------------------------------------------
int
HvSectorMap::GetSectorX(int index) const
{
    // Takes the sector number of a tile, where -1 stands for none and comes back as -1. The test
    // of sectorColumns also keeps the modulo from dividing by zero.
    if (index < 0 || index >= this->sectors.Size() || this->sectorColumns <= 0)
    {
        return -1;
    }
    return index % this->sectorColumns;
}

//------------------------------------------------------------------------------
int
HvSectorMap::GetSectorY(int index) const
{
    if (index < 0 || index >= this->sectors.Size() || this->sectorColumns <= 0)
    {
        return -1;
    }
    return index / this->sectorColumns;
}

//------------------------------------------------------------------------------
void
HvSectorMap::AddSectorUnique(Util::Array<Sector*>& list, Sector* sector)
{
    if (0 == list.Find(sector))
    {
        list.Append(sector);
    }
}

//------------------------------------------------------------------------------
void
HvSectorMap::AddSectors(Util::Array<Sector*>& dest, const Util::Array<Sector*>& src)
{
    for (int i = 0; i < src.Size(); i++)
    {
        AddSectorUnique(dest, src[i]);
    }
}

//------------------------------------------------------------------------------
void
HvSectorMap::CollectSectorRing(Util::Array<Sector*>& list, int tile, int distance)
{
    if (!this->model.IsPositionValid(tile))
    {
        return;
    }
    int index = this->model.Map(tile).sector;
    int c = this->GetSectorX(index);
    int r = this->GetSectorY(index);
    if (c < 0 || r < 0)
    {
        return;
    }
    // The loops run over the full square, not just its rim; the visited flags let through only
    // sectors not seen before. Distances must therefore be asked for in rising order after the
    // flags are reset, as FindSectorsAround does.
    for (int dr = -distance; dr <= distance; dr++)
    {
        for (int dc = -distance; dc <= distance; dc++)
        {
            Sector* s = this->GetSector(c + dc, r + dr);
            if (s && !s->visited)
            {
                if (!s->otherUnits.IsEmpty() || !s->otherBuildings.IsEmpty())
                {
                    list.Append(s);
                }
                s->visited = true;
            }
        }
    }
}

//------------------------------------------------------------------------------
void
HvSectorMap::FindSectorsAround(Util::Array<Sector*>& list, int tile)
{
    // The larger side of the grid is enough to reach the far corner from any start.
    int k = this->sectorColumns > this->sectorRows ? this->sectorColumns : this->sectorRows;
    for (int i = 0; i < this->sectors.Size(); i++)
    {
        this->sectors[i].visited = false;
    }
    // Starting at 1 still includes the tile's own sector, as the square holds its centre. Sectors
    // with buildings alone are collected but do not stop the search; the first ring that brings in
    // other units does.
    for (int d = 1; d <= k; d++)
    {
        this->CollectSectorRing(list, tile, d);
        for (int i = 0; i < list.Size(); i++)
        {
            if (!list[i]->otherUnits.IsEmpty())
            {
                return;
            }
        }
    }
}

//------------------------------------------------------------------------------
void
HvSectorMap::SortSectorsByEnemies(Util::Array<Sector*>& list, bool ascending)
{
    // An insertion sort from a copy. The comparison is strict, so sectors with equal counts keep
    // their order: 2, 1, 2 ascending becomes 1, 2, 2 with the two equal ones as they were.
    Util::Array<Sector*> old = list;
    list.Clear();
    for (int i = 0; i < old.Size(); i++)
    {
        int n = old[i]->otherUnits.Size();
        int at = -1;
        for (int j = 0; j < list.Size(); j++)
        {
            int m = list[j]->otherUnits.Size();
            if (ascending ? (m > n) : (m < n))
            {
                at = j;
                break;
            }
        }
        if (at < 0) list.Append(old[i]);
        else list.Insert(at, old[i]);
    }
}

//------------------------------------------------------------------------------
//  Issuing commands. Every command of the opponent passes the model's check
//  before it goes into the move; should the model still refuse one, it is
//  taken back out, so that the move replays without refusal.
//------------------------------------------------------------------------------
int
HvSectorMap::Checked(HvGameMove& move, int numCommands, int result)
{
    if (0 != result)
    {
        z_warning("HvSectorMap: command refused (0x%x), taken back\n", result);
        // Cuts the move back from its end to the length it had before the attempt, however many
        // commands the issuer had appended; earlier commands stay.
        while (move.GetNumCommands() > numCommands)
        {
            move.GetCommands().EraseIndex(move.GetNumCommands() - 1);
        }
    }
    return result;
}

// A failed check returns without touching the move. The command count is taken in a statement of
// its own: as an argument beside the issuing call it could be evaluated after it, since C++ leaves
// that order open. The other issuers below work the same way.
int
HvSectorMap::DoMove(Unit* unit, HvGameMove& move, int target)
{
    if (!this->model.CanMoveTo(unit, target)) return HvMapModel::MoveRefused;
    int n = move.GetNumCommands();
    return this->Checked(move, n, this->model.Move(unit, move, target));
}

int
HvSectorMap::DoAttack(Unit* unit, HvGameMove& move, int target)
{
    if (!this->model.CanAttack(unit, target)) return HvMapModel::AttackRefused;
    int n = move.GetNumCommands();
    return this->Checked(move, n, this->model.Attack(unit, move, target));
}

int
HvSectorMap::DoOccupy(Unit* unit, HvGameMove& move)
{
    if (!this->model.CanOccupy(unit)) return HvMapModel::OccupyRefused;
    int n = move.GetNumCommands();
    return this->Checked(move, n, this->model.Occupy(unit, move));
}

int
HvSectorMap::DoEnter(Unit* unit, HvGameMove& move, int transporterPos)
{
    if (!this->model.CanEnter(unit, transporterPos)) return HvMapModel::EnterRefused;
    int n = move.GetNumCommands();
    return this->Checked(move, n, this->model.Enter(unit, move, transporterPos));
}

int
HvSectorMap::DoUnload(Unit* transporter, HvGameMove& move, int target)
{
    if (!this->model.CanUnloadTo(transporter, target, -1)) return HvMapModel::UnloadRefused;
    int n = move.GetNumCommands();
    return this->Checked(move, n, this->model.Unload(transporter, move, target));
}

int
HvSectorMap::DoProduce(Building* building, HvGameMove& move, const zString& letter)
{
    if (!this->model.CanProduce(building, letter)) return HvMapModel::ProduceRefused;
    int n = move.GetNumCommands();
    return this->Checked(move, n, this->model.Produce(building, move, letter));
}

int
HvSectorMap::DoEndAction(Unit* unit, HvGameMove& move, int position)
{
    // The model is not asked for a check here, so the conditions are tested by hand. The null test
    // is needed: an empty tile holds a null unit, which would match a null argument.
    if (0 == unit || !this->model.IsPositionValid(position) || this->model.Map(position).unit != unit)
    {
        return HvMapModel::EndActionRefused;
    }
    int n = move.GetNumCommands();
    return this->Checked(move, n, this->model.EndAction(unit, move, position));
}

//------------------------------------------------------------------------------
HvSectorMap::Unit*
HvSectorMap::UnitAt(int tile) const
{
    // Answers null for a tile off the map just as for an empty one, so a caller need not test the
    // position first.
    return this->model.IsPositionValid(tile) ? this->model.Map(tile).unit : 0;
}
