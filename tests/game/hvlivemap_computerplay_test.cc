//------------------------------------------------------------------------------
//  The computer opponents on both seats of the live map, on every stock
//  free-play map with the stock rules and every campaign chapter on its
//  copy with the chapter's balancing set, until the match ends or for 60
//  rounds: the built-in opponent against itself, and against the
//  alternative design on either seat. Every move either side chooses
//  passes the live checks and is played (the real map manager and command
//  manager, moves played at once); after each hand-over the live map and
//  a model that plays the match move after move agree on who holds each
//  building and tile and on each unit's structure points; the finished
//  match passes the gate of received files and answers whole, each move
//  on the map the moves before it leave.
//------------------------------------------------------------------------------
#include <algorithm>
#include <filesystem>
#include "game/clients/ai/ai_berlin/hvaiclient_berlin.h"
#include "game/clients/hvaiclient.h"
#include "game/managers/campaign/hvcampaignmanager.h"
#include "game/managers/campaign/hvmetahost.h"
#include "game/managers/campaign/hvtablecells.h"
#include "game/managers/command/hvcommandcheck.h"
#include "tests/game/hvselfplay.h"
#include "hvturnsfixture.h"

// kept to this file: the test files are compiled in batches
namespace hvlivemap_computerplay_test
{

using namespace HvTurnsTest;

namespace
{
/// one match: the map, free play or its chapter, and the seat of the
/// alternative opponent (0: the built-in one on both seats)
struct Setting
{
    std::string folder;
    std::string file;
    bool chapter = false;
    int alternative = 0;
};

std::vector<std::string>
MapsIn(const char* folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(BundledMatch::Root() + folder))
    {
        if (e.path().extension() == ".xml")
        {
            names.push_back(e.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// free play on every stock map, then every chapter, each with the three
/// pairings
std::vector<Setting>
Settings()
{
    std::vector<Setting> all;
    for (int chapter = 0; chapter < 2; chapter++)
    {
        for (const char* folder : { "data/cust_maps/", "data/maps/" })
        {
            if (chapter && std::string(folder) == "data/cust_maps/")
            {
                continue;
            }
            for (const std::string& file : MapsIn(folder))
            {
                for (int alternative = 0; alternative <= 2; alternative++)
                {
                    Setting s;
                    s.folder = folder;
                    s.file = file;
                    s.chapter = 0 != chapter;
                    s.alternative = alternative;
                    all.push_back(s);
                }
            }
        }
    }
    return all;
}

void
PrintTo(const Setting& s, std::ostream* out)
{
    *out << s.folder << s.file << (s.chapter ? " chapter" : " free play") << " alternative " << s.alternative;
}

std::string
TestName(const ::testing::TestParamInfo<Setting>& info)
{
    const Setting& s = info.param;
    static const char* const pairs[] = { "builtin_builtin", "alternative_builtin", "builtin_alternative" };
    return std::string(s.chapter ? "chapter_" : "free_") + BundledMatch::MapStem(s.file) + "_" + pairs[s.alternative];
}

/// a fresh match on the map text, as BundledMatch::MakeSession sets one up
bool
MakeSessionFromText(HvSession& s, const std::string& folder, const std::string& mapFile, const std::string& text)
{
    // the rule tables and client setups of a bundled match, the map of the text
    HvMap map;
    if (0 != map.Read(BundledMatch::Z(text), false) || !BundledMatch::MakeSession(s, mapFile, 3, 3, folder))
    {
        return false;
    }
    s.GetMap() = map;
    return true;
}

class LiveComputerPlay : public CommandFixture, public ::testing::WithParamInterface<Setting>
{
public:
    /// the map text as the match reads it: a chapter's copy carries the
    /// opponent's unit rows from the chapter's balancing set
    std::string MapText(const Setting& s)
    {
        const std::string source = BundledMatch::Root() + s.folder + s.file;
        if (!s.chapter)
        {
            std::ifstream in(source, std::ios::binary);
            return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
        const std::string stem = std::filesystem::path(s.file).stem().string();
        zString set, error;
        HvMetaHost host;
        EXPECT_TRUE(host.LookUpBalancingSet(BundledMatch::Z(stem), set, error)) << error.Get();
        Util::Array<zString> cells;
        EXPECT_TRUE(Managers::ReadTableDataCells(zString("data:tables/db/") + set + "/cust_units.xml", cells, error))
            << error.Get();
        std::filesystem::create_directories(this->Path("maps"));
        const std::string copy = this->Path("maps/" + stem + "_withKI.xml");
        std::filesystem::copy_file(source, copy);
        EXPECT_TRUE(Managers::HvCampaignManager::WriteOpponentUnitRows(
            BundledMatch::Z("tst:maps/" + stem + "_withKI.xml"), cells, error))
            << error.Get();
        std::ifstream in(copy, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }


    /// where the live map and the model differ: a building's owner, a
    /// tile's unit, its owner or its structure points, a carried unit's
    /// structure points
    std::string Disagreements(const HvMapModel& model) const
    {
        std::string faults;
        for (int i = 0; i < this->map->GetNumTiles() && i < model.tiles.Size(); i++)
        {
            HvMapTile* t = this->map->GetTile(i);
            const HvMapModel::Tile& m = model.tiles[i];
            if (t->building.isvalid() && m.building &&
                t->building->GetInt(HvMapBuilding::Owner) != m.building->owner)
            {
                faults += " building@" + std::to_string(i) + " live " +
                          std::to_string(t->building->GetInt(HvMapBuilding::Owner)) + " model " +
                          std::to_string(m.building->owner);
            }
            Game::HvUnit* u = t->unit.isvalid() ? t->unit.get_unsafe() : 0;
            Game::HvUnit* cargo = u && u->CarriesCargo() ? u->GetCargo() : 0;
            const HvMapModel::Unit* loaded = m.unit ? m.unit->loadedUnit : 0;
            if (!u != !m.unit ||
                (u && (u->GetInt(HvMapUnit::Owner) != m.unit->owner ||
                       u->GetInt(HvMapUnit::UnitStructurePoints) != m.unit->structurePoints)) ||
                (cargo && loaded && cargo->GetInt(HvMapUnit::UnitStructurePoints) != loaded->structurePoints))
            {
                faults += " unit@" + std::to_string(i) + " live " +
                          (u ? std::to_string(u->GetInt(HvMapUnit::Owner)) + ":" +
                                   std::to_string(u->GetInt(HvMapUnit::UnitStructurePoints)) +
                                   (cargo ? "+" + std::to_string(cargo->GetInt(HvMapUnit::UnitStructurePoints)) : "")
                             : std::string("-")) +
                          " model " +
                          (m.unit ? std::to_string(m.unit->owner) + ":" + std::to_string(m.unit->structurePoints) +
                                        (loaded ? "+" + std::to_string(loaded->structurePoints) : "")
                                  : std::string("-"));
            }
        }
        return faults;
    }
};
} // namespace

TEST_P(LiveComputerPlay, EveryMoveOfBothSeatsIsPlayedToTheEnd)
{
    const Setting& s = GetParam();
    this->match.mode = s.chapter ? HvMatchServices::Campaign : HvMatchServices::FreePlay;
    ASSERT_TRUE(this->OpenWorld());
    const std::string text = this->MapText(s);
    ASSERT_FALSE(HasFailure());
    HvSession session;
    ASSERT_TRUE(MakeSessionFromText(session, s.folder, s.file, text));
    session.SetSessionType(s.chapter ? "Campaign" : "Freeplay");

    ASSERT_TRUE(this->ReadMapText(text, 1)) << this->console->text;
    ASSERT_TRUE(this->BuildMap()) << this->console->text;
    this->map->SetCoverAndMoveTable(session.GetCoverAndMoveTable());
    this->commands = Managers::HvCommandManager::Create();
    this->commands->SetCurrentPlayerState(&this->map->GetPlayer(1));
    this->commands->SetRuleTables(session.GetDamageTable(), session.GetCargoTable(), session.GetOccupyMoveAttackTable());
    this->session.sessionType = s.chapter ? "Campaign" : "Freeplay";
    this->session.clientTypes[0] = this->session.clientTypes[1] = 3;

    // the match as a model replays it, move after move
    HvSession replayed = session;
    HvMapModel model;
    model.SetThreatsEnabled(false);
    model.ownPlayer = 1;
    ASSERT_EQ(0, model.Init(replayed));

    Client::HvAiClient builtIn[2];
    Client::HvAiClient_Berlin alternative;
    builtIn[0].SetPlayer(1);
    builtIn[1].SetPlayer(2);
    if (s.alternative)
    {
        alternative.SetPlayer(s.alternative);
    }
    // the sanitizers make a move some ten times dearer: fewer rounds there
    const int rounds = BundledMatch::kSanitized ? 20 : 60;
    int played = 0;
    bool ended = false;
    // the moves as they are played, for the gate once play stops
    HvSession gated = session;
    auto play = [&]() {
        for (int n = 0; n < 2 * rounds && !ended && !HasFailure(); n++)
        {
            const int player = 1 + n % 2;
            const int turn = session.GetNumTurns();
            const std::string label = TestName(::testing::TestParamInfo<Setting>(s, 0)) + " round " +
                                      std::to_string(turn) + " player " + std::to_string(player);
            ASSERT_EQ(player, this->session.currentPlayer) << label;
            Client::HvGameClient& client =
                player == s.alternative ? (Client::HvGameClient&)alternative : (Client::HvGameClient&)builtIn[player - 1];
            HvSession next;
            ASSERT_TRUE(BundledMatch::ClientMove(client, session, next, label));
            const HvGameMove move = next.GetLastMove(-1);
            ASSERT_EQ(player, move.GetPlayer()) << label;
            gated.AddMove(move);
            BundledMatch::AdvanceTurn(gated);
            const std::string moveText = BundledMatch::Str(move.ToString());

            this->shell.turnNumber = turn;
            this->session.turns = next.GetTurns();
            this->PlayChosenMove(move, label, moveText);
            played++;
            ended = 14 == this->commands->GetState();
            if (!ended)
            {
                this->commands->BeginTurn(false);
                ended = 14 == this->commands->GetState();
                ASSERT_TRUE(ended || 3 - player == this->session.currentPlayer) << label;
            }

            // the model plays the move as the replay does; the live map agrees
            replayed.GetTurns() = next.GetTurns();
            for (int i = 0; i < move.GetNumCommands(); i++)
            {
                EXPECT_EQ(0, model.Execute(move.GetCommand(i), player))
                    << label << " command " << i << ": " << BundledMatch::Str(move.GetCommand(i).ToString());
            }
            model.FinishMove(player);
            // an ended match has no hand-over
            if (!ended)
            {
                BundledMatch::StartNextPlayer(model, player, turn);
                EXPECT_EQ("", this->Disagreements(model)) << label << ": " << moveText;
            }

            session = next;
            BundledMatch::AdvanceTurn(session);
        }
    };
    play();
    EXPECT_GT(played, 2) << "the match ended at once";
    // the gate of a received file, an opponent program's answer or a loaded
    // match: each move on the map the moves before it leave, as
    // MoveBeyondMap reads it, without replaying the match for every move
    EXPECT_EQ("", std::string(HvCommandCheck::MatchBeyondMap(gated, false).Get()));
    // and the match as the clients handed it back
    EXPECT_EQ("", std::string(HvCommandCheck::MatchBeyondMap(session, false).Get()));
    model.Clear();
    printf("%s: %d moves, %s\n", TestName(::testing::TestParamInfo<Setting>(s, 0)).c_str(), played,
           ended ? "ended" : "open");
}

INSTANTIATE_TEST_SUITE_P(StockMaps, LiveComputerPlay, ::testing::ValuesIn(Settings()), TestName);

} // namespace hvlivemap_computerplay_test
