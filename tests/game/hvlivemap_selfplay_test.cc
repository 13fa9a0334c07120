//------------------------------------------------------------------------------
//  The built-in computer opponent against a player who ends each turn at
//  once, on the live map of every stock free-play map and campaign
//  chapter, for a few rounds: every move the computer chooses passes the
//  move bound and the command checks of the live map and is played (the
//  real map manager and command manager, moves played at once), the tile
//  table keeps each unit with its letter and owner, and every recorded
//  move passes the bound on the map at the gate of received matches.
//------------------------------------------------------------------------------
#include <algorithm>
#include <filesystem>
#include "game/clients/hvaiclient.h"
#include "game/managers/command/hvcommandcheck.h"
#include "tests/game/hvselfplay.h"
#include "hvturnsfixture.h"

// kept to this file: the test files are compiled in batches
namespace hvlivemap_selfplay_test
{

using namespace HvTurnsTest;

namespace
{
/// "<folder>/<file>" of every stock map: free play, then the chapters
std::vector<std::string>
StockMaps()
{
    std::vector<std::string> maps;
    for (const char* folder : { "data/cust_maps", "data/maps" })
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(BundledMatch::Root() + folder))
        {
            if (e.path().extension() == ".xml")
            {
                names.push_back(std::string(folder) + "/" + e.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        maps.insert(maps.end(), names.begin(), names.end());
    }
    return maps;
}

std::string
TestName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string s = std::filesystem::path(info.param).stem().string();
    for (char& c : s)
    {
        if (!isalnum((unsigned char)c)) c = '_';
    }
    return (info.param.find("cust_maps") != std::string::npos ? "free_" : "chapter_") + s;
}

class LiveSelfPlay : public CommandFixture, public ::testing::WithParamInterface<std::string>
{
};
} // namespace

TEST_P(LiveSelfPlay, EveryComputerMoveIsPlayedOnTheLiveMap)
{
    const std::filesystem::path file(GetParam());
    const bool chapter = file.parent_path() == "data/maps";
    HvSession session;
    ASSERT_TRUE(BundledMatch::MakeSession(session, file.filename().string(), 1, 3, file.parent_path().string() + "/"));
    session.SetSessionType(chapter ? "Campaign" : "Freeplay");

    std::ifstream in(BundledMatch::Root() + GetParam(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(this->OpenWorld());
    ASSERT_TRUE(this->ReadMapText(text, 1)) << this->console->text;
    ASSERT_TRUE(this->BuildMap()) << this->console->text;
    this->map->SetCoverAndMoveTable(session.GetCoverAndMoveTable());
    this->commands = Managers::HvCommandManager::Create();
    this->commands->SetCurrentPlayerState(&this->map->GetPlayer(1));
    this->commands->SetRuleTables(session.GetDamageTable(), session.GetCargoTable(), session.GetOccupyMoveAttackTable());
    this->session.sessionType = chapter ? "Campaign" : "Freeplay";
    this->session.clientTypes[0] = 1;
    this->session.clientTypes[1] = 3;

    Client::HvAiClient computer;
    computer.SetPlayer(2);
    // enough rounds for a transporter to be built, boarded and unloaded
    const int rounds = 10;
    int computerCommands = 0;
    for (int turn = 1; turn <= rounds && !HasFailure(); turn++)
    {
        // the player ends the turn at once
        HvGameMove wait;
        wait.SetTurnNumber(turn);
        wait.SetPlayer(1);
        HvCommand end;
        end.Set(HvCommand::EndMove, -1, -1, -1, "NONE");
        wait.AddCommand(end);
        EXPECT_EQ("", std::string(HvCommandCheck::MoveBeyondMap(session, wait, false).Get()));
        session.AddMove(wait);
        this->shell.turnNumber = turn;
        this->session.turns = session.GetTurns();
        this->commands->BeginTurn(false);
        ASSERT_EQ(2, this->session.currentPlayer);

        HvSession next;
        const std::string label = GetParam() + " turn " + std::to_string(turn);
        ASSERT_TRUE(BundledMatch::ClientMove(computer, session, next, label));
        const HvGameMove move = next.GetLastMove(-1);
        ASSERT_EQ(2, move.GetPlayer()) << label;
        const std::string moveText = BundledMatch::Str(move.ToString());
        // the bound on the map the gate of a received or answered move asks
        EXPECT_EQ("", std::string(HvCommandCheck::MoveBeyondMap(session, move, false).Get())) << label << ": " << moveText;

        this->session.turns = next.GetTurns();
        this->PlayChosenMove(move, label, moveText);
        computerCommands += move.GetNumCommands();
        this->commands->BeginTurn(false);
        ASSERT_EQ(1, this->session.currentPlayer);
        session = next;
        BundledMatch::AdvanceTurn(session);
    }
    EXPECT_GT(computerCommands, rounds) << "the computer did nothing";
    // the whole match, as a loaded match's gate reads it
    EXPECT_EQ("", std::string(HvCommandCheck::MatchBeyondMap(session, false).Get()));
}

INSTANTIATE_TEST_SUITE_P(StockMaps, LiveSelfPlay, ::testing::ValuesIn(StockMaps()), TestName);

} // namespace hvlivemap_selfplay_test
