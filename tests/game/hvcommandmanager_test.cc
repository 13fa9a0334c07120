//------------------------------------------------------------------------------
//  The command manager: made by its class name, it registers the services
//  the other managers reach it through and starts idle.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include "foundation/core/factory.h"
#include "game/managers/command/hvcommandmanager.h"

using Managers::HvCommandManager;

TEST(HvCommandManagerTest, FactoryMakesTheManagerWithItsServices)
{
    ASSERT_TRUE(Foundation::Factory::Instance()->ClassExists("Managers::HvCommandManager"));
    Ptr<HvCommandManager> manager =
        static_cast<HvCommandManager*>(Foundation::Factory::Instance()->Create("Managers::HvCommandManager"));
    ASSERT_TRUE(manager.isvalid());
    EXPECT_EQ(manager.get_unsafe(), HvCommandManager::Instance());
    EXPECT_EQ(static_cast<HvCommandServices*>(manager.get_unsafe()), HvCommandServices::Instance());
    EXPECT_EQ(static_cast<HvCommandShellServices*>(manager.get_unsafe()), HvCommandShellServices::Instance());
    EXPECT_EQ(0, manager->GetState());
    EXPECT_EQ(-1, manager->GetCurrentCommand().GetType());
    manager->OnFrame();
    EXPECT_EQ(0, manager->GetState());
    manager = 0;
    EXPECT_FALSE(HvCommandManager::HasInstance());
    EXPECT_FALSE(HvCommandServices::HasInstance());
}

//------------------------------------------------------------------------------
#include "tests/game/hvcommandfixture.h"

using namespace HvCommandTest;

namespace
{
class HvCommandManagerLevel : public HvCommandFixture
{
};
} // namespace

// Select, walk, wait, end the turn: the states of the frame machine and the
// move as the session records it.
TEST_F(HvCommandManagerLevel, ScriptedLocalTurn)
{
    SmallMap m;
    m.units = "6A1-18A2";
    ASSERT_TRUE(this->Start(m));
    Game::HvUnit* unit = this->Unit(6);
    ASSERT_NE(nullptr, unit);
    std::vector<int> states = { this->cmd->GetState() };
    this->cmd->OnTileClicked(6, true);
    states.push_back(this->cmd->GetState());
    EXPECT_EQ(unit, this->cmd->GetSelectedEntity());
    EXPECT_EQ(HvGridTile::MoveRange, this->Colour(8));
    EXPECT_EQ("play unitSelect", TakeLog());
    this->cmd->OnTileClicked(8, true);
    states.push_back(this->cmd->GetState());
    for (int i = 0; i < 300 && this->cmd->GetState() != 0; i++)
    {
        if (states.back() != this->cmd->GetState())
        {
            states.push_back(this->cmd->GetState());
        }
        if (2 == this->cmd->GetState())
        {
            this->cmd->ExecuteMenuAction(2);
        }
        else
        {
            this->Frame();
        }
    }
    states.push_back(this->cmd->GetState());
    EXPECT_EQ((std::vector<int>{ 0, 1, 6, 17, 2, 0 }), states);
    EXPECT_EQ(unit, this->Unit(8));
    EXPECT_EQ(nullptr, this->Unit(6));
    EXPECT_EQ("1 6 8, 2 8 8", this->session.Commands());
    EXPECT_EQ(0, unit->GetMarkerState());
    this->cmd->EndTurn();
    EXPECT_EQ("1 6 8, 2 8 8, 9 -1 -1", this->session.Commands());
}

// Every refusal sounds "abortAction" and shows its text in the small
// message box; the state after it is the table's.
TEST_F(HvCommandManagerLevel, RefusalsSoundAndShowTheirText)
{
    struct Case
    {
        const char* name;
        const char* units;
        int unitLimit;
        int money;
        void (*act)(HvCommandManagerLevel& t);
        const char* log;
        int state;
    };
    const Case cases[] = {
        { "finished unit", "6A1-18A2", 20, 500,
          [](HvCommandManagerLevel& t) {
              t.Unit(6)->SetMarkerState(0);
              t.cmd->OnTileClicked(6, true);
          },
          "play abortAction, mini already_moved", 0 },
        { "attack on an empty tile", "6A1-7A2-18A2", 20, 500,
          [](HvCommandManagerLevel& t) {
              t.cmd->OnTileClicked(6, true);
              t.cmd->SetState(4);
              TakeLog();
              t.cmd->OnTileClicked(12, true);
          },
          "play abortAction, mini noEnemyThere", 4 },
        { "attack on an own unit", "6A1-11A1-7A2", 20, 500,
          [](HvCommandManagerLevel& t) {
              t.cmd->OnTileClicked(6, true);
              t.cmd->SetState(4);
              TakeLog();
              t.cmd->OnTileClicked(11, true);
          },
          "play abortAction, mini noEnemyThere", 4 },
        { "attack on an enemy outside the marks", "6A1-7A2-18A2", 20, 500,
          [](HvCommandManagerLevel& t) {
              t.cmd->OnTileClicked(6, true);
              t.cmd->SetState(4);
              TakeLog();
              t.cmd->OnTileClicked(18, true);
          },
          "play abortAction, mini outOfAttackRange", 4 },
        { "onto a loaded transporter", "6A1-8D1-9B1-24A2", 20, 500,
          [](HvCommandManagerLevel& t) {
              t.Unit(8)->Load(t.Unit(9));
              t.cmd->OnTileClicked(6, true);
              TakeLog();
              t.cmd->OnTileClicked(8, true);
          },
          "play abortAction, mini transporterFull", 1 },
        { "unit limit reached", "6A1-24A2", 1, 500,
          [](HvCommandManagerLevel& t) { t.cmd->OnTileClicked(12, true); },
          "play abortAction, mini cannot_build", 0 },
        { "unit limit exceeded", "6A1-7A1-24A2", 1, 500,
          [](HvCommandManagerLevel& t) { t.cmd->OnTileClicked(12, true); },
          "play abortAction, mini cannot_build", 0 },
        { "production at the limit", "6A1-24A2", 2, 500,
          [](HvCommandManagerLevel& t) {
              t.cmd->OnTileClicked(12, true);
              t.map->CreateUnit(t.map->TileIndexToPosition(7), "A", 1);
              TakeLog();
              t.cmd->ProduceUnit("A", 100);
          },
          "play abortAction, mini cannot_build", 0 },
        { "too little money", "6A1-24A2", 20, 50,
          [](HvCommandManagerLevel& t) {
              t.cmd->OnTileClicked(12, true);
              TakeLog();
              t.cmd->ProduceUnit("A", 100);
          },
          "play unitBuild, play abortAction, mini noMoney", 0 },
        { "another owner's base", "6A1-24A2", 20, 500,
          [](HvCommandManagerLevel& t) {
              t.cmd->OnTileClicked(12, true);
              t.Building(12)->SetInt(Game::HvBuilding::Owner, 0);
              TakeLog();
              t.cmd->ProduceUnit("A", 100);
          },
          "play abortAction, mini wrongOwner", 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SmallMap m;
        m.units = c.units;
        m.buildings = "12B1";
        m.basis = "12*AB";
        m.unitLimit = c.unitLimit;
        m.money1 = c.money;
        ASSERT_TRUE(this->Start(m));
        c.act(*this);
        EXPECT_EQ(c.log, TakeLog());
        EXPECT_EQ(c.state, this->cmd->GetState());
        EXPECT_STREQ(std::string(c.log).substr(std::string(c.log).rfind(' ') + 1).c_str(), this->cmd->GetRefusalText().Get());
        EXPECT_EQ("", this->session.Commands());
        this->TearDown();
        this->SetUp();
    }
}

namespace
{
/// the facing of a unit: the angle of its z axis about the vertical, in degrees 0..360
float
Facing(Game::Entity* e)
{
    const matrix44 m = e->GetMatrix44(Attr::Transform);
    float deg = std::atan2(m.z_component().x, m.z_component().z) * 180.0f / 3.14159265f;
    return deg < -0.5f ? deg + 360.0f : deg;
}
} // namespace

// Clicking the unit's own tile opens the action menu where it stands (no
// move recorded); with Control or BlitzMove a move from the tile to itself
// is recorded ahead of the action. A placed move turns the unit at once.
TEST_F(HvCommandManagerLevel, ClicksOnTheOwnTileAndInstantMoves)
{
    struct Case
    {
        const char* name;
        bool control;
        bool blitz;
        int target;
        const char* commands;
    };
    const Case cases[] = {
        { "own tile", false, false, 6, "2 6 6" },
        { "own tile with Control", true, false, 6, "1 6 6, 2 6 6" },
        { "own tile with BlitzMove", false, true, 6, "1 6 6, 2 6 6" },
        { "placed with Control", true, false, 8, "1 6 8, 2 8 8" },
        { "placed with BlitzMove", false, true, 16, "1 6 16, 2 16 16" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SmallMap m;
        m.units = "6A1-24A2";
        ASSERT_TRUE(this->Start(m));
        Game::HvUnit* unit = this->Unit(6);
        const matrix44 before = unit->GetMatrix44(Attr::Transform);
        ControlHeld = c.control;
        this->cmd->SetBlitzMove(c.blitz);
        this->cmd->OnTileClicked(6, true);
        this->cmd->OnTileClicked(c.target, true);
        std::vector<int> states = { this->cmd->GetState() };
        for (int i = 0; i < 10 && 2 != this->cmd->GetState(); i++)
        {
            // the unit stands at once: no property frame moves it
            EXPECT_FALSE(unit->IsMoving());
            this->cmd->OnFrame();
            if (states.back() != this->cmd->GetState())
            {
                states.push_back(this->cmd->GetState());
            }
        }
        EXPECT_EQ(2, this->cmd->GetState());
        if (6 == c.target)
        {
            // a placed move to the own tile passes the moving state too
            EXPECT_EQ(c.control || c.blitz ? (std::vector<int>{ 6, 17, 2 }) : (std::vector<int>{ 17, 2 }), states);
            EXPECT_TRUE(before.pos_component() == unit->GetMatrix44(Attr::Transform).pos_component());
            EXPECT_TRUE(before.z_component() == unit->GetMatrix44(Attr::Transform).z_component());
        }
        else
        {
            // one frame counts the instant delay down before state 17
            EXPECT_EQ((std::vector<int>{ 6, 17, 2 }), states);
            EXPECT_TRUE(this->map->TileIndexToPosition(c.target) == this->PositionOf(unit));
            EXPECT_EQ(unit, this->Unit(c.target));
            EXPECT_NEAR(8 == c.target ? 90.0f : 0.0f, Facing(unit), 0.01f);
        }
        this->cmd->ExecuteMenuAction(2);
        EXPECT_EQ(c.commands, this->session.Commands());
        this->TearDown();
        this->SetUp();
    }
}

// FaceMoveDirection: the direction of travel between the two tiles.
TEST_F(HvCommandManagerLevel, UnitsFaceTheirDirectionOfTravel)
{
    SmallMap m;
    m.units = "12A1-24A2";
    ASSERT_TRUE(this->Start(m));
    Game::HvUnit* unit = this->Unit(12);
    ControlHeld = true;
    const struct
    {
        int target;
        float facing;
    } cases[] = { { 13, 90.0f }, { 11, 270.0f }, { 7, 180.0f }, { 17, 0.0f }, { 8, 90.0f }, { 6, 270.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.target);
        this->cmd->OnTileClicked(12, true);
        this->cmd->OnTileClicked(c.target, true);
        EXPECT_NEAR(c.facing, Facing(unit), 0.01f);
        this->RunUntil(2);
        // taken back: it faces from the target towards its origin
        this->cmd->CancelAction(c.target);
        EXPECT_EQ(0, this->cmd->GetState());
        ASSERT_EQ(unit, this->Unit(12));
        EXPECT_NEAR(std::fmod(c.facing + 180.0f, 360.0f), Facing(unit), 0.01f);
    }
    EXPECT_EQ("", this->session.Commands());
}

// A walk taken back by a right click: the unit is on its origin, faces from
// the target to the origin, its move sound stops, nothing is recorded.
TEST_F(HvCommandManagerLevel, UndoneMoveRecordsNothing)
{
    SmallMap m;
    m.units = "6A1-24A2";
    ASSERT_TRUE(this->Start(m));
    Game::HvUnit* unit = this->Unit(6);
    this->cmd->OnTileClicked(6, true);
    this->cmd->OnTileClicked(8, true);
    ASSERT_EQ(6, this->cmd->GetState());
    this->Frame();
    this->Frame();
    ASSERT_TRUE(unit->IsMoving() || unit->IsTurning());
    this->sound.playing.insert("unitMove_1_A");
    TakeLog();
    this->cmd->CancelAction(8);
    EXPECT_EQ(0, this->cmd->GetState());
    EXPECT_EQ(nullptr, this->cmd->GetSelectedEntity());
    EXPECT_TRUE(this->map->TileIndexToPosition(6) == this->PositionOf(unit));
    EXPECT_NEAR(270.0f, Facing(unit), 0.01f);
    EXPECT_EQ(1, unit->GetMarkerState());
    std::string log = TakeLog();
    EXPECT_NE(std::string::npos, log.find("stop unitMove_1_A")) << log;
    EXPECT_NE(std::string::npos, log.find("play abortAction")) << log;
    for (int i = 0; i < 20; i++)
    {
        this->Frame();
    }
    EXPECT_TRUE(this->map->TileIndexToPosition(6) == this->PositionOf(unit));
    EXPECT_EQ(unit, this->Unit(6));
    EXPECT_EQ("", this->session.Commands());
    // the action menu's abort after a move puts the tile entry back too
    this->cmd->OnTileClicked(6, true);
    this->cmd->OnTileClicked(8, true);
    this->RunUntil(2);
    ASSERT_EQ(unit, this->Unit(8));
    TakeLog();
    this->cmd->CancelAction(8);
    EXPECT_EQ(unit, this->Unit(6));
    EXPECT_EQ(nullptr, this->Unit(8));
    EXPECT_TRUE(this->map->TileIndexToPosition(6) == this->PositionOf(unit));
    EXPECT_EQ(0, this->cmd->GetState());
    EXPECT_EQ("", this->session.Commands());
}

// A produced unit grows from nothing over the "unit_creation" effect, is
// recorded when full grown and cannot act this turn; a pause freezes it.
TEST_F(HvCommandManagerLevel, ProducedUnitGrowsInAndWaitsForTheNextTurn)
{
    SmallMap m;
    m.units = "6A1-24A2";
    m.buildings = "12B1";
    m.basis = "12*AB";
    ASSERT_TRUE(this->Start(m));
    this->effects.durations["unit_creation"] = 1.0;
    this->cmd->OnTileClicked(12, true);
    EXPECT_EQ(3, this->cmd->GetState());
    EXPECT_EQ("build menu 2", TakeLog());
    EXPECT_FALSE(this->gui.nextUnit);
    this->cmd->ProduceUnit("B", 150);
    EXPECT_EQ("play unitBuild, effect unit_creation", TakeLog());
    EXPECT_EQ(13, this->cmd->GetState());
    Game::HvUnit* unit = this->Unit(12);
    ASSERT_NE(nullptr, unit);
    EXPECT_EQ(500 - 150, this->map->GetPlayer(1).GetMoney());
    auto scale = [&]() { return unit->GetMatrix44(Attr::Transform).x_component().len(); };
    EXPECT_NEAR(0.0f, scale(), 1e-5f);
    this->Frame();
    this->Frame();
    const float grown = scale();
    EXPECT_NEAR(0.25f, grown, 1e-5f);
    this->app.paused = true;
    for (int i = 0; i < 20; i++)
    {
        this->Frame();
    }
    EXPECT_NEAR(grown, scale(), 1e-5f);
    EXPECT_EQ(13, this->cmd->GetState());
    this->app.paused = false;
    EXPECT_EQ(6, this->RunUntil(0));
    EXPECT_NEAR(1.0f, scale(), 1e-5f);
    EXPECT_TRUE(this->map->TileIndexToPosition(12) == this->PositionOf(unit));
    EXPECT_EQ("7 12 12 B", this->session.Commands());
    EXPECT_EQ(0, unit->GetMarkerState());
    // a finished unit is refused
    TakeLog();
    this->cmd->OnTileClicked(12, true);
    EXPECT_EQ("play abortAction, mini already_moved", TakeLog());
}

// The build menu: only a base opens it; an empty list shows
// "nothing_2_build" after the overlay was reset.
TEST_F(HvCommandManagerLevel, BuildMenuOfBasesOnly)
{
    SmallMap m;
    m.units = "6A1-24A2";
    m.buildings = "12B1-13A1-14B1";
    m.basis = "12*AB";
    ASSERT_TRUE(this->Start(m));
    this->cmd->OnTileClicked(13, true);
    EXPECT_EQ(0, this->cmd->GetState());
    EXPECT_EQ("", TakeLog());
    this->cmd->OnTileClicked(14, true);
    EXPECT_EQ("box nothing_2_build", TakeLog());
    EXPECT_EQ(0, this->cmd->GetState());
    this->cmd->OnTileClicked(12, true);
    EXPECT_EQ("build menu 2", TakeLog());
    // a right click closes it
    this->cmd->CancelAction(12);
    EXPECT_EQ("close build menu", TakeLog());
    EXPECT_EQ(0, this->cmd->GetState());
    // a base of the other player is not selected
    this->session.player = 2;
    this->cmd->OnTileClicked(12, true);
    EXPECT_EQ(0, this->cmd->GetState());
    EXPECT_EQ(nullptr, this->cmd->GetSelectedEntity());
}

// Occupying: the command is recorded after the move; a completed
// occupation of a base plays its effect, of a headquarters it decides the
// match and ends it after the effect (a pause holds that).
TEST_F(HvCommandManagerLevel, OccupationsOfBasesAndHeadquarters)
{
    SmallMap m;
    m.units = "6A1-24A2";
    m.buildings = "8C2-18B2";
    ASSERT_TRUE(this->Start(m));
    this->effects.durations["headquarter_occupation"] = 2.0;
    this->cmd->OnTileClicked(6, true);
    this->cmd->OnTileClicked(8, true);
    ASSERT_EQ(2, this->RunUntil(2) >= 0 ? this->cmd->GetState() : -1);
    TakeLog();
    this->cmd->ExecuteMenuAction(6);
    EXPECT_EQ("play unitOccupy, play jingle_mini_neg", TakeLog());
    EXPECT_EQ("1 6 8, 6 6 8", this->session.Commands());
    EXPECT_TRUE(this->map->GetPlayer(1).IsOccupying(this->Unit(8)));
    EXPECT_EQ(0, this->cmd->GetState());

    // a taken base: its effect, the other player loses it
    Game::HvBuilding* base = this->Building(18);
    base->SetInt(Game::HvBuilding::Owner, 1);
    this->map->GetPlayer(1).AddBuilding(base);
    const int before = this->map->GetPlayer(2).GetOwnedBuildings().Size();
    this->cmd->OnBuildingOccupied(base->GetWorldPosition(), base);
    EXPECT_EQ("effect base_occupation", TakeLog());
    EXPECT_EQ(before - 1, this->map->GetPlayer(2).GetOwnedBuildings().Size());
    EXPECT_EQ(0, this->cmd->GetState());
    EXPECT_FALSE(this->cmd->IsMatchDecided());

    // the headquarters: state 14 for the effect's duration, even paused
    Game::HvBuilding* hq = this->Building(8);
    hq->SetInt(Game::HvBuilding::Owner, 1);
    this->cmd->OnBuildingOccupied(hq->GetWorldPosition(), hq);
    EXPECT_EQ("effect headquarter_occupation", TakeLog());
    EXPECT_EQ(14, this->cmd->GetState());
    EXPECT_TRUE(this->cmd->IsMatchDecided());
    this->app.paused = true;
    for (int i = 0; i < 40; i++)
    {
        this->Frame();
    }
    EXPECT_EQ(14, this->cmd->GetState());
    // clicks and a cleared selection keep it
    this->cmd->ClearSelection();
    EXPECT_EQ(14, this->cmd->GetState());
}

// Destroying units: another unit leaves the finished list only; the last
// one of a player decides the match, which ends after the explosion.
TEST_F(HvCommandManagerLevel, DestroyedUnits)
{
    SmallMap m;
    m.units = "6A1-7A1-24A2";
    ASSERT_TRUE(this->Start(m));
    this->effects.durations["unit_explosion"] = 1.5;
    Ptr<Game::HvUnit> first = this->Unit(6);
    this->cmd->SetUnitFinished(first);
    EXPECT_EQ(1, this->cmd->GetFinishedUnits().Size());
    this->map->DestroyEntityOnTile(1, this->map->TileIndexToPosition(6));
    EXPECT_EQ(0, this->cmd->GetFinishedUnits().Size());
    EXPECT_EQ(1, this->map->GetPlayer(1).GetUnits().Size());
    EXPECT_EQ(0, this->cmd->GetState());
    EXPECT_FALSE(this->cmd->IsMatchDecided());

    this->map->DestroyEntityOnTile(1, this->map->TileIndexToPosition(24));
    EXPECT_EQ(0, this->map->GetPlayer(2).GetUnits().Size());
    EXPECT_EQ(14, this->cmd->GetState());
    EXPECT_TRUE(this->cmd->IsMatchDecided());
    EXPECT_EQ(1, this->map->GetPlayer(1).GetTurnsCompleted());
    EXPECT_EQ("", TakeLog());
}

// A destroyed unit stays in the world, hidden, through the turn it fell in
// (its attack and the overlays may still use it) and then leaves it with
// its properties and graphics: a long match does not pile up dead units.
TEST_F(HvCommandManagerLevel, DestroyedUnitsLeaveTheWorldOnceTheirTurnIsOver)
{
    SmallMap m;
    m.units = "6A1-7D1-8A1-23A2-24A2";
    ASSERT_TRUE(this->Start(m));
    Game::HvUnit* transporter = this->Unit(7);
    Ptr<Game::HvUnit> cargo = this->Unit(8);
    transporter->Load(cargo);
    this->map->RemoveUnitFromTile(8);
    const int units = Game::HvUnit::RTTI.GetNumInstances();
    const int entities = this->entities->GetEntities().Size();
    auto frame = [this]() {
        this->map->OnFrame();
        this->entities->OnFrame();
    };
    cargo = 0;

    // player 1 loses the infantry and the loaded transporter in its own turn
    this->session.player = 1;
    this->map->DestroyEntityOnTile(1, this->map->TileIndexToPosition(6));
    this->map->DestroyEntityOnTile(1, this->map->TileIndexToPosition(7));
    frame();
    EXPECT_EQ(units, Game::HvUnit::RTTI.GetNumInstances());
    EXPECT_EQ(3, this->map->GetNumDestroyedUnits()) << "the cargo falls with its transporter";

    // player 2's turn: they go, the cargo and the loaded sign with them; a
    // unit that falls now waits for the end of this turn
    this->session.player = 2;
    this->map->DestroyEntityOnTile(1, this->map->TileIndexToPosition(24));
    frame();
    EXPECT_EQ(units - 3, Game::HvUnit::RTTI.GetNumInstances());
    EXPECT_EQ(1, this->map->GetNumDestroyedUnits());
    EXPECT_GT(entities - 3, this->entities->GetEntities().Size()) << "the transporter's loaded sign goes too";
    frame();
    EXPECT_EQ(units - 3, Game::HvUnit::RTTI.GetNumInstances());

    this->session.player = 1;
    frame();
    EXPECT_EQ(units - 4, Game::HvUnit::RTTI.GetNumInstances());
    EXPECT_EQ(0, this->map->GetNumDestroyedUnits());
    // the survivor plays on
    EXPECT_EQ(1, this->map->GetPlayer(2).GetUnits().Size());
    EXPECT_TRUE(this->Unit(23)->IsActive());
}

// The last own unit to finish: "nextUnit" off, and the highlighted end of
// turn for human players only.
TEST_F(HvCommandManagerLevel, LastFinishedUnitHighlightsTheEndOfTurn)
{
    for (int clientType : { 1, 2, 3, 4 })
    {
        SCOPED_TRACE(clientType);
        SmallMap m;
        m.units = "6D1-7A1-24A2";
        ASSERT_TRUE(this->Start(m));
        this->session.clientType[0] = clientType;
        this->gui.highlight = false;
        this->gui.nextUnit = true;
        // a foreign unit and a finished unit change nothing
        this->cmd->SetUnitFinished(this->Unit(24));
        this->cmd->SetUnitFinished(0);
        EXPECT_EQ(0, this->cmd->GetFinishedUnits().Size());
        // a loaded transporter finishes its cargo with it
        Game::HvUnit* cargo = this->Unit(7);
        this->Unit(6)->Load(cargo);
        this->cmd->SetUnitFinished(this->Unit(6));
        this->cmd->SetUnitFinished(this->Unit(6));
        EXPECT_EQ(2, this->cmd->GetFinishedUnits().Size());
        EXPECT_FALSE(this->gui.nextUnit);
        EXPECT_EQ(clientType <= 2, this->gui.highlight);
        this->TearDown();
        this->SetUp();
    }
}

// Attacks play through the attack property: ordered directly the attack is
// recorded once; after a move the move and the attack are recorded.
TEST_F(HvCommandManagerLevel, AttacksRecordedOnceOrAfterTheirMove)
{
    {
        SmallMap m;
        m.units = "6A1-7A2";
        ASSERT_TRUE(this->Start(m));
        this->cmd->OnTileClicked(6, true);
        EXPECT_TRUE(this->map->IsAttackMarked(7));
        this->cmd->OnTileClicked(7, true);
        EXPECT_EQ(5, this->cmd->GetState());
        EXPECT_EQ(0, this->RunUntil(0) >= 200 ? -1 : 0);
        EXPECT_EQ("5 6 7", this->session.Commands());
        EXPECT_EQ(0, this->Unit(6)->GetMarkerState());
    }
    this->TearDown();
    this->SetUp();
    {
        SmallMap m;
        m.units = "6A1-9A2";
        ASSERT_TRUE(this->Start(m));
        this->cmd->OnTileClicked(6, true);
        this->cmd->OnTileClicked(8, true);
        this->RunUntil(2);
        ASSERT_EQ(2, this->cmd->GetState());
        this->cmd->ExecuteMenuAction(10);
        EXPECT_EQ(4, this->cmd->GetState());
        ASSERT_TRUE(this->map->ShowAttackTargets(this->Unit(8), false));
        this->cmd->OnTileClicked(9, true);
        EXPECT_EQ(5, this->cmd->GetState());
        EXPECT_NE(200, this->RunUntil(0));
        EXPECT_EQ("1 6 8, 5 8 9", this->session.Commands());
    }
}

// Entering a transporter and unloading from it, through the load property.
TEST_F(HvCommandManagerLevel, EnterAndUnload)
{
    SmallMap m;
    m.units = "6A1-8D1-24A2";
    m.tiles[3] = "WA";
    m.tiles[13] = "WA";
    ASSERT_TRUE(this->Start(m));
    Game::HvUnit* cargo = this->Unit(6);
    Game::HvUnit* hopper = this->Unit(8);
    this->cmd->OnTileClicked(6, true);
    this->cmd->OnTileClicked(8, true);
    EXPECT_EQ(17, this->cmd->GetState());
    this->RunUntil(2);
    this->cmd->LoadOrUnload(false);
    EXPECT_EQ(7, this->cmd->GetState());
    EXPECT_NE(200, this->RunUntil(0));
    EXPECT_EQ("3 6 8", this->session.Commands());
    EXPECT_TRUE(hopper->CarriesCargo());
    EXPECT_EQ(cargo, hopper->GetCargo());
    EXPECT_EQ(nullptr, this->Unit(6));

    // unloading: the free neighbours (not water, not units) are marked
    this->session.commands.clear();
    this->cmd->OnTileClicked(8, true);
    this->cmd->OnTileClicked(8, true);
    this->RunUntil(2);
    ASSERT_EQ(2, this->cmd->GetState());
    bool freeTiles[4];
    int column, row, width;
    EXPECT_TRUE(this->cmd->FindFreeUnloadTiles(freeTiles, column, row, width));
    EXPECT_EQ(3, column);
    EXPECT_EQ(1, row);
    EXPECT_EQ(5, width);
    EXPECT_EQ((std::vector<bool>{ true, true, false, false }),
              (std::vector<bool>{ freeTiles[0], freeTiles[1], freeTiles[2], freeTiles[3] }));
    this->cmd->LoadOrUnload(true);
    EXPECT_EQ(8, this->cmd->GetState());
    EXPECT_EQ(HvGridTile::UnloadRange, this->Colour(7));
    EXPECT_EQ(HvGridTile::UnloadRange, this->Colour(9));
    EXPECT_NE(HvGridTile::UnloadRange, this->Colour(3));
    // an unmarked tile does nothing
    this->cmd->OnTileClicked(13, true);
    EXPECT_EQ(8, this->cmd->GetState());
    this->cmd->OnTileClicked(9, true);
    EXPECT_EQ(9, this->cmd->GetState());
    EXPECT_NE(200, this->RunUntil(0));
    EXPECT_EQ("4 8 9", this->session.Commands());
    EXPECT_FALSE(hopper->CarriesCargo());
    EXPECT_EQ(cargo, this->Unit(9));
}

// Unloading without a free neighbour is refused and keeps the action menu;
// at the map's edge only the neighbours inside the map are marked.
TEST_F(HvCommandManagerLevel, UnloadingAtTheEdgeAndWithoutRoom)
{
    SmallMap m;
    m.units = "0D1-1A1-5A1-12D1-24A2";
    ASSERT_TRUE(this->Start(m));
    this->Unit(12)->Load(this->map->CreateUnit(this->map->TileIndexToPosition(11), "A", 1));
    this->map->RemoveUnitFromTile(11);
    this->Unit(0)->Load(this->map->CreateUnit(this->map->TileIndexToPosition(2), "B", 1));
    this->map->RemoveUnitFromTile(2);
    this->cmd->OnTileClicked(0, true);
    this->cmd->OnTileClicked(0, true);
    this->RunUntil(2);
    ASSERT_EQ(2, this->cmd->GetState());
    EXPECT_FALSE(this->cmd->HasFreeUnloadTile());
    TakeLog();
    this->cmd->LoadOrUnload(true);
    EXPECT_EQ("play abortAction", TakeLog());
    EXPECT_EQ(2, this->cmd->GetState());
    EXPECT_EQ(this->Unit(0), this->cmd->GetSelectedEntity());
    // with its neighbour gone the corner transporter unloads to the right only
    this->map->DestroyEntityOnTile(1, this->map->TileIndexToPosition(1));
    this->cmd->LoadOrUnload(true);
    EXPECT_EQ(8, this->cmd->GetState());
    int marked = 0;
    for (int i = 0; i < 25; i++)
    {
        marked += HvGridTile::UnloadRange == this->Colour(i);
    }
    EXPECT_EQ(1, marked);
    EXPECT_EQ(HvGridTile::UnloadRange, this->Colour(1));
}

// Clicks ignored: while the campaign's scripts run, and mouse clicks while
// another client's move plays. EndTurn only when idle or inspecting.
TEST_F(HvCommandManagerLevel, IgnoredClicksAndEndTurnStates)
{
    SmallMap m;
    m.units = "6A1-24A2";
    m.buildings = "12B1";
    m.basis = "12*A";
    ASSERT_TRUE(this->Start(m));
    this->cmd->SetCampaignBusy(true);
    this->cmd->OnTileClicked(6, true);
    EXPECT_EQ(0, this->cmd->GetState());
    EXPECT_EQ(nullptr, this->cmd->GetSelectedEntity());
    this->cmd->SetCampaignBusy(false);

    struct Case
    {
        const char* name;
        void (*enter)(HvCommandManagerLevel& t);
        bool ends;
    };
    const Case cases[] = {
        { "idle", [](HvCommandManagerLevel&) {}, true },
        { "unit selected", [](HvCommandManagerLevel& t) { t.cmd->OnTileClicked(6, true); }, false },
        { "moving",
          [](HvCommandManagerLevel& t) {
              t.cmd->OnTileClicked(6, true);
              t.cmd->OnTileClicked(8, true);
          },
          false },
        { "build menu open", [](HvCommandManagerLevel& t) { t.cmd->OnTileClicked(12, true); }, false },
        { "foreign unit inspected with Shift",
          [](HvCommandManagerLevel& t) {
              ShiftHeld = true;
              t.cmd->OnTileClicked(6, true);
              ShiftHeld = false;
          },
          true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        this->session.commands.clear();
        c.enter(*this);
        this->cmd->EndTurn();
        EXPECT_EQ(c.ends ? "9 -1 -1" : "", this->session.Commands());
        this->cmd->CancelAction(6);
        this->cmd->CancelAction(6);
        this->RunUntil(0);
        this->cmd->ClearSelection();
    }
}

// Shift on an own unit inspects it (state 22); a foreign unit is inspected
// without being selected, and a right click clears it.
TEST_F(HvCommandManagerLevel, InspectingUnits)
{
    SmallMap m;
    m.units = "6A1-18A2";
    ASSERT_TRUE(this->Start(m));
    ShiftHeld = true;
    this->cmd->OnTileClicked(6, true);
    EXPECT_EQ(22, this->cmd->GetState());
    EXPECT_EQ(1, this->Unit(6)->GetMarkerState());
    ShiftHeld = false;
    this->cmd->OnTileClicked(18, true);
    EXPECT_EQ(this->Unit(18), this->cmd->GetInspectedUnit());
    EXPECT_EQ(nullptr, this->cmd->GetSelectedEntity());
    this->cmd->CancelAction(18);
    EXPECT_EQ(nullptr, this->cmd->GetInspectedUnit());
    EXPECT_EQ(0, this->cmd->GetState());
}

// While paused the frame machine stands still: the camera path keeps the
// campaign's click block; unpaused it ends and lifts it.
TEST_F(HvCommandManagerLevel, PauseHoldsTheCameraPath)
{
    SmallMap m;
    m.units = "6A1-18A2";
    ASSERT_TRUE(this->Start(m));
    this->cmd->SetCampaignBusy(true);
    this->cmd->SetCameraPathActive(true);
    this->app.paused = true;
    for (int i = 0; i < 5; i++)
    {
        this->Frame();
    }
    EXPECT_TRUE(this->cmd->IsCampaignMessageShown());
    this->app.paused = false;
    this->Frame();
    EXPECT_FALSE(this->cmd->IsCampaignMessageShown());
}

//------------------------------------------------------------------------------
#include "game/managers/session/hvsessionhost.h"

namespace
{
bool playedMoveFinished = false;
void
PlayedMoveFinished(bool)
{
    playedMoveFinished = true;
}
} // namespace

// The match's damage table reaches the live map through the session host:
// another player's attack played at once costs the table's points, with the
// strike back from the reduced points. "-" is a destroyed unit. (Attacks
// played on screen take their points from the attack overlays; the scripted
// match in the program's window compares those with the rules.)
TEST_F(HvCommandManagerLevel, MatchDamageTableReachesTheLiveMapThroughTheSessionHost)
{
    struct Case
    {
        const char* name;
        const char* units;
        int attacker;
        int target;
        int attackerPoints;
        int targetPoints;
        const char* after; // "attacker target" points afterwards
    };
    // 10 points each unless set; the far units keep both sides in the match
    const Case cases[] = {
        { "struck back", "6A1-7A2", 6, 7, 10, 10, "8 6" },
        { "target destroyed", "6E1-7A2", 6, 7, 10, 5, "10 -" },
        { "out of the target's reach", "6J1-8A2", 6, 8, 10, 10, "10 7" },
        { "a carrier never strikes back", "6A1-7D2", 6, 7, 10, 10, "10 6" },
        { "attacker destroyed by the strike back", "6A1-7E2", 6, 7, 2, 10, "- 9" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SmallMap m;
        m.units = std::string(c.units) + "-20A1-24A2";
        ASSERT_TRUE(this->Start(m));
        HvDamageTable damage;
        HvCargoTable cargo;
        // every row in letter order: A 4, D 0, E 6, J 3 against anything, others 5
        for (const char* letter : { "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K" })
        {
            const char v = 'A' == *letter ? '4' : 'D' == *letter ? '0' : 'E' == *letter ? '6' : 'J' == *letter ? '3' : '5';
            std::string row = letter;
            for (int i = 0; i < 11; i++)
            {
                row += std::string(":") + v;
            }
            damage.ParseRow(row.c_str());
        }
        HvSessionHost().SetRuleTables(damage, cargo, HvOccupyMoveAttackTable());
        this->Unit(c.attacker)->SetInt(HvMapUnit::UnitStructurePoints, c.attackerPoints);
        this->Unit(c.target)->SetInt(HvMapUnit::UnitStructurePoints, c.targetPoints);
        HvCommandQueue queue;
        HvCommand attack;
        attack.Set(5, c.attacker, c.target, -1, "NONE");
        queue.commands.Append(attack);
        queue.instant = true;
        playedMoveFinished = false;
        this->cmd->PlayClientMove(PlayedMoveFinished, queue);
        EXPECT_TRUE(playedMoveFinished);
        std::string after;
        for (int tile : { c.attacker, c.target })
        {
            Game::HvUnit* u = this->Unit(tile);
            after += (after.empty() ? "" : " ") +
                     (u ? std::to_string(u->GetInt(HvMapUnit::UnitStructurePoints)) : std::string("-"));
        }
        EXPECT_EQ(c.after, after);
        this->TearDown();
        this->SetUp();
    }
}
