//------------------------------------------------------------------------------
//  hvmapmodel_rating.cc
//
//  Production tables that rank the own player's producible unit types by
//  the damage they deal to each type, the rating record of a type, and
//  the importance data of a match.
//------------------------------------------------------------------------------
#include "game/gamekernel/hvmapmodel.h"
#include "game/gamekernel/hvmapmodelscratch.h"
#include "game/gamekernel/hvsession.h"
#include "game/gamekernel/hvsessionshell.h"

//------------------------------------------------------------------------------
Util::Array<HvUnitType*>
HvMapModel::GetUnitTypes(int ownerFilter) const
{
    Util::Array<HvUnitType*> result;
    if (0 == this->map || (1 != ownerFilter && 2 != ownerFilter))
    {
        return result;
    }
    for (int i = 0; i < this->map->unitTypes.Size(); i++)
    {
        HvUnitType* t = &this->map->unitTypes[i];
        if ((t->GetOwner() == this->ownPlayer) == (1 == ownerFilter))
        {
            result.Append(t);
        }
    }
    return result;
}

//------------------------------------------------------------------------------
/**
    Keeps the types whose letter some building of the map can produce,
    for whichever owner.
*/
void
HvMapModel::KeepProducibleTypes(Util::Array<HvUnitType*>& types) const
{
    Util::Array<HvUnitType*> producible = this->GetProducibleTypes(0);
    for (int i = types.Size() - 1; i >= 0; i--)
    {
        bool found = false;
        if (types[i])
        {
            const zString letter = types[i]->GetUnitId();
            for (int j = 0; j < producible.Size() && !found; j++)
            {
                found = producible[j]->GetUnitId() == letter;
            }
        }
        if (!found)
        {
            types.EraseIndex(i);
        }
    }
}

//------------------------------------------------------------------------------
HvMapModel::TypeRating
HvMapModel::RateUnitType(HvUnitType* type)
{
    TypeRating r;
    if (0 == type)
    {
        return r;
    }
    r.unitType = type;
    r.mobility = this->GetMobility(type);
    r.movePoints = type->GetUnitMovePoints();
    r.moveAndAttack = this->occupy_move_attack && this->occupy_move_attack->GetMoveAndAttackValue(type->GetUnitId());
    r.averageDamage = this->GetAverageDamage(type);
    r.maxStructurePoints = type->GetUnitMaxStructurePoints();
    r.maxBattleRange = type->GetUnitMaxBattleRange();
    r.minBattleRange = type->GetUnitMinBattleRange();
    r.buildCosts = type->GetBuildCosts();
    return r;
}

//------------------------------------------------------------------------------
/**
    Mean damage of the type against the own player's producible types.
*/
float
HvMapModel::GetAverageDamage(const HvUnitType* type) const
{
    if (0 == type || 0 == this->damageTable)
    {
        return 0.0f;
    }
    Util::Array<HvUnitType*> list = this->GetUnitTypes(1);
    this->KeepProducibleTypes(list);
    if (list.IsEmpty())
    {
        return 0.0f;
    }
    const zString letter = type->GetUnitId();
    float sum = 0.0f;
    for (int i = 0; i < list.Size(); i++)
    {
        sum += (float)this->damageTable->GetDamageByName(letter, list[i]->GetUnitId());
    }
    return sum / (float)list.Size();
}

//------------------------------------------------------------------------------
void
HvMapModel::CountTerrain(HvTileType* terrain, Util::Array<TerrainCount>& counts)
{
    if (0 == terrain)
    {
        return;
    }
    for (int i = 0; i < counts.Size(); i++)
    {
        if (counts[i].terrainType->GetTileBaseType() == terrain->GetTileBaseType())
        {
            counts[i].count++;
            return;
        }
    }
    TerrainCount e;
    e.terrainType = terrain;
    e.count = 1;
    counts.Append(e);
}

//------------------------------------------------------------------------------
/**
    The sum over the terrain base types of the map of (D / tiles of that
    base type) * (1 / enter cost), D being the number of base types; a
    terrain the type cannot enter adds nothing. Buildings do not count.
    The terrain counts are made on first use and kept.
*/
float
HvMapModel::GetMobility(const HvUnitType* type)
{
    if (this->terrainCounts.IsEmpty())
    {
        for (int i = 0; i < this->tiles.Size(); i++)
        {
            CountTerrain(this->tiles[i].terrainType, this->terrainCounts);
        }
    }
    if (0 == type || 0 == this->coverAndMoveTable)
    {
        return 0.0f;
    }
    const float d = (float)this->terrainCounts.Size();
    float sum = 0.0f;
    for (int i = 0; i < this->terrainCounts.Size(); i++)
    {
        const TerrainCount& e = this->terrainCounts[i];
        const zString key = e.terrainType->GetCoverMoveKey();
        int c;
        switch (type->GetUnitBaseType())
        {
            case 1: c = this->coverAndMoveTable->GetCostsInfantry(key); break;
            case 4: c = this->coverAndMoveTable->GetCostsHelicopter(key); break;
            default: c = this->coverAndMoveTable->GetCostsTanks(key); break;
        }
        if (c > 0)
        {
            float share = d / (float)e.count;
            float ease = 1.0f / (float)c;
            sum += share * ease;
        }
    }
    return sum;
}

//------------------------------------------------------------------------------
/**
    Before the first entry that deals less damage to the reference type
    than the rating's type does; equal damage keeps the earlier entries
    first.
*/
void
HvMapModel::InsertByDamage(const HvUnitType* reference, const TypeRating& rating,
                           Util::Array<TypeRating>& ratings) const
{
    if (0 == reference || 0 == rating.unitType || 0 == this->damageTable)
    {
        ratings.Append(rating);
        return;
    }
    const zString refLetter = reference->GetUnitId();
    const int damage = this->damageTable->GetDamageByName(rating.unitType->GetUnitId(), refLetter);
    for (int i = 0; i < ratings.Size(); i++)
    {
        const HvUnitType* t = ratings[i].unitType;
        if (t && this->damageTable->GetDamageByName(t->GetUnitId(), refLetter) < damage)
        {
            ratings.Insert(i, rating);
            return;
        }
    }
    ratings.Append(rating);
}

//------------------------------------------------------------------------------
Util::Array<HvMapModel::TypeRating>
HvMapModel::RateTypesAgainst(const HvUnitType* reference, const Util::Array<HvUnitType*>& types)
{
    Util::Array<TypeRating> result;
    for (int i = 0; i < types.Size(); i++)
    {
        this->InsertByDamage(reference, this->RateUnitType(types[i]), result);
    }
    return result;
}

//------------------------------------------------------------------------------
/**
    One table per own producible type, appended to the tables there are.
*/
void
HvMapModel::BuildProductionTables()
{
    Util::Array<HvUnitType*> types = this->GetUnitTypes(1);
    this->KeepProducibleTypes(types);
    for (int i = 0; i < types.Size(); i++)
    {
        ProductionTable table;
        table.referenceType = types[i];
        table.ratings = this->RateTypesAgainst(types[i], types);
        this->productionTables.Append(table);
    }
}

//------------------------------------------------------------------------------
static int
FindTable(const Util::Array<HvMapModel::ProductionTable>& tables, const HvUnitType* type)
{
    if (0 == type)
    {
        return -1;
    }
    const zString letter = type->GetUnitId();
    for (int i = 0; i < tables.Size(); i++)
    {
        if (tables[i].referenceType && tables[i].referenceType->GetUnitId() == letter)
        {
            return i;
        }
    }
    return -1;
}

//------------------------------------------------------------------------------
Util::Array<HvMapModel::TypeRating>
HvMapModel::GetProductionTable(const HvUnitType* type) const
{
    int i = FindTable(this->productionTables, type);
    return (-1 == i) ? Util::Array<TypeRating>() : this->productionTables[i].ratings;
}

//------------------------------------------------------------------------------
HvUnitType*
HvMapModel::ChooseProduction(const HvUnitType* type) const
{
    int i = FindTable(this->productionTables, type);
    if (-1 == i)
    {
        return 0;
    }
    const int money = this->GetMoney(this->ownPlayer);
    const Util::Array<TypeRating>& ratings = this->productionTables[i].ratings;
    for (int j = 0; j < ratings.Size(); j++)
    {
        if (ratings[j].buildCosts <= money)
        {
            return ratings[j].unitType;
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
/**
    The player is not used: the threat lists are those of the last
    UpdateThreats. Before Init there is no session list; the shell still
    gets the values.
*/
void
HvMapModel::ComputeImportance(int /*player*/)
{
    Util::Array<int> values;
    values.Reserve(this->tiles.Size() > 0 ? this->tiles.Size() : 1);
    for (int i = 0; i < this->tiles.Size(); i++)
    {
        values.Append(this->tiles[i].threats.IsEmpty() ? 0 : 15000000);
    }
    if (this->importanceData)
    {
        *this->importanceData = values;
    }
    HvSessionShell* shell = HvSession::GetShell();
    if (shell)
    {
        shell->SetImportanceData(values);
    }
}
