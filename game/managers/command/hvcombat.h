#pragma once
//------------------------------------------------------------------------------
/**
    @class HvCombat

    The combat arithmetic of the command manager: its own copy of the
    match's damage table, the damage of one attack from the table, the
    defender's cover and the attacker's remaining strength, whether the
    defender strikes back, the instant attack exchange of played moves, the
    damage estimate of the attack preview and the rounds a unit needs to
    occupy a building. The command manager owns one and answers these
    questions through it.

    Damage is computed in single precision: (base - base / 10 * cover) *
    points / maximum points, kept between 0 and base, raised to 1 when it
    is a positive fraction below 1, then rounded half up. A unit type's row
    and column are (letter - 'A') mod 11, so "A" to "K" are 0 to 10.

    A unit with no maximum points deals no damage and one with no points
    occupies nothing, instead of dividing by zero.
*/
#include "engine/util/zstring.h"
#include "game/managers/render/hvrangegrid.h"

class HvDamageTable;
class HvMapUnit;
class HvMapBuilding;

class HvCombat
{
public:
    enum { NumTypes = 11 };

    HvCombat();

    /// copy the match's table (a refused lookup gives 0)
    void SetDamageTable(const HvDamageTable& table);
    /// the table entry for the first letters of the two types
    int GetBaseDamage(const zString& attackerType, const zString& targetType) const;
    /// the damage of an attack now, against the cover of the defender's tile
    int ComputeDamage(HvMapUnit* attacker, HvMapUnit* defender);
    /// not for a transporter; otherwise whether attackerTile is among the
    /// defender's attack targets
    bool CanStrikeBack(HvMapUnit* defender, int attackerTile);
    /// an attack played without animation: the defender takes the damage,
    /// strikes back with its reduced points when it survives and can, and
    /// a unit brought to 0 leaves the map and is hidden
    void PlayInstantAttack(HvMapUnit* attacker, int attackerTile, HvMapUnit* defender, int defenderTile);
    /// the damage the attacker would deal after losing alreadyLost points
    int EstimateDamage(int alreadyLost, HvMapUnit* attacker, HvMapUnit* defender);
    /// building points left / unit points, rounded half up; -1 unless an
    /// "A" or "B" unit stands on a building of another side
    int GetOccupationRounds(HvMapBuilding* building, HvMapUnit* unit) const;

    /// the range grid of the strike-back test
    HvRangeGrid& GetRangeGrid() { return this->rangeGrid; }

private:
    /// a type letter's row or column
    static int TypeIndex(const zString& type);
    /// cover of the tile under the unit
    static int CoverUnder(HvMapUnit* unit);
    static int Damage(int base, int cover, int points, int maxPoints);

    int damageTable[NumTypes][NumTypes];
    HvRangeGrid rangeGrid;
};
