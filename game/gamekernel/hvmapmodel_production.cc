//------------------------------------------------------------------------------
//  hvmapmodel_production.cc
//
//  Production lists of buildings, counts of the unit types each side
//  fields, and the choice of a producible type that counters an enemy
//  type. None of these change the model.
//------------------------------------------------------------------------------
#include "game/gamekernel/hvmapmodel.h"
#include "game/gamekernel/hvmapmodel_order.h"
#include "game/gamekernel/hvmapmodelscratch.h"
#include "game/gamekernel/hvsession.h"

using namespace HvModelMath;

//------------------------------------------------------------------------------
Util::Array<HvUnitType*>
HvMapModel::GetBuildingProduction(const Building* building, int unitClass) const
{
    // The result holds the same type pointers as the building's own list, in the same order and
    // with any repeats kept. A null building gives an empty list.
    Util::Array<HvUnitType*> result;
    if (0 == building)
    {
        return result;
    }
    for (int i = 0; i < building->production.Size(); i++)
    {
        if (this->IsUnitTypeOfClass(building->production[i], unitClass))
        {
            result.Append(building->production[i]);
        }
    }
    return result;
}

//------------------------------------------------------------------------------
Util::Array<HvUnitType*>
HvMapModel::GetProducibleTypes(int ownerFilter) const
{
    Util::Array<HvUnitType*> result;
    // Filter 0 takes in factories of either owner, which KeepProducibleTypes relies on. A value
    // outside 0 to 2 gives an empty list without asking for any building.
    if (ownerFilter < 0 || ownerFilter > 2)
    {
        return result;
    }
    Util::Array<Building*> factories = this->GetBuildings(ownerFilter, 2, 0);
    for (int i = 0; i < factories.Size(); i++)
    {
        const Util::Array<HvUnitType*>& list = factories[i]->production;
        for (int j = 0; j < list.Size(); j++)
        {
            // Two factories that offer the same type add it once, at the place where it was first
            // met.
            AddUniqueType(result, list[j]);
        }
    }
    return result;
}

//------------------------------------------------------------------------------
void
HvMapModel::AddUniqueType(Util::Array<HvUnitType*>& list, HvUnitType* type)
{
    // The comparison is by pointer, not by letter, so two type objects with equal letters both
    // stay in the list.
    if (InvalidIndex == list.FindIndex(type))
    {
        list.Append(type);
    }
}

//------------------------------------------------------------------------------
Util::Array<HvMapModel::TypeCount>
HvMapModel::CountUnitTypes(int ownerFilter) const
{
    Util::Array<TypeCount> result;
    if (ownerFilter < 0 || ownerFilter > 2)
    {
        return result;
    }
    Util::Array<Unit*> list = this->GetUnits(ownerFilter, 0, 0);
    for (int i = 0; i < list.Size(); i++)
    {
        // Each unit adds 1 to the entry of its type, so entries stand in the order in which their
        // types first turn up among the units.
        AddTypeCount(result, list[i]->unitType, 1);
    }
    return result;
}

//------------------------------------------------------------------------------
void
HvMapModel::AddTypeCount(Util::Array<TypeCount>& list, HvUnitType* type, int amount)
{
    // Searching before appending keeps one entry per type, which SubtractTypeCounts depends on
    // because it stops at the first match.
    for (int i = 0; i < list.Size(); i++)
    {
        if (list[i].unitType == type)
        {
            list[i].count = SatAdd(list[i].count, amount);
            return;
        }
    }
    TypeCount e;
    e.unitType = type;
    // A new entry takes the amount as given, even zero or a negative one.
    e.count = amount;
    list.Append(e);
}

//------------------------------------------------------------------------------
void
HvMapModel::SubtractTypeCounts(Util::Array<TypeCount>& list, const Util::Array<TypeCount>& other)
{
    // a copy, in case both name the same list
    Util::Array<TypeCount> taken = other;
    for (int i = 0; i < taken.Size(); i++)
    {
        for (int j = 0; j < list.Size(); j++)
        {
            if (list[j].unitType == taken[i].unitType)
            {
                list[j].count = SatSub(list[j].count, taken[i].count);
                // Entries that reach zero or less are dropped, so a type missing from the list
                // means none are left. For example, {A 3, B 1} less {A 1, B 2} leaves {A 2}.
                if (list[j].count <= 0)
                {
                    list.EraseIndex(j);
                }
                // Leaving the inner loop right after the erase means the shifted indices are not
                // used again. A type found only in the other list changes nothing.
                break;
            }
        }
    }
}

//------------------------------------------------------------------------------
void
HvMapModel::SortTypeCounts(Util::Array<TypeCount>& list)
{
    // The test is strict, so it is false for two equal counts whichever way round they are passed.
    HvModelOrder::InsertionOrder(list,
                                 [](const TypeCount& placed, const TypeCount& e) { return placed.count < e.count; });
}

//------------------------------------------------------------------------------
/**
    (move points / 2 + bonus) * damage in 32-bit floats. The bonus is +1
    for a candidate that may attack after moving, +1 for letter "G", and
    -1 when the enemy may attack after moving.
*/
float
HvMapModel::GetCounterScore(const HvUnitType* candidate, const HvUnitType* enemy) const
{
    if (0 == candidate || 0 == enemy || 0 == this->damageTable)
    {
        // Zero also serves as "no use" for the choosers below, which accept only scores above
        // zero.
        return 0.0f;
    }
    const zString letter = candidate->GetUnitId();
    const zString enemyLetter = enemy->GetUnitId();
    int bonus = 0;
    if (this->occupy_move_attack && this->occupy_move_attack->GetMoveAndAttackValue(letter))
    {
        bonus++;
    }
    if (this->IsUnitTypeOfClass(candidate, 15))
    {
        bonus++;
    }
    // With this last step the bonus lies between -1 and 2.
    if (this->occupy_move_attack && this->occupy_move_attack->GetMoveAndAttackValue(enemyLetter))
    {
        bonus--;
    }
    // The candidate's letter comes first as the one dealing damage, the enemy's second; swapping
    // them would score the enemy's attack instead.
    float damage = (float)this->damageTable->GetDamageByName(letter, enemyLetter);
    // The cast comes before the division so that odd move points keep their half: 5 gives 2.5, not
    // 2.
    float speed = (float)candidate->GetUnitMovePoints() / 2.0f;
    float factor = speed + (float)bonus;
    // With 5 move points, a bonus of 1 and damage 40 the score is 3.5 * 40 = 140. With 2 move
    // points and a bonus of -1 the factor is 0, so the damage no longer matters.
    return factor * damage;
}

//------------------------------------------------------------------------------
HvUnitType*
HvMapModel::ChooseCounterType(const Util::Array<HvUnitType*>& candidates, const HvUnitType* enemy) const
{
    // Starting at zero means a candidate without a positive score is never chosen, and the result
    // stays null if no candidate has one.
    float best = 0.0f;
    HvUnitType* result = 0;
    for (int i = 0; i < candidates.Size(); i++)
    {
        float score = this->GetCounterScore(candidates[i], enemy);
        // On equal scores the earlier candidate stays, so the order of the list decides ties.
        if (score > best)
        {
            best = score;
            result = candidates[i];
        }
    }
    return result;
}

//------------------------------------------------------------------------------
/**
    A candidate too dear for its owner leaves the best score as it is, so
    a later, cheaper candidate with a lower score can still win.
*/
HvUnitType*
HvMapModel::ChooseAffordableCounterType(const Util::Array<HvUnitType*>& candidates, const HvUnitType* enemy) const
{
    float best = 0.0f;
    HvUnitType* result = 0;
    for (int i = 0; i < candidates.Size(); i++)
    {
        HvUnitType* c = candidates[i];
        float score = this->GetCounterScore(c, enemy);
        // The score is tested first on purpose: a null candidate scores 0 and best never falls
        // below 0, so the owner and cost calls are not reached for it. If a score of 140 is too
        // dear and a later 90 can be paid for, the 90 is taken.
        if (score > best && c->GetBuildCosts() <= this->GetMoney(c->GetOwner()))
        {
            best = score;
            result = c;
        }
    }
    return result;
}

//------------------------------------------------------------------------------
HvUnitType*
HvMapModel::GetBestCounterType(const HvUnitType* enemy, const Building* building) const
{
    // The check for an empty list must come before the first entry is read below.
    if (0 == enemy || 0 == building || building->production.IsEmpty() || 0 == this->damageTable)
    {
        return 0;
    }
    const zString enemyLetter = enemy->GetUnitId();
    // Starting from the first entry means a type is returned even when no entry does any damage,
    // unlike in ChooseCounterType. Only damage counts here; move points, cost and the owner's
    // money play no part.
    HvUnitType* result = building->production[0];
    int best = this->damageTable->GetDamageByName(result->GetUnitId(), enemyLetter);
    for (int i = 0; i < building->production.Size(); i++)
    {
        HvUnitType* t = building->production[i];
        int d = this->damageTable->GetDamageByName(t->GetUnitId(), enemyLetter);
        // Damages of 30, 55 and 55 pick the second entry, since an equal value does not replace
        // the best so far.
        if (d > best)
        {
            best = d;
            result = t;
        }
    }
    return result;
}
