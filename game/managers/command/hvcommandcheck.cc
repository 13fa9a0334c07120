//------------------------------------------------------------------------------
//  hvcommandcheck.cc
//------------------------------------------------------------------------------
#include "game/managers/command/hvcommandcheck.h"
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>
#include "foundation/util/random.h"
#include "game/entities/hvbuilding.h"
#include "game/entities/hvterrain.h"
#include "game/entities/hvunit.h"
#include "game/gamekernel/hvcargotable.h"
#include "game/gamekernel/hvgamemove.h"
#include "game/gamekernel/hvmapmodel.h"
#include "game/gamekernel/hvsession.h"
#include "game/gamekernel/hvoccupy_move_attack_table.h"
#include "game/managers/render/hvlivemap.h"

// Decides whether commands may be played, in two layers that both take their action states from
// HvMapModel. Check tests one command against the live map and the given Situation just before it
// is played. TurnTracker instead follows a whole move in order, noting which unit is on which
// tile, its state and its number of commands; MoveBeyondRules runs a move through it and words the
// refusal. MoveBeyondMap and MatchBeyondMap also replay the earlier moves on a model, so that the
// tracker can ask about map size, production and unit rights.
const char* const HvCommandCheck::BlockedUnloadTerrain = "BCDQUVWXZ";

namespace
{
// Has to pass before a tile number is used for a lookup or split into row and column, as commands
// can carry any number.
bool
OnMap(const HvLiveMap* map, int tile)
{
    return tile >= 0 && tile < map->GetNumTiles();
}

// Null counts as not alive, so callers can pass a lookup result straight in. A unit with 0 points
// can still be found on its tile, which is why finding one is not enough.
bool
Alive(Game::HvUnit* unit)
{
    return unit && unit->GetInt(HvMapUnit::UnitStructurePoints) > 0;
}

// The unit must not be null; the callers rule that out with Alive first.
bool
IsTransporter(Game::HvUnit* unit)
{
    return Game::HvUnit::IsTransporterLetter(unit->GetString(HvMapUnit::UnitId));
}

Game::HvBuilding*
BuildingOn(HvLiveMap* map, int tile)
{
    HvMapTile* t = map->GetTile(tile);
    return (t && t->building.isvalid()) ? t->building.get_unsafe() : 0;
}

/// the latest command of this move before the checked one that names the
/// tile, or null
const HvCommand*
LatestOn(int tile, const HvCommandCheck::Situation& s)
{
    // Runs backwards so that the first hit is the latest command. Without a list it starts at -1
    // and the loop is skipped; with one, numEarlier must not exceed its size.
    for (int i = s.earlier ? s.numEarlier - 1 : -1; i >= 0; i--)
    {
        const HvCommand& e = (*s.earlier)[i];
        if (e.GetFirstPosition() == tile || e.GetSecondPosition() == tile)
        {
            return &e;
        }
    }
    return 0;
}

/**
    Boarding costs 1 whatever the transporter stands on, as the computer
    opponent plans it: the unit reaches a neighbour of the transporter's
    tile (or stands on one) with a move point to spare. The move range
    prices the transporter's tile by its terrain instead.
*/
bool
ReachesToBoard(HvLiveMap* map, Game::HvUnit* unit, int from, int to)
{
    const int w = map->GetMapWidth(), n = map->GetNumTiles();
    const int points = unit->GetInt(HvMapUnit::UnitMovePoints);
    // A width of 0 would divide by zero below, and boarding itself costs a point, so a unit
    // without move points cannot board.
    if (w <= 0 || points <= 0)
    {
        return false;
    }
    const Util::Array<int> costs = map->GetMoveCostGrid(unit);
    // -1 marks a tile not reached yet; otherwise the entry is the lowest cost found so far.
    std::vector<int> best(n, -1);
    std::vector<int> open;
    best[from] = 0;
    open.push_back(from);
    // small budgets: a relaxation over the open list is enough
    while (!open.empty())
    {
        const int p = open.back();
        open.pop_back();
        // A distance of 1 in rows plus columns means next to the transporter. With 3 move points,
        // two tiles of cost 1 leave one point for boarding, while a single tile of cost 3 leaves
        // none.
        if (abs(p % w - to % w) + abs(p / w - to / w) == 1 && best[p] < points)
        {
            return true;
        }
        const int dc[4] = { -1, 1, 0, 0 };
        const int dr[4] = { 0, 0, -1, 1 };
        for (int d = 0; d < 4; d++)
        {
            const int c = p % w + dc[d], r = p / w + dr[d];
            const int q = r * w + c;
            // The column is tested by itself because the index alone would wrap: with width 10,
            // the right neighbour of tile 9 would be tile 10, the start of the next row. The
            // transporter's own tile is left out, so no path runs across it, and a cost of 0 or
            // less means the tile cannot be entered.
            if (c < 0 || c >= w || r < 0 || q >= n || q == to || q >= costs.Size() || costs[q] <= 0)
            {
                continue;
            }
            const int g = best[p] + costs[q];
            // Strictly below the budget, which keeps back the point for boarding. A tile is queued
            // again when a cheaper way to it turns up; as every step costs at least 1 and entries
            // only get smaller, the loop ends.
            if (g < points && (best[q] < 0 || g < best[q]))
            {
                best[q] = g;
                open.push_back(q);
            }
        }
    }
    return false;
}

/// the failing test's key
bool
Refuse(zString& key, const char* reason)
{
    // Returns false so that a check can store its reason and leave in one statement.
    key = reason;
    return false;
}
} // namespace

//------------------------------------------------------------------------------
bool
HvCommandCheck::Check(const HvCommand& c, const Situation& s, zString& key)
{
    // Cleared first, so the key is empty after a check that passes. It also stays empty for
    // refusals without a reason: no map, an unknown type, or a placement that is not allowed.
    key.Clear();
    if (0 == s.map)
    {
        return false;
    }
    switch (c.GetType())
    {
        case HvCommand::Move:
            return this->CheckMove(c, s, key);
        case HvCommand::EndAction:
            return this->CheckEndAction(c, s, key);
        case HvCommand::Enter:
            return this->CheckEnter(c, s, key);
        case HvCommand::Unload:
            return this->CheckUnload(c, s, key);
        case HvCommand::Attack:
            return this->CheckAttack(c, s, key);
        case HvCommand::Occupy:
            return this->CheckOccupy(c, s, key);
        case HvCommand::Produce:
            return this->CheckProduce(c, s, key);
        // These pass here without a look at the map. The tracker is stricter: it takes EndMove
        // only as the last command and refuses Cancel.
        case HvCommand::Cancel:
        case HvCommand::EndMove:
            return true;
        case HvCommand::Place:
            return s.placeAllowed && this->CheckPlace(c, s, key);
        default:
            return false;
    }
}

//------------------------------------------------------------------------------
bool
HvCommandCheck::InRange(int mode, HvMapUnit* unit, int tile)
{
    // Computes the grid for the whole map to read one flag, so the checks call it after their
    // cheaper tests.
    Util::Array<unsigned char> flags = this->rangeGrid.Compute(mode, unit, false);
    return tile >= 0 && tile < flags.Size() && 0 != flags[tile];
}

//------------------------------------------------------------------------------
bool
HvCommandCheck::CheckMove(const HvCommand& c, const Situation& s, zString& key)
{
    const int from = c.GetFirstPosition(), to = c.GetSecondPosition();
    if (!OnMap(s.map, from) || !OnMap(s.map, to))
    {
        return Refuse(key, "startgoal_out_map");
    }
    Game::HvUnit* unit = s.map->GetUnitOnTile(from);
    if (!Alive(unit))
    {
        return Refuse(key, "units_not_there");
    }
    if (unit->GetInt(HvMapUnit::Owner) != s.currentPlayer)
    {
        return Refuse(key, "wrong_owners");
    }
    // Has to come before the test of the goal, which would find the unit itself there and refuse
    // with "unit_at_goal". That is what happens to such a command outside a human move.
    if (s.humanMove && from == to)
    {
        // ahead of an action: it changes nothing
        return true;
    }
    // A unit with no points left does not block the goal; CheckUnload, in contrast, wants a tile
    // without any unit.
    if (Alive(s.map->GetUnitOnTile(to)))
    {
        return Refuse(key, "unit_at_goal");
    }
    if (!this->InRange(HvRangeGrid::MoveRange, unit, to))
    {
        return Refuse(key, "path_out_range");
    }
    // Asked last, so a command that fails several tests reports the map's reason before
    // "already_moved".
    if (!ActionAllowed(unit, from, HvCommand::Move, s))
    {
        return Refuse(key, "already_moved");
    }
    return true;
}

//------------------------------------------------------------------------------
bool
HvCommandCheck::CheckEndAction(const HvCommand& c, const Situation& s, zString& key)
{
    const int from = c.GetFirstPosition();
    if (!OnMap(s.map, from))
    {
        return Refuse(key, "startgoal_out_map");
    }
    // the model ends the action of an own unit in any state
    Game::HvUnit* unit = s.map->GetUnitOnTile(from);
    // No test of the action state follows, unlike in the checks of the other unit commands, and
    // the second position is not looked at.
    if (!Alive(unit))
    {
        return Refuse(key, "units_not_there");
    }
    if (unit->GetInt(HvMapUnit::Owner) != s.currentPlayer)
    {
        return Refuse(key, "wrong_owners");
    }
    return true;
}

//------------------------------------------------------------------------------
bool
HvCommandCheck::CheckEnter(const HvCommand& c, const Situation& s, zString& key)
{
    const int from = c.GetFirstPosition(), to = c.GetSecondPosition();
    if (!OnMap(s.map, from) || !OnMap(s.map, to))
    {
        return Refuse(key, "startgoal_out_map");
    }
    Game::HvUnit* unit = s.map->GetUnitOnTile(from);
    Game::HvUnit* transporter = s.map->GetUnitOnTile(to);
    if (!Alive(unit) || !Alive(transporter))
    {
        return Refuse(key, "units_not_there");
    }
    // Both units have to belong to the player whose move it is, so boarding another side's
    // transporter is refused.
    const int owner = unit->GetInt(HvMapUnit::Owner);
    if (owner != s.currentPlayer || transporter->GetInt(HvMapUnit::Owner) != owner)
    {
        return Refuse(key, "wrong_owners");
    }
    // a person boards what the match's cargo table lets the transporter carry
    const bool carried = s.humanMove && s.cargo &&
                         0 != s.cargo->GetCargo(transporter->GetString(HvMapUnit::UnitId), unit->GetString(HvMapUnit::UnitId));
    // An entry in the cargo table replaces both tests on this line. Without one, the passenger's
    // letter has to sort before "C" and the carrier has to be a transporter: "A" and "B" may
    // board, "C" compares equal and is refused.
    if (!carried && (strcmp(unit->GetString(HvMapUnit::UnitId).Get(), "C") >= 0 || !IsTransporter(transporter)))
    {
        return Refuse(key, "wrong_units");
    }
    // Either way of reaching the tile is enough. ReachesToBoard admits units for which the
    // transporter's own terrain is too costly or closed.
    if (!this->InRange(HvRangeGrid::MoveRange, unit, to) && !ReachesToBoard(s.map, unit, from, to))
    {
        return Refuse(key, "unit_too_far_away");
    }
    // One load at a time: a transporter with anything aboard takes no second unit.
    if (transporter->CarriesCargo())
    {
        return Refuse(key, "transporterFull");
    }
    if (!ActionAllowed(unit, from, HvCommand::Enter, s))
    {
        return Refuse(key, "already_moved");
    }
    return true;
}

//------------------------------------------------------------------------------
bool
HvCommandCheck::CheckUnload(const HvCommand& c, const Situation& s, zString& key)
{
    const int from = c.GetFirstPosition(), to = c.GetSecondPosition();
    if (!OnMap(s.map, from) || !OnMap(s.map, to))
    {
        return Refuse(key, "startgoal_out_map");
    }
    Game::HvUnit* transporter = s.map->GetUnitOnTile(from);
    // The target tile must hold no unit at all, not even one without points.
    if (!transporter || s.map->GetUnitOnTile(to) || !Alive(transporter))
    {
        return Refuse(key, "units_not_there");
    }
    if (transporter->GetInt(HvMapUnit::Owner) != s.currentPlayer)
    {
        return Refuse(key, "wrong_owners");
    }
    if (!IsTransporter(transporter))
    {
        return Refuse(key, "not_tranporter");
    }
    // The cargo pointer is tested as well because its letter is read from it further down.
    if (!transporter->CarriesCargo() || 0 == transporter->GetCargo())
    {
        return Refuse(key, "units_not_there");
    }
    const int w = s.map->GetMapWidth();
    // Rows and columns are compared apart because neighbouring numbers need not be neighbouring
    // tiles: with width 10, tiles 19 and 20 differ by one but lie 9 columns and 1 row apart, a
    // distance of 10.
    if (abs(from % w - to % w) + abs(from / w - to / w) != 1)
    {
        return Refuse(key, "unit_too_far_away");
    }
    // terrain the cargo can enter, as the match model has it (a bridge too)
    HvMapTile* target = s.map->GetTile(to);
    // A cost of -1 means the cargo cannot enter that terrain. The size of any other cost does not
    // matter, as the cargo's move points are not compared with it.
    if (!target->terrain.isvalid() ||
        -1 == s.map->GetTerrainMoveCostForUnit(target->terrain->GetString(Game::HvTerrain::TerrainName),
                                               transporter->GetCargo()->GetString(HvMapUnit::UnitId)))
    {
        return Refuse(key, "unit_too_far_away");
    }
    // The state tested is the transporter's, since it is the unit that acts; the cargo's own state
    // plays no part.
    if (!ActionAllowed(transporter, from, HvCommand::Unload, s))
    {
        return Refuse(key, "already_moved");
    }
    return true;
}

//------------------------------------------------------------------------------
bool
HvCommandCheck::CheckAttack(const HvCommand& c, const Situation& s, zString& key)
{
    const int from = c.GetFirstPosition(), to = c.GetSecondPosition();
    if (!OnMap(s.map, from) || !OnMap(s.map, to))
    {
        return Refuse(key, "startgoal_out_map");
    }
    Game::HvUnit* attacker = s.map->GetUnitOnTile(from);
    Game::HvUnit* target = s.map->GetUnitOnTile(to);
    // Presence is tested before ownership and points after it, so a unit that is there but has 0
    // points gets "units_dead", where most other checks say "units_not_there".
    if (!attacker || !target)
    {
        return Refuse(key, "units_not_there");
    }
    const int owner = attacker->GetInt(HvMapUnit::Owner);
    if (owner != s.currentPlayer || target->GetInt(HvMapUnit::Owner) == owner)
    {
        return Refuse(key, "wrong_owners");
    }
    if (!Alive(attacker) || !Alive(target))
    {
        return Refuse(key, "units_dead");
    }
    if (!this->InRange(HvRangeGrid::AttackTargets, attacker, to))
    {
        return Refuse(key, "out_attack_range");
    }
    if (!ActionAllowed(attacker, from, HvCommand::Attack, s))
    {
        return Refuse(key, "already_moved");
    }
    return true;
}

//------------------------------------------------------------------------------
bool
HvCommandCheck::CheckOccupy(const HvCommand& c, const Situation& s, zString& key)
{
    const int from = c.GetFirstPosition(), to = c.GetSecondPosition();
    if (!OnMap(s.map, from) || !OnMap(s.map, to))
    {
        return Refuse(key, "startgoal_out_map");
    }
    // the unit occupies the building it stands on: it stood there, or the
    // move just before brought it there from the from tile
    const HvCommand* latest = LatestOn(to, s);
    // With a move from 12 to 15 just before, the command may read from 12 to 15. Once another
    // command has named tile 15 in between, that move is no longer the latest there and the
    // command has to read from 15 to 15.
    const bool broughtThere = latest && HvCommand::Move == latest->GetType() &&
                              latest->GetFirstPosition() == from && latest->GetSecondPosition() == to;
    Game::HvBuilding* building = BuildingOn(s.map, to);
    Game::HvUnit* unit = s.map->GetUnitOnTile(to);
    if (!building || !Alive(unit) || (from != to && !broughtThere))
    {
        return Refuse(key, "units_not_there");
    }
    const int owner = unit->GetInt(HvMapUnit::Owner);
    if (owner != s.currentPlayer || building->GetInt(HvMapBuilding::Owner) == owner)
    {
        return Refuse(key, "wrong_owners");
    }
    // The table can forbid a letter only when it is present and has rows; otherwise this test lets
    // every letter through.
    if (s.rules && s.rules->GetNumRows() > 0 && !s.rules->GetOccupyValue(unit->GetString(HvMapUnit::UnitId)))
    {
        return Refuse(key, "wrong_units");
    }
    // Asked for the to tile, because the tracker files the unit's state under the tile it stands
    // on now, not the one it came from.
    if (!ActionAllowed(unit, to, HvCommand::Occupy, s))
    {
        return Refuse(key, "already_moved");
    }
    return true;
}

//------------------------------------------------------------------------------
bool
HvCommandCheck::CheckProduce(const HvCommand& c, const Situation& s, zString& key)
{
    const int from = c.GetFirstPosition();
    if (!OnMap(s.map, from))
    {
        return Refuse(key, "startgoal_out_map");
    }
    // Comes before the look at the building, so an occupied base reports the unit on it. A unit
    // without points blocks the tile too.
    if (s.map->GetUnitOnTile(from))
    {
        return Refuse(key, "unit_at_tile");
    }
    Game::HvBuilding* base = BuildingOn(s.map, from);
    if (!base || !(base->GetString(Game::HvBuilding::BuildingId) == "B"))
    {
        return Refuse(key, "not_base");
    }
    if (base->GetInt(HvMapBuilding::Owner) != s.currentPlayer)
    {
        return Refuse(key, "wrong_owners");
    }
    const Util::Array<Game::HvBuilding::ProductionEntry> list = base->GetProductionList();
    if (list.IsEmpty())
    {
        return Refuse(key, "base_produce_nothing");
    }
    bool listed = false;
    bool affordable = false;
    // Goes on past a matching entry that is too dear, since the same letter may be listed again:
    // with 250 money and entries at 300 and 200, the second one makes the unit affordable. Keeping
    // listed and affordable apart lets the two refusals below differ.
    for (IndexT i = 0; i < list.Size() && !affordable; i++)
    {
        if (list[i].unitLetter == c.GetUnitText())
        {
            listed = true;
            affordable = s.money >= list[i].buildCosts;
        }
    }
    if (!listed)
    {
        return Refuse(key, "base_cant_produce");
    }
    if (!affordable)
    {
        return Refuse(key, "no_money");
    }
    // A limit of 0 or less means no limit. The count is taken before this unit is built, so with a
    // limit of 50 the fiftieth unit passes and the next is refused.
    if (s.unitLimit > 0 && s.unitCount >= s.unitLimit)
    {
        return Refuse(key, "cannot_build");
    }
    return true;
}

//------------------------------------------------------------------------------
bool
HvCommandCheck::CheckPlace(const HvCommand& c, const Situation& s, zString& key)
{
    const int tile = c.GetFirstPosition();
    if (!OnMap(s.map, tile))
    {
        return Refuse(key, "startgoal_out_map");
    }
    const zString& letter = c.GetUnitText();
    const int owner = c.GetThirdNumber();
    // The length is tested before the first character is read, and a text such as "AB" is refused
    // even though it starts with a valid letter. The owner travels in the command's third number.
    if ((1 != owner && 2 != owner) || 1 != letter.Length() || letter.Get()[0] < 'A' || letter.Get()[0] > 'K')
    {
        return Refuse(key, "wrong_units");
    }
    if (s.map->GetUnitOnTile(tile))
    {
        return Refuse(key, "unit_at_tile");
    }
    return true;
}

//------------------------------------------------------------------------------
bool
HvCommandCheck::ActionAllowed(HvMapUnit* unit, int tile, int type, const Situation& s)
{
    // The states are rebuilt from the move's earlier commands for each question instead of being
    // kept, so nothing has to be reset between moves. Refusals on the way are dropped, because
    // those commands are taken as played.
    TurnTracker tracker;
    zString ignored;
    for (int i = 0; s.earlier && i < s.numEarlier && i < s.earlier->Size(); i++)
    {
        tracker.Follow((*s.earlier)[i], false, ignored);
    }
    // Without rules the right to move and attack is denied here, while the tracker without a map
    // grants it. The tracker only follows along; this value decides.
    const bool right = s.rules && s.rules->GetMoveAndAttackValue(unit->GetString(HvMapUnit::UnitId));
    return HvMapModel::ActionAllowed(tracker.StateOn(tile), type, right);
}

//------------------------------------------------------------------------------
HvCommandCheck::TurnTracker::TurnTracker(const MoverMap* map, bool placeAllowed)
    : map(map), placeAllowed(placeAllowed)
{
}

//------------------------------------------------------------------------------
int
HvCommandCheck::TurnTracker::At(int tile, const char*& why)
{
    // Gives the index of the unit on the tile, or -1 with the reason in why, which is left alone
    // on success. An index is kept rather than a pointer because actors grows while a move is
    // followed.
    auto found = this->onTile.find(tile);
    if (found != this->onTile.end())
    {
        return found->second;
    }
    if (this->map && (tile < 0 || tile >= this->map->NumTiles()))
    {
        why = "startgoal_out_map";
        return -1;
    }
    // the unit that stood there has left it: nothing is there now
    if (!this->named.insert(tile).second)
    {
        // After a move from 12 to 15, tile 12 is still in named but no longer in onTile, so a
        // second command from 12 ends here instead of creating a fresh unit.
        why = "units_not_there";
        return -1;
    }
    // The first mention of a tile is taken to mean that a unit has stood there since the move
    // began. Whether one really does is for the checks on the live map to find out.
    Actor a;
    a.start = tile;
    // Without a map the unit's letter is unknown, so the right is granted and nothing is refused
    // for lack of it.
    a.mayMoveAndAttack = this->map ? this->map->MayMoveAndAttack(tile, false) : true;
    this->actors.push_back(a);
    this->onTile[tile] = (int)this->actors.size() - 1;
    return (int)this->actors.size() - 1;
}

//------------------------------------------------------------------------------
int
HvCommandCheck::TurnTracker::Arrive(int tile, int state)
{
    // For a unit that turns up during the move: produced, placed or put ashore. A cargo of -2
    // means nothing is aboard, so an Unload by it brings out no further unit.
    Actor a;
    a.state = state;
    a.cargo = -2;
    this->actors.push_back(a);
    this->named.insert(tile);
    this->onTile[tile] = (int)this->actors.size() - 1;
    return (int)this->actors.size() - 1;
}

//------------------------------------------------------------------------------
bool
HvCommandCheck::TurnTracker::Count(int actor, zString& key)
{
    if (this->actors[actor].commands >= CommandsPerUnit)
    {
        // The flag tells this refusal from one by action state, as both use the same key;
        // MoveBeyondRules words them differently.
        this->pastCount = true;
        return Refuse(key, "already_moved");
    }
    this->actors[actor].commands++;
    return true;
}

//------------------------------------------------------------------------------
int
HvCommandCheck::TurnTracker::StateOn(int tile) const
{
    // A tile no command has touched gives 0, the state of a unit that has not acted.
    auto found = this->onTile.find(tile);
    return found == this->onTile.end() ? 0 : this->actors[found->second].state;
}

//------------------------------------------------------------------------------
/**
    The model's executors decide what the state allows; what else they
    require (units, owners, free tiles) the checks on the map decide as
    the move is played, so a command they refuse may leave the states
    here ahead of the model's: playing stops at it.
*/
bool
HvCommandCheck::TurnTracker::Follow(const HvCommand& c, bool last, zString& key)
{
    const int type = c.GetType(), o = c.GetFirstPosition(), t = c.GetSecondPosition();
    this->pastCount = false;
    key.Clear();
    const char* why = 0;
    switch (type)
    {
        case HvCommand::Move:
        case HvCommand::EndAction:
        case HvCommand::Attack:
        case HvCommand::Occupy:
        case HvCommand::Enter:
        case HvCommand::Unload:
        {
            // An Occupy names the building's tile second, and the unit is already standing there;
            // the other commands are given to the unit on the first tile.
            const int a = this->At(HvCommand::Occupy == type ? t : o, why);
            if (a < 0)
            {
                return Refuse(key, why);
            }
            // a move onto its own tile changes nothing
            const bool stays = HvCommand::Move == type && o == t;
            Actor& actor = this->actors[a];
            // A move onto its own tile skips the state test but is still counted below, so it
            // cannot be repeated without end.
            if (!stays && !HvMapModel::ActionAllowed(actor.state, type, actor.mayMoveAndAttack))
            {
                return Refuse(key, "already_moved");
            }
            int transporter = -1;
            // Looked up before the command is counted, so a missing transporter costs the unit
            // nothing. When both tiles are the same, transporter stays -1 and no one boards.
            if (HvCommand::Enter == type && o != t && (transporter = this->At(t, why)) < 0)
            {
                return Refuse(key, why);
            }
            if (!this->Count(a, key))
            {
                return false;
            }
            // Fetched again because At may have appended to actors since the reference above was
            // taken, and growing can move the elements.
            Actor& mover = this->actors[a];
            if (!stays)
            {
                mover.state = HvMapModel::ActionStateAfter(mover.state, type);
            }
            if (HvCommand::Move == type && !stays)
            {
                // The old tile leaves onTile but stays in named, which is how At later knows that
                // its unit has gone.
                this->onTile.erase(o);
                this->onTile[t] = a;
                this->named.insert(t);
            }
            else if (transporter >= 0)
            {
                // The passenger has no tile while aboard, but keeps its actor. If it boards and is
                // unloaded in the same move, it comes out with the state and count it went in
                // with, not as a fresh unit.
                this->onTile.erase(o);
                this->actors[transporter].cargo = a;
            }
            else if (HvCommand::Unload == type && o != t && -2 != mover.cargo)
            {
                // Copied out, and the hold marked empty, before Arrive appends to actors and may
                // leave mover dangling. A second Unload then finds -2 and brings out nothing.
                const int cargo = mover.cargo;
                const int start = mover.start;
                mover.cargo = -2;
                if (cargo >= 0)
                {
                    // The cargo boarded during this move, so its known actor simply gets a tile
                    // again.
                    this->onTile[t] = cargo;
                    this->named.insert(t);
                }
                else
                {
                    // aboard since an earlier move: fresh, with its own count
                    const int out = this->Arrive(t, 0);
                    // The map still shows the position before this move, so the cargo is looked up
                    // at the transporter's starting tile: after going from 20 to 25 and unloading
                    // on 26, the question is about the unit carried on tile 20.
                    this->actors[out].mayMoveAndAttack =
                        !this->map || start < 0 || this->map->MayMoveAndAttack(start, true);
                }
            }
            return true;
        }
        case HvCommand::Produce:
        {
            // Without a map any tile and letter passes this point, and just the repeat test below
            // remains.
            why = this->map ? this->map->BuildRefusal(o, c.GetUnitText()) : 0;
            if (why)
            {
                return Refuse(key, why);
            }
            // One production per base and move, even if the tile has been left again in between.
            if (!this->produced.insert(o).second)
            {
                return Refuse(key, "unit_at_tile");
            }
            // Producing counts as the new unit's first command and sets its state, so later
            // commands to it in this move are held against both.
            this->actors[this->Arrive(o, HvMapModel::ActionStateAfter(0, HvCommand::Produce))].commands = 1;
            return true;
        }
        case HvCommand::Place:
            // each needs a free tile
            if (!this->placeAllowed || (this->map && this->placed >= this->map->NumTiles()))
            {
                return Refuse(key, "wrong_units");
            }
            // With a map, a move can place at most as many units as there are tiles; without one
            // the number is not bounded here.
            this->placed++;
            this->actors[this->Arrive(o, HvMapModel::ActionStateAfter(0, HvCommand::Place))].commands = 1;
            return true;
        case HvCommand::EndMove:
            // Anything after an EndMove would belong to no move, so it is accepted as the final
            // command alone.
            return last ? true : Refuse(key, "already_moved");
        default:
            return Refuse(key, "wrong_units");
    }
}

//------------------------------------------------------------------------------
bool
HvCommandCheck::CheckMoveBound(const Util::Array<HvCommand>& commands, bool placeAllowed, int& failing,
                               zString& key, const MoverMap* map, bool* pastCount)
{
    // One tracker serves the whole move, since each command is judged by what the ones before it
    // did. At the first refusal failing holds the index counted from 0; it stays -1 when all pass.
    TurnTracker tracker(map, placeAllowed);
    key.Clear();
    failing = -1;
    if (pastCount)
    {
        *pastCount = false;
    }
    for (int i = 0; i < commands.Size(); i++)
    {
        if (!tracker.Follow(commands[i], i == commands.Size() - 1, key))
        {
            failing = i;
            if (pastCount)
            {
                *pastCount = tracker.PastCount();
            }
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
zString
HvCommandCheck::MoveBeyondRules(const HvGameMove& move, bool placeAllowed, const MoverMap* map)
{
    int failing = -1;
    zString key;
    zString why;
    bool pastCount = false;
    if (!CheckMoveBound(move.GetCommands(), placeAllowed, failing, key, map, &pastCount))
    {
        // failing is valid here because it is set whenever the check returns false. The texts
        // below add 1 to it, so index 0 is reported as command 1.
        const HvCommand& c = move.GetCommands()[failing];
        if (pastCount)
        {
            why.Format("command %d of the move of player %d in turn %d (type %d, from %d to %d) is past the %d "
                       "commands one unit may have in one move",
                       failing + 1, move.GetPlayer(), move.GetTurnNumber(), c.GetType(), c.GetFirstPosition(),
                       c.GetSecondPosition(), CommandsPerUnit);
            return why;
        }
        why.Format("command %d of the move of player %d in turn %d (type %d, from %d to %d) is more than the %s "
                   "allow%s in one move (%s)",
                   failing + 1, move.GetPlayer(), move.GetTurnNumber(), c.GetType(), c.GetFirstPosition(),
                   c.GetSecondPosition(), map ? "map" : "rules", map ? "s" : "", key.Get());
    }
    // Still empty when the move passed, which callers test with IsValid.
    return why;
}

//------------------------------------------------------------------------------
int
HvCommandCheck::LiveMoverMap::NumTiles() const
{
    return this->map->GetNumTiles();
}

const char*
HvCommandCheck::LiveMoverMap::BuildRefusal(int tile, const zString& letter) const
{
    // Null means the base may build the letter. The reasons match those of CheckProduce, but money
    // and the unit limit are left to that check, as they depend on the moment of play.
    Game::HvBuilding* base = OnMap(this->map, tile) ? BuildingOn(this->map, tile) : 0;
    if (!base || !(base->GetString(Game::HvBuilding::BuildingId) == "B"))
    {
        return OnMap(this->map, tile) ? "not_base" : "startgoal_out_map";
    }
    if (base->GetInt(HvMapBuilding::Owner) != this->player)
    {
        return "wrong_owners";
    }
    const Util::Array<Game::HvBuilding::ProductionEntry> list = base->GetProductionList();
    if (list.IsEmpty())
    {
        return "base_produce_nothing";
    }
    for (IndexT i = 0; i < list.Size(); i++)
    {
        if (list[i].unitLetter == letter)
        {
            return 0;
        }
    }
    return "base_cant_produce";
}

bool
HvCommandCheck::LiveMoverMap::MayMoveAndAttack(int tile, bool carried) const
{
    // With carried set, the question is about the unit inside the one on the tile. When there is
    // no such unit, or no rules, the answer is true, so a gap in what is known does not refuse a
    // command.
    Game::HvUnit* unit = OnMap(this->map, tile) ? this->map->GetUnitOnTile(tile) : 0;
    if (unit && carried)
    {
        unit = unit->CarriesCargo() ? unit->GetCargo() : 0;
    }
    if (!unit || !this->rules)
    {
        return true;
    }
    return this->rules->GetMoveAndAttackValue(unit->GetString(HvMapUnit::UnitId));
}

namespace
{
/// the match played on the map model, move after move, as the replay plays it
class ModelReplay : public HvCommandCheck::MoverMap
{
public:
    explicit ModelReplay(const HvSession& match) : match(match)
    {
        this->model.SetThreatsEnabled(false);
        this->model.ownPlayer = 1;
        // Init returns 0 on success. When it fails, Check falls back to the rules without a map.
        this->ready = 0 == this->model.Init(this->match);
    }
    ~ModelReplay() override { this->model.Clear(); }

    void Play(const HvGameMove& move)
    {
        const int p = move.GetPlayer();
        // From turn 2 on, a move opens with repairs and then income, both before its commands, so
        // that the income can pay for units produced in the same move.
        if (move.GetTurnNumber() > 1)
        {
            this->model.RepairUnits(p);
            this->model.CollectIncome(p);
        }
        for (int i = 0; i < move.GetNumCommands(); i++)
        {
            // a command the model refuses changes nothing; the checks on the
            // live map refuse it when it is played
            this->model.Execute(move.GetCommand(i), p);
        }
        this->model.FinishMove(p);
    }
    int NumTiles() const override { return this->model.tiles.Size(); }
    const char* BuildRefusal(int tile, const zString& letter) const override
    {
        if (!this->model.IsPositionValid(tile))
        {
            return "startgoal_out_map";
        }
        // a base: the map's base letter, or a building that produces
        const HvMapModel::Building* b = this->model.tiles[tile].building;
        // Wider than the live map's test: a building with another letter also passes if it
        // produces something.
        if (!b || !(b->buildingLetter == "B" || !b->production.IsEmpty()))
        {
            return "not_base";
        }
        // mover is set by Check, so this must not be asked before Check has been given a move.
        if (b->owner != this->mover)
        {
            return "wrong_owners";
        }
        if (b->production.IsEmpty())
        {
            return "base_produce_nothing";
        }
        // The length test also protects strchr, which would find the terminating zero when
        // searching for an empty letter. The type must exist for this player as well as be listed.
        if (1 != letter.Length() || !b->productionLetters.IsValid() ||
            0 == strchr(b->productionLetters.Get(), letter.Get()[0]) || !this->model.FindUnitType(letter, this->mover))
        {
            return "base_cant_produce";
        }
        return 0;
    }
    bool MayMoveAndAttack(int tile, bool carried) const override
    {
        const HvMapModel::Unit* u = this->model.IsPositionValid(tile) ? this->model.tiles[tile].unit : 0;
        if (u && carried)
        {
            // May become null for an empty transporter, which the return below treats as having
            // the right.
            u = u->loadedUnit;
        }
        return !u || this->model.MayMoveAndAttack(u);
    }
    /// the move's reason, on the map when the match's map reads
    zString Check(const HvGameMove& move, bool placeAllowed)
    {
        // Set before the rules run, because they call back into BuildRefusal, which compares
        // owners with it.
        this->mover = move.GetPlayer();
        return HvCommandCheck::MoveBeyondRules(move, placeAllowed, this->ready ? this : 0);
    }

    // Held by value, so the replay works on its own copy. Declared before the model that is
    // initialised from it, so it is also destroyed after it.
    HvSession match;
    HvMapModel model;
    bool ready = false;
    int mover = 0;
};
} // namespace

//------------------------------------------------------------------------------
zString
HvCommandCheck::MoveBeyondMap(const HvSession& match, const HvGameMove& move, bool placeAllowed)
{
    // Tried first because it needs no replay; a move that breaks the plain rules is refused
    // without building a model.
    const zString plain = MoveBeyondRules(move, placeAllowed);
    if (plain.IsValid())
    {
        return plain;
    }
    ModelReplay replay(match);
    const Util::Array<HvGameTurn>& turns = replay.match.GetTurns();
    // Every move in the match is played before the check, so the match must hold the moves before
    // this one and not the move itself. If the model could not be set up, nothing is played.
    for (int t = 0; t < turns.Size() && replay.ready; t++)
    {
        for (int m = 0; m < turns[t].GetNumMoves(); m++)
        {
            replay.Play(turns[t].GetMove(m));
        }
    }
    return replay.Check(move, placeAllowed);
}

//------------------------------------------------------------------------------
zString
HvCommandCheck::MatchBeyondMap(const HvSession& match, bool placeAllowed)
{
    const Util::Array<HvGameTurn>& turns = match.GetTurns();
    for (int t = 0; t < turns.Size(); t++)
    {
        for (int m = 0; m < turns[t].GetNumMoves(); m++)
        {
            // All moves pass the plain rules before any is replayed. A breach of them in a late
            // move is therefore reported ahead of a breach of the map in an early one.
            const zString plain = MoveBeyondRules(turns[t].GetMove(m), placeAllowed);
            if (plain.IsValid())
            {
                return plain;
            }
        }
    }
    ModelReplay replay(match);
    for (int t = 0; t < turns.Size(); t++)
    {
        for (int m = 0; m < turns[t].GetNumMoves(); m++)
        {
            // Checked before it is played, so the model shows the position its predecessors left.
            // The other way round, a move would be judged by its own outcome.
            const zString why = replay.Check(turns[t].GetMove(m), placeAllowed);
            if (why.IsValid())
            {
                return why;
            }
            replay.Play(turns[t].GetMove(m));
        }
    }
    return zString();
}

//------------------------------------------------------------------------------
zString
HvCommandCheck::Report(const zString& invalidMoveText, const HvCommand& c, int player, int turn,
                       const zString& refusalText)
{
    zString text = invalidMoveText;
    zString part;
    part.Format(" Player: %d\nCommand: %d Turn #: %d\nFrom: %d To: %d\nUnit ID: ", player, c.GetType(), turn,
                c.GetFirstPosition(), c.GetSecondPosition());
    text.Append(part);
    // The unit text comes from the command as it stands, so it goes through QuotedText and is
    // appended apart from the formatted numbers.
    text.Append(Core::QuotedText(c.GetUnitText().Get()).Get());
    part.Format("\nOwner: %d\nError: ", c.GetThirdNumber());
    text.Append(part);
    text.Append(refusalText);
    return text;
}

//------------------------------------------------------------------------------
int
HvCommandCheck::FindNearestFreeTile(HvLiveMap* map, int tile, const zString& letter)
{
    if (!map || !OnMap(map, tile))
    {
        return -1;
    }
    const int w = map->GetMapWidth();
    int best = -1;
    Util::Array<int> nearest;
    for (int i = 0; i < map->GetNumTiles(); i++)
    {
        HvMapTile* t = map->GetTile(i);
        // A free tile has no unit and no building, and its terrain is one this letter can enter.
        // The given tile takes part too and wins with distance 0 if it is free.
        if (t->unit.isvalid() || t->building.isvalid() || !t->terrain.isvalid() ||
            -1 == map->GetTerrainMoveCostForUnit(t->terrain->GetString(Game::HvTerrain::TerrainName), letter))
        {
            continue;
        }
        const int d = abs(i % w - tile % w) + abs(i / w - tile / w);
        // A nearer tile throws away the ones collected so far, and equals are added after it:
        // distances 3, 2, 2, 4 leave the two tiles at distance 2.
        if (best < 0 || d < best)
        {
            best = d;
            nearest.Clear();
        }
        if (d == best)
        {
            nearest.Append(i);
        }
    }
    if (nearest.IsEmpty())
    {
        return -1;
    }
    // Chooses among equally near tiles by scaling the random number to the last index: with 4
    // tiles, a number halfway up gives 1.5 and so index 1. A single tile gives 0.
    const int pick = (int)((float)Util::Rand() / (float)Util::RandMax * (float)(nearest.Size() - 1));
    // The cap keeps the index inside the array should float rounding carry it too far.
    return nearest[pick < nearest.Size() ? pick : nearest.Size() - 1];
}
