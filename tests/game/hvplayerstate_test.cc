//------------------------------------------------------------------------------
//  A player's turn bookkeeping on a small map with stand-in managers:
//  occupations over several turns, taking buildings from the other player,
//  income and healing with their effects, the ready-unit cycle, lost units
//  and transporters, and the statistics counters.
//------------------------------------------------------------------------------
#include "game/managers/map/hvplayerstate.h"
#include "hvmapentityfixture.h"
#include "hvrepaircases.h"

// kept to this file: the test files are compiled in batches
namespace hvplayerstate_test
{

using namespace HvMapEntityTest;
using Game::HvBuilding;
using Game::HvUnit;

namespace
{
class PlayerStateTest : public ::testing::Test
{
protected:
    PlayerStateTest() : map(4, 3)
    {
        this->player.SetName("Anna");
        this->player.SetPlayerNumber(1);
        this->other.SetPlayerNumber(2);
        // The table of full occupation points by building letter. "Q" is left out, and one test
        // depends on that.
        this->shell.occupationPoints["A"] = 10;
        this->shell.occupationPoints["C"] = 20;
    }
    // The structure points are also the strength with which a unit occupies. Placing a unit does
    // not enter it in a player's list; tests that need this call AddUnit themselves.
    Ptr<HvUnit> Unit(const char* letter, int owner, int tile, int points = 10, int full = 10)
    {
        Ptr<HvUnit> u = HvUnit::Create();
        u->SetString(HvUnit::UnitId, letter);
        u->SetInt(HvUnit::Owner, owner);
        u->SetInt(HvUnit::UnitStructurePoints, points);
        u->SetInt(HvUnit::UnitMaxStructurePoints, full);
        // A negative tile leaves the unit off the map, as for cargo aboard a transporter.
        if (tile >= 0)
        {
            this->map.Place(u, tile);
        }
        return u;
    }
    // Starts with full and remaining occupation points equal, so nothing has been taken from it
    // yet. The owner is just a number here: a player counts the building as owned only after
    // AddBuilding or a capture.
    Ptr<HvBuilding> Building(const char* letter, int owner, int tile, int points = 10)
    {
        Ptr<HvBuilding> b = HvBuilding::Create();
        b->SetString(HvBuilding::BuildingId, letter);
        b->SetInt(HvBuilding::Owner, owner);
        b->SetInt(HvBuilding::OccupationPoints, points);
        b->SetInt(HvBuilding::OccupationPointsLeft, points);
        this->map.Place(b, tile);
        // Keeps a reference for the whole test, so a building outlives the local pointer of the
        // test that made it.
        this->buildings.push_back(b);
        return b;
    }
    /// the building's tile goes empty, as when its unit walks away
    void Leave(int tile) { this->map.tiles[tile] = 0; }

    FakeShell shell;
    FakeCommand command;
    FakeInterface gui;
    FakeEffects effects;
    FakeMap map;
    std::vector<Ptr<HvBuilding>> buildings;
    // made after the shell: they take its statistics record
    HvPlayerState player;
    // The opponent works on the same fakes, so the effects of both players land in the same logs
    // and counters.
    HvPlayerState other;
    // A read-only view for the checks. Tests that need a counter to start at some value write to
    // shell.statistics instead.
    const HvMatchStatistics& stats = shell.statistics;
};
} // namespace

// Each turn takes the unit's 4 points from the building: 10, 6, 2, then -2, which is no longer
// above zero and ends in the capture. The points are then refilled to 10 for the new owner.
TEST_F(PlayerStateTest, AnOccupationTakesTheUnitsStrengthEachTurnUntilTheBuildingIsTaken)
{
    Ptr<HvBuilding> city = this->Building("A", 0, 5);
    // The unit stands on the building's tile, which is how the player finds the occupier. Its 4 of
    // 10 points make it both a slow occupier and a damaged unit that can be healed after the
    // capture.
    Ptr<HvUnit> soldier = this->Unit("A", 1, 5, 4, 10);
    Ptr<MsgLog> log = Listen(city);
    player.StartOccupation(city);
    EXPECT_TRUE(city->IsOccupationRunning());
    EXPECT_EQ(0, soldier->GetMarkerState()) << "done for the turn";
    EXPECT_TRUE(player.IsOccupying(soldier));
    EXPECT_EQ("blink 1 ff000000", log->Take()) << "a neutral building keeps the default colour";
    ASSERT_EQ(1, player.GetOccupations().Size());
    EXPECT_EQ(5, player.GetOccupations()[0].tileIndex);
    EXPECT_EQ(8.0f, player.GetOccupations()[0].position.x);

    player.ProcessOccupations();
    EXPECT_EQ(6, city->GetInt(HvBuilding::OccupationPointsLeft));
    player.ProcessOccupations();
    EXPECT_EQ(2, city->GetInt(HvBuilding::OccupationPointsLeft));
    EXPECT_EQ("health 6, health 2", log->Take());
    EXPECT_FALSE(player.IsBuildingCaptured());
    EXPECT_TRUE(command.captures.empty());

    // Sets a marker other than 1 so that the reset by the capture can be seen. The log is emptied
    // because this call sends a message of its own.
    city->SetMarkerState(3);
    log->Take();
    player.ProcessOccupations();
    EXPECT_TRUE(player.IsBuildingCaptured());
    EXPECT_EQ(1, city->GetInt(HvBuilding::Owner));
    EXPECT_EQ(10, city->GetInt(HvBuilding::OccupationPointsLeft));
    EXPECT_FALSE(city->IsOccupationRunning());
    EXPECT_EQ(1, city->GetMarkerState());
    // The order shows the steps of a capture. The bare result of -2 goes out before the refill,
    // and the blinking stops last, by then in the colour of player 1, so the owner has to change
    // before that call.
    EXPECT_EQ("health -2, shader 53 fallbackTex:buildings/b_city_blue.dds, marker 1, health 10, blink 0 ff0000ff", log->Take());
    EXPECT_EQ(0, player.GetOccupations().Size());
    ASSERT_EQ(1, player.GetOwnedBuildings().Size());
    EXPECT_EQ(city.get_unsafe(), player.GetOwnedBuildings()[0].building);
    // The building had no owner, so it counts as a neutral one and not as taken from the opponent.
    EXPECT_EQ(1, stats.neutralBuildingsTaken[0]);
    EXPECT_EQ(0, stats.buildingsTaken[0]);
    ASSERT_EQ(1u, command.captures.size());
    EXPECT_EQ(city.get_unsafe(), command.captures[0].building);
    EXPECT_EQ(8.0f, command.captures[0].position.x);
    EXPECT_STREQ("building_occupation", HvCommandServices::CaptureEffectName(city->GetString(HvBuilding::BuildingId)));
    EXPECT_EQ(std::vector<std::string>{ "start unit_heal" }, effects.log) << "the damaged occupier heals there";
    EXPECT_TRUE(player.IsHealEffectShown());
}

// Dropping a record while walking the list must not skip the one that moves into its place. The
// first building is given up in the second turn, and the second still goes from 7 to 4 in that
// same turn.
TEST_F(PlayerStateTest, AGivenUpOccupationResetsTheBuildingAndTheNextIsStillProcessed)
{
    Ptr<HvBuilding> first = this->Building("A", 0, 1);
    Ptr<HvBuilding> second = this->Building("A", 2, 2);
    Ptr<HvUnit> a = this->Unit("A", 1, 1, 3);
    Ptr<HvUnit> b = this->Unit("A", 1, 2, 3);
    player.StartOccupation(first);
    player.StartOccupation(second);
    player.ProcessOccupations();
    EXPECT_EQ(7, first->GetInt(HvBuilding::OccupationPointsLeft));
    Ptr<MsgLog> log = Listen(first);
    // Nothing is told to the player here; the next ProcessOccupations finds the tile empty and
    // gives up by itself.
    this->Leave(1);
    player.ProcessOccupations();
    EXPECT_EQ(10, first->GetInt(HvBuilding::OccupationPointsLeft));
    EXPECT_FALSE(first->IsOccupationRunning());
    EXPECT_EQ("health 10, blink 0 ff000000", log->Take());
    EXPECT_EQ(4, second->GetInt(HvBuilding::OccupationPointsLeft)) << "the record after the dropped one";
    ASSERT_EQ(1, player.GetOccupations().Size());
    EXPECT_EQ(second.get_unsafe(), player.GetOccupations()[0].building);

    // another player's unit on the tile also ends it
    this->map.tiles[2] = this->Unit("A", 2, 2);
    // The building had 4 points left. An opposing unit on the tile does not carry the occupation
    // on, and the building goes back to its full 10.
    player.ProcessOccupations();
    EXPECT_EQ(0, player.GetOccupations().Size());
    EXPECT_EQ(10, second->GetInt(HvBuilding::OccupationPointsLeft));
}

// The headquarters goes from 20 to 10 to 0, and reaching exactly 0 is enough for the capture. The
// loser's count of taken buildings drops by one while the winner's rises by one.
TEST_F(PlayerStateTest, TakingTheOtherPlayersBuildingMovesOneCountAndNeverBelowZero)
{
    // Gives player 2 a building to lose from the count, so that the step from 1 to 0 can be seen.
    shell.statistics.buildingsTaken[1] = 1;
    Ptr<HvBuilding> hq = this->Building("C", 2, 6, 20);
    Ptr<HvUnit> tank = this->Unit("C", 1, 6, 10, 10);
    player.StartOccupation(hq);
    player.ProcessOccupations();
    EXPECT_EQ(10, hq->GetInt(HvBuilding::OccupationPointsLeft));
    player.ProcessOccupations();
    EXPECT_EQ(1, hq->GetInt(HvBuilding::Owner));
    EXPECT_EQ(0, stats.buildingsTaken[1]);
    EXPECT_EQ(1, stats.buildingsTaken[0]);
    EXPECT_EQ(0, stats.neutralBuildingsTaken[0]);
    EXPECT_STREQ("headquarter_occupation", HvCommandServices::CaptureEffectName("C"));
    // The label is switched on under the old owner 2 and off under the new owner 1, again because
    // the owner changes before the blinking stops.
    EXPECT_EQ((std::vector<std::string>{ "hq on 2", "hq off 1" }), gui.log) << "the headquarters' minimap label";

    // taken back: player 1's count goes down, then stays at 0
    other.StartOccupation(hq);
    // A strength of 20 takes all 20 points in a single turn. The unit arrives after
    // StartOccupation, which works because ProcessOccupations looks at the tile afresh.
    this->map.tiles[6] = this->Unit("A", 2, 6, 20, 20);
    other.ProcessOccupations();
    EXPECT_EQ(0, stats.buildingsTaken[0]);
    EXPECT_EQ(1, stats.buildingsTaken[1]);
    player.StartOccupation(hq);
    this->map.tiles[6] = this->Unit("A", 1, 6, 20, 20);
    // Set back to 0 after the capture above raised it to 1, so the loser's count is already at its
    // floor when the headquarters changes hands.
    shell.statistics.buildingsTaken[1] = 0;
    player.ProcessOccupations();
    EXPECT_EQ(0, stats.buildingsTaken[1]) << "never below 0";
    EXPECT_EQ(1, stats.buildingsTaken[0]);
}

// A letter without a table entry falls back on the building's own full points, here 8, and one
// turn with strength 5 leaves 3. Taking the missing entry as 0 points would hand the building over
// in the first turn.
TEST_F(PlayerStateTest, ABuildingLetterMissingFromTheTableIsNoInstantCapture)
{
    Ptr<HvBuilding> odd = this->Building("Q", 0, 3, 8);
    Ptr<HvUnit> soldier = this->Unit("A", 1, 3, 5);
    player.StartOccupation(odd);
    ASSERT_EQ(1, player.GetOccupations().Size());
    EXPECT_EQ(8, player.GetOccupations()[0].points) << "the building's own full points";
    player.ProcessOccupations();
    EXPECT_EQ(0, odd->GetInt(HvBuilding::Owner));
    EXPECT_EQ(3, odd->GetInt(HvBuilding::OccupationPointsLeft));

    // with no points at all the occupation is not started
    Ptr<HvBuilding> none = this->Building("Q", 0, 4, 0);
    this->Unit("A", 1, 4);
    // The capture has to exist before the call, as the message is printed inside it.
    PrintCapture console;
    player.StartOccupation(none);
    EXPECT_NE(std::string::npos, console.Take().find("no occupation points for building 'Q'"));
    // The one record is still that of the first building; the refused start added none.
    EXPECT_EQ(1, player.GetOccupations().Size());
    EXPECT_FALSE(none->IsOccupationRunning());
}

// Abort goes by the unit, cancel by the tile. Both refill the building and stop its blinking
// state, but abort also sets the marker to 1 where cancel leaves it alone.
TEST_F(PlayerStateTest, AbortAndCancelRefillTheBuilding)
{
    Ptr<HvBuilding> city = this->Building("A", 0, 5);
    Ptr<HvUnit> soldier = this->Unit("A", 1, 5, 4);
    player.StartOccupation(city);
    player.ProcessOccupations();
    // Marker 3 is neither of the values the player sets itself, so a change or its absence can be
    // told apart afterwards.
    city->SetMarkerState(3);
    player.AbortOccupation(soldier);
    EXPECT_EQ(10, city->GetInt(HvBuilding::OccupationPointsLeft));
    EXPECT_EQ(1, city->GetMarkerState()) << "abort makes the building ready";
    EXPECT_FALSE(city->IsOccupationRunning());
    EXPECT_FALSE(player.IsOccupying(soldier));

    // The same unit starts again on the same building, which shows that an abort leaves nothing
    // behind that blocks a new occupation.
    player.StartOccupation(city);
    player.ProcessOccupations();
    city->SetMarkerState(3);
    player.CancelOccupationsAt(4);
    EXPECT_EQ(1, player.GetOccupations().Size()) << "another tile";
    player.CancelOccupationsAt(5);
    EXPECT_EQ(0, player.GetOccupations().Size());
    EXPECT_EQ(10, city->GetInt(HvBuilding::OccupationPointsLeft));
    EXPECT_EQ(3, city->GetMarkerState()) << "cancel leaves the marker";
}

// StartTurn adds up the income of the player's buildings and repairs the player's units standing
// on them. Here 200 + 1000 + 500 gives 1700, and a unit at 7 with a repair of 5 stops at its full
// 10 instead of 12.
TEST_F(PlayerStateTest, IncomeAndHealingAtTheStartOfATurn)
{
    // The repair table goes by the name "City", not by the building letter "A".
    map.repair["City"] = 5;
    Ptr<HvBuilding> city = this->Building("A", 1, 5);
    city->SetInt(HvBuilding::MoneyPerRound, 1000);
    Ptr<HvBuilding> bare = this->Building("A", 1, 6);
    bare->SetInt(HvBuilding::MoneyPerRound, 500);
    Ptr<HvBuilding> foreign = this->Building("A", 1, 7);
    player.AddBuilding(city);
    player.AddBuilding(bare);
    player.AddBuilding(foreign);
    EXPECT_EQ(3, stats.buildingsAtStart[0]);
    player.SetMoney(200);
    Ptr<HvUnit> damaged = this->Unit("A", 1, 5, 7, 10);
    // An opposing unit stands on one of the player's own buildings. It gets no healing effect: the
    // log below holds a single start, the one for the damaged unit.
    this->Unit("A", 2, 7, 1, 10);
    Ptr<MsgLog> log = Listen(damaged);

    player.StartTurn();
    EXPECT_EQ(1700, player.GetMoney());
    EXPECT_EQ(1700, stats.playerMoney[0]);
    EXPECT_EQ(10, damaged->GetInt(HvUnit::UnitStructurePoints));
    EXPECT_EQ("health 10", log->Take());
    EXPECT_EQ((std::vector<std::string>{ "start unit_heal", "remove 1" }), effects.log) << "started and removed in one turn";
    EXPECT_FALSE(player.IsHealEffectShown());
    // SetMoney shows nothing by itself, and the income is reported once with the final sum, not
    // once for each building.
    EXPECT_EQ(std::vector<std::string>{ "money 0 1700" }, gui.log);

    // a slow repair keeps its effect until the unit is whole
    map.repair["City"] = 1;
    // With a repair of 1 the points go 8, 9, 10 over two turns. The effect starts in the first and
    // goes in the second, when the unit is whole. The number after "remove" counts the effects
    // started so far.
    damaged->SetInt(HvUnit::UnitStructurePoints, 8);
    effects.log.clear();
    player.StartTurn();
    player.StartTurn();
    EXPECT_EQ(10, damaged->GetInt(HvUnit::UnitStructurePoints));
    EXPECT_EQ((std::vector<std::string>{ "start unit_heal", "remove 2" }), effects.log);

    // a unit that leaves takes its effect along; no repair row heals by 0
    map.repair.clear();
    damaged->SetInt(HvUnit::UnitStructurePoints, 3);
    // Called twice for the same tile on purpose: the second call must find the running effect and
    // start no other.
    player.StartHealEffect(5);
    EXPECT_TRUE(player.IsHealEffectShown());
    player.StartHealEffect(5);
    // Drops the start entry, so whatever appears from here on comes from StartTurn.
    effects.log.clear();
    player.StartTurn();
    EXPECT_EQ(3, damaged->GetInt(HvUnit::UnitStructurePoints));
    EXPECT_TRUE(effects.log.empty()) << "one effect per building";
    // With the tile empty there is nobody left to heal, so the next turn removes the effect
    // although the unit never became whole.
    this->Leave(5);
    player.StartTurn();
    EXPECT_EQ(std::vector<std::string>{ "remove 3" }, effects.log);
    EXPECT_FALSE(player.IsHealEffectShown());
}

// The repair at a turn's start by what the table gives, as the model repairs.
TEST_F(PlayerStateTest, HealingKeepsWithinTheUnitsPoints)
{
    Ptr<HvBuilding> city = this->Building("A", 1, 5);
    player.AddBuilding(city);
    Ptr<HvUnit> unit = this->Unit("A", 1, 5, 3, 10);
    // One unit serves all the cases, so the repair, the current points and the full points are set
    // afresh each round and nothing carries over from the round before.
    for (const HvRepairCases::Case& c : HvRepairCases::Cases)
    {
        map.repair["City"] = c.repair;
        unit->SetInt(HvUnit::UnitStructurePoints, c.points);
        unit->SetInt(HvUnit::UnitMaxStructurePoints, c.full);
        player.StartTurn();
        EXPECT_EQ(c.expected, unit->GetInt(HvUnit::UnitStructurePoints))
            << "repair " << c.repair << " on " << c.points << " of " << c.full;
    }
}

// The search goes on from the unit after the one returned last, passes the end of the list once
// and then gives up. Marker 0 means done for the turn; new units and those with marker 3 count as
// ready.
TEST_F(PlayerStateTest, NextReadyUnitWrapsOnce)
{
    EXPECT_EQ(nullptr, player.NextReadyUnit());
    Ptr<HvUnit> units[3] = { this->Unit("A", 1, 0), this->Unit("B", 1, 1), this->Unit("C", 1, 2) };
    for (auto& u : units) player.AddUnit(u);
    EXPECT_EQ(units[0].get_unsafe(), player.NextReadyUnit());
    EXPECT_EQ(units[1].get_unsafe(), player.NextReadyUnit());
    // The next place to look is unit 2. With 2 and 1 both done, the search has to run past the end
    // and come back to unit 0.
    units[2]->SetMarkerState(0);
    units[1]->SetMarkerState(0);
    EXPECT_EQ(units[0].get_unsafe(), player.NextReadyUnit()) << "the cursor at the last unit wraps to the first";
    units[1]->SetMarkerState(3);
    EXPECT_EQ(units[1].get_unsafe(), player.NextReadyUnit()) << "the cursor went to 1";
    // With no unit ready the result is null after one round, where a search without that limit
    // would never end. The empty list at the top gives the same answer.
    for (auto& u : units) u->SetMarkerState(0);
    EXPECT_EQ(nullptr, player.NextReadyUnit());
}

// The table by letter has A in row 0 and D in row 3, with the player as the second index.
// Entering, being produced and being lost are counted apart, so a produced unit shows up in both
// of the first two.
TEST_F(PlayerStateTest, UnitsAreCountedByLetterAndATransporterIsLostWithItsCargo)
{
    Ptr<HvUnit> boat = this->Unit("D", 1, 4);
    // The soldier has no tile because it will travel as cargo; it still belongs to the player's
    // list and counts as entered.
    Ptr<HvUnit> soldier = this->Unit("A", 1, -1);
    Ptr<HvUnit> odd = this->Unit("Z", 1, 8);
    player.AddUnit(boat);
    player.AddUnit(soldier);
    player.AddUnit(odd);
    player.CountProducedUnit(boat);
    player.CountProducedUnit(odd);
    other.AddUnit(this->Unit("A", 2, 9));
    EXPECT_EQ(3, stats.unitsEnteredTotal[0]);
    EXPECT_EQ(1, stats.unitsEnteredTotal[1]);
    EXPECT_EQ(1, stats.units[3][0].unitsEntered);
    EXPECT_EQ(1, stats.units[3][0].unitsProduced);
    EXPECT_EQ(1, stats.units[0][0].unitsEntered);
    EXPECT_EQ(1, stats.units[0][1].unitsEntered);

    // Removing the boat alone must take the soldier along: the list shrinks from three units to
    // one and the losses rise by two. The link between the two is undone as well, so neither still
    // points to the other.
    boat->Load(soldier);
    player.RemoveUnit(boat);
    EXPECT_EQ(2, stats.unitsLostTotal[0]) << "the transporter and its cargo";
    EXPECT_EQ(1, stats.units[3][0].unitsLost);
    EXPECT_EQ(1, stats.units[0][0].unitsLost);
    EXPECT_FALSE(boat->CarriesCargo());
    EXPECT_FALSE(soldier->IsInTransporter());
    ASSERT_EQ(1, player.GetUnits().Size());
    EXPECT_EQ(odd.get_unsafe(), player.GetUnits()[0].get_unsafe());

    // a unit lost while occupying ends its occupation
    Ptr<HvBuilding> city = this->Building("A", 0, 8);
    // The unit with the letter "Z" already stands on tile 8, so the new building there has its
    // occupier.
    player.StartOccupation(city);
    player.RemoveUnit(odd);
    EXPECT_EQ(3, stats.unitsLostTotal[0]) << "a letter outside A to K counts in the totals only";
    // The record is gone as soon as the unit is removed, without waiting for the next
    // ProcessOccupations to find the tile empty.
    EXPECT_EQ(0, player.GetOccupations().Size());
    EXPECT_FALSE(city->IsOccupationRunning());
    EXPECT_EQ(0, player.GetUnits().Size());
}

// Money goes to the statistics with each change, 1000 - 300 giving 700, but only AddMoney reports
// to the task bar. That is why the log holds one entry after three more changes.
TEST_F(PlayerStateTest, MoneyAndBlinkingColours)
{
    player.SetMoney(1000);
    player.AddMoney(-300);
    EXPECT_EQ(700, player.GetMoney());
    EXPECT_EQ(700, stats.playerMoney[0]);
    other.SetMoney(50);
    EXPECT_EQ(50, stats.playerMoney[1]);
    gui.taskBar = false;
    player.AddMoney(5);
    EXPECT_EQ(std::vector<std::string>{ "money 0 700" }, gui.log) << "no task bar, nothing shown";

    struct Case
    {
        int owner;
        bool blink;
        const char* message;
    };
    // The colour follows the building's owner and not the player who makes the call, which is
    // player 1 in all three cases. Owner 1 gives ff0000ff, owner 2 ffff0000, and a neutral
    // building the default ff000000.
    const Case cases[] = { { 1, true, "blink 1 ff0000ff" }, { 2, true, "blink 1 ffff0000" }, { 0, false, "blink 0 ff000000" } };
    for (const Case& c : cases)
    {
        Ptr<HvBuilding> b = this->Building("B", c.owner, 0);
        Ptr<MsgLog> log = Listen(b);
        player.SetBuildingBlinking(c.blink, b);
        EXPECT_EQ(c.message, log->Take());
    }
    // The one entry is the money report from above; these buildings have the letter "B", so the
    // minimap was not told about them.
    EXPECT_EQ(1u, gui.log.size()) << "only a headquarters blinks on the minimap";
}

}  // namespace hvplayerstate_test
