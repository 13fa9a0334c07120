#pragma once
//------------------------------------------------------------------------------
/**
    Small positions for the computer opponent's sector map, on the map model
    fixture's types and rule tables (with H made a headquarters), and the
    helpers that read a planned move back.
*/
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#include "game/clients/ai/hvsectormap.h"
#include "game/gamekernel/hvgameturn.h"
#include "game/gamekernel/hvunittype.h"
#include "tests/game/hvmapmodelfixture.h"

namespace HvSectorTest
{
/// a session on the drawn map with turn 1 open, replayed for the player
inline void
Load(HvSession& session, HvSectorMap& sm, const std::vector<std::string>& rows, const std::string& buildings,
     const std::string& units, const std::string& basis, int player = 1)
{
    HvModelTest::FillSession(session, rows, buildings, units, basis);
    // H is a headquarters here
    session.GetMap().buildingTypes[0].SetBuildingBaseType(3);
    if (session.GetTurns().IsEmpty())
    {
        HvGameTurn first;
        first.SetTurnNumber(1);
        session.GetTurns().Append(first);
    }
    sm.player = sm.model.ownPlayer = player;
    ASSERT_EQ(0, sm.ReplayHistory(session));
}

/// what ComputeMove does before its planning steps: unit-type maxima,
/// threat lists and the sector grid
inline void
Prepare(HvSectorMap& sm)
{
    sm.maxMovePoints = sm.GetMaxMovePoints();
    sm.maxAttackRange = sm.GetMaxAttackRange();
    sm.model.UpdateThreats(sm.player);
    sm.BuildSectors();
}

/// structure points by tile, written "tile=points tile=points"
inline void
SetPoints(HvSectorMap& sm, const std::string& text)
{
    std::istringstream in(text);
    std::string item;
    while (in >> item)
    {
        size_t eq = item.find('=');
        ASSERT_NE(std::string::npos, eq) << item;
        int tile = std::stoi(item.substr(0, eq));
        HvMapModel::Unit* u = sm.model.IsPositionValid(tile) ? sm.model.Map(tile).unit : 0;
        ASSERT_NE(nullptr, u) << "no unit on " << tile;
        u->structurePoints = std::stoi(item.substr(eq + 1));
    }
}

inline void
SetMoney(HvSectorMap& sm, int player, int money)
{
    sm.model.AddMoney(player, money - sm.model.GetMoney(player));
}

/// the move's commands as their texts, separated by blanks
inline std::string
Commands(const HvGameMove& move)
{
    std::string s;
    for (int i = 0; i < move.GetNumCommands(); i++)
    {
        if (i) s += " ";
        s += HvModelTest::Str(move.GetCommand(i).ToString());
    }
    return s;
}

/// one position: its session, the sector map replayed on it for player 1
/// and the move that the planning steps write into
struct Position
{
    /// load; prepare too unless the caller changes the position first
    void Set(const std::vector<std::string>& rows, const std::string& buildings, const std::string& units,
             const std::string& basis, bool prepare = true)
    {
        Load(this->session, this->sm, rows, buildings, units, basis);
        if (prepare) Prepare(this->sm);
    }
    std::string Commands() const { return HvSectorTest::Commands(this->move); }

    HvSession session;
    HvSectorMap sm;
    HvGameMove move;
};
} // namespace HvSectorTest
