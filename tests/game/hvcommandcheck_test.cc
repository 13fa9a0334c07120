//------------------------------------------------------------------------------
//  The checks of other players' commands against the live map: every
//  command type's tests in order, the gaps closed beyond them, the report
//  text and the nearest free tile.
//------------------------------------------------------------------------------
#include <functional>
#include "game/gamekernel/hvcargotable.h"
#include "game/gamekernel/hvgamemove.h"
#include "game/gamekernel/hvoccupy_move_attack_table.h"
#include "game/managers/command/hvcommandcheck.h"
#include "hvturnsfixture.h"

// kept to this file: the test files are compiled in batches
namespace hvcommandcheck_test
{

using namespace HvTurnsTest;

namespace
{
class HvCommandCheckTest : public LiveMapFixture
{
public:
    void SetUp() override
    {
        LiveMapFixture::SetUp();
        this->Build();
    }
    void Build()
    {
        this->StopMap();
        MapSection m;
        m.tiles[40] = "WA";
        m.buildings = "2C1-11B1-88B2-44A0-46A1-49B1";
        m.basis = "11*ABCD-88*ABCD";
        m.units = "21A1-22A2-24C1-31D1-41H1-51A1-44A1-46A1-78E2-62A1";
        this->StartMap(m);
        // the dropship at 41 carries the guardian of 51
        this->Unit(41)->Load(this->Unit(51));
        this->map->RemoveUnitFromTile(51);
        this->situation = HvCommandCheck::Situation();
        this->situation.map = this->map.get_unsafe();
        this->situation.currentPlayer = 1;
        this->situation.money = 4000;
        this->situation.unitCount = 8;
        this->situation.unitLimit = 20;
        this->rules.Clear();
        this->earlier.Clear();
    }
    /// the commands of the move before the checked one
    void Earlier(const char* commands)
    {
        HvGameMove move;
        ASSERT_EQ(0, move.Parse((std::string("V01T0001P1 ") + commands).c_str())) << commands;
        this->earlier = move.GetCommands();
        this->situation.earlier = &this->earlier;
        this->situation.numEarlier = this->earlier.Size();
    }
    std::string Check(int type, int from, int to, int owner = -1, const char* letter = "NONE")
    {
        HvCommand c;
        c.Set(type, from, to, owner, letter);
        zString key;
        bool ok = this->check.Check(c, this->situation, key);
        if (ok)
        {
            EXPECT_EQ(0, key.Length()) << "a valid command has no reason";
            return "valid";
        }
        return key.IsEmpty() ? "refused" : key.Get();
    }

    HvCommandCheck check;
    HvCommandCheck::Situation situation;
    HvOccupyMoveAttackTable rules;
    Util::Array<HvCommand> earlier;
};
} // namespace

//------------------------------------------------------------------------------
TEST_F(HvCommandCheckTest, EachTypeRefusesWithItsFirstFailingTest)
{
    ASSERT_EQ(1, this->Unit(21)->GetMarkerState());
    struct Case
    {
        int type, from, to, owner;
        const char* letter;
        const char* expected;
    };
    const Case cases[] = {
        // moves
        { 1, 21, 20, -1, "NONE", "valid" },
        { 1, 12, 9999, -1, "NONE", "startgoal_out_map" },
        { 1, -1, 20, -1, "NONE", "startgoal_out_map" },
        { 1, 20, 19, -1, "NONE", "units_not_there" },
        { 1, 22, 12, -1, "NONE", "wrong_owners" },
        { 1, 21, 31, -1, "NONE", "unit_at_goal" },
        { 1, 21, 99, -1, "NONE", "path_out_range" },
        { 1, 21, 21, -1, "NONE", "unit_at_goal" },
        // ending an action: a live unit of the player on the tile
        { 2, 21, 21, -1, "NONE", "valid" },
        { 2, 22, 22, -1, "NONE", "wrong_owners" },
        { 2, 20, 20, -1, "NONE", "units_not_there" },
        { 2, 100, 100, -1, "NONE", "startgoal_out_map" },
        // entering
        { 3, 21, 31, -1, "NONE", "valid" },
        { 3, 21, 9999, -1, "NONE", "startgoal_out_map" },
        { 3, 20, 31, -1, "NONE", "units_not_there" },
        { 3, 21, 22, -1, "NONE", "wrong_owners" },
        { 3, 24, 31, -1, "NONE", "wrong_units" },
        { 3, 21, 24, -1, "NONE", "wrong_units" },
        { 3, 62, 31, -1, "NONE", "unit_too_far_away" },
        { 3, 21, 41, -1, "NONE", "transporterFull" },
        // unloading
        { 4, 41, 42, -1, "NONE", "valid" },
        { 4, 41, 31, -1, "NONE", "units_not_there" },
        { 4, 22, 23, -1, "NONE", "wrong_owners" },
        { 4, 21, 20, -1, "NONE", "not_tranporter" },
        { 4, 31, 30, -1, "NONE", "units_not_there" },
        { 4, 41, 43, -1, "NONE", "unit_too_far_away" },
        { 4, 41, 40, -1, "NONE", "unit_too_far_away" },
        // attacks
        { 5, 21, 22, -1, "NONE", "valid" },
        { 5, 21, 20, -1, "NONE", "units_not_there" },
        { 5, 22, 21, -1, "NONE", "wrong_owners" },
        { 5, 21, 31, -1, "NONE", "wrong_owners" },
        { 5, 24, 78, -1, "NONE", "out_attack_range" },
        // occupying: the unit on the building it takes
        { 6, 44, 44, -1, "NONE", "valid" },
        { 6, 44, 9999, -1, "NONE", "startgoal_out_map" },
        { 6, 46, 46, -1, "NONE", "wrong_owners" },
        { 6, 21, 21, -1, "NONE", "units_not_there" },
        // from a foreign building onto another, with no move that brought it
        { 6, 44, 46, -1, "NONE", "units_not_there" },
        { 6, 44, 88, -1, "NONE", "units_not_there" },
        // producing
        { 7, 11, 11, -1, "A", "valid" },
        { 7, 46, 46, -1, "A", "unit_at_tile" },
        { 7, 2, 2, -1, "A", "not_base" },
        { 7, 88, 88, -1, "A", "wrong_owners" },
        { 7, 49, 49, -1, "A", "base_produce_nothing" },
        { 7, 11, 11, -1, "K", "base_cant_produce" },
        { 7, 11, 11, -1, "a", "base_cant_produce" },
        // no checks, or nothing to check
        { 8, -5, 9999, -1, "NONE", "valid" },
        { 9, -1, -1, -1, "NONE", "valid" },
        { 0, 21, 20, -1, "NONE", "refused" },
        { 10, 21, 22, -1, "NONE", "refused" },
        { 11, 20, -1, 1, "A", "refused" },
        { -1, 21, 20, -1, "NONE", "refused" },
        { 12, 21, 20, -1, "NONE", "refused" },
    };
    const std::string before = this->TileTable();
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, this->Check(c.type, c.from, c.to, c.owner, c.letter))
            << "command " << c.type << " " << c.from << " " << c.to << " " << c.letter;
    }
    EXPECT_EQ(before, this->TileTable()) << "checks change nothing";
}

//------------------------------------------------------------------------------
// Dead units, money, the unit limit and a range shown on screen.
TEST_F(HvCommandCheckTest, StateOfTheMatchDecidesTheLaterTests)
{
    struct Case
    {
        const char* what;
        std::function<void(HvCommandCheckTest&)> prepare;
        int type, from, to;
        const char* letter;
        const char* expected;
    };
    const Case cases[] = {
        { "dead target", [](HvCommandCheckTest& t) { t.Unit(22)->SetInt(HvMapUnit::UnitStructurePoints, 0); },
          5, 21, 22, "NONE", "units_dead" },
        { "dead own target", [](HvCommandCheckTest& t) { t.Unit(31)->SetInt(HvMapUnit::UnitStructurePoints, 0); },
          5, 21, 31, "NONE", "wrong_owners" },
        { "dead transporter", [](HvCommandCheckTest& t) { t.Unit(31)->SetInt(HvMapUnit::UnitStructurePoints, 0); },
          3, 21, 31, "NONE", "units_not_there" },
        // passes the goal test; the range grid keeps out of tiles with units
        { "dead unit on the goal", [](HvCommandCheckTest& t) { t.Unit(22)->SetInt(HvMapUnit::UnitStructurePoints, 0); },
          1, 21, 22, "NONE", "path_out_range" },
        // the model ends the action of a live own unit, in any state
        { "dead unit ends its action",
          [](HvCommandCheckTest& t) { t.Unit(21)->SetInt(HvMapUnit::UnitStructurePoints, 0); }, 2, 21, 21, "NONE",
          "units_not_there" },
        { "ended unit ends its action", [](HvCommandCheckTest& t) { t.Earlier("C2P0021"); }, 2, 21, 21, "NONE",
          "valid" },
        { "the other side's unit ends its action", [](HvCommandCheckTest& t) { t.situation.currentPlayer = 2; }, 2,
          21, 21, "NONE", "wrong_owners" },
        { "no unit ends its action", [](HvCommandCheckTest& t) {}, 2, 20, 20, "NONE", "units_not_there" },
        // the marker on screen is not the unit's state: its commands are
        { "unit marked finished moves", [](HvCommandCheckTest& t) { t.Unit(21)->SetMarkerState(0); }, 1, 21, 20,
          "NONE", "valid" },
        // entering, unloading and occupying take a unit in any state
        { "ended unit enters", [](HvCommandCheckTest& t) { t.Earlier("C2P0021"); }, 3, 21, 31, "NONE", "valid" },
        { "ended transporter unloads", [](HvCommandCheckTest& t) { t.Earlier("C2P0041"); }, 4, 41, 42, "NONE",
          "valid" },
        { "ended unit occupies", [](HvCommandCheckTest& t) { t.Earlier("C2P0044"); }, 6, 44, 44, "NONE", "valid" },
        { "a type that does not occupy",
          [](HvCommandCheckTest& t) {
              t.rules.ParseRow("A:0:1");
              t.rules.ParseRow("B:1:1");
              t.situation.rules = &t.rules;
          },
          6, 44, 44, "NONE", "wrong_units" },
        { "a type that occupies",
          [](HvCommandCheckTest& t) {
              t.rules.ParseRow("A:1:1");
              t.situation.rules = &t.rules;
          },
          6, 44, 44, "NONE", "valid" },
        { "dead unit on the base", [](HvCommandCheckTest& t) {
              t.Unit(62)->SetInt(HvMapUnit::UnitStructurePoints, 0);
              t.map->GetTile(11)->unit = t.Unit(62);
          }, 7, 11, 11, "A",
          "unit_at_tile" },
        { "too little money", [](HvCommandCheckTest& t) { t.situation.money = 999; }, 7, 11, 11, "A", "no_money" },
        { "exactly enough money", [](HvCommandCheckTest& t) { t.situation.money = 1000; }, 7, 11, 11, "A", "valid" },
        { "unit limit reached", [](HvCommandCheckTest& t) { t.situation.unitCount = 20; }, 7, 11, 11, "A",
          "cannot_build" },
        { "no unit limit", [](HvCommandCheckTest& t) { t.situation.unitCount = 50; t.situation.unitLimit = 0; }, 7, 11,
          11, "A", "valid" },
        { "moved unit moves again", [](HvCommandCheckTest& t) { t.Earlier("C1P0020P0021"); }, 1, 21, 20, "NONE",
          "already_moved" },
        { "ended unit moves", [](HvCommandCheckTest& t) { t.Earlier("C2P0021"); }, 1, 21, 20, "NONE",
          "already_moved" },
        { "ended unit attacks", [](HvCommandCheckTest& t) { t.Earlier("C2P0021"); }, 5, 21, 22, "NONE",
          "already_moved" },
        { "a range on screen", [](HvCommandCheckTest& t) { t.map->ResetGrid(); }, 1, 21, 20, "NONE", "valid" },
        { "player 2's turn", [](HvCommandCheckTest& t) { t.situation.currentPlayer = 2; }, 1, 21, 20, "NONE",
          "wrong_owners" },
    };
    for (const Case& c : cases)
    {
        this->Build();
        c.prepare(*this);
        EXPECT_EQ(c.expected, this->Check(c.type, c.from, c.to, -1, c.letter)) << c.what;
    }
}

//------------------------------------------------------------------------------
// After the move's earlier commands a unit may do what the model's action
// state allows: a moved unit attacks only by its type's right in the
// match's table, an ended one neither moves nor attacks, and only the
// commands played so far count.
TEST_F(HvCommandCheckTest, EarlierCommandsGiveTheUnitsStateAsTheModelHasIt)
{
    const struct
    {
        const char* earlier;
        const char* rows;
        int type, from, to;
        const char* expected;
    } cases[] = {
        { "C1P0020P0021", "A:1:1", 5, 21, 22, "valid" },
        { "C1P0020P0021", "A:1:0", 5, 21, 22, "already_moved" },
        // no table: no type attacks after moving
        { "C1P0020P0021", "", 5, 21, 22, "already_moved" },
        { "C1P0021P0021", "A:1:0", 5, 21, 22, "valid" },
        { "C1P0020P0021 C1P0030P0032", "A:1:1", 5, 21, 22, "valid" },
        // an end action ends it: the model refuses the attack
        { "C1P0020P0021 C2P0021", "A:1:1", 5, 21, 22, "already_moved" },
        { "C1P0020P0021 C5P0021P0022", "A:1:1", 5, 21, 22, "already_moved" },
        { "C1P0020P0021 C5P0021P0022", "A:1:1", 2, 21, 21, "valid" },
        { "C1P0020P0021", "A:1:1", 1, 21, 20, "already_moved" },
        // an occupation after an act
        { "C1P0043P0044 C2P0044", "A:1:1", 6, 44, 44, "valid" },
    };
    for (const auto& c : cases)
    {
        this->Build();
        if (*c.rows)
        {
            this->rules.ParseRow(c.rows);
        }
        this->situation.rules = &this->rules;
        this->Earlier(c.earlier);
        EXPECT_EQ(c.expected, this->Check(c.type, c.from, c.to)) << c.earlier << " then " << c.type;
    }
    this->Build();
    this->rules.ParseRow("A:1:1");
    this->situation.rules = &this->rules;
    this->Earlier("C1P0020P0021 C2P0021");
    this->situation.numEarlier = 1;
    EXPECT_EQ("valid", this->Check(5, 21, 22)) << "only the commands played so far count";

    // a move brings the unit onto a foreign building, which it then occupies
    this->Build();
    this->map->GetTile(88)->unit = this->Unit(24);
    this->map->GetTile(24)->unit = 0;
    this->Earlier("C1P0024P0088");
    EXPECT_EQ("valid", this->Check(6, 24, 88)) << "as the player's order records it";
    EXPECT_EQ("valid", this->Check(6, 88, 88)) << "as the computer writes it";
    EXPECT_EQ("units_not_there", this->Check(6, 23, 88)) << "the move came from another tile";
}

//------------------------------------------------------------------------------
// Boarding reach: the unit reaches a tile next to the transporter with a
// move point to spare, whatever the transporter stands on; another owner's
// unit and water close the way. Row 6 of the map: the guardian on 60, the
// transporter on forest (cost 3) so many columns on that the straight way
// is at the limit of the guardian's points, or one past it.
TEST_F(HvCommandCheckTest, BoardingReachesTheTransportersNeighbourWithAPointToSpare)
{
    const int points = this->Unit(21)->GetInt(HvMapUnit::UnitMovePoints);
    ASSERT_GE(points, 2);
    ASSERT_LE(points, 8);
    const struct
    {
        const char* what;
        int column;
        const char* blocker;
        const char* expected;
    } cases[] = {
        { "at the limit", points, "", "valid" },
        { "one point short", points + 1, "", "unit_too_far_away" },
        { "two on", 2, "", "valid" },
        { "at the limit past an enemy", points, "61A2", "unit_too_far_away" },
        { "at the limit past water", points, "water", "unit_too_far_away" },
        // around it costs two more
        { "around an enemy", points - 2, "61A2", "valid" },
        { "around an enemy, one point short", points - 1, "61A2", "unit_too_far_away" },
    };
    for (const auto& c : cases)
    {
        if (c.column < 2)
        {
            continue;
        }
        this->StopMap();
        MapSection m;
        m.tiles[60 + c.column] = "FA";
        std::string units = "60A1-" + std::to_string(60 + c.column) + "D1-99A2";
        if (std::string("water") == c.blocker)
        {
            m.tiles[61] = "WA";
        }
        else if (*c.blocker)
        {
            units += std::string("-") + c.blocker;
        }
        m.units = units;
        this->StartMap(m);
        Util::Array<HvTerrainCosts> costs;
        for (const char* name : { "Grass", "Forest", "Water" })
        {
            HvTerrainCosts t;
            t.name = name;
            t.infantryCost = t.tankCost = std::string("Water") == name ? -1 : std::string("Forest") == name ? 3 : 1;
            t.helicopterCost = 1;
            costs.Append(t);
        }
        this->map->SetTerrainCosts(costs);
        this->situation = HvCommandCheck::Situation();
        this->situation.map = this->map.get_unsafe();
        this->situation.currentPlayer = 1;
        EXPECT_EQ(c.expected, this->Check(3, 60, 60 + c.column)) << c.what << " (" << points << " points)";
    }
}

//------------------------------------------------------------------------------
TEST_F(HvCommandCheckTest, HumanMovesOntoTheirOwnTileAndCampaignPlacements)
{
    EXPECT_EQ("unit_at_goal", this->Check(1, 21, 21));
    // a person loads a tank into what the cargo table lets carry it
    HvCargoTable cargo;
    for (const char* row : { "A:0:0:0:0:0:0:0:0:0:0:0", "B:0:0:0:0:0:0:0:0:0:0:0", "C:0:0:0:0:0:0:0:0:0:0:0",
                             "D:1:1:0:0:0:0:0:0:0:0:0", "E:0:0:0:0:0:0:0:0:0:0:0", "F:0:0:0:0:0:0:0:0:0:0:0",
                             "G:0:0:0:0:0:0:0:0:0:0:0", "H:1:1:1:0:0:0:0:0:0:0:0", "I:0:0:0:0:0:0:0:0:0:0:0",
                             "J:0:0:0:0:0:0:0:0:0:0:0", "K:0:0:0:0:0:0:0:0:0:0:0" })
    {
        ASSERT_EQ(0, cargo.ParseRow(row));
    }
    this->situation.cargo = &cargo;
    this->Unit(31)->SetString(HvMapUnit::UnitId, "H");
    EXPECT_EQ("wrong_units", this->Check(3, 24, 31)) << "the computer's boarding keeps the fixed letters";
    this->situation.humanMove = true;
    EXPECT_EQ("valid", this->Check(3, 24, 31));
    this->Unit(31)->SetString(HvMapUnit::UnitId, "D");
    EXPECT_EQ("wrong_units", this->Check(3, 24, 31)) << "a row that does not carry it";
    EXPECT_EQ("valid", this->Check(1, 21, 21));
    EXPECT_EQ("wrong_owners", this->Check(1, 22, 22));
    this->Earlier("C5P0021P0022");
    EXPECT_EQ("valid", this->Check(1, 21, 21)) << "it changes nothing, as on the model";
    this->situation.earlier = 0;

    EXPECT_EQ("refused", this->Check(11, 20, -1, 2, "A"));
    this->situation.placeAllowed = true;
    const struct
    {
        int tile, owner;
        const char* letter;
        const char* expected;
    } cases[] = {
        { 20, 2, "A", "valid" },    { 20, 1, "K", "valid" },          { 9999, 1, "A", "startgoal_out_map" },
        { -1, 1, "A", "startgoal_out_map" }, { 20, 0, "A", "wrong_units" }, { 20, 3, "A", "wrong_units" },
        { 20, 1, "L", "wrong_units" }, { 20, 1, "AB", "wrong_units" },  { 20, 1, "NONE", "wrong_units" },
        { 21, 1, "A", "unit_at_tile" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.expected, this->Check(11, c.tile, -1, c.owner, c.letter)) << c.tile << " " << c.owner << c.letter;
    }
}

//------------------------------------------------------------------------------
// What one move may hold, from its commands alone: each unit followed from
// tile to tile does what the model's action state allows, with at most
// CommandsPerUnit commands; each base builds once.
TEST(HvCommandCheckBound, EachUnitAsTheModelAllowsEachBaseBuildsOnce)
{
    std::string endActions = "C2P0262";
    for (int i = 0; i < 239; i++)
    {
        endActions += " C2P0262";
    }
    std::string most = "C1P0262P0262";
    for (int i = 1; i < HvCommandCheck::CommandsPerUnit; i++)
    {
        most += " C2P0262";
    }
    const struct
    {
        std::string commands;
        bool placeAllowed;
        int failing;
        const char* key;
    } cases[] = {
        { "C1P0021P0020 C5P0020P0030 C9", false, -1, "" },
        { "C1P0021P0021 C2P0021 C1P0022P0023 C2P0023 C9", false, -1, "" },
        // every command counts, end actions too
        { endActions + " C9", false, HvCommandCheck::CommandsPerUnit, "already_moved" },
        { most + " C9", false, -1, "" },
        { most + " C2P0262", false, HvCommandCheck::CommandsPerUnit, "already_moved" },
        { "C1P0001P0002 C5P0002P0003 C2P0002 C2P0002 C9", false, -1, "" },
        { "C1P0001P0002 C1P0002P0003 C9", false, 1, "already_moved" },
        // a move onto its own tile changes nothing
        { "C1P0001P0001 C1P0001P0001 C1P0001P0002", false, -1, "" },
        { "C5P0001P0002 C5P0001P0002", false, 1, "already_moved" },
        { "C2P0001 C1P0001P0002", false, 1, "already_moved" },
        // an end action ends the unit's turn: the model refuses the attack
        { "C1P0021P0020 C2P0020 C5P0020P0030", false, 2, "already_moved" },
        // occupying, boarding and unloading take a unit in any state
        { "C1P0001P0002 C5P0002P0003 C2P0002 C6P0002P0002 C9", false, -1, "" },
        { "C5P0001P0002 C3P0001P0003 C9", false, -1, "" },
        { "C1P0002P0004 C2P0004 C4P0004P0005 C9", false, -1, "" },
        // the unit that stood there left: nothing is there now
        { "C1P0001P0002 C2P0001", false, 1, "units_not_there" },
        // a transporter moves with what boarded it and unloads it; neither acts again
        { "C3P0001P0002 C1P0002P0005 C4P0005P0006 C9", false, -1, "" },
        { "C3P0001P0002 C4P0002P0001 C3P0001P0002 C9", false, -1, "" },
        // a unit that boarded in an earlier move acts once it is out; one
        // that boarded in this move does not
        { "C4P0002P0001 C1P0001P0000 C2P0000 C9", false, -1, "" },
        { "C4P0002P0001 C1P0001P0000 C1P0000P0003", false, 2, "already_moved" },
        { "C3P0001P0002 C4P0002P0003 C1P0003P0004", false, 2, "already_moved" },

        // the player's order records the move and the occupation from where it began
        { "C1P0001P0002 C6P0001P0002 C9", false, -1, "" },
        { "C6P0002P0002 C6P0002P0002", false, -1, "" },
        // a unit that moves onto the tile of a destroyed one is another unit
        { "C5P0001P0002 C1P0003P0001 C2P0001 C9", false, -1, "" },
        { "C7P0040UA C7P0040UA", false, 1, "unit_at_tile" },
        { "C7P0040UA C1P0040P0041", false, 1, "already_moved" },
        { "C7P0040UA C7P0041UA C9", false, -1, "" },
        { "C11P0007P0002UB C1P0007P0008 C9", true, -1, "" },
        { "C11P0007P0002UB", false, 0, "wrong_units" },
    };
    for (const auto& c : cases)
    {
        HvGameMove move;
        ASSERT_EQ(0, move.Parse(("V01T0001P2 " + c.commands).c_str())) << c.commands;
        int failing = -2;
        zString key;
        EXPECT_EQ(c.failing < 0, HvCommandCheck::CheckMoveBound(move.GetCommands(), c.placeAllowed, failing, key))
            << c.commands.substr(0, 60);
        EXPECT_EQ(c.failing, failing) << c.commands.substr(0, 60);
        EXPECT_EQ(std::string(c.key), key.IsValid() ? key.Get() : "") << c.commands.substr(0, 60);
    }
    // an end command only as the last; types a move never holds
    Util::Array<HvCommand> list;
    HvCommand c;
    c.Set(9, -1, -1, -1, "NONE");
    list.Append(c);
    c.Set(2, 1, 1, -1, "NONE");
    list.Append(c);
    int failing = -2;
    zString key;
    EXPECT_FALSE(HvCommandCheck::CheckMoveBound(list, false, failing, key));
    EXPECT_EQ(0, failing);
    for (int type : { 0, 8, 10, 12, -1 })
    {
        list.Clear();
        c.Set(type, 1, 2, -1, "NONE");
        list.Append(c);
        EXPECT_FALSE(HvCommandCheck::CheckMoveBound(list, true, failing, key)) << type;
    }
    HvGameMove move;
    move.Parse("V01T0003P2 C5P0262P0263 C5P0262P0263 C9");
    EXPECT_EQ("command 2 of the move of player 2 in turn 3 (type 5, from 262 to 263) is more than the rules allow in "
              "one move (already_moved)",
              std::string(HvCommandCheck::MoveBeyondRules(move, false).Get()));
    move = HvGameMove();
    move.Parse("V01T0003P2 C2P0262 C9");
    EXPECT_TRUE(HvCommandCheck::MoveBeyondRules(move, false).IsEmpty());
    move = HvGameMove();
    ASSERT_EQ(0, move.Parse(("V01T0001P2 " + endActions + " C9").c_str()));
    EXPECT_EQ("command 9 of the move of player 2 in turn 1 (type 2, from 262 to -1) is past the 8 commands one unit "
              "may have in one move",
              std::string(HvCommandCheck::MoveBeyondRules(move, false).Get()));
}

//------------------------------------------------------------------------------
//------------------------------------------------------------------------------
// With the map the move begins on: builds only at the mover's bases that
// build the unit, each once, and units only on the map's tiles.
// Builds at 10,000 different tiles pass the bound by the commands alone.
TEST(HvCommandCheckBound, TheMapBoundsBuildsAndUnits)
{
    class Bases : public HvCommandCheck::MoverMap
    {
    public:
        int NumTiles() const override { return 100; }
        const char* BuildRefusal(int tile, const zString& letter) const override
        {
            if (40 != tile && 41 != tile)
            {
                return 42 == tile ? "wrong_owners" : "not_base";
            }
            return (41 == tile && letter == "K") ? "base_cant_produce" : 0;
        }
        // the unit on 7 and the cargo of 9 may not attack after moving
        bool MayMoveAndAttack(int tile, bool carried) const override
        {
            return carried ? 9 != tile : 7 != tile;
        }
    } map;
    std::string everywhere;
    for (int i = 0; i < 10000; i++)
    {
        char text[16];
        snprintf(text, sizeof(text), " C7P%04dUA", i);
        everywhere += text;
    }
    const struct
    {
        std::string commands;
        int failing;
        const char* key;
    } cases[] = {
        { "C7P0040UA C7P0041UB C1P0001P0002 C2P0002 C1P0005P0006 C9", -1, "" },
        { everywhere + " C9", 0, "not_base" },
        { "C7P0040UA C7P0041UK", 1, "base_cant_produce" },
        // a base of another owner
        { "C7P0042UA", 0, "wrong_owners" },
        // ends of a unit's action after its act, twice
        { "C1P0001P0002 C2P0002 C2P0002 C1P0005P0006 C5P0006P0007 C2P0006 C2P0050 C9", -1, "" },
        // the map's right to attack after moving, of a unit and of a cargo
        { "C1P0007P0008 C5P0008P0009", 1, "already_moved" },
        { "C5P0007P0008 C9", -1, "" },
        { "C4P0009P0010 C1P0010P0011 C5P0011P0012", 2, "already_moved" },
        { "C4P0019P0010 C1P0010P0011 C5P0011P0012 C9", -1, "" },
        // but it ends the unit's moving
        { "C2P0001 C1P0001P0002", 1, "already_moved" },
        { "C7P0040UA C7P0040UA", 1, "unit_at_tile" },
        { "C1P0001P0002 C2P0100", 1, "startgoal_out_map" },
        { "C5P0005P0006 C1P9999P0006", 1, "startgoal_out_map" },
        // built and unloaded units are not the map's
        { "C7P0040UA C4P0001P0002 C1P0002P0003 C2P0005 C9", -1, "" },
    };
    for (const auto& c : cases)
    {
        HvGameMove move;
        ASSERT_EQ(0, move.Parse(("V01T0001P2 " + c.commands).c_str())) << c.commands.substr(0, 60);
        int failing = -2;
        zString key;
        EXPECT_EQ(c.failing < 0, HvCommandCheck::CheckMoveBound(move.GetCommands(), false, failing, key, &map))
            << c.commands.substr(0, 60);
        EXPECT_EQ(c.failing, failing) << c.commands.substr(0, 60);
        EXPECT_EQ(std::string(c.key), key.IsValid() ? key.Get() : "") << c.commands.substr(0, 60);
    }
    // the commands alone do not bound them
    HvGameMove move;
    ASSERT_EQ(0, move.Parse(("V01T0001P2" + everywhere + " C9").c_str()));
    int failing = -2;
    zString key;
    EXPECT_TRUE(HvCommandCheck::CheckMoveBound(move.GetCommands(), false, failing, key));
}

TEST_F(HvCommandCheckTest, ReportNamesTheCommandAndTheReason)
{
    HvCommand c;
    c.Set(1, 12, 9999, -1, "NONE");
    EXPECT_EQ("Lead. Player: 2\nCommand: 1 Turn #: 3\nFrom: 12 To: 9999\nUnit ID: NONE\nOwner: -1\nError: why",
              std::string(HvCommandCheck::Report("Lead.", c, 2, 3, "why").Get()));
    c.Set(11, 5, -1, 2, "K");
    EXPECT_EQ("x Player: 1\nCommand: 11 Turn #: -1\nFrom: 5 To: -1\nUnit ID: K\nOwner: 2\nError: ",
              std::string(HvCommandCheck::Report("x", c, 1, -1, "").Get()));
    // a received unit text is quoted in part
    c.Set(7, 50, -1, -1, std::string(20000, 'Z').c_str());
    const std::string longer(HvCommandCheck::Report("x", c, 1, 1, "").Get());
    EXPECT_NE(std::string::npos, longer.find("\nUnit ID: " + std::string(200, 'Z') + "...(20000 bytes)\nOwner: "));
    EXPECT_GT(400u, longer.size());
}

//------------------------------------------------------------------------------
TEST_F(HvCommandCheckTest, NearestFreeTileAvoidsUnitsBuildingsAndWater)
{
    // 21's neighbours: 20 free, 22 unit, 11 base, 31 unit
    EXPECT_EQ(20, HvCommandCheck::FindNearestFreeTile(this->map.get_unsafe(), 21, "A"));
    // 41's: 40 water (no entry for "A"), 42 free, 31 unit, 51 free (the cargo left it)
    for (int i = 0; i < 20; i++)
    {
        int t = HvCommandCheck::FindNearestFreeTile(this->map.get_unsafe(), 41, "A");
        EXPECT_TRUE(42 == t || 51 == t) << t;
    }
    EXPECT_EQ(40, HvCommandCheck::FindNearestFreeTile(this->map.get_unsafe(), 40, "H")) << "aircraft cross water";
    EXPECT_EQ(-1, HvCommandCheck::FindNearestFreeTile(this->map.get_unsafe(), 100, "A"));
    EXPECT_EQ(-1, HvCommandCheck::FindNearestFreeTile(this->map.get_unsafe(), -1, "A"));
}

}  // namespace hvcommandcheck_test
