#pragma once
//------------------------------------------------------------------------------
//  hvselfplay.h
//
//  Checks shared by the matches the computer opponents play on the bundled
//  maps: a referee model that replays every move, the round trip of a
//  client's session, and the shape of a move.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <ctype.h>
#include <string>
#include "game/clients/hvgameclient.h"
#include "game/gamekernel/hvgamemove.h"
#include "game/gamekernel/hvgameturn.h"
#include "game/gamekernel/hvmapmodel.h"
#include "tests/game/hvbundledmatch.h"
#include "tests/support/coreserver.h"

namespace BundledMatch
{
#if defined(__SANITIZE_ADDRESS__)
const bool kSanitized = true;
#else
const bool kSanitized = false;
#endif

/// an independent model that plays each move as the replay would;
/// every command must pass without refusal
class Referee
{
public:
    Referee(const std::string& mapFile)
    {
        EXPECT_TRUE(MakeSession(this->session, mapFile, 3, 3));
        this->model.SetThreatsEnabled(false);
        this->model.ownPlayer = 1;
        EXPECT_EQ(0, this->model.Init(this->session));
    }
    ~Referee() { this->model.Clear(); }

    /// `laterTurn`: the move is not in the first turn (repair and income first)
    void Play(const HvGameMove& move, int player, bool laterTurn, const std::string& label)
    {
        if (laterTurn)
        {
            this->model.RepairUnits(player);
            this->model.CollectIncome(player);
        }
        for (int i = 0; i < move.GetNumCommands(); i++)
        {
            const HvCommand& cmd = move.GetCommand(i);
            EXPECT_EQ(0, this->model.Execute(cmd, player))
                << label << " command " << i << ": " << Str(cmd.ToString());
        }
        this->model.FinishMove(player);
    }

    HvSession session;
    HvMapModel model;
};

/// whether a side still has a unit and, on a map with headquarters, one of
/// its own, as the model shows it
inline bool
SideAlive(HvMapModel& model, int player)
{
    int saved = model.ownPlayer;
    model.ownPlayer = player;
    bool alive = !model.GetUnits(1, 0, 0).IsEmpty() &&
                 (model.GetBuildings(0, 3, 0).IsEmpty() || !model.GetBuildings(1, 3, 0).IsEmpty());
    model.ownPlayer = saved;
    return alive;
}

/// one move by a client: it reads the session, takes five calls to move,
/// and the session it hands back reads into `next` with code 0
inline bool
ClientMove(Client::HvGameClient& c, const HvSession& session, HvSession& next, const std::string& label)
{
    EXPECT_EQ(0, c.ReadSession(session.Write()));
    int calls = 0;
    while (!c.ComputeMove(zString()) && calls < 100) calls++;
    EXPECT_EQ(5, calls) << label;
    int code = next.Read(c.WriteSession());
    EXPECT_EQ(0, code) << label;
    return 0 == code;
}

/// a move has commands and ends with the end command; false when empty
inline bool
CheckEndsWithEndMove(const HvGameMove& move)
{
    EXPECT_GT(move.GetNumCommands(), 0);
    if (move.GetNumCommands() == 0) return false;
    EXPECT_EQ(HvCommand::EndMove, move.GetCommand(move.GetNumCommands() - 1).GetType());
    return true;
}

/// open the next turn once both sides have moved
inline void
AdvanceTurn(HvSession& session)
{
    if (session.IsTurnComplete())
    {
        HvGameTurn t;
        t.SetTurnNumber(session.GetNumTurns() + 1);
        session.GetTurns().Append(t);
    }
}

/// test name for a map file: its stem, other than letters and digits as '_'
inline std::string
MapTestName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string n = info.param.substr(0, info.param.find('.'));
    for (char& ch : n)
        if (!isalnum((unsigned char)ch)) ch = '_';
    return n;
}

/// a match per bundled map; the clients log through the console
class MapMatch : public ::testing::TestWithParam<std::string>
{
protected:
    void SetUp() override { TestSupport::OpenCoreServer(); }
    void TearDown() override { TestSupport::ReleaseCoreServer(); }
};
} // namespace BundledMatch
