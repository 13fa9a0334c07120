//------------------------------------------------------------------------------
//  hvmapmodel_combat.cc
//
//  Damage, cover, the battle ring, the attack estimate and the threat lists.
//------------------------------------------------------------------------------
#include "game/gamekernel/hvmapmodel.h"
#include <algorithm>
#include <queue>
#include <unordered_map>
#include <vector>
#include "game/gamekernel/hvmapmodelscratch.h"
#include "game/gamekernel/hvsession.h"

using namespace HvModelMath;

//------------------------------------------------------------------------------
/**
    Every intermediate result is a 32-bit float (the build never contracts
    or widens float arithmetic), so the figures match on every machine.
*/
int
HvMapModel::ApplyDamageRule(int base, int cover, float ratio)
{
    // Each point of cover takes a tenth of the base off, and the ratio then scales what is left.
    // Base 55, cover 3 and ratio 0.5 give 5.5 per point, 16.5 taken, 38.5 left, 19.25 after
    // scaling and 19 as the result.
    float b = (float)base;
    float tenth = b / 10.0f;
    float taken = tenth * (float)cover;
    float value = b - taken;
    value = value * ratio;
    // Written as a negated test so that a NaN, which compares false with everything, also becomes
    // 0. A 0 / 0 from Strength ends here.
    if (!(value > 0.0f))
    {
        value = 0.0f;
    }
    // Caps a positive base, for instance when the attacker holds more points than its maximum. A
    // negative base was raised to 0 above, which is more than the base, so it is set back to the
    // full base here: for -20 neither cover nor ratio changes the value that goes into the
    // rounding.
    if (value > b)
    {
        value = b;
    }
    // A hit that does anything costs at least one point: base 5 at ratio 0.1 gives 0.5, which
    // becomes 1. An exact 0, such as from cover 10, stays 0.
    if (value > 0.0f && value < 1.0f)
    {
        value = 1.0f;
    }
    float rounded = value + 0.5f;
    // Converting a float outside the int range is undefined in C++, so both ends are caught before
    // the cast. The limit is 2 to the 31st because INT_MAX itself has no exact float value.
    if (rounded >= 2147483648.0f) return INT_MAX;
    if (rounded <= -2147483648.0f) return INT_MIN;
    return (int)rounded;
}

//------------------------------------------------------------------------------
static float
Strength(int points, int maxPoints)
{
    // The division is done in float, as two ints would give 0 for a damaged unit. A maximum of 0
    // gives infinity or NaN, which the clamps in ApplyDamageRule turn into the base or 0.
    return (float)points / (float)maxPoints;
}

//------------------------------------------------------------------------------
int
HvMapModel::GetDamage(int attackerPos, int targetPos) const
{
    if (!this->IsPositionValid(attackerPos) || !this->IsPositionValid(targetPos) || 0 == this->damageTable)
    {
        // The same 0 stands for "no strike possible" and for a strike without effect, so a caller
        // that must tell them apart has to look at the tiles itself.
        return 0;
    }
    const Unit* a = this->tiles[attackerPos].unit;
    const Unit* t = this->tiles[targetPos].unit;
    if (0 == a || 0 == t)
    {
        return 0;
    }
    int base = this->damageTable->GetDamageByName(a->unitLetter, t->unitLetter);
    // The attacker's current points set the strength and the target's tile sets the cover. Since
    // Strike lowers the points before the other side answers, a wounded unit hits back with less.
    return ApplyDamageRule(base, this->GetCover(targetPos), Strength(a->structurePoints, a->maxStructurePoints));
}

//------------------------------------------------------------------------------
int
HvMapModel::GetDamageAt(const Unit* unit, const HvUnitType* targetType, int position) const
{
    if (0 == unit || 0 == targetType || !this->IsPositionValid(position) || 0 == this->damageTable)
    {
        return 0;
    }
    // The target is given as a type, so the figure can be had for a tile where no such unit
    // stands. The striking unit still counts with its present points.
    int base = this->damageTable->GetDamageByName(unit->unitLetter, targetType->GetUnitId());
    return ApplyDamageRule(base, this->GetCover(position), Strength(unit->structurePoints, unit->maxStructurePoints));
}

//------------------------------------------------------------------------------
/**
    Takes the terrain's cover even where a building stands.
*/
int
HvMapModel::GetDamageWithPoints(const Unit* attacker, const Unit* target, int points, int position) const
{
    if (0 == attacker || 0 == target || 0 == this->damageTable || 0 == this->coverAndMoveTable)
    {
        return 0;
    }
    // -1 asks for the target's own tile. A carried unit has position -1 itself and so fails the
    // next test, which gives 0.
    if (-1 == position)
    {
        position = target->position;
    }
    if (!this->IsPositionValid(position))
    {
        return 0;
    }
    // while the memo is on, the table lookups are kept
    Scratch* s = this->scratch;
    // The memo counts only when its cover array has one entry per tile; otherwise both figures are
    // looked up directly. The scratch pointer may be null here and is tested first.
    const bool kept = s && s->memoOn && (int)s->terrainCover.size() == this->tiles.Size();
    const zString& from = attacker->unitLetter;
    const zString& to = target->unitLetter;
    int base;
    // Two single letters below 128 form one index, the attacker's letter first: 'A' against 'B' is
    // 65 * 128 + 66 = 8386. Longer, empty or non-ASCII letters bypass the memo, since they would
    // have no slot of their own.
    if (kept && 1 == from.Length() && 1 == to.Length() && (unsigned char)from[0] < 128 && (unsigned char)to[0] < 128)
    {
        int& known = s->damageBase[(unsigned char)from[0] * 128 + (unsigned char)to[0]];
        // INT_MIN marks a figure that has not been looked up yet. The reference writes the result
        // straight into the memo for the next call.
        if (INT_MIN == known)
        {
            known = this->damageTable->GetDamageByName(from, to);
        }
        base = known;
    }
    else
    {
        base = this->damageTable->GetDamageByName(from, to);
    }
    int cover;
    if (kept)
    {
        int& known = s->terrainCover[position];
        if (INT_MIN == known)
        {
            known = this->coverAndMoveTable->GetCover(this->tiles[position].terrainType->GetCoverMoveKey());
        }
        cover = known;
    }
    else
    {
        cover = this->coverAndMoveTable->GetCover(this->tiles[position].terrainType->GetCoverMoveKey());
    }
    // The strength comes from the points argument and not from the attacker's own points, so a
    // strike can be worked out for a unit as it would be after losses.
    return ApplyDamageRule(base, cover, Strength(points, attacker->maxStructurePoints));
}

//------------------------------------------------------------------------------
/**
    The ring is scanned column by column from west to east and, within a
    column, from north to south; offsets off the map are never visited, so
    a huge range from a type row costs no more than the map.
*/
void
HvMapModel::CollectRing(int position, int minRange, int maxRange, Util::Array<int>& ring) const
{
    // Cleared before the tests, so a refused call leaves an empty ring and not the caller's last
    // one.
    ring.Clear();
    if (!this->IsPositionValid(position) || maxRange < 0 || this->width <= 0)
    {
        return;
    }
    int col = position % this->width;
    int row = position / this->width;
    // With width 10, column 2 and a range of 5, the column offsets run from max(-5, -2) = -2 to
    // min(5, 7) = 5, which is columns 0 to 7. Rows are cut the same way.
    int c0 = std::max(-maxRange, -col);
    int c1 = std::min(maxRange, this->width - 1 - col);
    int r0 = std::max(-maxRange, -row);
    int r1 = std::min(maxRange, this->height - 1 - row);
    for (int dc = c0; dc <= c1; dc++)
    {
        for (int dr = r0; dr <= r1; dr++)
        {
            int d = Abs(dc) + Abs(dr);
            // Distance is counted in steps along columns and rows, so the ring is a diamond. A
            // minimum of 2 leaves out the centre and its four neighbours; a minimum of 0 takes the
            // centre in.
            if (d >= minRange && d <= maxRange)
            {
                int t = this->GetIndex(col + dc, row + dr);
                if (-1 != t)
                {
                    ring.Append(t);
                }
            }
        }
    }
}

//------------------------------------------------------------------------------
bool
HvMapModel::IsInRing(int center, int minRange, int maxRange, int tile) const
{
    if (!this->IsPositionValid(center) || !this->IsPositionValid(tile))
    {
        return false;
    }
    // Answers for one tile what CollectRing answers for the whole ring, without building the list.
    int d = this->GetDistance(center, tile);
    return d >= minRange && d <= maxRange;
}

//------------------------------------------------------------------------------
bool
HvMapModel::IsInAttackRange(const Unit* attacker, const Unit* target, int position) const
{
    if (0 == attacker || 0 == target || 0 == attacker->unitType)
    {
        return false;
    }
    if (-1 == position)
    {
        position = target->position;
    }
    // The unit's own tile is refused even when its minimum range is 0, and a carried attacker has
    // no valid tile to strike from.
    if (!this->IsPositionValid(position) || position == attacker->position ||
        !this->IsPositionValid(attacker->position))
    {
        return false;
    }
    const HvUnitType* type = attacker->unitType;
    if (!this->IsInRing(attacker->position, type->GetUnitMinBattleRange(), type->GetUnitMaxBattleRange(), position))
    {
        return false;
    }
    // The verdict rests on the unit standing on the tile now. The target argument only supplies
    // the default position, so a target that has left its tile does not count.
    const Unit* there = this->tiles[position].unit;
    return there && there->owner != attacker->owner && there->structurePoints > 0;
}

//------------------------------------------------------------------------------
bool
HvMapModel::MayMoveAndAttack(const Unit* unit) const
{
    // Without the table no unit has the right. The unit must not be null here; CanAct tests that
    // before it calls.
    return this->occupy_move_attack && this->occupy_move_attack->GetMoveAndAttackValue(unit->unitLetter);
}

//------------------------------------------------------------------------------
bool
HvMapModel::CanAct(const Unit* unit) const
{
    if (0 == unit)
    {
        return false;
    }
    // Being able to act means being able to attack: state 0, or state 1 for a unit that may strike
    // after moving.
    return ActionAllowed(unit->actionState, HvCommand::Attack, this->MayMoveAndAttack(unit));
}

//------------------------------------------------------------------------------
/**
    What the executors require: a move needs a fresh unit, an attack a
    fresh one or a moved one with the right; ending an action, entering,
    unloading and occupying take a unit in any state.
*/
bool
HvMapModel::ActionAllowed(int actionState, int commandType, bool mayMoveAndAttack)
{
    switch (commandType)
    {
        case HvCommand::Move:
            return 0 == actionState;
        case HvCommand::Attack:
            return 0 == actionState || (1 == actionState && mayMoveAndAttack);
        default:
            return true;
    }
}

//------------------------------------------------------------------------------
int
HvMapModel::ActionStateAfter(int actionState, int commandType)
{
    // The states run 0 for fresh, 1 for moved and 2 for done. A unit that may move and strike goes
    // 0, 1 by Move and 2 by Attack, and EndMove brings it back to 0.
    switch (commandType)
    {
        case HvCommand::Move:
            return 1;
        case HvCommand::EndAction:
        case HvCommand::Enter:
        case HvCommand::Unload:
        case HvCommand::Attack:
        case HvCommand::Occupy:
        case HvCommand::Produce:
            return 2;
        // A placed unit starts fresh and can act at once, while a produced one starts at 2 and has
        // to wait for the end of the move.
        case HvCommand::Place:
        case HvCommand::EndMove:
            return 0;
        default:
            return actionState;
    }
}

//------------------------------------------------------------------------------
bool
HvMapModel::CanStrikeTile(const Unit* unit, int tile, int from) const
{
    if (!this->CanAct(unit) || 0 == unit->unitType)
    {
        return false;
    }
    // The from tile serves only the test that a unit does not strike the tile it stands on. The
    // range below is measured from the unit's own position.
    if (!this->IsPositionValid(from))
    {
        from = unit->position;
    }
    if (2 == unit->actionState || !this->IsPositionValid(tile) || tile == from)
    {
        return false;
    }
    return this->IsInRing(unit->position, unit->unitType->GetUnitMinBattleRange(),
                          unit->unitType->GetUnitMaxBattleRange(), tile);
}

//------------------------------------------------------------------------------
void
HvMapModel::EstimateAttack(const Unit* attacker, const Unit* defender, int attackerPos, int targetPos,
                           int& damage, int& counter) const
{
    // Both figures stay at -1 when no estimate can be made, which keeps that case apart from a
    // strike worth 0.
    damage = -1;
    counter = -1;
    if (0 == attacker || 0 == defender || !this->IsPositionValid(targetPos) || 0 == this->damageTable)
    {
        return;
    }
    int coverA = this->GetCover(attackerPos);
    int coverT = this->GetCover(targetPos);
    if (coverA < 0 || coverT < 0)
    {
        return;
    }
    int baseAD = this->damageTable->GetDamageByName(attacker->unitLetter, defender->unitLetter);
    int baseDA = this->damageTable->GetDamageByName(defender->unitLetter, attacker->unitLetter);
    damage = ApplyDamageRule(baseAD, coverT, Strength(attacker->structurePoints, attacker->maxStructurePoints));
    int remaining = SatSub(defender->structurePoints, damage);
    // The -1 makes CanStrikeTile use the defender's own tile. The counter is 0 when the defender
    // would be destroyed, when the attacker's tile is outside its range, or when its action state
    // does not let it attack.
    if (remaining <= 0 || !this->CanStrikeTile(defender, attackerPos, -1))
    {
        counter = 0;
        return;
    }
    // The defender answers with what it has left: 6 of 10 points, base 50 and cover 2 give (50 -
    // 10) * 0.6 = 24.
    counter = ApplyDamageRule(baseDA, coverA, Strength(remaining, defender->maxStructurePoints));
}

//------------------------------------------------------------------------------
void
HvMapModel::CollectEnemiesInRange(int position, int minimum, int maximum, int owner,
                                  Util::Array<Unit*>& list) const
{
    // The list is never cleared here, so several calls can gather into one list.
    if (!this->IsPositionValid(position))
    {
        return;
    }
    // GetDistance with the position's column and row taken once
    const int w = this->width;
    const int column = w > 0 ? position % w : 0;
    const int row = w > 0 ? position / w : 0;
    for (int i = 0; i < this->units.Size(); i++)
    {
        Unit* u = this->units[i];
        if (u->owner == owner || u->structurePoints <= 0)
        {
            continue;
        }
        const int p = u->position;
        // A unit off the map gets -1 and drops out as long as the minimum is not negative. With
        // width 10, position 34 is column 4, row 3 and a unit on 52 is column 2, row 5, so the
        // distance is 4.
        const int d = (w > 0 && this->IsPositionValid(p)) ? Abs(p % w - column) + Abs(p / w - row) : -1;
        if (d >= minimum && d <= maximum)
        {
            list.Append(u);
        }
    }
}

//------------------------------------------------------------------------------
void
HvMapModel::AddThreat(Unit* unit, int tile)
{
    HvModelChange change(this);
    if (!this->IsPositionValid(tile))
    {
        return;
    }
    Util::Array<Unit*>& list = this->tiles[tile].threats;
    // Keeps a unit at most once per tile, as overlapping rings may name the same tile again.
    if (InvalidIndex == list.FindIndex(unit))
    {
        list.Append(unit);
    }
}

//------------------------------------------------------------------------------
void
HvMapModel::AddThreatRange(Unit* unit, int position)
{
    HvModelChange change(this);
    if (0 == unit || 0 == unit->unitType)
    {
        return;
    }
    Util::Array<int> ring;
    // The ring lies around the given position, which need not be the tile the unit stands on. An
    // invalid position gives an empty ring and adds nothing.
    this->CollectRing(position, unit->unitType->GetUnitMinBattleRange(), unit->unitType->GetUnitMaxBattleRange(),
                      ring);
    for (int i = 0; i < ring.Size(); i++)
    {
        this->AddThreat(unit, ring[i]);
    }
}

//------------------------------------------------------------------------------
namespace
{
inline void
MarkTile(std::vector<uint64_t>& bits, int tile)
{
    // Tile 70 is bit 6 of word 1, as 70 >> 6 is 1 and 70 & 63 is 6. The tile must lie inside the
    // set, since nothing is tested here.
    bits[(size_t)tile >> 6] |= (uint64_t)1 << (tile & 63);
}

inline bool
TileMarked(const std::vector<uint64_t>& bits, int tile)
{
    return 0 != (bits[(size_t)tile >> 6] & ((uint64_t)1 << (tile & 63)));
}

inline bool
Overlap(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
    {
        if (a[i] & b[i]) return true;
    }
    return false;
}
} // namespace

//------------------------------------------------------------------------------
/**
    Each enemy unit that may move and strike threatens the ring around
    every tile it reaches this move; the others threaten the ring around
    their own tile. The lists hold the units in unit-list order.

    What a unit threatens depends on its place, type and owner and on
    which units stand on the tiles its reach test reads, so each unit's
    finding is kept with that footprint and only found again when one of
    those tiles has changed since the last update. The reach test is one
    path search per tile; a single bounded cheapest-cost sweep from the
    unit first drops the tiles whose cheapest way already exceeds the
    move points (a path search never returns less than the cheapest way).
*/
void
HvMapModel::UpdateThreats(int player)
{
    HvModelChange change(this);
    if (!this->threatsEnabled)
    {
        return;
    }
    Scratch& s = this->GetScratch();
    const int n = this->tiles.Size();
    if (n > 0)
    {
        // the costs first: a refresh makes every finding stale
        this->GetClassCosts(0, 0);
    }
    // Findings hold for one player, one set of costs and one map size. A change in any of these
    // drops them all, because the enter costs are asked for the player and the bit sets are sized
    // by the tile count.
    if (!s.threatsKnown || s.threatPlayer != player || s.threatCostsGeneration != s.costsGeneration ||
        (int)s.threatTiles.size() != n)
    {
        s.threatEntries.clear();
        s.threatTiles.assign(n, Scratch::TileSeen{ 0, 0, 0 });
        s.threatsKnown = true;
        s.threatPlayer = player;
        s.threatCostsGeneration = s.costsGeneration;
    }
    // Rounds up to whole 64-bit words: 64 tiles need one word, 65 need two.
    const size_t words = ((size_t)n + 63) / 64;
    std::vector<uint64_t> changed(words, 0);
    for (int t = 0; t < n; t++)
    {
        const Unit* on = this->tiles[t].unit;
        // Compares unit, owner and type but not structure points, so damage alone makes no finding
        // stale. The snapshot is brought up to date in the same pass, ready for the next update.
        Scratch::TileSeen now = { on, on ? on->owner : 0, on ? on->unitType : 0 };
        if (now != s.threatTiles[t])
        {
            MarkTile(changed, t);
            s.threatTiles[t] = now;
        }
    }

    std::unordered_map<const Unit*, size_t> before;
    for (size_t i = 0; i < s.threatEntries.size(); i++)
    {
        before[s.threatEntries[i].first] = i;
    }
    std::vector<std::pair<const Unit*, ThreatFinding>> entries;
    entries.reserve((size_t)this->units.Size());
    for (int ui = 0; ui < this->units.Size(); ui++)
    {
        Unit* u = this->units[ui];
        if (u->owner == player || !this->IsPositionValid(u->position) || 0 == u->unitType)
        {
            continue;
        }
        auto it = before.find(u);
        if (it != before.end())
        {
            ThreatFinding& e = s.threatEntries[it->second].second;
            // The unit's own data must match as well as the footprint: a unit that strikes only
            // from its own tile has an empty footprint, which never overlaps anything.
            if (e.position == u->position && e.type == u->unitType && e.owner == u->owner &&
                !Overlap(e.footprint, changed))
            {
                // Moves the finding over and leaves an emptied one behind in the old list, which
                // is dropped after the swap.
                entries.emplace_back(u, std::move(e));
                continue;
            }
        }
        entries.emplace_back(u, ThreatFinding());
        this->FindThreatenedTiles(u, player, entries.back().second);
    }
    // Units that are gone, carried or now skipped were not copied over, so their old findings
    // disappear here.
    s.threatEntries.swap(entries);

    // The lists are emptied and built again from the findings, so entries made through AddThreat
    // do not outlive an update.
    for (int i = 0; i < n; i++)
    {
        this->tiles[i].threats.Reset();
    }
    for (auto& entry : s.threatEntries)
    {
        Unit* u = const_cast<Unit*>(entry.first);
        for (int t : entry.second.threatened)
        {
            // No search for duplicates is needed, because a finding names each tile once.
            this->tiles[t].threats.Append(u);
        }
    }
}

//------------------------------------------------------------------------------
/**
    One unit's part of the threat update, with the footprint of tiles
    whose units it read.
*/
void
HvMapModel::FindThreatenedTiles(const Unit* u, int player, ThreatFinding& e) const
{
    Scratch& s = this->GetScratch();
    const int n = this->tiles.Size();
    const size_t words = ((size_t)n + 63) / 64;
    const HvUnitType* type = u->unitType;
    e.position = u->position;
    e.type = type;
    e.owner = u->owner;
    e.footprint.assign(words, 0);
    e.threatened.clear();
    std::vector<uint64_t> threatened(words, 0);
    Util::Array<int> ring;
    // Rings around neighbouring tiles overlap widely. The bit set lets a tile into the finding
    // once, in the order it was first met.
    auto addRing = [&](int center) {
        this->CollectRing(center, type->GetUnitMinBattleRange(), type->GetUnitMaxBattleRange(), ring);
        for (int k = 0; k < ring.Size(); k++)
        {
            if (!TileMarked(threatened, ring[k]))
            {
                MarkTile(threatened, ring[k]);
                e.threatened.push_back(ring[k]);
            }
        }
    };
    // a tile and the neighbours whose units were read from it
    auto touch = [&](int tile) {
        MarkTile(e.footprint, tile);
        for (int dir = 0; dir < 4; dir++)
        {
            int v = this->GetNeighbour(dir, tile);
            if (-1 != v) MarkTile(e.footprint, v);
        }
    };
    // Such a unit needs no path search and reads no other unit, so its footprint stays empty and
    // its finding lasts until the unit itself changes.
    if (!this->MayMoveAndAttack(u))
    {
        addRing(u->position);
        return;
    }
    int range = type->GetUnitMovePoints();
    if (range < 0 || this->width <= 0)
    {
        return;
    }

    // cheapest cost from the unit to every tile within its move points
    typedef std::pair<int64_t, int> Item;
    s.reach.assign(n, INT_MAX);
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
    s.reach[u->position] = 0;
    queue.push(Item(0, u->position));
    while (!queue.empty())
    {
        Item top = queue.top();
        queue.pop();
        // A tile is queued again when a cheaper way turns up. If it was queued at 5 and later at
        // 3, the entry with 5 no longer matches and is skipped.
        if (top.first != s.reach[top.second])
        {
            continue;
        }
        touch(top.second);
        for (int dir = 0; dir < 4; dir++)
        {
            int v = this->GetNeighbour(dir, top.second);
            // The neighbour may be -1 at the map's edge. The cost has to come back negative for
            // it, as that is what stops the loop before reach is indexed.
            int c = this->GetTileEnterCosts(v, type, u->owner);
            if (c < 0)
            {
                continue;
            }
            // The sum is taken in 64 bits so that it cannot overflow, and the bound by range makes
            // the cast back to int exact.
            int64_t d = top.first + c;
            if (d <= range && d < s.reach[v])
            {
                s.reach[v] = (int)d;
                queue.push(Item(d, v));
            }
        }
    }

    int col = u->position % this->width;
    int row = u->position / this->width;
    int c0 = std::max(-range, -col);
    int c1 = std::min(range, this->width - 1 - col);
    int r0 = std::max(-range, -row);
    int r1 = std::min(range, this->height - 1 - row);
    // While this is set, the code below takes the tiles each search expanded from s.expanded.
    // There is no return before it is switched off again.
    s.trace = true;
    for (int dc = c0; dc <= c1; dc++)
    {
        for (int dr = r0; dr <= r1; dr++)
        {
            int t = this->GetIndex(col + dc, row + dr);
            if (-1 == t)
            {
                continue;
            }
            // Marked before the tests, since they read the unit on this tile. A goal dropped now
            // must still be looked at again when that unit changes.
            MarkTile(e.footprint, t);
            if (this->GetTileEnterCosts(t, type, player) < 0)
            {
                continue;
            }
            // a goal holding a unit may be entered at a special cost
            if (0 == this->tiles[t].unit && s.reach[t] > range)
            {
                continue;
            }
            s.expanded.clear();
            bool reached = this->ReachesWithin(u, t, range);
            // The tiles of a failed search count too: a unit leaving one of them could open the
            // way next time.
            for (int x : s.expanded)
            {
                touch(x);
            }
            if (reached)
            {
                addRing(t);
            }
        }
    }
    s.trace = false;
    s.expanded.clear();
}
