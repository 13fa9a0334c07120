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
#include <string.h>
#include <stdlib.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "game/clients/hvgameclient.h"
#include "game/gamekernel/hvgamemove.h"
#include "game/gamekernel/hvgameturn.h"
#include "game/gamekernel/hvmapmodel.h"
#include "tests/game/hvbundledmatch.h"
#include "tests/support/coreserver.h"
#include "tests/support/sha256.h"
#include "platform/system/sanitizer.h"

namespace BundledMatch
{
#if HALVANE_ASAN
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
/// `text`, when given, receives the session text the client hands back
inline bool
ClientMove(Client::HvGameClient& c, const HvSession& session, HvSession& next, const std::string& label,
           std::string* text = nullptr)
{
    EXPECT_EQ(0, c.ReadSession(session.Write()));
    int calls = 0;
    while (!c.ComputeMove(zString()) && calls < 100) calls++;
    EXPECT_EQ(5, calls) << label;
    zString handed = c.WriteSession();
    if (text) *text = Str(handed);
    int code = next.Read(handed);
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

/// the model brought to where the live hand-over after PLAYER's move in
/// TURN leaves the match: the next player's units repaired and his income
/// taken, from his second turn on
inline void
StartNextPlayer(HvMapModel& model, int player, int turn)
{
    if ((1 == player ? turn : turn + 1) > 1)
    {
        model.RepairUnits(3 - player);
        model.CollectIncome(3 - player);
    }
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

/// The session texts of a recorded match, one line per move:
/// "<move> <player> <commands> <SHA-256 of the session text handed back>".
/// Each move played is compared with its line, so a shorter run (under the
/// sanitizers) checks the start of the match. With HALVANE_RECORD_SELFPLAY=1
/// the lines are written afresh into tests/data/selfplay/<name>.txt.
class MatchRecord
{
public:
    explicit MatchRecord(const std::string& name) :
        name(name),
        path(Root() + "tests/data/selfplay/" + name + ".txt")
    {
        const char* rec = getenv("HALVANE_RECORD_SELFPLAY");
        this->recording = rec && 0 == strcmp(rec, "1");
        if (this->recording) return;
        std::ifstream in(this->path);
        EXPECT_TRUE(in.good()) << "no recording " << this->path << " (HALVANE_RECORD_SELFPLAY=1 makes one)";
        std::string line;
        while (std::getline(in, line))
        {
            if (!line.empty()) this->lines.push_back(line);
        }
    }

    /// compare one move; only the first difference is reported
    void Check(int index, int player, const HvGameMove& move, const std::string& sessionText)
    {
        std::ostringstream line;
        line << index << " " << player << " " << move.GetNumCommands() << " " << TestSupport::Sha256Hex(sessionText);
        if (this->recording)
        {
            this->lines.push_back(line.str());
            return;
        }
        if (this->differs) return;
        if (index >= (int)this->lines.size())
        {
            ADD_FAILURE() << this->name << ": move " << index << " played beyond the " << this->lines.size()
                          << " recorded moves";
            this->differs = true;
            return;
        }
        if (this->lines[index] != line.str())
        {
            ADD_FAILURE() << this->name << ": move " << index << " (player " << player
                          << ") gives another session text than recorded\n  recorded: " << this->lines[index]
                          << "\n  played:   " << line.str() << "\n  the move: " << Str(move.ToString());
            this->differs = true;
        }
    }

    /// `complete`: the whole match was played, so it must be as long as recorded
    void Finish(int moves, bool complete)
    {
        if (this->recording)
        {
            std::ofstream out(this->path, std::ios::binary | std::ios::trunc);
            for (const std::string& l : this->lines) out << l << "\n";
            EXPECT_TRUE(out.good()) << "could not write " << this->path;
            return;
        }
        if (complete && !this->differs)
        {
            EXPECT_EQ((int)this->lines.size(), moves) << this->name << ": the match ended after another number of moves";
        }
    }

private:
    std::string name;
    std::string path;
    bool recording = false;
    bool differs = false;
    std::vector<std::string> lines;
};

/// a map file's stem, other than letters and digits as '_'
inline std::string
MapStem(const std::string& mapFile)
{
    std::string n = mapFile.substr(0, mapFile.find('.'));
    for (char& ch : n)
        if (!isalnum((unsigned char)ch)) ch = '_';
    return n;
}

/// test name for a map file
inline std::string
MapTestName(const ::testing::TestParamInfo<std::string>& info)
{
    return MapStem(info.param);
}

/// a match per bundled map; the clients log through the console
class MapMatch : public ::testing::TestWithParam<std::string>
{
protected:
    void SetUp() override { TestSupport::OpenCoreServer(); }
    void TearDown() override { TestSupport::ReleaseCoreServer(); }
};
} // namespace BundledMatch
