//------------------------------------------------------------------------------
//  The command manager's playing of other players' moves on the live map:
//  the report of a refused computer command, hostile remote and replayed
//  moves, the replay of recorded turns, the turn hand-over, the end of the
//  match and the campaign's reinforcements.
//------------------------------------------------------------------------------
#include <algorithm>
#include "hvturnsfixture.h"

// kept to this file: the test files are compiled in batches
namespace hvcommandturns_test
{

using namespace HvTurnsTest;

namespace
{
int finishedMoves = 0;
void
CountFinished(bool)
{
    finishedMoves++;
}

class HvCommandTurnsTest : public CommandFixture
{
public:
    void SetUp() override
    {
        CommandFixture::SetUp();
        finishedMoves = 0;
    }
    /// player 1's guardian on 23, player 2's on 78
    void StartDuel()
    {
        MapSection m;
        m.buildings = "46A1-88B2";
        m.basis = "88*AB";
        m.units = "23A1-78A2";
        this->Start(m);
    }
    std::string Report(const char* reasonKey, int player, int type, int turn, int from, int to)
    {
        return this->Text("kiInvalidMove") + " Player: " + std::to_string(player) + "\nCommand: " +
               std::to_string(type) + " Turn #: " + std::to_string(turn) + "\nFrom: " + std::to_string(from) +
               " To: " + std::to_string(to) + "\nUnit ID: NONE\nOwner: -1\nError: " +
               (reasonKey ? this->Text(reasonKey) : std::string());
    }
};
} // namespace

//------------------------------------------------------------------------------
// An external program's move off the map: the report names the player, the
// command, the turn of the match's last move and the reason; confirmed, the
// match is left for the main screen.
TEST_F(HvCommandTurnsTest, RefusedComputerCommandIsReportedAndLeavesTheMatch)
{
    this->StartDuel();
    this->session.clientTypes[1] = 4;
    this->session.currentPlayer = 2;
    this->session.AddMove(1, 1, { { 9, -1, -1 } });
    this->session.AddMove(3, 1, { { 9, -1, -1 } });
    HvCommand c;
    c.Set(1, 12, 9999, -1, "NONE");
    EXPECT_FALSE(this->commands->CheckAiCommand(c));
    ASSERT_EQ(1u, this->windows.boxes.size());
    EXPECT_EQ(this->Report("startgoal_out_map", 2, 1, 3, 12, 9999), this->windows.boxes[0]);
    EXPECT_EQ(21, this->commands->GetState());
    this->Frames(2);
    EXPECT_EQ(0, this->app.mainScreen) << "waits for the confirmation";
    this->windows.answer = 1;
    this->Frames(1);
    EXPECT_EQ(1, this->app.mainScreen);
}

TEST_F(HvCommandTurnsTest, CommandTypesWithoutChecksEndInAnEmptyReason)
{
    this->StartDuel();
    this->session.clientTypes[0] = 3;
    for (int type : { 0, 10, 11, -1, -7 })
    {
        this->windows.boxes.clear();
        HvCommand c;
        c.Set(type, 21, 20, -1, "NONE");
        EXPECT_FALSE(this->commands->CheckAiCommand(c)) << type;
        ASSERT_EQ(1u, this->windows.boxes.size()) << type;
        EXPECT_EQ(this->Report(0, 1, type, -1, 21, 20), this->windows.boxes[0]) << "no move yet: turn -1";
    }
    // a human's commands pass unchecked; 8 and 9 always
    for (int client : { 1, 2 })
    {
        this->session.clientTypes[0] = client;
        HvCommand c;
        c.Set(1, 12, 9999, -1, "NONE");
        EXPECT_TRUE(this->commands->CheckAiCommand(c));
    }
    this->session.clientTypes[0] = 3;
    HvCommand end;
    end.Set(9, -1, -1, -1, "NONE");
    EXPECT_TRUE(this->commands->CheckAiCommand(end));
}

//------------------------------------------------------------------------------
// Crafted commands in a remote player's move or a replayed match stop the
// playback with a message in the player's words, the refused command in the
// log; the map stays as it was, and once confirmed the match is left for the
// main screen.
TEST_F(HvCommandTurnsTest, HostileRemoteAndReplayedCommandsAreRefused)
{
    struct Case
    {
        const char* what;
        std::array<int, 3> command;
        const char* reason;
    };
    const Case cases[] = {
        { "tile off the map", { 1, 78, 9999 }, "startgoal_out_map" },
        { "negative tile", { 1, -5, 77 }, "startgoal_out_map" },
        { "the other player's unit", { 1, 23, 24 }, "wrong_owners" },
        { "a placed unit outside a campaign", { 11, 70, -1 }, "wrong_units" },
        { "attack on a far unit", { 5, 78, 23 }, "out_attack_range" },
        { "unloading without a transporter", { 4, 78, 77 }, "not_tranporter" },
    };
    for (bool replay : { false, true })
    {
        for (const Case& c : cases)
        {
            this->StartDuel();
            this->session.Clear();
            this->session.sessionType = "Remote";
            this->session.clientTypes[1] = 2;
            this->windows.boxes.clear();
            const std::string before = this->TileTable();
            if (replay)
            {
                this->session.currentPlayer = 2;
                this->session.AddMove(1, 2, { c.command, { 1, 70, 71 }, { 9, -1, -1 } });
                this->commands->StartReplay(true, true, 1);
                this->Frames(3);
                EXPECT_FALSE(this->commands->IsReplayingTurns()) << c.what;
            }
            else
            {
                this->session.currentPlayer = 2;
                this->commands->PlayClientMove(CountFinished, Queue({ c.command, { 1, 70, 71 } }, false));
                this->Frames(6);
            }
            EXPECT_EQ(before, this->TileTable()) << c.what << (replay ? " (replay)" : "");
            EXPECT_FALSE(this->commands->IsRunningCommandList()) << c.what;
            EXPECT_EQ(21, this->commands->GetState()) << c.what;
            EXPECT_EQ(0, finishedMoves) << "the move is not reported as played: " << c.what;
            // the player reads it in his words; the command and its reason go to the log
            ASSERT_EQ(1u, this->windows.boxes.size()) << c.what;
            EXPECT_EQ(this->Text(replay ? "mp_match_refused" : "mp_move_refused"), this->windows.boxes[0]);
            const std::string error = "Error: " + (c.reason ? this->Text(c.reason) : std::string()) + "\n";
            EXPECT_NE(std::string::npos, this->console->text.find(error)) << this->console->text;
            this->console->text.clear();
            // confirmed, the match is left for the main screen
            const int left = this->app.mainScreen;
            this->windows.answer = 1;
            this->Frames(1);
            EXPECT_EQ(left + 1, this->app.mainScreen) << c.what;
            EXPECT_EQ(0, this->commands->GetState()) << c.what;
        }
    }
}

//------------------------------------------------------------------------------
// A move that holds more than the rules let one move hold (240 attacks
// on one unit) is refused whole before its first command is played, on
// every road: a remote player's move, a replayed match and a program's move;
// a move within the rules plays through, each unit's own commands once.
TEST_F(HvCommandTurnsTest, MoveBeyondTheRulesIsRefusedBeforeAnyCommandIsPlayed)
{
    std::vector<std::array<int, 3>> endActions(240, std::array<int, 3>{ 5, 78, 79 });
    endActions.push_back({ 9, -1, -1 });
    HvCommandQueue tooLong;
    for (const std::array<int, 3>& c : endActions)
    {
        HvCommand command;
        command.Set(c[0], c[1], c[2], -1, "NONE");
        tooLong.commands.Append(command);
    }
    for (const char* road : { "remote", "replay", "program" })
    {
        this->StartDuel();
        this->session.Clear();
        this->session.sessionType = "Remote";
        this->session.clientTypes[1] = std::string("program") == road ? 4 : 2;
        this->session.currentPlayer = 2;
        this->windows.boxes.clear();
        this->console->text.clear();
        ASSERT_EQ(1, this->Unit(78)->GetMarkerState());
        if (std::string("replay") == road)
        {
            this->session.AddMove(1, 2, {});
            this->session.turns[0].GetMove(0).GetCommands() = tooLong.commands;
            this->commands->StartReplay(true, true, 1);
        }
        else
        {
            tooLong.instant = false;
            this->commands->PlayClientMove(CountFinished, tooLong);
        }
        this->Frames(3);
        EXPECT_EQ(1, this->Unit(78)->GetMarkerState()) << "not even the first command is played: " << road;
        EXPECT_EQ(21, this->commands->GetState()) << road;
        EXPECT_EQ(0, finishedMoves) << road;
        ASSERT_EQ(1u, this->windows.boxes.size()) << road;
        if (std::string("program") == road)
        {
            EXPECT_EQ(this->Report("already_moved", 2, 5, -1, 78, 79), this->windows.boxes[0]);
        }
        else
        {
            EXPECT_EQ(this->Text(std::string("replay") == road ? "mp_match_refused" : "mp_move_refused"),
                      this->windows.boxes[0]);
            EXPECT_NE(std::string::npos, this->console->text.find("Error: " + this->Text("already_moved")))
                << this->console->text;
        }
    }
    // within the rules: the unit ends its action once, the move is played
    this->StartDuel();
    this->session.Clear();
    this->session.sessionType = "Remote";
    this->session.clientTypes[1] = 2;
    this->session.currentPlayer = 2;
    this->windows.boxes.clear();
    this->commands->PlayClientMove(CountFinished, Queue({ { 1, 78, 77 }, { 2, 77, 77 }, { 9, -1, -1 } }, true));
    EXPECT_TRUE(this->windows.boxes.empty());
    EXPECT_EQ(1, finishedMoves);
    ASSERT_TRUE(this->Unit(77) && !this->Unit(78));
}

//------------------------------------------------------------------------------
// Three turns of two moves: the first five are played at once inside
// StartReplay, the sixth frame by frame; the round counter follows.
TEST_F(HvCommandTurnsTest, ReplayPlaysAllButTheLastMoveAtOnce)
{
    this->StartDuel();
    this->commands->blitzMove = true;
    const int p1[] = { 23, 24, 25, 26 }, p2[] = { 78, 77, 76, 75 };
    for (int turn = 1; turn <= 3; turn++)
    {
        this->session.AddMove(turn, 1, { { 1, p1[turn - 1], p1[turn] }, { 9, -1, -1 } });
        this->session.AddMove(turn, 2, { { 1, p2[turn - 1], p2[turn] }, { 9, -1, -1 } });
    }
    this->commands->StartReplay(true, true, 1);
    EXPECT_EQ(nullptr, this->Unit(23));
    EXPECT_NE(nullptr, this->Unit(26)) << "player 1's three moves";
    EXPECT_NE(nullptr, this->Unit(76)) << "player 2's first two moves, the third to come";
    EXPECT_EQ((std::vector<int>{ 1, 2, 3 }), this->session.rounds);
    EXPECT_TRUE(this->commands->IsReplayingTurns());
    EXPECT_TRUE(this->commands->IsRunningCommandList());
    EXPECT_EQ(2, this->session.currentPlayer);
    EXPECT_EQ(0, this->session.movesDone);

    this->Frames(12);
    EXPECT_EQ(nullptr, this->Unit(76));
    EXPECT_NE(nullptr, this->Unit(75));
    EXPECT_EQ((std::vector<int>{ 1, 2, 3, 4 }), this->session.rounds);
    EXPECT_EQ(1, this->session.movesDone);
    EXPECT_FALSE(this->commands->IsReplayingTurns());
    EXPECT_EQ(1, this->session.currentPlayer) << "the last end of move handed over";
    EXPECT_EQ(0u, this->session.appended.Size()) << "played commands are not recorded again";
}

TEST_F(HvCommandTurnsTest, SingleRecordedMoveIsAnimatedAndEmptyTurnsArePassedOver)
{
    this->StartDuel();
    this->commands->blitzMove = true;
    this->session.AddMove(1, 1, { { 1, 23, 24 }, { 9, -1, -1 } });
    this->commands->StartReplay(true, true, 1);
    EXPECT_NE(nullptr, this->Unit(23)) << "the only move is the last one";
    this->Frames(12);
    EXPECT_NE(nullptr, this->Unit(24));
    EXPECT_EQ(1, this->session.movesDone);

    // turn 2 holds no move: turns 1 and 3 are still played
    this->StartDuel();
    this->session.Clear();
    this->commands->blitzMove = true;
    this->session.AddMove(1, 1, { { 1, 23, 24 }, { 9, -1, -1 } });
    this->session.AddMove(1, 2, { { 1, 78, 77 }, { 9, -1, -1 } });
    this->session.AddMove(3, 1, { { 1, 24, 25 }, { 9, -1, -1 } });
    this->session.AddMove(3, 2, { { 1, 77, 76 }, { 9, -1, -1 } });
    ASSERT_EQ(0, this->session.turns[1].GetNumMoves());
    this->commands->StartReplay(true, true, 1);
    EXPECT_NE(nullptr, this->Unit(25));
    EXPECT_TRUE(this->commands->IsReplayingTurns());
    this->Frames(12);
    EXPECT_NE(nullptr, this->Unit(76));
    EXPECT_EQ((std::vector<int>{ 1, 2, 3, 4 }), this->session.rounds);
    EXPECT_EQ(1, this->session.movesDone);
}

//------------------------------------------------------------------------------
// 400 instant moves follow one another in a loop: the stack does not grow
// with the length of the match.
TEST_F(HvCommandTurnsTest, LongReplayKeepsTheStackFlat)
{
    this->StartDuel();
    for (int turn = 1; turn <= 200; turn++)
    {
        const bool out = (turn % 2) == 1;
        this->session.AddMove(turn, 1, { { 1, out ? 23 : 24, out ? 24 : 23 }, { 9, -1, -1 } });
        this->session.AddMove(turn, 2, { { 1, out ? 78 : 77, out ? 77 : 78 }, { 9, -1, -1 } });
    }
    this->commands->StartReplay(true, true, 1);
    ASSERT_EQ(200u, this->session.rounds.size());
    EXPECT_NE(nullptr, this->Unit(23)) << "player 1 back on 23 after 200 turns";
    EXPECT_NE(nullptr, this->Unit(77)) << "player 2's last move still to come";
    const auto [low, high] = std::minmax_element(this->session.stackDepths.begin(), this->session.stackDepths.end());
    EXPECT_LT(*high - *low, 4096u) << "the stack grew with the replayed moves";
}

//------------------------------------------------------------------------------
// The hand-over: units ready again, the player's round counted, no income on
// a player's first turn, income and repairs on its own buildings after.
TEST_F(HvCommandTurnsTest, HandOverGivesIncomeAndRepairsFromTheSecondTurnOn)
{
    MapSection m;
    m.buildings = "46A1-88B2";
    m.basis = "88*AB";
    m.units = "46A1-78A2-23D1-33A1";
    this->Start(m);
    Game::HvUnit* damaged = this->Unit(46);
    damaged->SetInt(HvMapUnit::UnitStructurePoints, 50);
    Game::HvUnit* transporter = this->Unit(23);
    Game::HvUnit* cargo = this->Unit(33);
    transporter->Load(cargo);
    this->map->RemoveUnitFromTile(33);
    HvPlayerState& first = this->map->GetPlayer(1);
    HvPlayerState& second = this->map->GetPlayer(2);
    const int money1 = first.GetMoney(), money2 = second.GetMoney();

    this->commands->SetUnitFinished(damaged);
    this->commands->SetUnitFinished(transporter);
    EXPECT_EQ(0, damaged->GetMarkerState());
    EXPECT_EQ(0, cargo->GetMarkerState()) << "finished with its transporter";
    this->commands->BeginTurn(false);
    EXPECT_EQ(1, damaged->GetMarkerState());
    EXPECT_EQ(1, transporter->GetMarkerState());
    EXPECT_EQ(0, cargo->GetMarkerState()) << "cargo stays unready";
    EXPECT_EQ(2, this->session.currentPlayer);
    EXPECT_EQ(1, first.GetTurnsCompleted());
    EXPECT_EQ(1, this->shell.stats.roundsPlayed);
    EXPECT_EQ(money2, second.GetMoney()) << "player 2's first turn";
    EXPECT_EQ(50, damaged->GetInt(HvMapUnit::UnitStructurePoints));

    this->commands->BeginTurn(false);
    EXPECT_EQ(1, this->session.currentPlayer);
    EXPECT_EQ(1, second.GetTurnsCompleted());
    EXPECT_EQ(1, this->shell.stats.roundsPlayed);
    EXPECT_EQ(money1 + 1000, first.GetMoney()) << "the city's income";
    EXPECT_EQ(70, damaged->GetInt(HvMapUnit::UnitStructurePoints)) << "repaired on its own city";

    // a computer's end of move: only the UI part, no bookkeeping
    this->commands->BeginTurn(true);
    EXPECT_EQ(1, this->session.currentPlayer);
    EXPECT_EQ(1, first.GetTurnsCompleted());
    // in a remote match the played end of move hands over at once
    this->session.sessionType = "Remote";
    this->commands->BeginTurn(true);
    EXPECT_EQ(2, this->session.currentPlayer);
}

//------------------------------------------------------------------------------
// The jingle and the text at the end of the match.
TEST_F(HvCommandTurnsTest, EndOfMatchJingleAndWinnerText)
{
    this->StartDuel();
    struct Case
    {
        int type1, type2, loser;
        const char* jingle;
    };
    const Case cases[] = {
        { 1, 3, 1, "jingle_game_lost" }, { 1, 3, 2, "jingle_game_won" }, { 3, 1, 2, "jingle_game_lost" },
        { 4, 1, 2, "jingle_game_lost" }, { 1, 4, 1, "jingle_game_lost" }, { 1, 4, 2, "jingle_game_won" },
        { 1, 1, 1, "jingle_game_won" },  { 1, 2, 1, "jingle_game_won" },  { 3, 4, 1, "jingle_game_won" },
    };
    for (const Case& c : cases)
    {
        this->sounds.log.clear();
        this->session.clientTypes[0] = c.type1;
        this->session.clientTypes[1] = c.type2;
        this->commands->EndMatch(c.loser);
        EXPECT_EQ(15, this->commands->GetState());
        ASSERT_FALSE(this->sounds.log.empty());
        EXPECT_EQ(std::string("play 0 ") + c.jingle, this->sounds.log.back())
            << c.type1 << " " << c.type2 << " loser " << c.loser;
        EXPECT_EQ("stop 1 gameMusic", this->sounds.log[0]);
        EXPECT_EQ("stop 1 ambience", this->sounds.log[1]);
    }
    EXPECT_TRUE(this->session.stopped);

    this->windows.boxes.clear();
    this->session.names[1] = "%s {1:i}";
    this->commands->EndMatch(1);
    this->session.names[0] = "Tav";
    this->commands->EndMatch(2);
    this->match.mode = HvMatchServices::Campaign;
    this->commands->EndMatch(2);
    ASSERT_EQ(3u, this->windows.boxes.size());
    EXPECT_EQ("%s {1:i} has won the match.", this->windows.boxes[0]) << "the name is no format";
    EXPECT_EQ("Tav has won the match.", this->windows.boxes[1]);
    EXPECT_EQ(this->Text("you_win"), this->windows.boxes[2]);
}

//------------------------------------------------------------------------------
// After the winner's message box: a won campaign chapter goes through its
// debriefing to the achievements' chapter result; player 1's other wins
// are evaluated by the achievements, every other end shows the evaluation
// itself. Either way the turn machine ends only once the windows are done.
TEST_F(HvCommandTurnsTest, MatchEndGoesToTheAchievementsOrTheEvaluation)
{
    struct Case
    {
        const char* sessionType;
        int loser;
        std::vector<std::string> windows;
        std::vector<std::string> shell;
        int finalState;
    };
    const Case cases[] = {
        { "Campaign", 2, { "debriefing won" }, { "chapter result 1" }, 0 },
        { "Campaign", 1, { "debriefing lost", "evaluation 2" }, {}, 20 },
        { "Freeplay", 2, {}, { "evaluate 1" }, 20 },
        { "Freeplay", 1, { "evaluation 2" }, {}, 20 },
    };
    for (const Case& c : cases)
    {
        this->StartDuel();
        this->session.Clear();
        this->session.sessionType = c.sessionType;
        this->windows.ends.clear();
        this->windows.debriefing = false;
        this->shell.ends.clear();
        this->commands->EndMatch(c.loser);
        this->Frames(2);
        EXPECT_EQ(15, this->commands->GetState()) << "waits for the message box";
        this->windows.answer = 1;
        this->Frames(1);
        this->Frames(1);
        if (this->windows.debriefing)
        {
            EXPECT_FALSE(this->session.finished) << c.sessionType << " " << c.loser << ": the debriefing is open";
            EXPECT_TRUE(this->shell.ends.empty());
            this->windows.debriefing = false;
            this->Frames(1);
        }
        this->Frames(2);
        EXPECT_EQ(c.windows, this->windows.ends) << c.sessionType << " loser " << c.loser;
        EXPECT_EQ(c.shell, this->shell.ends) << c.sessionType << " loser " << c.loser;
        EXPECT_TRUE(this->session.finished) << c.sessionType << " loser " << c.loser;
        EXPECT_EQ(c.finalState, this->commands->GetState()) << c.sessionType << " loser " << c.loser;
    }
}

//------------------------------------------------------------------------------
TEST_F(HvCommandTurnsTest, ChapterRoundLimitEndsTheMatchForPlayer1)
{
    this->StartDuel();
    this->match.mode = HvMatchServices::Campaign;
    this->shell.chapter = "Chapter10";
    this->shell.limit = 0;
    this->commands->BeginTurn(false);
    this->commands->BeginTurn(false);
    EXPECT_NE(14, this->commands->GetState()) << "a limit of 0 is none";
    this->shell.limit = 2;
    this->commands->BeginTurn(false);
    EXPECT_NE(14, this->commands->GetState());
    this->commands->BeginTurn(false);
    EXPECT_EQ(14, this->commands->GetState()) << "player 1 has ended two rounds";
    this->Frames(1);
    EXPECT_EQ(14, this->commands->GetState()) << "two seconds to wait";
    this->Frames(7);
    EXPECT_EQ(15, this->commands->GetState());
    EXPECT_EQ(std::string("play 0 jingle_game_won"), this->sounds.log.back());
}

//------------------------------------------------------------------------------
// Reinforcements: an occupied tile gives the nearest free one, each arrival
// is recorded as a placed unit with its owner, and the camera visits them.
TEST_F(HvCommandTurnsTest, ReinforcementsArriveOnFreeTilesAndAreRecorded)
{
    this->StartDuel();
    Util::Array<HvReinforcement> list;
    HvReinforcement r;
    r.unitType = "C";
    r.tile = 23;
    r.owner = 2;
    list.Append(r);
    r.unitType = "A";
    r.tile = 55;
    r.owner = 1;
    list.Append(r);
    this->commands->campaignBusy = true;
    this->commands->PlaceReinforcements(list);
    ASSERT_EQ(2, this->session.appended.Size());
    const HvCommand& placed = this->session.appended[0];
    EXPECT_EQ(11, placed.GetType());
    const int tile = placed.GetFirstPosition();
    EXPECT_EQ(1, abs(tile % 10 - 3) + abs(tile / 10 - 2)) << tile;
    EXPECT_EQ(2, placed.GetThirdNumber());
    EXPECT_EQ("C", std::string(placed.GetUnitText().Get()));
    ASSERT_NE(nullptr, this->Unit(tile));
    EXPECT_EQ(2, this->Unit(tile)->GetInt(HvMapUnit::Owner));
    EXPECT_EQ(1, this->Unit(tile)->GetMarkerState());
    EXPECT_EQ(55, this->session.appended[1].GetFirstPosition());
    EXPECT_EQ(1, this->session.appended[1].GetThirdNumber());
    EXPECT_TRUE(this->commands->campaignBusy);
    this->Frames(5);
    EXPECT_TRUE(this->commands->campaignBusy) << "the camera visits one arrival every ten frames";
    this->Frames(7);
    EXPECT_FALSE(this->commands->campaignBusy);
}

TEST_F(HvCommandTurnsTest, ReinforcementsWithoutRoomOrWithBadEntriesBringNothing)
{
    MapSection m;
    m.width = 2;
    m.height = 2;
    m.units = "0A1-1A1-2A2-3A2";
    this->Start(m);
    const std::string full = this->TileTable();
    Util::Array<HvReinforcement> list;
    HvReinforcement r;
    r.unitType = "A";
    r.tile = 0;
    r.owner = 1;
    list.Append(r);
    this->commands->PlaceReinforcements(list);
    EXPECT_EQ(full, this->TileTable());
    EXPECT_EQ(0, this->session.appended.Size());

    this->StartDuel();
    const std::string before = this->TileTable();
    const struct
    {
        const char* letter;
        int tile, owner;
    } bad[] = { { "A", 100, 1 }, { "A", -1, 1 }, { "A", 20, 0 }, { "A", 20, 3 }, { "L", 20, 1 }, { "", 20, 1 }, { "AB", 20, 1 } };
    for (const auto& b : bad)
    {
        Util::Array<HvReinforcement> two;
        r.unitType = "A";
        r.tile = 20;
        r.owner = 1;
        two.Append(r);
        r.unitType = b.letter;
        r.tile = b.tile;
        r.owner = b.owner;
        two.Append(r);
        this->commands->campaignBusy = true;
        this->commands->PlaceReinforcements(two);
        EXPECT_EQ(before, this->TileTable()) << b.letter << " " << b.tile << " " << b.owner;
        EXPECT_FALSE(this->commands->campaignBusy);
    }
    EXPECT_EQ(0, this->session.appended.Size());

    // during a replay the arrivals come from the record
    this->commands->StartReplay(true, true, 1);
    list[0].tile = 20;
    this->session.AddMove(1, 1, { { 1, 23, 24 }, { 9, -1, -1 } });
    this->commands->StartReplay(true, true, 1);
    this->commands->campaignBusy = true;
    this->commands->PlaceReinforcements(list);
    EXPECT_EQ(nullptr, this->Unit(20));
    EXPECT_FALSE(this->commands->campaignBusy);
}

}  // namespace hvcommandturns_test
