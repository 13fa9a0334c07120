//------------------------------------------------------------------------------
//  hvmapmodel.cc
//
//  State, construction from the map strings, grid arithmetic and the
//  bookkeeping at the start and end of a player's move.
//------------------------------------------------------------------------------
#include "game/gamekernel/hvmapmodel.h"
#include <new>
#include "foundation/core/debug.h"
#include "foundation/memory/memory.h"
#include "game/gamekernel/hvmapmodelscratch.h"
#include "game/gamekernel/hvsession.h"

using namespace HvModelMath;

//------------------------------------------------------------------------------
HvMapModel::Tile::Tile() :
    terrainType(0),
    index(0),
    unit(0),
    building(0),
    open(false),
    sector(-1),
    sortCover(0),
    sortTurns(0)
{
}

//------------------------------------------------------------------------------
HvMapModel::Unit::Unit() :
    unitType(0),
    loadedUnit(0),
    position(-1),
    owner(0),
    structurePoints(0),
    maxStructurePoints(0),
    occupying(false),
    actionState(0),
    sortValue(0),
    counterDamage(0),
    strikeDamage(0)
{
}

//------------------------------------------------------------------------------
HvMapModel::Building::Building() :
    buildingType(0),
    position(0),
    owner(0),
    ownedSinceTurn(0),
    occupationPoints(0),
    productionMark(0),
    sortCost(0)
{
}

//------------------------------------------------------------------------------
HvMapModel::TypeRating::TypeRating() :
    unitType(0),
    mobility(0.0f),
    movePoints(0),
    moveAndAttack(false),
    averageDamage(0.0f),
    maxStructurePoints(0),
    maxBattleRange(0),
    minBattleRange(0),
    buildCosts(0)
{
}

//------------------------------------------------------------------------------
HvMapModel::HvMapModel() :
    ownPlayer(0),
    width(-1),
    height(-1),
    map(0),
    damageTable(0),
    coverAndMoveTable(0),
    occupy_move_attack(0),
    cargoTable(0),
    turns(0),
    threatsEnabled(true),
    importanceData(0),
    scratch(0)
{
}

//------------------------------------------------------------------------------
/**
    Units are not deleted here; the owner calls Clear first. Any that are
    left are released anyway so that nothing leaks.
*/
HvMapModel::~HvMapModel()
{
    // Carried units need no special handling here, because AddUnit puts each unit it completes
    // into this list and a loaded unit is only pointed at by its carrier.
    for (int i = 0; i < this->units.Size(); i++)
    {
        this->DeleteUnit(this->units[i]);
    }
    this->units.Clear();
    if (this->scratch)
    {
        // The buffers are not thrown away but handed to a shared spare slot, where MakeScratch of
        // a later model picks them up. The reset gives the slot ownership and frees whatever it
        // held before, so at most one spare is kept.
        Scratch::Spare().reset(this->scratch);
        this->scratch = 0;
    }
}

//------------------------------------------------------------------------------
HvMapModel::Unit*
HvMapModel::NewUnit()
{
    // A unit's memory comes from the object heap and its constructor runs in place. It must
    // therefore be released through DeleteUnit, which runs the destructor and frees on the same
    // heap; a plain delete would not match.
    void* mem = Memory::Alloc(Memory::ObjectHeap, sizeof(Unit));
    return new (mem) Unit();
}

//------------------------------------------------------------------------------
void
HvMapModel::DeleteUnit(Unit* unit)
{
    if (unit)
    {
        unit->~Unit();
        Memory::Free(Memory::ObjectHeap, unit);
    }
}

//------------------------------------------------------------------------------
void
HvMapModel::MakeScratch() const
{
    this->scratch = new Scratch();
    std::unique_ptr<Scratch>& spare = Scratch::Spare();
    if (spare)
    {
        // Takes over the storage a destroyed model left behind, then drops the emptied spare, so
        // that two living models never share one set of buffers.
        this->scratch->TakeStorage(*spare);
        spare.reset();
    }
}

//------------------------------------------------------------------------------
void
HvMapModel::Clear()
{
    HvModelChange change(this);
    // The tiles stay, with their terrain, but lose their links first: the building list is emptied
    // and the units are deleted below, and a tile must not keep pointing at either.
    for (int i = 0; i < this->tiles.Size(); i++)
    {
        Tile& t = this->tiles[i];
        t.unit = 0;
        t.building = 0;
        t.threats.Clear();
    }
    for (int i = 0; i < this->buildings.Size(); i++)
    {
        this->buildings[i].productionLetters.Clear();
        this->buildings[i].production.Clear();
    }
    this->buildings.Clear();
    for (int i = 0; i < this->units.Size(); i++)
    {
        this->DeleteUnit(this->units[i]);
    }
    this->units.Clear();
    if (this->scratch)
    {
        // A tile's cover and costs come from its building when it has one, so with the buildings
        // gone the stored figures no longer fit the tiles. The threat results are dropped too, as
        // the units they were worked out for are deleted.
        this->scratch->costsValid = false;
        this->scratch->threatsKnown = false;
        this->scratch->threatEntries.clear();
        this->scratch->transportTable = 0;
    }
}

//------------------------------------------------------------------------------
int
HvMapModel::Init(HvSession& session)
{
    HvModelChange change(this);
    // The model keeps plain pointers into the session, which has to outlive it. The types found
    // later also point into the map's tables, and those pointers end with the map's next Read,
    // after which the model has to be built again.
    this->map = &session.GetMap();
    this->damageTable = &session.GetDamageTable();
    this->coverAndMoveTable = &session.GetCoverAndMoveTable();
    this->occupy_move_attack = &session.GetOccupyMoveAttackTable();
    this->cargoTable = &session.GetCargoTable();
    this->turns = &session.GetTurns();
    this->importanceData = &session.GetImportanceData();

    // The placement texts are copied, so ParseMapStrings can work from the model's own strings
    // without the session being passed in again. The type lookups still go through the map
    // pointer.
    this->tileString = this->map->tile;
    this->buildingString = this->map->building;
    this->unitString = this->map->unit;
    this->basisString = this->map->basis;
    this->width = this->map->width;
    this->height = this->map->height;

    for (int i = 0; i < this->map->players.Size(); i++)
    {
        const HvMapPlayer& p = this->map->players[i];
        PlayerEntry e;
        e.player = p.player;
        e.money = p.money;
        e.maxUnits = p.maxUnits;
        this->players.Append(e);
    }
    return this->ParseMapStrings();
}

//------------------------------------------------------------------------------
int
HvMapModel::ParseMapStrings()
{
    int result = 0;
    // The order matters. Buildings and units are checked against the tile grid, and a basis entry
    // needs a building already linked to its tile. The first refusal ends the chain, so the later
    // texts are not parsed and the records made up to then stay in the model.
    if (0 != this->ParseTiles(this->tileString)) result = TilesRefused;
    else if (0 != this->ParseBuildings(this->buildingString)) result = BuildingsRefused;
    else if (0 != this->ParseUnits(this->unitString)) result = UnitsRefused;
    else if (0 != this->ParseBasis(this->basisString)) result = BasisRefused;
    // Runs after a refusal too, so the cost buffers have the size of whatever tile list was built.
    // It has to follow ParseBuildings, because a building replaces the cover key of its terrain.
    this->RefreshTileCosts();
    return result;
}

//------------------------------------------------------------------------------
/**
    Value of the leading decimal digits of text[0..len), 0 when there are
    none; held at INT_MAX instead of overflowing.
*/
static int
LeadingNumber(const char* text, int len)
{
    int64_t v = 0;
    for (int i = 0; i < len && text[i] >= '0' && text[i] <= '9'; i++)
    {
        v = v * 10 + (text[i] - '0');
        // Tested after each digit, so v is at most INT_MAX before the next step and v * 10 + 9
        // still fits into 64 bits. A position held at INT_MAX lies beyond any grid ParseTiles
        // accepts, so the callers refuse it.
        if (v > INT_MAX) return INT_MAX;
    }
    return (int)v;
}

//------------------------------------------------------------------------------
static int
DigitValue(char c)
{
    // An owner is a single digit, 0 to 9. Any other character counts as owner 0 and is not refused
    // here.
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}

//------------------------------------------------------------------------------
int
HvMapModel::ParseTiles(const zString& text)
{
    // Each token is two characters, terrain letter and variant, and the tokens run row by row: on
    // a grid 10 wide, token 23 is column 3 of row 2. GetIndex and GetNeighbour count on this
    // order.
    this->tiles.Clear();
    if (this->scratch) this->scratch->costsValid = false;
    Util::Array<zString> tokens = text.Tokenize("-");
    // the grid never exceeds what the map record allows to be read
    if (this->width < 0 || this->height < 0 || (int64_t)this->width * this->height > 0x10000 ||
        tokens.Size() != this->width * this->height)
    {
        // The area is checked in 64 bits and held to 0x10000, that is 65536 tiles, before the
        // plain int product is formed; the short-circuit keeps that product from overflowing. A
        // grid of 3 by 2 needs exactly 6 tokens.
        return TilesRefused;
    }
    if (tokens.Size() > 0)
    {
        this->tiles.Reserve(tokens.Size());
    }
    for (int i = 0; i < tokens.Size(); i++)
    {
        const zString& tok = tokens[i];
        if (2 != tok.Length())
        {
            return TilesRefused;
        }
        Tile t;
        t.terrainLetter = zString(tok[0]);
        t.variant = zString(tok[1]);
        t.terrainType = this->map ? this->map->FindTileType(t.terrainLetter) : 0;
        if (0 == t.terrainType)
        {
            return TilesRefused;
        }
        // The index is the size before the append, so a tile's index equals its place in the list.
        t.index = this->tiles.Size();
        this->tiles.Append(t);
    }
    return 0;
}

//------------------------------------------------------------------------------
/**
    A second building on a tile is refused: it would stay in the list with
    no tile, earning money and never to be taken.
*/
int
HvMapModel::ParseBuildings(const zString& text)
{
    // The old links are cut before the list they point into is emptied. If the text is refused
    // further down, the tiles are left without buildings, since linking happens only after the
    // last token.
    for (int i = 0; i < this->tiles.Size(); i++)
    {
        this->tiles[i].building = 0;
    }
    this->buildings.Clear();
    // The set of buildings decides which cover key a tile uses, so the stored costs are stale from
    // here on; GetCover rebuilds them when it finds the flag off.
    if (this->scratch) this->scratch->costsValid = false;
    Util::Array<zString> tokens = text.Tokenize("-");
    if (tokens.IsEmpty())
    {
        return 0;
    }
    // One flag per tile finds a second building on the same position, which the tiles themselves
    // can't show yet because their links are set after the loop.
    Util::Array<bool> taken(this->tiles.Size(), 16, false);
    for (int i = 0; i < tokens.Size(); i++)
    {
        const zString& tok = tokens[i];
        int len = tok.Length();
        if (len < 2)
        {
            return BuildingsRefused;
        }
        Building b;
        // The last two characters are letter and owner, and what stands before them is the
        // position. "12a1" gives position 12, letter a, owner 1; "a1" has no digits and gives
        // position 0. Reading stops at the first character that is not a digit.
        b.position = LeadingNumber(tok.Get(), len - 2);
        b.buildingLetter = zString(tok[len - 2]);
        b.owner = DigitValue(tok[len - 1]);
        if (!this->IsPositionValid(b.position) || taken[b.position])
        {
            return BuildingsRefused;
        }
        b.buildingType = this->map ? this->map->FindBuildingType(b.buildingLetter) : 0;
        if (0 == b.buildingType)
        {
            return BuildingsRefused;
        }
        taken[b.position] = true;
        // With 0 here, the turn test in CollectIncome holds from the start, so a building placed
        // by the map pays its owner at the first collection.
        b.ownedSinceTurn = 0;
        b.occupationPoints = b.buildingType->GetOccupationPoints();
        b.productionMark = 0;
        this->buildings.Append(b);
    }
    // Linked in a second pass, once the list has its final size: an address taken while Append may
    // still grow the array could go stale.
    for (int i = 0; i < this->buildings.Size(); i++)
    {
        this->tiles[this->buildings[i].position].building = &this->buildings[i];
    }
    return 0;
}

//------------------------------------------------------------------------------
/**
    A unit placed on a tile that already holds one is refused: it would
    stay in the unit list without a tile.
*/
int
HvMapModel::ParseUnits(const zString& text)
{
    // Tiles and threat lists let go of the units before these are deleted, so that no tile is left
    // with a pointer to a freed record.
    for (int i = 0; i < this->tiles.Size(); i++)
    {
        this->tiles[i].unit = 0;
        this->tiles[i].threats.Clear();
    }
    for (int i = 0; i < this->units.Size(); i++)
    {
        this->DeleteUnit(this->units[i]);
    }
    this->units.Clear();

    Util::Array<zString> tokens = text.Tokenize("-");
    for (int i = 0; i < tokens.Size(); i++)
    {
        const zString& tok = tokens[i];
        int len = tok.Length();
        if (len < 2)
        {
            return UnitsRefused;
        }
        int position = LeadingNumber(tok.Get(), len - 2);
        zString letter(tok[len - 2]);
        int owner = DigitValue(tok[len - 1]);
        // All checks come before NewUnit, so a refused token leaves no unit behind that nobody
        // owns. Units of earlier tokens remain in the model.
        if (!this->IsPositionValid(position) || 0 == this->FindUnitType(letter, owner) ||
            0 != this->tiles[position].unit)
        {
            return UnitsRefused;
        }
        Unit* unit = this->NewUnit();
        this->AddUnit(letter, owner, unit);
        // AddUnit does not set a position; a new unit starts at -1. Position and tile link have to
        // be set together, since RemoveUnit clears a tile only when both agree.
        unit->position = position;
        this->tiles[position].unit = unit;
    }
    return 0;
}

//------------------------------------------------------------------------------
void
HvMapModel::AddUnit(const zString& letter, int owner, Unit* unit)
{
    HvModelChange change(this);
    unit->unitLetter = letter;
    unit->owner = owner;
    // The type depends on letter and owner together. When none is found, the type stays null and
    // the structure points are left as they were; ParseUnits rules this out beforehand.
    unit->unitType = this->FindUnitType(letter, owner);
    if (unit->unitType)
    {
        unit->structurePoints = unit->unitType->GetUnitStructurePoints();
        unit->maxStructurePoints = unit->unitType->GetUnitMaxStructurePoints();
    }
    unit->loadedUnit = 0;
    unit->occupying = false;
    unit->actionState = 0;
    this->units.Append(unit);
}

//------------------------------------------------------------------------------
int
HvMapModel::ParseBasis(const zString& text)
{
    Util::Array<zString> tokens = text.Tokenize("-");
    for (int i = 0; i < tokens.Size(); i++)
    {
        // An entry is a position and the production letters: "12*ab" lets the building on tile 12
        // produce the types a and b of its owner. A second entry for the same tile replaces the
        // first.
        Util::Array<zString> parts = tokens[i].Tokenize("*");
        if (2 != parts.Size())
        {
            return BasisRefused;
        }
        int position = LeadingNumber(parts[0].Get(), parts[0].Length());
        if (!this->IsPositionValid(position) || 0 == this->tiles[position].building)
        {
            return BasisRefused;
        }
        Building* b = this->tiles[position].building;
        b->productionLetters = parts[1];
        this->ParseProduction(b->production, b->owner, b->productionLetters);
    }
    return 0;
}

//------------------------------------------------------------------------------
void
HvMapModel::ParseProduction(Util::Array<HvUnitType*>& list, int owner, const zString& letters)
{
    list.Clear();
    for (int i = 0; i < letters.Length(); i++)
    {
        HvUnitType* type = this->FindUnitType(zString(letters[i]), owner);
        // Letters without a type for this owner are skipped, so the list can be shorter than the
        // text. The text itself stays on the building, to be resolved again for another owner.
        if (type)
        {
            list.Append(type);
        }
    }
}

//------------------------------------------------------------------------------
/**
    Besides deleting the unit this unlinks it from its tile, from a
    transporter that carries it and from the threat lists, and deletes
    the units it carries, so that nothing points at a deleted record.
*/
void
HvMapModel::RemoveUnit(Unit* unit)
{
    HvModelChange change(this);
    // The lookup compares addresses only and does not read the unit, so a pointer that is not in
    // the list is ignored.
    int index = this->units.FindIndex(unit);
    if (InvalidIndex == index)
    {
        return;
    }
    this->units.EraseIndex(index);
    // The tile is cleared only if it really holds this unit; a carried unit has position -1 and
    // fails the first test.
    if (this->IsPositionValid(unit->position) && this->tiles[unit->position].unit == unit)
    {
        this->tiles[unit->position].unit = 0;
    }
    for (int i = 0; i < this->units.Size(); i++)
    {
        if (this->units[i]->loadedUnit == unit)
        {
            this->units[i]->loadedUnit = 0;
        }
    }
    this->ForgetThreat(unit);
    // The cargo pointer is saved before the carrier's record is freed. The cargo is in the unit
    // list itself, so the recursive call finds it there and removes it with the same unlinking,
    // along with anything it carries.
    Unit* cargo = unit->loadedUnit;
    unit->loadedUnit = 0;
    this->DeleteUnit(unit);
    if (cargo)
    {
        this->RemoveUnit(cargo);
    }
}

//------------------------------------------------------------------------------
void
HvMapModel::ForgetThreat(const Unit* unit)
{
    HvModelChange change(this);
    for (int i = 0; i < this->tiles.Size(); i++)
    {
        Util::Array<Unit*>& list = this->tiles[i].threats;
        // Runs backwards because EraseIndex moves the later entries down; counting up would skip
        // the one after each erased entry. Repeated entries of the unit are removed as well.
        for (int j = list.Size() - 1; j >= 0; j--)
        {
            if (list[j] == unit)
            {
                list.EraseIndex(j);
            }
        }
    }
}

//------------------------------------------------------------------------------
void
HvMapModel::AddMoney(int player, int amount)
{
    for (int i = 0; i < this->players.Size(); i++)
    {
        if (this->players[i].player == player)
        {
            this->players[i].money = SatAdd(this->players[i].money, amount);
        }
    }
}

//------------------------------------------------------------------------------
int
HvMapModel::GetMoney(int player) const
{
    for (int i = 0; i < this->players.Size(); i++)
    {
        if (this->players[i].player == player)
        {
            return this->players[i].money;
        }
    }
    // An unknown player gives 0, the same answer as a player without money.
    return 0;
}

//------------------------------------------------------------------------------
int
HvMapModel::GetMaxUnits(int player) const
{
    for (int i = 0; i < this->players.Size(); i++)
    {
        if (this->players[i].player == player)
        {
            return this->players[i].maxUnits;
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
HvUnitType*
HvMapModel::FindUnitType(const zString& letter, int owner) const
{
    return this->map ? this->map->FindUnitType(letter, owner) : 0;
}

//------------------------------------------------------------------------------
int
HvMapModel::GetNumTurns() const
{
    return this->turns ? this->turns->Size() : 0;
}

//------------------------------------------------------------------------------
void
HvMapModel::CollectIncome(int player)
{
    int numTurns = this->GetNumTurns();
    for (int i = 0; i < this->buildings.Size(); i++)
    {
        Building& b = this->buildings[i];
        if (b.owner != player)
        {
            continue;
        }
        // The production mark is cleared for each building of the player, including those that do
        // not pay this time.
        b.productionMark = 0;
        // A building taken when the turn list held 5 turns has ownedSinceTurn 5 and pays as soon
        // as the list holds 5 or more.
        if (numTurns >= b.ownedSinceTurn)
        {
            this->AddMoney(player, b.buildingType->GetMoneyPerRound());
        }
    }
}

//------------------------------------------------------------------------------
/**
    A negative repair value of the table is taken as 0: repairs never
    wear a unit down. A unit at or above its maximum is left as it is, as
    the live map's hand-over leaves it.
*/
void
HvMapModel::RepairUnits(int player)
{
    HvModelChange change(this);
    for (int i = 0; i < this->buildings.Size(); i++)
    {
        const Building& b = this->buildings[i];
        if (b.owner != player)
        {
            continue;
        }
        // The position is used unchecked: ParseBuildings accepted it against the tile list, and
        // the two lists have to stay matched.
        Unit* unit = this->tiles[b.position].unit;
        if (unit && unit->owner == player && unit->structurePoints < unit->maxStructurePoints)
        {
            int repair = this->coverAndMoveTable ?
                this->coverAndMoveTable->GetRepair(b.buildingType->GetCoverMoveKey()) : 0;
            if (repair < 0) repair = 0;
            int sp = SatAdd(unit->structurePoints, repair);
            // With 8 of 10 points and a repair of 5 the sum is 13, which is cut back to 10.
            if (sp > unit->maxStructurePoints) sp = unit->maxStructurePoints;
            unit->structurePoints = sp;
        }
    }
}

//------------------------------------------------------------------------------
void
HvMapModel::FinishMove(int player)
{
    HvModelChange change(this);
    // This applies to the units of all players, not just the one whose move ends, so each unit is
    // fresh for the next move. Occupation below advances only for the given player.
    for (int i = 0; i < this->units.Size(); i++)
    {
        this->units[i]->actionState = 0;
    }
    for (int i = 0; i < this->units.Size(); i++)
    {
        Unit* u = this->units[i];
        if (u->owner == player && u->occupying && this->IsPositionValid(u->position))
        {
            this->AdvanceOccupation(u->position);
        }
    }
}

//------------------------------------------------------------------------------
void
HvMapModel::AdvanceOccupation(int index)
{
    HvModelChange change(this);
    if (!this->IsPositionValid(index))
    {
        return;
    }
    Tile& t = this->tiles[index];
    if (0 == t.unit || !t.unit->occupying || 0 == t.building)
    {
        return;
    }
    Building* b = t.building;
    // The unit's current strength is what wears the building down, so a damaged unit takes longer.
    // With 20 points left, a unit of 10 needs two calls: 10 remain after the first, and the second
    // reaches 0 and takes the building.
    b->occupationPoints = SatSub(b->occupationPoints, t.unit->structurePoints);
    if (b->occupationPoints <= 0)
    {
        b->owner = t.unit->owner;
        b->ownedSinceTurn = this->GetNumTurns();
        t.unit->occupying = false;
        // The counter returns to the type's full value, so the next occupation starts from the
        // beginning and not from the used-up points.
        b->occupationPoints = b->buildingType->GetOccupationPoints();
        // The same letters stand for the new owner's types from now on, so the production list is
        // resolved again; this has to come after the owner is set.
        this->ParseProduction(b->production, b->owner, b->productionLetters);
    }
}

//------------------------------------------------------------------------------
HvMapModel::Tile&
HvMapModel::Map(int index) const
{
    // The caller must make sure of the index, unlike with HasUnit and GetCover, which answer false
    // and -1 for a position off the map.
    z_assert(this->IsPositionValid(index));
    return this->tiles[index];
}

//------------------------------------------------------------------------------
bool
HvMapModel::HasUnit(int index, int mode) const
{
    if (!this->IsPositionValid(index))
    {
        return false;
    }
    const Unit* u = this->tiles[index].unit;
    // Mode 0 asks for any unit, 1 for one of ownPlayer, 2 for one of another owner. The answer
    // depends on ownPlayer of the model, not on whose move is being carried out.
    switch (mode)
    {
        case 0: return 0 != u;
        case 1: return u && u->owner == this->ownPlayer;
        case 2: return u && u->owner != this->ownPlayer;
        default: return false;
    }
}

//------------------------------------------------------------------------------
zString
HvMapModel::GetCoverKey(int position) const
{
    const Tile& t = this->tiles[position];
    if (t.building)
    {
        return t.building->buildingType->GetCoverMoveKey();
    }
    return t.terrainType->GetCoverMoveKey();
}

//------------------------------------------------------------------------------
/**
    Tiles and buildings do not change after the map strings are parsed, so
    their cover and costs are looked up once instead of on every step of
    every path search.
*/
void
HvMapModel::RefreshTileCosts()
{
    HvModelChange change(this);
    Scratch& s = this->GetScratch();
    int n = this->tiles.Size();
    // Filled with 0 first, so without a cover-and-move table each tile has cover 0 and costs 0 and
    // the buffers still match the tile list.
    s.cover.assign(n, 0);
    s.costsInfantry.assign(n, 0);
    s.costsHelicopter.assign(n, 0);
    s.costsTanks.assign(n, 0);
    if (this->coverAndMoveTable)
    {
        for (int i = 0; i < n; i++)
        {
            zString key = this->GetCoverKey(i);
            s.cover[i] = this->coverAndMoveTable->GetCover(key);
            s.costsInfantry[i] = this->coverAndMoveTable->GetCostsInfantry(key);
            s.costsHelicopter[i] = this->coverAndMoveTable->GetCostsHelicopter(key);
            s.costsTanks[i] = this->coverAndMoveTable->GetCostsTanks(key);
        }
    }
    const std::vector<int>* classes[3] = { &s.costsInfantry, &s.costsHelicopter, &s.costsTanks };
    for (int k = 0; k < 3; k++)
    {
        // Only a cost of exactly 0 clears the flag; a negative one does not. Costs of 1, 2 and -1
        // keep it, 1, 0 and 2 clear it, and with no tiles it stays true.
        s.costsAtLeastOne[k] = true;
        for (int c : *classes[k])
        {
            if (0 == c) s.costsAtLeastOne[k] = false;
        }
    }
    // The number goes up with each rebuild, so figures derived from older costs can be told from
    // current ones.
    s.costsGeneration++;
    s.costsValid = true;
}

//------------------------------------------------------------------------------
int
HvMapModel::GetCover(int position) const
{
    if (!this->IsPositionValid(position))
    {
        return -1;
    }
    Scratch& s = this->GetScratch();
    // The size is compared as well as the flag, so a buffer made for another tile list is never
    // indexed with a position of this one.
    if (!s.costsValid || (int)s.cover.size() != this->tiles.Size())
    {
        const_cast<HvMapModel*>(this)->RefreshTileCosts();
    }
    return s.cover[position];
}
