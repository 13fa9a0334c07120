//------------------------------------------------------------------------------
//  hvcombat.cc
//------------------------------------------------------------------------------
#include "game/managers/command/hvcombat.h"
#include <climits>
#include <cstring>
#include "game/gamekernel/hvdamagetable.h"
#include "game/managers/render/hvtilemap.h"

//------------------------------------------------------------------------------
HvCombat::HvCombat()
{
    // Until SetDamageTable is called every base damage is 0, so an attack computed before that
    // deals nothing instead of reading unset memory.
    memset(this->damageTable, 0, sizeof(this->damageTable));
}

//------------------------------------------------------------------------------
void
HvCombat::SetDamageTable(const HvDamageTable& table)
{
    for (int i = 0; i < NumTypes; i++)
    {
        for (int j = 0; j < NumTypes; j++)
        {
            this->damageTable[i][j] = table.GetDamage(i, j);
        }
    }
}

//------------------------------------------------------------------------------
/**
    Characters before "A" (and an empty type) wrap into the table as well,
    so that no type text indexes outside it.
*/
int
HvCombat::TypeIndex(const zString& type)
{
    // The cast keeps bytes above 127 from turning negative. C++ gives a negative remainder for a
    // negative number, hence the added NumTypes and the second modulo: '@' is one below 'A', so -1
    // % 11 is -1, and adding 11 gives 10. 'L' is 11 above 'A' and wraps to 0.
    int c = (unsigned char)type.Get()[0];
    return ((c - 'A') % NumTypes + NumTypes) % NumTypes;
}

//------------------------------------------------------------------------------
int
HvCombat::GetBaseDamage(const zString& attackerType, const zString& targetType) const
{
    return this->damageTable[TypeIndex(attackerType)][TypeIndex(targetType)];
}

//------------------------------------------------------------------------------
int
HvCombat::CoverUnder(HvMapUnit* unit)
{
    HvTileMap* map = HvTileMap::Instance();
    vector3 pos = unit->GetPosition();
    return map->GetTileCover(map->PositionToTileIndex(pos.x, pos.y, pos.z));
}

//------------------------------------------------------------------------------
/**
    x + 0.5 truncated, kept inside int for any table value.
*/
static int
RoundHalfUp(float x)
{
    float r = x + 0.5f;
    // Tested before the cast because converting a float outside the range of int is undefined;
    // 2147483520 is the largest float below 2^31.
    if (r >= 2147483520.0f)
    {
        return INT_MAX;
    }
    if (r <= -2147483520.0f)
    {
        return INT_MIN;
    }
    return (int)r;
}

//------------------------------------------------------------------------------
int
HvCombat::Damage(int base, int cover, int points, int maxPoints)
{
    if (maxPoints <= 0)
    {
        return 0;
    }
    float b = (float)base;
    // Each point of cover takes a tenth off the base. Base 55, cover 2 and 5 of 10 points give (55
    // - 11) * 0.5 = 22.
    float d = (b - b / 10.0f * (float)cover) * ((float)points / (float)maxPoints);
    // Cover above 10 makes the product negative for a positive base, which would hand the defender
    // points instead of taking them.
    if (!(d > 0.0f))
    {
        d = 0.0f;
    }
    if (d > b)
    {
        d = b;
    }
    // The base is a whole number, so a positive d here means a base of at least 1 and the raise
    // cannot pass it: base 5 with 1 of 100 points gives 0.05 and deals 1.
    if ((d > 0.0f) && (d < 1.0f))
    {
        d = 1.0f;
    }
    return RoundHalfUp(d);
}

//------------------------------------------------------------------------------
int
HvCombat::ComputeDamage(HvMapUnit* attacker, HvMapUnit* defender)
{
    // The points come from the units as they are now, so the result changes as soon as
    // PlayInstantAttack stores new ones.
    int base = this->GetBaseDamage(attacker->GetString(HvMapUnit::UnitId), defender->GetString(HvMapUnit::UnitId));
    int cover = CoverUnder(defender);
    return Damage(base, cover, attacker->GetInt(HvMapUnit::UnitStructurePoints),
                  attacker->GetInt(HvMapUnit::UnitMaxStructurePoints));
}

//------------------------------------------------------------------------------
bool
HvCombat::CanStrikeBack(HvMapUnit* defender, int attackerTile)
{
    zString letter = defender->GetString(HvMapUnit::UnitId);
    if ((letter == "D") || (letter == "H"))
    {
        return false;
    }
    // The result holds one flag per tile index; a tile outside it counts as out of reach.
    Util::Array<unsigned char> targets = this->rangeGrid.Compute(HvRangeGrid::AttackTargets, defender, false);
    return (attackerTile >= 0) && (attackerTile < targets.Size()) && (0 != targets[attackerTile]);
}

//------------------------------------------------------------------------------
/**
    Both units' points are read before any change; the strike back is
    computed with the defender's reduced points.
*/
void
HvCombat::PlayInstantAttack(HvMapUnit* attacker, int attackerTile, HvMapUnit* defender, int defenderTile)
{
    HvTileMap* map = HvTileMap::Instance();
    int a = attacker->GetInt(HvMapUnit::UnitStructurePoints);
    int d = defender->GetInt(HvMapUnit::UnitStructurePoints);
    int nd = d - this->ComputeDamage(attacker, defender);
    if (nd > 0)
    {
        // Stored before the strike back is worked out, because ComputeDamage reads the points from
        // the unit: a defender brought from 10 to 4 of 10 answers with 0.4 of its strength.
        defender->SetInt(HvMapUnit::UnitStructurePoints, nd);
        defender->SendUpdateHealth(nd);
        if (this->CanStrikeBack(defender, attackerTile))
        {
            int na = a - this->ComputeDamage(defender, attacker);
            if (na > 0)
            {
                attacker->SetInt(HvMapUnit::UnitStructurePoints, na);
                attacker->SendUpdateHealth(na);
            }
            else
            {
                attacker->SetInt(HvMapUnit::UnitStructurePoints, 0);
                // The unit is still sent a message after it has left its tile, so the caller's
                // pointer has to outlive this removal.
                map->DestroyEntityOnTile(1, map->TileIndexToPosition(attackerTile));
                attacker->SendGfxSetVisible(false);
            }
        }
    }
    else
    {
        // A destroyed defender does not strike back, so the attacker keeps its points.
        defender->SetInt(HvMapUnit::UnitStructurePoints, 0);
        map->DestroyEntityOnTile(1, map->TileIndexToPosition(defenderTile));
        defender->SendGfxSetVisible(false);
    }
}

//------------------------------------------------------------------------------
int
HvCombat::EstimateDamage(int alreadyLost, HvMapUnit* attacker, HvMapUnit* defender)
{
    // Widened to 64 bits so that the subtraction cannot overflow. 10 points with 4 already lost
    // attack with 6; with all 10 lost the estimate is 0. Neither unit is changed.
    int64_t h = (int64_t)attacker->GetInt(HvMapUnit::UnitStructurePoints) - alreadyLost;
    if (h <= 0)
    {
        return 0;
    }
    int base = this->GetBaseDamage(attacker->GetString(HvMapUnit::UnitId), defender->GetString(HvMapUnit::UnitId));
    int cover = CoverUnder(defender);
    return Damage(base, cover, (int)h, attacker->GetInt(HvMapUnit::UnitMaxStructurePoints));
}

//------------------------------------------------------------------------------
/**
    Only the letters up to "B" (byte order) occupy. The points are the
    building's points still to be broken.
*/
int
HvCombat::GetOccupationRounds(HvMapBuilding* building, HvMapUnit* unit) const
{
    // The whole text is compared, not just its first letter: "B" passes, while "C" and also "BA"
    // are refused.
    if (strcmp(unit->GetString(HvMapUnit::UnitId).Get(), "B") > 0)
    {
        return -1;
    }
    if (building->GetInt(HvMapBuilding::Owner) == unit->GetInt(HvMapUnit::Owner))
    {
        return -1;
    }
    int points = unit->GetInt(HvMapUnit::UnitStructurePoints);
    if (points <= 0)
    {
        return -1;
    }
    // Rounded to the nearest number, not up to full rounds: 20 left against 8 points is 2.5 and
    // gives 3, 20 against 9 gives 2, and 4 against 10 gives 0.
    return RoundHalfUp((float)building->GetInt(HvMapBuilding::OccupationPointsLeft) / (float)points);
}
