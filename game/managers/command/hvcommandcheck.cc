//------------------------------------------------------------------------------
//  hvcommandcheck.cc
//------------------------------------------------------------------------------
#include "game/managers/command/hvcommandcheck.h"
#include <cstdlib>
#include <cstring>
#include "foundation/util/random.h"
#include "game/entities/hvbuilding.h"
#include "game/entities/hvterrain.h"
#include "game/entities/hvunit.h"
#include "game/managers/render/hvlivemap.h"

const char* const HvCommandCheck::BlockedUnloadTerrain = "BCDQUVWXZ";

namespace
{
bool
OnMap(const HvLiveMap* map, int tile)
{
    return tile >= 0 && tile < map->GetNumTiles();
}

bool
Alive(Game::HvUnit* unit)
{
    return unit && unit->GetInt(HvMapUnit::UnitStructurePoints) > 0;
}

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

/// a unit that finished this turn; for an action, one whose latest command
/// of this move brought it onto its tile by a move may still act
bool
HasFinished(Game::HvUnit* unit, int tile, const HvCommandCheck::Situation& s, bool action)
{
    if (0 != unit->GetMarkerState())
    {
        return false;
    }
    for (int i = (s.earlier && action) ? s.numEarlier - 1 : -1; i >= 0; i--)
    {
        const HvCommand& e = (*s.earlier)[i];
        if (e.GetFirstPosition() == tile || e.GetSecondPosition() == tile)
        {
            return !(HvCommand::Move == e.GetType() && e.GetSecondPosition() == tile);
        }
    }
    return true;
}

/// the failing test's key
bool
Refuse(zString& key, const char* reason)
{
    key = reason;
    return false;
}
} // namespace

//------------------------------------------------------------------------------
bool
HvCommandCheck::Check(const HvCommand& c, const Situation& s, zString& key)
{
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
    if (s.humanMove && from == to)
    {
        return true;
    }
    if (Alive(s.map->GetUnitOnTile(to)))
    {
        return Refuse(key, "unit_at_goal");
    }
    if (!this->InRange(HvRangeGrid::MoveRange, unit, to))
    {
        return Refuse(key, "path_out_range");
    }
    if (HasFinished(unit, from, s, false))
    {
        return Refuse(key, "already_moved");
    }
    return true;
}

//------------------------------------------------------------------------------
bool
HvCommandCheck::CheckEndAction(const HvCommand& c, const Situation& s, zString& key)
{
    if (!OnMap(s.map, c.GetFirstPosition()))
    {
        return Refuse(key, "startgoal_out_map");
    }
    if (0 == s.map->GetUnitOnTile(c.GetFirstPosition()))
    {
        return Refuse(key, "units_not_there");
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
    const int owner = unit->GetInt(HvMapUnit::Owner);
    if (owner != s.currentPlayer || transporter->GetInt(HvMapUnit::Owner) != owner)
    {
        return Refuse(key, "wrong_owners");
    }
    if (strcmp(unit->GetString(HvMapUnit::UnitId).Get(), "C") >= 0 || !IsTransporter(transporter))
    {
        return Refuse(key, "wrong_units");
    }
    if (!this->InRange(HvRangeGrid::MoveRange, unit, to))
    {
        return Refuse(key, "unit_too_far_away");
    }
    if (transporter->CarriesCargo())
    {
        return Refuse(key, "transporterFull");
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
    if (!transporter->CarriesCargo() || 0 == transporter->GetCargo())
    {
        return Refuse(key, "units_not_there");
    }
    const int w = s.map->GetMapWidth();
    if (abs(from % w - to % w) + abs(from / w - to / w) != 1)
    {
        return Refuse(key, "unit_too_far_away");
    }
    HvMapTile* target = s.map->GetTile(to);
    zString letter = target->terrain.isvalid() ? target->terrain->GetString(Game::HvTerrain::TerrainId) : zString("U");
    if (letter.IsEmpty() || strchr(BlockedUnloadTerrain, letter.Get()[0]))
    {
        return Refuse(key, "unit_too_far_away");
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
    if (HasFinished(attacker, from, s, true))
    {
        return Refuse(key, "already_moved");
    }
    return true;
}

//------------------------------------------------------------------------------
bool
HvCommandCheck::CheckOccupy(const HvCommand& c, const Situation& s, zString& key)
{
    const int from = c.GetFirstPosition();
    if (!OnMap(s.map, from) || !OnMap(s.map, c.GetSecondPosition()))
    {
        return Refuse(key, "startgoal_out_map");
    }
    Game::HvBuilding* building = BuildingOn(s.map, from);
    Game::HvUnit* unit = s.map->GetUnitOnTile(from);
    if (!building || !Alive(unit))
    {
        return Refuse(key, "units_not_there");
    }
    const int owner = unit->GetInt(HvMapUnit::Owner);
    if (owner != s.currentPlayer || building->GetInt(HvMapBuilding::Owner) == owner)
    {
        return Refuse(key, "wrong_owners");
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
zString
HvCommandCheck::Report(const zString& invalidMoveText, const HvCommand& c, int player, int turn,
                       const zString& refusalText)
{
    zString text = invalidMoveText;
    zString part;
    part.Format(" Player: %d\nCommand: %d Turn #: %d\nFrom: %d To: %d\nUnit ID: ", player, c.GetType(), turn,
                c.GetFirstPosition(), c.GetSecondPosition());
    text.Append(part);
    text.Append(c.GetUnitText());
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
        if (t->unit.isvalid() || t->building.isvalid() || !t->terrain.isvalid() ||
            -1 == map->GetTerrainMoveCostForUnit(t->terrain->GetString(Game::HvTerrain::TerrainName), letter))
        {
            continue;
        }
        const int d = abs(i % w - tile % w) + abs(i / w - tile / w);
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
    const int pick = (int)((float)Util::Rand() / (float)Util::RandMax * (float)(nearest.Size() - 1));
    return nearest[pick < nearest.Size() ? pick : nearest.Size() - 1];
}
