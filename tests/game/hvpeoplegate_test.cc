//------------------------------------------------------------------------------
//  The gate of received matches with the matches people play: the matches
//  the window tests keep, and seeded matches of the orders a person gives
//  through the live map (moves and their actions, occupations that run to
//  their end, builds at bases taken, boarding from every tile the move
//  range reaches, unloading a unit that boarded earlier and moving it on,
//  ending an action twice). Each move passes the gate and is played on the
//  live map with its checks, and the match model the gate replays agrees
//  with the live map on every unit and on who owns each building.
//------------------------------------------------------------------------------
#include <cstring>
#include "game/gamekernel/hvcargotable.h"
#include "game/gamekernel/hvmapmodel.h"
#include "game/gamekernel/hvoccupy_move_attack_table.h"
#include "game/managers/command/hvcommandcheck.h"
#include "tests/game/hvselfplay.h"
#include "hvturnsfixture.h"

// kept to this file: the test files are compiled in batches
namespace hvpeoplegate_test
{

using namespace HvTurnsTest;
using BundledMatch::Str;

namespace
{
int movesFinished = 0;
void
MoveFinished(bool)
{
    movesFinished++;
}

/// the classic 15-bit generator, of the test's own
struct Dice
{
    uint32_t x;
    int Roll(int n) { return n <= 0 ? 0 : (int)(((x = x * 214013u + 2531011u) >> 16) & 0x7fff) % n; }
};

std::string
CommandText(const HvCommand& c)
{
    return std::to_string(c.GetType()) + " " + std::to_string(c.GetFirstPosition()) + ">" +
           std::to_string(c.GetSecondPosition());
}

class PeopleGate : public CommandFixture
{
public:
    /// the live map and the model of the match's map, both seats people
    /// whose turns arrive as remote moves
    bool Open(const HvSession& match)
    {
        this->commands = 0;
        this->StopMap();
        this->model.Clear();
        this->played = match;
        this->played.GetTurns().Clear();
        HvGameTurn first;
        first.SetTurnNumber(1);
        this->played.GetTurns().Append(first);
        if (!this->OpenWorld() || !this->ReadMapText(Str(match.GetMap().Write()), 1) || !this->BuildMap())
        {
            return false;
        }
        this->map->SetCoverAndMoveTable(match.GetCoverAndMoveTable());
        this->commands = Managers::HvCommandManager::Create();
        this->commands->SetCurrentPlayerState(&this->map->GetPlayer(1));
        this->commands->SetRuleTables(match.GetDamageTable(), match.GetCargoTable(), match.GetOccupyMoveAttackTable());
        this->session.Clear();
        this->session.sessionType = "Remote";
        this->session.clientTypes[0] = this->session.clientTypes[1] = 2;
        this->model.SetThreatsEnabled(false);
        this->model.ownPlayer = 1;
        return 0 == this->model.Init(this->played);
    }

    /// commands played on the live map as one queue; empty, or what refused them
    std::string PlayOnLiveMap(const Util::Array<HvCommand>& list)
    {
        movesFinished = 0;
        this->windows.boxes.clear();
        const size_t before = this->console->text.size();
        HvCommandQueue queue;
        queue.commands = list;
        queue.instant = true;
        this->commands->PlayClientMove(MoveFinished, queue);
        if (21 == this->commands->GetState() || 1 != movesFinished)
        {
            this->commands->SetState(0);
            return "refused: " + this->console->text.substr(before);
        }
        return "";
    }

    /// the move through the gate, the live map and the model, in that order
    void Play(const HvGameMove& move, const std::string& label)
    {
        const std::string commandsText = Str(move.ToString());
        EXPECT_EQ("", std::string(HvCommandCheck::MoveBeyondMap(this->played, move, false).Get()))
            << label << ": " << commandsText;
        this->session.turns = this->played.GetTurns();
        this->session.turns.Back().AddMove(move);
        EXPECT_EQ("", this->PlayOnLiveMap(move.GetCommands())) << label << ": " << commandsText;
        this->PlayOnModel(move, label);
        this->played.AddMove(move);
        BundledMatch::AdvanceTurn(this->played);
        EXPECT_EQ("", this->Disagreement()) << label << ": " << commandsText;
    }

    /// the move on the model, which is then brought to where the live
    /// map's hand-over leaves it
    void PlayOnModel(const HvGameMove& move, const std::string& label)
    {
        const int p = move.GetPlayer();
        for (int i = 0; i < move.GetNumCommands(); i++)
        {
            EXPECT_EQ(0, this->model.Execute(move.GetCommand(i), p)) << label << ": " << CommandText(move.GetCommand(i));
        }
        this->model.FinishMove(p);
        BundledMatch::StartNextPlayer(this->model, p, move.GetTurnNumber());
    }

    /// the tiles on which the model and the live map differ: unit, cargo,
    /// structure points and building owner
    std::string Disagreement()
    {
        std::string faults;
        for (int i = 0; i < this->map->GetNumTiles(); i++)
        {
            HvMapTile* t = this->map->GetTile(i);
            const HvMapModel::Tile& m = this->model.tiles[i];
            std::string live, kept;
            if (t->unit.isvalid())
            {
                Game::HvUnit* u = t->unit.get_unsafe();
                live = std::to_string(u->GetInt(HvMapUnit::Owner)) + u->GetString(HvMapUnit::UnitId).Get() + ":" +
                       std::to_string(u->GetInt(HvMapUnit::UnitStructurePoints));
                if (u->CarriesCargo() && u->GetCargo())
                {
                    live += std::string("+") + u->GetCargo()->GetString(HvMapUnit::UnitId).Get();
                }
            }
            if (m.unit)
            {
                kept = std::to_string(m.unit->owner) + m.unit->unitLetter.Get() + ":" +
                       std::to_string(m.unit->structurePoints);
                if (m.unit->loadedUnit)
                {
                    kept += std::string("+") + m.unit->loadedUnit->unitLetter.Get();
                }
            }
            if (t->building.isvalid() || m.building)
            {
                live += " b" + (t->building.isvalid() ? std::to_string(t->building->GetInt(HvMapBuilding::Owner)) : "-");
                kept += " b" + (m.building ? std::to_string(m.building->owner) : "-");
            }
            if (live != kept)
            {
                faults += " @" + std::to_string(i) + " live " + live + " model " + kept + ";";
            }
        }
        return faults;
    }

    /// every move of the match, each through the gate, the live map and the model
    void Replay(const HvSession& match, const std::string& label)
    {
        ASSERT_TRUE(this->Open(match)) << this->console->text;
        EXPECT_EQ("", std::string(HvCommandCheck::MatchBeyondMap(match, false).Get())) << label;
        const Util::Array<HvGameTurn>& turns = match.GetTurns();
        for (int t = 0; t < turns.Size() && !HasFailure(); t++)
        {
            for (int m = 0; m < turns[t].GetNumMoves() && !HasFailure(); m++)
            {
                ASSERT_EQ(turns[t].GetMove(m).GetPlayer(), this->session.currentPlayer) << label;
                this->Play(turns[t].GetMove(m), label + " turn " + std::to_string(t + 1));
            }
        }
    }

    HvSession played;
    HvMapModel model;
};

//------------------------------------------------------------------------------
// The matches the window tests keep, through the gate and on the live map.
TEST_F(PeopleGate, KeptMatchesOfTheWindowTestsPassTheGateAndTheLiveMap)
{
    for (const char* name : { "people_hotseat.hvs", "people_boarding.hvs" })
    {
        std::ifstream in(BundledMatch::Root() + "tests/data/gamekernel/" + name, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        HvSession match;
        ASSERT_EQ(0, match.Read(BundledMatch::Z(text))) << name;
        int moves = 0;
        for (int t = 0; t < match.GetNumTurns(); t++)
        {
            moves += match.GetTurns()[t].GetNumMoves();
        }
        EXPECT_GE(moves, 2) << name;
        this->Replay(match, name);
    }
}

//------------------------------------------------------------------------------
/// a small map on the stock tables: forest, hills and water, headquarters,
/// bases of both players and neutral ones that build once taken, a city,
/// infantry, tanks and both kinds of transporter on either side
std::string
PeopleMap()
{
    MapSection m;
    for (int t : { 13, 36, 63, 86 })
    {
        m.tiles[t] = "FA";
    }
    for (int t : { 25, 74 })
    {
        m.tiles[t] = "HA";
    }
    for (int t : { 40, 50, 49, 59 })
    {
        m.tiles[t] = "WA";
    }
    m.buildings = "0C1-11B1-34B0-45A0-54A0-65B0-88B2-99C2";
    m.basis = "11*ABCD-34*ABCD-65*ABCD-88*ABCD";
    m.units = "21A1-22B1-23D1-12A1-31C1-33H1-78A2-77B2-76D2-87A2-68C2-66H2";
    return std::regex_replace(m.Text(), std::regex("<Map MapDescription=\"test\""),
                              "<Map MapDescription=\"test\" MaxUnitsPerPlayer=\"20\" DefaultTerrain=\"G\" "
                              "HasHQ1=\"true\" HasHQ2=\"true\"");
}

/// The orders a person gives through the live map, one unit after the
/// other, each played as it is given; the move that they make up.
class Person
{
public:
    Person(PeopleGate& t, Dice& dice, int player) : t(t), dice(dice), player(player) {}

    HvGameMove Move(int turn)
    {
        this->move = HvGameMove();
        this->move.SetTurnNumber(turn);
        this->move.SetPlayer(this->player);
        std::vector<int> tiles;
        for (int i = 0; i < t.map->GetNumTiles(); i++)
        {
            Game::HvUnit* u = t.map->GetUnitOnTile(i);
            if (u && u->GetInt(HvMapUnit::Owner) == this->player)
            {
                tiles.push_back(i);
            }
        }
        for (size_t i = tiles.size(); i > 1; i--)
        {
            std::swap(tiles[i - 1], tiles[this->dice.Roll((int)i)]);
        }
        for (int tile : tiles)
        {
            this->OrderUnit(tile);
        }
        this->Build();
        HvCommand end;
        end.Set(HvCommand::EndMove, -1, -1, -1, "NONE");
        this->Order({ end });
        return this->move;
    }

    std::string fault;
    int boardings = 0, unloads = 0, movedOut = 0, occupations = 0, builds = 0, attacks = 0, twice = 0;

private:
    Game::HvUnit* At(int tile) { return t.map->GetUnitOnTile(tile); }
    int Width() { return t.map->GetMapWidth(); }
    int Distance(int a, int b) { return abs(a % Width() - b % Width()) + abs(a / Width() - b / Width()); }
    static HvCommand C(int type, int from, int to, const char* letter = "NONE")
    {
        HvCommand c;
        c.Set(type, from, to, -1, letter);
        return c;
    }

    /// the order played on the live map and added to the move
    bool Order(const std::vector<HvCommand>& list)
    {
        if (this->fault.size())
        {
            return false;
        }
        Util::Array<HvCommand> queue;
        for (const HvCommand& c : list)
        {
            queue.Append(c);
        }
        const std::string why = t.PlayOnLiveMap(queue);
        if (why.size())
        {
            this->fault = "the order";
            for (const HvCommand& c : list)
            {
                this->fault += " " + CommandText(c);
            }
            this->fault += " is " + why;
            return false;
        }
        for (const HvCommand& c : list)
        {
            this->move.AddCommand(c);
        }
        return true;
    }

    /// the tiles the range on screen marks for the unit
    std::vector<int> Marked(Game::HvUnit* unit)
    {
        std::vector<int> marked;
        t.map->ShowMoveRange(unit);
        const Util::Array<bool>& marks = t.map->MoveRangeMarks();
        for (int i = 0; i < marks.Size(); i++)
        {
            if (marks[i])
            {
                marked.push_back(i);
            }
        }
        t.map->ResetGrid();
        t.map->MoveRangeMarks().Clear();
        return marked;
    }

    /// the free neighbours the unload menu offers
    std::vector<int> UnloadTiles(int tile)
    {
        std::vector<int> free;
        for (int n : { tile - 1, tile + 1, tile - Width(), tile + Width() })
        {
            if (n < 0 || n >= t.map->GetNumTiles() || Distance(n, tile) != 1 || At(n))
            {
                continue;
            }
            HvMapTile* m = t.map->GetTile(n);
            const zString letter = m->terrain.isvalid() ? m->terrain->GetString(Game::HvTerrain::TerrainId) : zString("U");
            if (letter.IsValid() && !strchr(HvCommandCheck::BlockedUnloadTerrain, letter.Get()[0]))
            {
                free.push_back(n);
            }
        }
        return free;
    }

    void OrderUnit(int a)
    {
        Game::HvUnit* unit = At(a);
        if (!unit || unit->GetInt(HvMapUnit::Owner) != this->player || 0 == unit->GetMarkerState())
        {
            return;
        }
        const zString letter = unit->GetString(HvMapUnit::UnitId);
        HvMapTile* here = t.map->GetTile(a);
        const bool onForeignBuilding =
            here->building.isvalid() && here->building->GetInt(HvMapBuilding::Owner) != this->player;
        // an occupation that runs goes on while the unit is left alone
        if (onForeignBuilding && this->dice.Roll(5) > 0 && t.played.GetOccupyMoveAttackTable().GetOccupyValue(letter))
        {
            if (this->dice.Roll(2))
            {
                this->Order({ C(1, a, a), C(6, a, a) });
                this->occupations++;
            }
            return;
        }
        const std::vector<int> marked = this->Marked(unit);
        // boarding a transporter the range reaches
        std::vector<int> carriers;
        for (int m : marked)
        {
            Game::HvUnit* u = At(m);
            if (u && u != unit && u->GetInt(HvMapUnit::Owner) == this->player && !u->CarriesCargo() &&
                0 != t.played.GetCargoTable().GetCargo(u->GetString(HvMapUnit::UnitId), letter))
            {
                carriers.push_back(m);
            }
        }
        if (!carriers.empty() && this->dice.Roll(3) > 0)
        {
            this->Order({ C(3, a, carriers[this->dice.Roll((int)carriers.size())]) });
            this->boardings++;
            return;
        }
        std::vector<int> targets = { a };
        for (int m : marked)
        {
            if (!At(m))
            {
                targets.push_back(m);
            }
        }
        // towards buildings of others, mostly
        int b = targets[this->dice.Roll((int)targets.size())];
        for (int m : targets)
        {
            HvMapTile* mt = t.map->GetTile(m);
            if (mt->building.isvalid() && mt->building->GetInt(HvMapBuilding::Owner) != this->player &&
                this->dice.Roll(2))
            {
                b = m;
            }
        }
        std::vector<std::vector<HvCommand>> actions;
        actions.push_back({ C(2, b, b) });
        if (unit->CarriesCargo() && unit->GetCargo())
        {
            for (int c : this->UnloadTiles(b))
            {
                for (int i = 0; i < 3; i++)
                {
                    actions.push_back({ C(4, b, c) });
                }
            }
        }
        HvMapTile* bt = t.map->GetTile(b);
        if (bt->building.isvalid() && bt->building->GetInt(HvMapBuilding::Owner) != this->player &&
            t.played.GetOccupyMoveAttackTable().GetOccupyValue(letter))
        {
            for (int i = 0; i < 4; i++)
            {
                actions.push_back({ C(6, a, b) });
            }
        }
        if (a == b || t.played.GetOccupyMoveAttackTable().GetMoveAndAttackValue(letter))
        {
            const int low = unit->GetInt(HvMapUnit::UnitMinBattleRange), high = unit->GetInt(HvMapUnit::UnitMaxBattleRange);
            for (int e = 0; e < t.map->GetNumTiles(); e++)
            {
                Game::HvUnit* u = At(e);
                if (u && u->GetInt(HvMapUnit::Owner) != this->player && Distance(b, e) >= low &&
                    Distance(b, e) <= high && !Game::HvUnit::IsTransporterLetter(letter))
                {
                    actions.push_back({ C(5, b, e) });
                }
            }
        }
        std::vector<HvCommand> order = { C(1, a, b) };
        const std::vector<HvCommand>& action = actions[this->dice.Roll((int)actions.size())];
        order.insert(order.end(), action.begin(), action.end());
        Game::HvUnit* cargo = unit->CarriesCargo() ? unit->GetCargo() : 0;
        if (!this->Order(order))
        {
            return;
        }
        switch (action[0].GetType())
        {
            case 2: this->EndAgain(order); break;
            case 4: this->unloads++; break;
            case 5: this->attacks++; break;
            case 6: this->occupations++; break;
        }
        // the person may move a unit that boarded in an earlier turn once it is out
        const int out = action[0].GetSecondPosition();
        if (4 == action[0].GetType() && cargo && At(out) == cargo && 0 != cargo->GetMarkerState())
        {
            const std::vector<int> on = this->Marked(cargo);
            std::vector<int> free;
            for (int m : on)
            {
                if (!At(m))
                {
                    free.push_back(m);
                }
            }
            const int d = free.empty() ? out : free[this->dice.Roll((int)free.size())];
            if (this->Order({ C(1, out, d), C(2, d, d) }))
            {
                this->movedOut++;
            }
        }
    }

    /// a second end of the action just ended: the live map's check and the
    /// gate's bound take it, or neither does
    void EndAgain(const std::vector<HvCommand>& order)
    {
        const HvCommand again = C(2, order.back().GetFirstPosition(), order.back().GetFirstPosition());
        Util::Array<HvCommand> earlier;
        for (const HvCommand& c : order)
        {
            earlier.Append(c);
        }
        HvCommandCheck::Situation s;
        s.map = t.map.get_unsafe();
        s.currentPlayer = this->player;
        s.humanMove = true;
        s.earlier = &earlier;
        s.numEarlier = earlier.Size();
        HvCommandCheck check;
        zString key;
        const bool live = check.Check(again, s, key);
        Util::Array<HvCommand> whole = this->move.GetCommands();
        whole.Append(again);
        int failing = -1;
        zString boundKey;
        const bool bound = HvCommandCheck::CheckMoveBound(whole, false, failing, boundKey);
        // the live check and the bound take it or refuse it alike
        if (live != bound)
        {
            this->fault = "a second end of the action on " + std::to_string(again.GetFirstPosition()) + ": live " +
                          (live ? "takes it" : key.Get()) + ", bound " + (bound ? "takes it" : boundKey.Get());
            return;
        }
        this->twice++;
    }

    void Build()
    {
        for (int i = 0; i < t.map->GetNumTiles(); i++)
        {
            HvMapTile* m = t.map->GetTile(i);
            if (!m->building.isvalid() || m->unit.isvalid() || m->building->GetInt(HvMapBuilding::Owner) != this->player ||
                !(m->building->GetString(Game::HvBuilding::BuildingId) == "B") || this->dice.Roll(4) == 0)
            {
                continue;
            }
            const int money = t.map->GetPlayer(this->player).GetMoney();
            std::vector<std::string> affordable;
            const Util::Array<Game::HvBuilding::ProductionEntry> list = m->building->GetProductionList();
            for (int e = 0; e < list.Size(); e++)
            {
                if (list[e].buildCosts <= money)
                {
                    affordable.push_back(list[e].unitLetter.Get());
                }
            }
            if (!affordable.empty() &&
                this->Order({ C(7, i, i, affordable[this->dice.Roll((int)affordable.size())].c_str()) }))
            {
                this->builds++;
            }
        }
    }

    PeopleGate& t;
    Dice& dice;
    int player;
    HvGameMove move;
};
} // namespace

//------------------------------------------------------------------------------
// Seeded matches of what people order through the live map; each move
// passes the gate and is played again, as a received match, on a fresh
// live map with its checks, the model agreeing all the way.
TEST_F(PeopleGate, WhatPeopleOrderThroughTheLiveMapPassesTheGate)
{
    HvSession start;
    HvMap probe;
    ASSERT_EQ(0, probe.Read(BundledMatch::Z(PeopleMap()), false)) << probe.GetReadError().Get();
    ASSERT_TRUE(BundledMatch::MakeSessionOfMap(start, PeopleMap(), "people.xml", 2, 2));
    start.SetSessionType("Remote");
    int boardings = 0, unloads = 0, movedOut = 0, occupations = 0, builds = 0, attacks = 0, twice = 0;
    for (uint32_t seed : { 1u, 2u, 3u })
    {
        const std::string label = "seed " + std::to_string(seed);
        ASSERT_TRUE(this->Open(start)) << this->console->text;
        Dice dice = { seed };
        HvSession made = this->played;
        for (int turn = 1; turn <= 8 && !HasFailure(); turn++)
        {
            for (int p = 1; p <= 2 && !HasFailure(); p++)
            {
                ASSERT_EQ(p, this->session.currentPlayer) << label;
                Person person(*this, dice, p);
                const HvGameMove move = person.Move(turn);
                ASSERT_EQ("", person.fault) << label << " turn " << turn << " player " << p << ": "
                                            << Str(move.ToString());
                const std::string where = label + " turn " + std::to_string(turn);
                EXPECT_EQ("", std::string(HvCommandCheck::MoveBeyondMap(made, move, false).Get()))
                    << where << ": " << Str(move.ToString());
                this->PlayOnModel(move, where);
                EXPECT_EQ("", this->Disagreement()) << where << ": " << Str(move.ToString());
                made.AddMove(move);
                BundledMatch::AdvanceTurn(made);
                this->played = made;
                boardings += person.boardings;
                unloads += person.unloads;
                movedOut += person.movedOut;
                occupations += person.occupations;
                builds += person.builds;
                attacks += person.attacks;
                twice += person.twice;
            }
        }
        // as a received match: the gate, then a fresh live map
        this->Replay(made, label);
    }
    // the orders the property is about were given
    EXPECT_GT(boardings, 0);
    EXPECT_GT(unloads, 0);
    EXPECT_GT(occupations, 0);
    EXPECT_GT(builds, 0);
    EXPECT_GT(attacks, 0);
    EXPECT_GT(twice, 0);
    std::cout << "orders: " << boardings << " boardings, " << unloads << " unloads (" << movedOut
              << " moved on), " << occupations << " occupations, " << builds << " builds, " << attacks
              << " attacks, " << twice << " ends twice\n";
}


//------------------------------------------------------------------------------
/// one unit's position for every order of its commands: the infantry on
/// 21 beside a free 22, both neutral buildings; an enemy below each, an
/// empty transporter above each
std::string
TurnMap()
{
    MapSection m;
    m.buildings = "0C1-99C2-21A0-22A0";
    m.units = "21A1-11D1-12D1-31A2-32A2";
    return std::regex_replace(m.Text(), std::regex("<Map MapDescription=\"test\""),
                              "<Map MapDescription=\"test\" MaxUnitsPerPlayer=\"20\" DefaultTerrain=\"G\" "
                              "HasHQ1=\"true\" HasHQ2=\"true\"");
}

/// the commands of one order, each letter one of the unit's: M moves it to
/// the other free tile, E ends its action, A attacks the enemy below, O
/// occupies, B boards the transporter above, U has that transporter unload
/// it where it boarded
std::vector<HvCommand>
TurnOrder(const std::string& letters)
{
    std::vector<HvCommand> list;
    int at = 21, aboard = -1;
    auto c = [](int type, int from, int to) {
        HvCommand x;
        x.Set(type, from, to, -1, "NONE");
        return x;
    };
    for (char l : letters)
    {
        switch (l)
        {
            case 'M': list.push_back(c(1, at, 43 - at)); at = aboard < 0 ? 43 - at : at; break;
            case 'E': list.push_back(c(2, at, at)); break;
            case 'A': list.push_back(c(5, at, at + 10)); break;
            case 'O': list.push_back(c(6, at, at)); break;
            case 'B':
                list.push_back(c(3, at, at - 10));
                aboard = aboard < 0 ? at - 10 : aboard;
                break;
            case 'U':
                list.push_back(c(4, at - 10, at));
                aboard = -1;
                break;
        }
    }
    return list;
}

//------------------------------------------------------------------------------
// Every order of one unit's commands up to three (moving, ending its
// action, attacking, occupying, boarding, being unloaded, each repeated),
// on the stock tables and on a received one by which the infantry neither
// attacks after moving nor occupies: the bound, the live map's checks and
// the model stop at the same command, a refusal for the unit's action
// state is the bound's too, and what passes leaves the live map and the
// model alike.
TEST_F(PeopleGate, EveryOrderOfOneUnitsCommandsGetsOneAnswer)
{
    HvSession stock;
    ASSERT_TRUE(BundledMatch::MakeSessionOfMap(stock, TurnMap(), "turns.xml", 3, 2));
    stock.SetSessionType("Remote");
    HvSession received = stock;
    HvOccupyMoveAttackTable strict = stock.GetOccupyMoveAttackTable();
    strict.SetMoveAndAttackValue("A", false);
    strict.SetOccupyValue("A", false);
    received.SetOccupyMoveAttackTable(strict);
    ASSERT_TRUE(stock.GetOccupyMoveAttackTable().GetMoveAndAttackValue("A"));
    int orders = 0, stateRefusals = 0, passed = 0;
    for (const HvSession* match : { &stock, &received })
    {
        const std::string table = match == &stock ? "stock table" : "received table";
        std::vector<std::string> open = { "" };
        while (!open.empty() && !HasFailure())
        {
            const std::string prefix = open.back();
            open.pop_back();
            for (char l : std::string("MEAOBU"))
            {
                const std::string letters = prefix + l;
                const std::string label = table + " " + letters;
                ASSERT_TRUE(this->Open(*match)) << this->console->text;
                this->session.clientTypes[0] = 3;
                HvGameMove move;
                move.SetPlayer(1);
                move.SetTurnNumber(1);
                for (const HvCommand& c : TurnOrder(letters))
                {
                    move.AddCommand(c);
                }
                orders++;
                // the bound, on the map as the move begins
                int boundFail = -1;
                zString key;
                const HvCommandCheck::LiveMoverMap mover(this->map.get_unsafe(), 1, &match->GetOccupyMoveAttackTable());
                HvCommandCheck::CheckMoveBound(move.GetCommands(), false, boundFail, key, &mover);
                EXPECT_EQ(boundFail >= 0, HvCommandCheck::MoveBeyondMap(this->played, move, false).IsValid())
                    << label << ": the gate's replay and the live map give the bound the same rights";
                // the model, up to its first refusal
                int modelFail = -1;
                bool stateRefusal = false;
                for (int i = 0; i < move.GetNumCommands() && modelFail < 0; i++)
                {
                    const HvCommand& c = move.GetCommand(i);
                    const int actorTile = 6 == c.GetType() ? c.GetSecondPosition() : c.GetFirstPosition();
                    const HvMapModel::Unit* u = this->model.tiles[actorTile].unit;
                    const bool stays = 1 == c.GetType() && c.GetFirstPosition() == c.GetSecondPosition();
                    if (u && 1 == u->owner && !stays &&
                        !HvMapModel::ActionAllowed(u->actionState, c.GetType(), this->model.MayMoveAndAttack(u)))
                    {
                        stateRefusal = true;
                    }
                    if (0 != this->model.Execute(c, 1))
                    {
                        modelFail = i;
                    }
                    else
                    {
                        EXPECT_FALSE(stateRefusal) << label << ": the model took what its rule refuses";
                    }
                }
                // the live map, through the bound and the checks of a computer's move
                const std::string live = this->PlayOnLiveMap(move.GetCommands());
                const int liveFail = boundFail >= 0 ? boundFail : live.empty() ? -1 : this->commands->GetCommandIndex();
                EXPECT_EQ(modelFail, liveFail) << label << ": " << live;
                if (stateRefusal)
                {
                    stateRefusals++;
                    EXPECT_EQ(modelFail, boundFail) << label << ": a refusal for the state is the bound's";
                }
                if (boundFail < 0)
                {
                    EXPECT_EQ("", this->Disagreement()) << label;
                }
                if (modelFail < 0)
                {
                    // each next command on the live map's own checks, after
                    // the order: refused for the unit's state as the model is
                    for (char n : std::string("MEAOBU"))
                    {
                        const HvCommand next = TurnOrder(letters + n).back();
                        const int actorTile = 6 == next.GetType() ? next.GetSecondPosition() : next.GetFirstPosition();
                        const HvMapModel::Unit* u = this->model.tiles[actorTile].unit;
                        const bool stays = 1 == next.GetType() && next.GetFirstPosition() == next.GetSecondPosition();
                        const bool modelRefuses = u && 1 == u->owner && !stays &&
                            !HvMapModel::ActionAllowed(u->actionState, next.GetType(), this->model.MayMoveAndAttack(u));
                        HvCommandCheck::Situation s;
                        s.map = this->map.get_unsafe();
                        s.currentPlayer = 1;
                        s.rules = &match->GetOccupyMoveAttackTable();
                        s.earlier = &move.GetCommands();
                        s.numEarlier = move.GetNumCommands();
                        HvCommandCheck check;
                        zString why;
                        const bool taken = check.Check(next, s, why);
                        if (modelRefuses)
                        {
                            EXPECT_FALSE(taken) << label << " then " << n;
                        }
                        else
                        {
                            EXPECT_NE("already_moved", std::string(why.IsValid() ? why.Get() : ""))
                                << label << " then " << n;
                        }
                    }
                    passed++;
                    if (letters.size() < 3)
                    {
                        open.push_back(letters);
                    }
                }
            }
        }
    }
    std::cout << orders << " orders, " << passed << " played through, " << stateRefusals
              << " refused for the unit's action state\n";
    // the position gives every kind of answer
    EXPECT_GT(stateRefusals, 10);
    EXPECT_GT(passed, 20);
    EXPECT_GT(orders, 100);
}

} // namespace hvpeoplegate_test
