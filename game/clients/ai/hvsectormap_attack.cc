//------------------------------------------------------------------------------
//  hvsectormap_attack.cc
//  The opponent's main strike: rate every enemy unit by the own units that
//  can hit it, then attack the softest targets with the cheapest attackers.
//------------------------------------------------------------------------------
#include "game/clients/ai/hvsectormap.h"
#include "game/gamekernel/hvbuildingtype.h"
#include "game/gamekernel/hvgamemove.h"
#include "game/gamekernel/hvunittype.h"

//------------------------------------------------------------------------------
bool
HvSectorMap::IsAttackTooCostly(const Unit* unit, int damage, int counter) const
{
    // The limit on counter damage is a multiple of the damage dealt, and the unit's class picks
    // the multiple. A type that belongs to several of the classes below has to stay within each of
    // their limits, so the tightest one decides.
    const HvUnitType* type = unit->unitType;
    float d = (float)damage;
    // With damage 40 the limit for class 3 is 60: a counter of 60 passes, 61 is too costly.
    // Because the test is strict, 0 against 0 passes too.
    if (this->model.IsUnitTypeOfClass(type, 3) && (float)counter > d * (1.0f + 50.0f / 100.0f)) return true;
    if (this->model.IsUnitTypeOfClass(type, 6) && (float)counter > d * (1.0f + 100.0f / 100.0f)) return true;
    if (this->model.IsUnitTypeOfClass(type, 4) && (float)counter > d * (1.0f + 100.0f / 100.0f)) return true;
    // Types in none of the three classes accept any counter damage.
    return false;
}

//------------------------------------------------------------------------------
bool
HvSectorMap::CanReachFreeBuilding(const Unit* unit, int turns) const
{
    if (0 == unit || unit->occupying || !this->model.IsUnitTypeOfClass(unit->unitType, 3))
    {
        return false;
    }
    // While a rating pass runs, answers are remembered per unit and turn count, because RateTarget
    // asks again about the same unit for each enemy near it. They hold only as long as no unit
    // moves.
    if (this->rating)
    {
        for (int i = 0; i < this->freeBuildingAnswers.Size(); i++)
        {
            const FreeBuildingAnswer& a = this->freeBuildingAnswers[i];
            if (a.unit == unit && a.turns == turns) return a.result;
        }
        HvSectorMap* self = const_cast<HvSectorMap*>(this);
        // With the flag down, the nested call below skips this block and does the real search.
        // Left up, it would find no stored answer and call itself without end.
        self->rating = false;
        FreeBuildingAnswer a;
        a.unit = unit;
        a.turns = turns;
        a.result = this->CanReachFreeBuilding(unit, turns);
        self->rating = true;
        self->freeBuildingAnswers.Append(a);
        return a.result;
    }
    Util::Array<Building*> list = this->model.GetBuildings(2, 0, 0);
    // The answer is a plain yes or no, so the order only affects how early the loop can stop.
    this->model.SortBuildingsByMoveCosts(list, unit);
    for (int i = 0; i < list.Size(); i++)
    {
        int pos = list[i]->position;
        // A building with any unit on it is not free, and that includes the asking unit itself.
        if (!this->model.IsPositionValid(pos) || this->model.Map(pos).unit)
        {
            continue;
        }
        int t = this->model.GetTurnsToReach(unit->unitType, unit->position, pos, true);
        // A negative count stands for no path. With turns at 1, results 0 and 1 count, while -1
        // and 2 do not.
        if (t >= 0 && t <= turns)
        {
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
HvSectorMap::AttackTarget
HvSectorMap::RateTarget(Unit* enemy, int horizon)
{
    // The larger maximum sets the size of the box around the enemy: 6 move points and range 3 give
    // 6. Units outside the box are never considered as attackers.
    int r = this->maxMovePoints > this->maxAttackRange ? this->maxMovePoints : this->maxAttackRange;
    AttackTarget rec;
    rec.target = enemy;
    if (0 == enemy || !this->model.IsPositionValid(enemy->position))
    {
        // This record has no attackers, so its damage sums to 0 and CollectAttackTargets drops it.
        return rec;
    }
    int p = enemy->position;
    Util::Array<Unit*> candidates = this->model.GetUnitsInBox(p, r, this->model.GetUnits(1, 4, 0));
    rec.cover = this->model.GetCover(p);
    for (int i = 0; i < candidates.Size(); i++)
    {
        Unit* u = candidates[i];
        // Units that are occupying, or could reach a free building within the horizon, are held
        // back from the attack.
        if (u->occupying || this->CanReachFreeBuilding(u, horizon))
        {
            continue;
        }
        Attacker a;
        a.unit = u;
        // The tile is noted because the plan is carried out later, after other units have moved;
        // PlanAttacks looks the unit up again by it.
        a.unitPosition = u->position;
        a.targetPosition = p;
        Util::Array<AttackPosition> examined;
        // Class 6 is rated only from the tile it stands on. The others are rated from up to four
        // tiles next to the enemy.
        if (this->model.IsUnitTypeOfClass(u->unitType, 6))
        {
            Util::Array<Unit*> targets;
            this->model.GetAttackTargets(u, targets);
            for (int j = 0; j < targets.Size(); j++)
            {
                if (targets[j] != enemy) continue;
                AttackPosition ap;
                this->model.EstimateAttack(u, enemy, u->position, p, ap.damage, ap.counterDamage);
                ap.position = u->position;
                ap.cover = this->model.GetCover(u->position);
                examined.Append(ap);
            }
        }
        else
        {
            for (int dir = 0; dir < 4; dir++)
            {
                int t = this->model.GetNeighbour(dir, p);
                if (!this->model.IsPositionValid(t)) continue;
                // The unit's own tile needs no path, so both reach tests are skipped for it.
                bool own = (t == u->position);
                if (!(own || this->model.CanReach(u->unitType, u->position, t, true))) continue;
                if (!own && this->model.GetTurnsToReach(u->unitType, u->position, t, true) > horizon) continue;
                AttackPosition ap;
                // The estimate is made for tile t and not for the present position, so each entry
                // describes the fight as it would be from there.
                this->model.EstimateAttack(u, enemy, t, p, ap.damage, ap.counterDamage);
                ap.position = t;
                ap.cover = this->model.GetCover(t);
                examined.Append(ap);
            }
        }
        for (int j = 0; j < examined.Size(); j++)
        {
            const AttackPosition& ap = examined[j];
            if (!this->IsAttackTooCostly(u, ap.damage, ap.counterDamage))
            {
                a.positions.Append(ap);
            }
            // The two extremes run over the examined tiles, refused ones included, and may come
            // from different tiles: 40 dealt for 20 taken and 30 for 10 give 40 and 10.
            if (ap.damage > a.bestDamage) a.bestDamage = ap.damage;
            if (ap.counterDamage < a.leastCounter) a.leastCounter = ap.counterDamage;
        }
        if (!this->model.IsUnitTypeOfClass(u->unitType, 6))
        {
            // PlanAttacks tries the positions in this order, so the best covered tile comes first.
            SortAttackPositions(a.positions);
        }
        if (!a.positions.IsEmpty())
        {
            rec.attackers.Append(a);
        }
    }
    return rec;
}

//------------------------------------------------------------------------------
Util::Array<HvSectorMap::AttackTarget>
HvSectorMap::CollectAttackTargets(const Util::Array<Unit*>& enemies)
{
    Util::Array<AttackTarget> result;
    this->freeBuildingAnswers.Clear();
    // Nothing moves between here and the reset below, which is what keeps the remembered answers
    // valid for the whole loop.
    this->rating = true;
    for (int i = 0; i < enemies.Size(); i++)
    {
        AttackTarget r = this->RateTarget(enemies[i], 1);
        r.totalDamage = 0;
        for (int j = 0; j < r.attackers.Size(); j++)
        {
            // Attackers with best damages of 30 and 45 give 75. Two of them may count on the same
            // tile, so the sum is a rating and not a forecast.
            r.totalDamage += r.attackers[j].bestDamage;
        }
        if (r.totalDamage > 0)
        {
            result.Append(r);
        }
    }
    this->rating = false;
    this->freeBuildingAnswers.Clear();
    return result;
}

//------------------------------------------------------------------------------
/// stable insertion: each element goes before the first one it precedes
template<class T, class PRECEDES>
static void
InsertionSort(Util::Array<T>& list, PRECEDES precedes)
{
    Util::Array<T> old = list;
    list.Clear();
    for (int i = 0; i < old.Size(); i++)
    {
        int at = -1;
        for (int j = 0; j < list.Size(); j++)
        {
            // The test has to be strict to keep equal elements in order. Keys 2, 1, 2, 1 sorted
            // upwards grow as [2], [1 2], [1 2 2], [1 1 2 2], and each later equal lands behind
            // the earlier one.
            if (precedes(old[i], list[j]))
            {
                at = j;
                break;
            }
        }
        if (at < 0) list.Append(old[i]);
        else list.Insert(at, old[i]);
    }
}

void
HvSectorMap::SortTargets(Util::Array<AttackTarget>& targets)
{
    InsertionSort(targets, [](const AttackTarget& a, const AttackTarget& b) { return a.cover < b.cover; });
}

void
HvSectorMap::SortAttackers(Util::Array<Attacker>& attackers)
{
    InsertionSort(attackers, [](const Attacker& a, const Attacker& b) {
        // As pairs of least counter and best damage, (10,30), (0,20), (10,50) become (0,20),
        // (10,50), (10,30).
        return a.leastCounter < b.leastCounter || (a.leastCounter == b.leastCounter && a.bestDamage > b.bestDamage);
    });
}

void
HvSectorMap::SortAttackPositions(Util::Array<AttackPosition>& positions)
{
    InsertionSort(positions, [](const AttackPosition& a, const AttackPosition& b) { return a.cover > b.cover; });
}

//------------------------------------------------------------------------------
bool
HvSectorMap::IsPositionTakenNext(int k, int l, const Util::Array<Attacker>& attackers)
{
    // The tests on k come before attackers[k] is read. The last attacker has no successor, so none
    // of its tiles counts as taken.
    if (k + 1 >= attackers.Size() || k < 0 || l < 0 || l >= attackers[k].positions.Size())
    {
        return false;
    }
    int tile = attackers[k].positions[l].position;
    // Only the attacker directly after k is asked; a later one that wants the same tile does not
    // hold k back.
    const Attacker& next = attackers[k + 1];
    for (int i = 0; i < next.positions.Size(); i++)
    {
        if (next.positions[i].position == tile) return true;
    }
    return false;
}

//------------------------------------------------------------------------------
void
HvSectorMap::PlanAttacks(HvGameMove& move, int player)
{
    Util::Array<Unit*> enemies = this->model.GetUnits(2, 0, 0);
    if (enemies.IsEmpty())
    {
        return;
    }
    // All targets are rated before the first move, so the records describe the map as it was then.
    // The loop below therefore checks each unit and tile again before acting.
    Util::Array<AttackTarget> targets = this->CollectAttackTargets(enemies);
    SortTargets(targets);
    for (int i = 0; i < targets.Size(); i++)
    {
        SortAttackers(targets[i].attackers);
    }
    for (int i = 0; i < targets.Size(); i++)
    {
        Util::Array<Attacker>& attackers = targets[i].attackers;
        for (int k = 0; k < attackers.Size(); k++)
        {
            const Attacker& a = attackers[k];
            int p = a.targetPosition;
            // A unit can be listed under several targets. Once it has moved or fallen it is no
            // longer found on its noted tile, and the entry is passed over.
            Unit* u = this->UnitAt(a.unitPosition);
            if (u && !this->IsOwn(u)) u = 0;
            if (0 == u) continue;
            if (this->model.IsPositionValid(p) && this->model.Map(p).unit)
            {
                if (this->model.CanAttack(u, p))
                {
                    this->DoAttack(u, move, p);
                }
                else
                {
                    for (int l = 0; l < a.positions.Size(); l++)
                    {
                        int tile = a.positions[l].position;
                        // A tile the next attacker could also use is left to that one, so a unit
                        // may stay put although it could move.
                        if (this->model.CanMove(u, tile, player) && !IsPositionTakenNext(k, l, attackers))
                        {
                            this->DoMove(u, move, tile);
                            // The move stands even if no attack is possible from the new tile.
                            if (this->model.CanAttack(u, p))
                            {
                                this->DoAttack(u, move, p);
                            }
                            // having moved, u passes no further move check
                            break;
                        }
                    }
                }
            }
            else if (this->model.IsPositionValid(p) && this->model.Map(p).building)
            {
                // The defender is gone, so the remaining attackers may walk in and take the
                // building it stood on.
                Building* b = this->model.Map(p).building;
                if (this->model.IsBuildingOfKind(b, 2) && b->owner != player && 0 == this->model.Map(p).unit &&
                    this->model.CanMoveTo(u, p))
                {
                    this->DoMove(u, move, p);
                    if (this->model.CanOccupy(u))
                    {
                        this->DoOccupy(u, move);
                    }
                }
            }
        }
    }
}
