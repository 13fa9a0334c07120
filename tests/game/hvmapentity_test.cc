//------------------------------------------------------------------------------
//  The map entities: marker states and their messages, typed attributes
//  with their misses, state texts written and read back (also hostile
//  ones from other players' files), transporters, owner textures.
//------------------------------------------------------------------------------
#include "hvmapentityfixture.h"
#include "support/kernelfixture.h"

// kept to this file: the test files are compiled in batches
namespace hvmapentity_test
{

using namespace HvMapEntityTest;
using Game::HvBuilding;
using Game::HvEntity;
using Game::HvTerrain;
using Game::HvUnit;

namespace
{
// Copies the text into a std::string, so a test can keep the state from before a call and compare
// it with the one after.
std::string
State(HvEntity* e)
{
    return e->WriteState().Get();
}

// Takes the same way as a loaded text: split into tokens first, then handed to the entity. False
// means that the entity refused the tokens.
bool
Read(HvEntity* e, const char* text)
{
    return e->ReadState(HvEntity::SplitState(text));
}
} // namespace

TEST(HvMapEntity, MarkerStatesSendAMessageOnlyOnAChange)
{
    Ptr<HvUnit> unit = HvUnit::Create();
    Ptr<MsgLog> log = Listen(unit);
    EXPECT_EQ(1, unit->GetMarkerState());
    unit->SetMarkerState(1);
    EXPECT_EQ("", log->Take());
    unit->SetMarkerState(0);
    EXPECT_EQ("marker 0", log->Take());
    EXPECT_EQ(0, unit->GetMarkerState());

    // Takes the unit from state 0 back to 1. The messages carry shown or hidden, not the state: 2
    // sends "marker 1" and 3 sends "marker 0". Going from 1 to 2 changes the state but not what is
    // shown, and is still sent.
    unit->SetFinished(false);
    unit->ToggleMarkerBlink();
    EXPECT_EQ(2, unit->GetMarkerState());
    unit->ToggleMarkerBlink();
    EXPECT_EQ(3, unit->GetMarkerState());
    unit->ToggleMarkerBlink();
    EXPECT_EQ("marker 1, marker 1, marker 0, marker 1", log->Take()) << "ready, blink shown, hidden, shown";

    // The second call finds the state at 3 already and sends nothing, so one message is expected
    // for two calls.
    unit->SetFinished(true);
    unit->SetFinished(true);
    EXPECT_EQ("marker 0", log->Take());
    EXPECT_EQ(3, unit->GetMarkerState());
}

TEST(HvMapEntity, KindsMenusAndDefaults)
{
    Ptr<HvEntity> plain = HvEntity::Create();
    Ptr<HvUnit> unit = HvUnit::Create();
    Ptr<HvBuilding> building = HvBuilding::Create();
    Ptr<HvTerrain> terrain = HvTerrain::Create();
    EXPECT_EQ(0, plain->GetEntityType());
    EXPECT_EQ(1, unit->GetEntityType());
    EXPECT_EQ(2, building->GetEntityType());
    EXPECT_EQ(3, terrain->GetEntityType());
    EXPECT_EQ(0, plain->GetMenuType());
    EXPECT_EQ(1, unit->GetMenuType());
    EXPECT_EQ(0, building->GetMenuType());
    EXPECT_EQ(0, terrain->GetMenuType());
    EXPECT_STREQ("Game::HvUnit", unit->GetClassName().Get());
    EXPECT_TRUE(unit->IsA(Game::HvEntity::RTTI));
    EXPECT_TRUE(terrain->IsA(Game::Entity::RTTI));
    // The class can be made from its name, which needs its registration to be linked into the test
    // program.
    EXPECT_TRUE(Foundation::Factory::Instance()->ClassExists("Game::HvBuilding"));

    // These defaults also appear in the state texts of new entities below, so a changed default
    // has to be changed there too.
    EXPECT_EQ(1000, unit->GetInt(HvUnit::BuildCosts));
    EXPECT_EQ(1, unit->GetInt(HvUnit::Owner));
    EXPECT_STREQ("normal", unit->GetString(HvUnit::State).Get());
    EXPECT_EQ(1, building->GetInt(HvBuilding::BuildingBaseType));
    EXPECT_EQ(0, building->GetInt(HvBuilding::Owner));
    EXPECT_STREQ("A", building->GetString(HvBuilding::BuildingId).Get());
    EXPECT_EQ(1, terrain->GetInt(HvTerrain::TileBaseType));
    EXPECT_STREQ("A", terrain->GetString(HvTerrain::TerrainId).Get());

    // the typed attributes are plain members, not the framework row
    unit->SetInt(HvUnit::UnitStructurePoints, 7);
    unit->SetString(HvUnit::UnitName, "Panzer");
    building->SetInt(HvBuilding::OccupationPointsLeft, 4);
    terrain->SetString(HvTerrain::TerrainName, "Wald");
    EXPECT_EQ(7, unit->GetInt(HvUnit::UnitStructurePoints));
    EXPECT_STREQ("Panzer", unit->GetString(HvUnit::UnitName).Get());
    EXPECT_EQ(4, building->GetInt(HvBuilding::OccupationPointsLeft));
    EXPECT_STREQ("Wald", terrain->GetString(HvTerrain::TerrainName).Get());
}

TEST(HvMapEntity, AttributeIdsAClassLacksAreLoggedAndAnsweredNeutrally)
{
    Ptr<HvUnit> unit = HvUnit::Create();
    Ptr<HvBuilding> building = HvBuilding::Create();
    Ptr<HvTerrain> terrain = HvTerrain::Create();
    // A unit's and a building's text holds nearly all their attributes, so comparing it before and
    // after shows whether a refused setter changed something.
    const std::string unitBefore = State(unit);
    const std::string buildingBefore = State(building);
    PrintCapture console;
    struct Case
    {
        // Each call returns its result as text, so int getters, string getters and setters fit in
        // one table; setters return an empty text.
        std::function<std::string()> call;
        const char* result;
        const char* line;
    };
    // Some ids exist but have the other type: UnitId is a text asked for as a number, Owner a
    // number set as a text. Others, such as -1, name no attribute. Both count as a miss: getters
    // answer 0 or "notFound", setters do nothing.
    const Case cases[] = {
        { [&] { return std::to_string(unit->GetInt(HvUnit::UnitId)); }, "0", "Could not find integer UnitAttribute in HvUnit::GetInt()!\n" },
        { [&] { return std::to_string(unit->GetInt(12)); }, "0", "Could not find integer UnitAttribute in HvUnit::GetInt()!\n" },
        { [&] { return std::string(unit->GetString(3).Get()); }, "notFound", "Could not find string UnitAttribute in HvUnit::GetString()!\n" },
        { [&] { unit->SetInt(HvUnit::State, 5); return std::string(); }, "", "Could not find integer UnitAttribute in HvUnit::SetInt()!\n" },
        { [&] { unit->SetString(HvUnit::Owner, "2"); return std::string(); }, "", "Could not find string UnitAttribute in HvUnit::SetString()!\n" },
        { [&] { return std::to_string(building->GetInt(3)); }, "0", "Could not find integer BuildingAttributes in HvBuilding::GetInt()!\n" },
        { [&] { return std::string(building->GetString(8).Get()); }, "notFound", "Could not find string BuildingAttributes in HvBuilding::GetString()!\n" },
        { [&] { building->SetInt(-1, 5); return std::string(); }, "", "Could not find integer BuildingAttributes in HvBuilding::SetInt()!\n" },
        { [&] { building->SetString(5, "x"); return std::string(); }, "", "Could not find string BuildingAttributes in HvBuilding::SetString()!\n" },
        { [&] { return std::to_string(terrain->GetInt(0)); }, "0", "Could not find integer TerrainAttributes in HvTerrain::GetInt()!\n" },
        { [&] { return std::string(terrain->GetString(1).Get()); }, "notFound", "Could not find string TerrainAttributes in HvTerrain::GetString()!\n" },
        { [&] { terrain->SetInt(2, 3); return std::string(); }, "", "Could not find integer TerrainAttributes in HvTerrain::SetInt()!\n" },
        { [&] { terrain->SetString(1, "x"); return std::string(); }, "", "Could not find string TerrainAttributes in HvTerrain::SetString()!\n" },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.result, c.call()) << c.line;
        // The whole output is compared, so a miss has to print this one line and no more. The call
        // above must run first, as it does the printing.
        EXPECT_EQ(c.line, console.Take());
    }
    EXPECT_EQ(unitBefore, State(unit)) << "a miss changes nothing";
    EXPECT_EQ(buildingBefore, State(building));
    // A terrain's state text is its marker state alone and would not show a changed attribute, so
    // these two are asked for directly.
    EXPECT_STREQ("A", terrain->GetString(HvTerrain::TerrainId).Get());
    EXPECT_EQ(1, terrain->GetInt(HvTerrain::TileBaseType));
}

TEST(HvMapEntity, StateTextsOfNewEntities)
{
    Ptr<HvUnit> unit = HvUnit::Create();
    Ptr<HvBuilding> building = HvBuilding::Create();
    Ptr<HvTerrain> terrain = HvTerrain::Create();
    // The 14 tokens are Id, UnitId, UnitName, base type, owner, state word, six numbers starting
    // with the build costs, marker state and whether cargo is carried. A building has ten: three
    // names, texture, base type, owner, money, occupation points left, marker state and whether an
    // occupation is running.
    EXPECT_EQ("Soldat-A-Soldat-1-1-normal-1000-0-0-0-0-0-1-false", State(unit));
    EXPECT_EQ("City-A-City-customizingTex:buildings/b_city_neutral.dds-1-0-0-0-1-false", State(building));
    EXPECT_EQ("1", State(terrain));
    terrain->SetMarkerState(0);
    // The read reports success, so a caller that loads a file does not stop here, yet the marker
    // state of 0 stays.
    EXPECT_TRUE(Read(terrain, "3"));
    EXPECT_EQ("0", State(terrain)) << "terrain ignores what it reads";
}

TEST(HvMapEntity, StateTextsRoundTrip)
{
    Ptr<HvUnit> unit = HvUnit::Create();
    unit->SetString(HvUnit::Id, "Panzer");
    unit->SetString(HvUnit::UnitId, "C");
    unit->SetString(HvUnit::UnitName, "Kampfpanzer");
    unit->SetInt(HvUnit::UnitBaseType, 3);
    unit->SetInt(HvUnit::Owner, 2);
    unit->SetString(HvUnit::State, "damaged");
    const int ints[] = { 2400, 6, 1, 2, 4, 10 };
    // Relies on the six ids following BuildCosts without a gap. The values differ from each other,
    // so two that were swapped in the text would show.
    for (int i = 0; i < 6; i++) unit->SetInt(HvUnit::BuildCosts + i, ints[i]);
    // Sets marker state 3, the 13th token of the text below.
    unit->SetFinished(true);
    const std::string text = State(unit);
    EXPECT_EQ("Panzer-C-Kampfpanzer-3-2-damaged-2400-6-1-2-4-10-3-false", text);

    Ptr<HvUnit> copy = HvUnit::Create();
    // Listening starts before the read, so a message sent while the state is restored would be
    // caught.
    Ptr<MsgLog> log = Listen(copy);
    ASSERT_TRUE(Read(copy, text.c_str()));
    EXPECT_EQ(text, State(copy));
    EXPECT_EQ(3, copy->GetMarkerState());
    EXPECT_EQ("", log->Take()) << "a restored marker state sends nothing";

    Ptr<HvBuilding> building = HvBuilding::Create();
    building->SetString(HvBuilding::Id, "Headquarter");
    building->SetString(HvBuilding::BuildingId, "C");
    building->SetInt(HvBuilding::Owner, 1);
    building->SetInt(HvBuilding::MoneyPerRound, 1500);
    // The 20 does not appear in the text, but the 12 points left do. A building made from the text
    // therefore has 0 full points until they are set in another way.
    building->SetInt(HvBuilding::OccupationPoints, 20);
    building->SetInt(HvBuilding::OccupationPointsLeft, 12);
    building->SetOccupationRunning(true);
    building->SetMarkerState(0);
    const std::string btext = State(building);
    EXPECT_EQ("Headquarter-C-City-customizingTex:buildings/b_city_neutral.dds-1-1-1500-12-0-true", btext);
    Ptr<HvBuilding> bcopy = HvBuilding::Create();
    ASSERT_TRUE(Read(bcopy, btext.c_str()));
    EXPECT_EQ(btext, State(bcopy));
    EXPECT_TRUE(bcopy->IsOccupationRunning());
    EXPECT_EQ(0, bcopy->GetInt(HvBuilding::OccupationPoints)) << "the full points are not part of the text";
}

TEST(HvMapEntity, NamesWithDashesAndNegativeNumbersStayOneToken)
{
    Ptr<HvUnit> unit = HvUnit::Create();
    // Dashes separate the tokens, so one inside a value has to be escaped. The name, the state "-"
    // and the number -2 each hold one, and the name also ends in the percent sign that starts an
    // escape such as %2D.
    unit->SetString(HvUnit::UnitName, "Anti-Tank 100%");
    unit->SetString(HvUnit::State, "-");
    unit->SetInt(HvUnit::UnitMovePoints, -2);
    const std::string text = State(unit);
    // Still 14 tokens, the count for a unit without cargo. A dash written as it stands would raise
    // the count and shift the values behind it.
    EXPECT_EQ(14u, HvEntity::SplitState(text.c_str()).Size()) << text;
    Ptr<HvUnit> copy = HvUnit::Create();
    ASSERT_TRUE(Read(copy, text.c_str()));
    EXPECT_STREQ("Anti-Tank 100%", copy->GetString(HvUnit::UnitName).Get());
    EXPECT_STREQ("-", copy->GetString(HvUnit::State).Get());
    EXPECT_EQ(-2, copy->GetInt(HvUnit::UnitMovePoints));

    Ptr<HvBuilding> building = HvBuilding::Create();
    building->SetString(HvBuilding::EmissiveMap, "textures:buildings/b-city_red.dds");
    Ptr<HvBuilding> bcopy = HvBuilding::Create();
    ASSERT_TRUE(Read(bcopy, State(building).c_str()));
    EXPECT_STREQ("textures:buildings/b-city_red.dds", bcopy->GetString(HvBuilding::EmissiveMap).Get());

    // texts written without escapes read as before
    ASSERT_TRUE(Read(bcopy, "Base-B-Base-textures:buildings/b_base_%blue.dds-1-2-500-10-1-false"));
    // In "%blue" the percent sign is followed by "bl", which are not two hex digits, so it is no
    // escape and stays as it is.
    EXPECT_STREQ("textures:buildings/b_base_%blue.dds", bcopy->GetString(HvBuilding::EmissiveMap).Get());
    EXPECT_EQ(2, bcopy->GetInt(HvBuilding::Owner));
}

TEST(HvMapEntity, HostileStateTextsAreRefusedAndChangeNothing)
{
    // 4 by 3 tiles gives the indices 0 to 11, so cargo tile 12 in the table is the first one
    // outside.
    FakeMap map(4, 3);
    Ptr<HvUnit> unit = HvUnit::Create();
    Ptr<HvBuilding> building = HvBuilding::Create();
    const std::string unitBefore = State(unit);
    const std::string buildingBefore = State(building);
    PrintCapture console;
    struct Case
    {
        HvEntity* entity;
        const char* text;
        // A part of the expected message, searched for in the output, so the text around it may
        // change freely.
        const char* line;
    };
    // A unit has 14 tokens, or 17 with cargo: letter, tile and loading turn. The count has to
    // agree with the carrying token, so "false" with 17 and "true" with 14 are both refused. Empty
    // tokens count, which makes "" one token and "--" an empty marker state. Numbers must be whole
    // and fit an int: ' 5' with a blank and 99999999999 are refused. "%2D1" is an escaped -1 and
    // reaches the tile check.
    const Case cases[] = {
        { unit, "Soldat-A-Soldat-1-1-normal-1000-0-0-0-0-0-1", "13 tokens instead of 14 or 17" },
        { unit, "", "1 tokens instead of 14 or 17" },
        { unit, "Soldat-A-Soldat-1-1-normal-1000-0-0-0-0-0-1-false-A-3-1", "do not fit carrying 'false'" },
        { unit, "Soldat-A-Soldat-1-1-normal-1000-0-0-0-0-0-1-true", "do not fit carrying 'true'" },
        { unit, "Soldat-A-Soldat-1-1-normal-1000-0-0-0-0-0-1-maybe", "'maybe' is no boolean" },
        { unit, "Soldat-A-Soldat-1-1-normal-lots-0-0-0-0-0-1-false", "'lots' is no number for BuildCosts" },
        { unit, "Soldat-A-Soldat-1-1-normal-1000-0-0-0-0-0--false", "'' is no number for the marker state" },
        { unit, "Soldat-A-Soldat-1-1-normal-99999999999-0-0-0-0-0-1-false", "is no number for BuildCosts" },
        { unit, "Soldat-A-Soldat-1-1-normal-1000-0-0-0-0-0-7-false", "marker state 7 is not 0 to 3" },
        { unit, "Soldat-D-Boot-1-1-normal-1000-0-0-0-0-0-1-true-A-12-1", "cargo tile 12 is not on the map" },
        { unit, "Soldat-D-Boot-1-1-normal-1000-0-0-0-0-0-1-true-A-%2D1-1", "cargo tile -1 is not on the map" },
        { unit, "Soldat-D-Boot-1-1-normal-1000-0-0-0-0-0-1-true-A-x-1", "'x' is no number for the cargo's tile" },
        // an unescaped dash inside a name shifts the tokens: refused, not misread
        { unit, "Soldat-A-Anti-Tank-1-1-normal-1000-0-0-0-0-0-1-false", "15 tokens instead of 14 or 17" },
        { unit, "Soldat-A-Soldat-1-Owner-normal-1000-0-0-0-0-0-1-false", "'Owner' is no number for Owner" },
        { building, "City-A-City-tex-1-0-0-0-1", "9 tokens instead of 10" },
        { building, "City-A-City-b-city.dds-1-0-0-0-1-false", "11 tokens instead of 10" },
        { building, "City-A-City-tex-1-0-0-0-1-1", "'1' is no boolean" },
        { building, "City-A-City-tex-1-0-0-0-4-false", "marker state 4 is not 0 to 3" },
        { building, "City-A-City-tex-1-0-0- 5-1-false", "' 5' is no number" },
    };
    // The same unit and building get one bad text after another, so the comparison after the loop
    // covers every case, including those where the fault sits in a late token.
    for (const Case& c : cases)
    {
        EXPECT_FALSE(Read(c.entity, c.text)) << c.text;
        std::string printed = console.Take();
        EXPECT_NE(std::string::npos, printed.find(c.line)) << c.text << "\n" << printed;
    }
    EXPECT_EQ(unitBefore, State(unit));
    EXPECT_EQ(buildingBefore, State(building));
    // No cargo unit was made for the refused texts, so none is left on the map after a failed
    // read.
    EXPECT_TRUE(map.created.empty());

    // the engine's other boolean words still read
    EXPECT_TRUE(Read(building, "City-A-City-tex-1-0-0-0-1-yes"));
    // "yes" is taken as true, while the number 1 is refused in the table above.
    EXPECT_TRUE(building->IsOccupationRunning());
}

TEST(HvMapEntity, CarryingTransporterRoundTripRecreatesTheCargo)
{
    FakeMap map(4, 3);
    FakeShell shell;
    // The turn at which the cargo goes in. Load() records it and it becomes the last token of the
    // text.
    shell.turns = 5;
    Ptr<HvUnit> boat = HvUnit::Create();
    boat->SetString(HvUnit::UnitId, "D");
    boat->SetInt(HvUnit::Owner, 2);
    boat->SetInt(HvUnit::UnitStructurePoints, 10);
    map.Place(boat, 6);
    Ptr<HvUnit> soldier = HvUnit::Create();
    soldier->SetString(HvUnit::UnitId, "B");
    // The soldier only knows its tile and is not placed on the map, so tile 5 is empty from the
    // start and any unit found there later would come from the read.
    soldier->SetTileIndex(5);
    boat->Load(soldier);
    const std::string text = State(boat);
    // The tokens behind "true" are the cargo's letter B, its tile 5 and the loading turn 5.
    EXPECT_EQ("Soldat-D-Soldat-1-2-normal-1000-0-0-0-10-0-1-true-B-5-5", text);

    // Moved on before the read, so a loading turn of 5 in the copy can only come from the text and
    // not from the running turn.
    shell.turns = 7;
    Ptr<HvUnit> copy = HvUnit::Create();
    ASSERT_TRUE(Read(copy, text.c_str()));
    EXPECT_EQ(text, State(copy));
    ASSERT_TRUE(copy->CarriesCargo());
    // The map made exactly one unit for the read, and the check below shows that it is the one in
    // the copy.
    ASSERT_EQ(1u, map.created.size());
    HvUnit* cargo = copy->GetCargo();
    EXPECT_EQ(map.created[0].get_unsafe(), cargo);
    EXPECT_STREQ("B", cargo->GetString(HvUnit::UnitId).Get());
    EXPECT_EQ(2, cargo->GetInt(HvUnit::Owner)) << "the transporter's owner";
    EXPECT_EQ(5, cargo->GetTileIndex());
    EXPECT_EQ(5, copy->GetLoadTurn());
    EXPECT_TRUE(cargo->IsInTransporter());
    // Loading leaves the cargo at marker state 0, and cargo restored from a text ends up the same.
    EXPECT_EQ(0, cargo->GetMarkerState());
    EXPECT_EQ(nullptr, map.GetUnitOnTile(5)) << "the cargo is in the transporter, not on its tile";
    // Reading the copy leaves the units that stand on the map alone: the first boat is still on
    // its tile.
    EXPECT_EQ(boat.get_unsafe(), map.GetUnitOnTile(6));

    // a cargo letter the map has no unit for: refused, the transporter stays empty
    Ptr<HvUnit> other = HvUnit::Create();
    PrintCapture console;
    // Tile 3 lies on the map and the token count is right, so the letter is the one thing left to
    // refuse.
    EXPECT_FALSE(Read(other, "Soldat-D-Boot-1-1-normal-1000-0-0-0-0-0-1-true-Z-3-1"));
    EXPECT_NE(std::string::npos, console.Take().find("no unit of letter 'Z'"));
    EXPECT_FALSE(other->CarriesCargo());
}

TEST(HvMapEntity, LoadAndUnloadFollowTheTurnTheCargoWentIn)
{
    FakeShell shell;
    FakeCommand command;
    struct Case
    {
        int loadTurn;
        int unloadTurn;
        // Structure points of 0 stand for a destroyed transporter.
        int transporterPoints;
        int markerAfter;
    };
    const Case cases[] = {
        { 5, 5, 10, 0 },   // went in this turn: done for the turn
        { 5, 6, 10, 1 },   // went in earlier: may act
        { 5, 6, 0, 0 },    // destroyed transporter: marker left as loading set it
    };
    for (const Case& c : cases)
    {
        Ptr<HvUnit> boat = HvUnit::Create();
        boat->SetString(HvUnit::UnitId, "H");
        boat->SetInt(HvUnit::UnitStructurePoints, c.transporterPoints);
        Ptr<HvUnit> soldier = HvUnit::Create();
        Ptr<HvUnit> second = HvUnit::Create();
        // Has to be set before Load(), which stores the current turn in the transporter. Unload()
        // compares that turn with the one set further down.
        shell.turns = c.loadTurn;
        boat->Load(soldier);
        EXPECT_TRUE(boat->CarriesCargo());
        EXPECT_TRUE(soldier->IsInTransporter());
        EXPECT_EQ(0, soldier->GetMarkerState());
        // The hold is taken, so this call changes neither the transporter nor the second unit.
        boat->Load(second);
        EXPECT_EQ(soldier.get_unsafe(), boat->GetCargo()) << "one unit only";
        EXPECT_FALSE(second->IsInTransporter());
        shell.turns = c.unloadTurn;
        boat->Unload();
        EXPECT_FALSE(boat->CarriesCargo());
        EXPECT_EQ(nullptr, boat->GetCargo());
        EXPECT_FALSE(soldier->IsInTransporter());
        // Loading set the marker to 0. Unloading in a later turn, 6 after 5, raises it to 1, but
        // in the same turn or from a destroyed transporter it stays at 0.
        EXPECT_EQ(c.markerAfter, soldier->GetMarkerState()) << c.loadTurn << " " << c.unloadTurn << " " << c.transporterPoints;
    }

    // while turns are replayed the replay counter is the turn
    Ptr<HvUnit> boat = HvUnit::Create();
    // Without structure points the boat would count as destroyed, and the marker would stay at 0
    // in the last check whatever the turns are.
    boat->SetInt(HvUnit::UnitStructurePoints, 10);
    Ptr<HvUnit> soldier = HvUnit::Create();
    shell.turns = 9;
    shell.replayTurn = 3;
    // With both flags set the turn is taken from replayTurn, so Load() stores 3 although the game
    // is at turn 9.
    command.running = true;
    command.replaying = true;
    boat->Load(soldier);
    EXPECT_EQ(3, boat->GetLoadTurn());
    // From here the turn is 9 again. It differs from the stored 3, so the soldier counts as loaded
    // earlier and gets marker state 1.
    command.replaying = false;
    boat->Unload();
    EXPECT_EQ(1, soldier->GetMarkerState()) << "turn 9 is not turn 3";
}

//------------------------------------------------------------------------------
namespace
{
// Gives the textures two folders: set1 as the profile's set with five files, and set0 as the
// fallback with none. A name missing in set1 must therefore come back with the fallbackTex prefix,
// even though no file exists there.
class OwnerTextureTest : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        // Goes first, as the file server and the folder behind Path() come from the base fixture.
        TestSupport::KernelFixture::SetUp();
        this->fs->SetAssign("customizingTex", this->Path("set1/").c_str());
        this->fs->SetAssign("fallbackTex", this->Path("set0/").c_str());
        for (const char* f : { "b_city_neutral.dds", "b_city_blue.dds", "b_city_red.dds", "b_red_blue_neutral.dds", "b_plain.dds" })
        {
            // Four bytes are enough, as the expected results depend on whether a file exists and
            // not on its picture.
            this->Write(std::string("set1/buildings/") + f, "DDS ");
        }
    }
};
} // namespace

TEST_F(OwnerTextureTest, ColourWordsFollowTheOwnerWithTheFallbackSet)
{
    struct Case
    {
        const char* emissive;
        int owner;
        const char* texture;
    };
    // Owner 0 is neutral, 1 blue and 2 red; owner 3 leaves the word alone. One colour word is
    // replaced wherever it occurs: in "b_red_blue_red" both reds become neutral and blue stays.
    // "textures:" turns into customizingTex, or fallbackTex if set1 lacks the file, while "other:"
    // is kept unchecked. A bare "b_tower" for owner 2 first becomes buildings/b_tower_neutral.dds,
    // then b_tower_red.dds, which set1 lacks, so it ends in the fallback set.
    const Case cases[] = {
        { "customizingTex:buildings/b_city_neutral.dds", 1, "customizingTex:buildings/b_city_blue.dds" },
        { "textures:buildings/b_city_neutral.dds", 2, "customizingTex:buildings/b_city_red.dds" },
        { "textures:buildings/b_city_blue.dds", 0, "customizingTex:buildings/b_city_neutral.dds" },
        { "textures:buildings/b_city_red.dds", 1, "customizingTex:buildings/b_city_blue.dds" },
        // "red" goes first: "blue" stays where both are
        { "customizingTex:buildings/b_red_blue_red.dds", 0, "fallbackTex:buildings/b_neutral_blue_neutral.dds" },
        { "textures:buildings/b_plain.dds", 2, "customizingTex:buildings/b_plain.dds" },
        { "textures:buildings/b_city_neutral.dds", 3, "customizingTex:buildings/b_city_neutral.dds" },
        // no such file in the profile's set
        { "textures:buildings/b_tower_neutral.dds", 1, "fallbackTex:buildings/b_tower_blue.dds" },
        // a bare name (the stock maps): the neutral texture of the buildings' folder
        { "b_city", 1, "customizingTex:buildings/b_city_blue.dds" },
        { "b_city", 0, "customizingTex:buildings/b_city_neutral.dds" },
        { "b_tower", 2, "fallbackTex:buildings/b_tower_red.dds" },
        { "other:b_city_neutral.dds", 1, "other:b_city_blue.dds" },
    };
    // One building serves all the cases, so BuildOwnerTexture() may not depend on what an earlier
    // case left behind. After the loop it still holds the texture name of the last case.
    Ptr<HvBuilding> building = HvBuilding::Create();
    for (const Case& c : cases)
    {
        building->SetString(HvBuilding::EmissiveMap, c.emissive);
        building->SetInt(HvBuilding::Owner, c.owner);
        EXPECT_STREQ(c.texture, building->BuildOwnerTexture().Get()) << c.emissive << " owner " << c.owner;
    }
    EXPECT_STREQ("other:b_city_neutral.dds", building->GetString(HvBuilding::EmissiveMap).Get()) << "works on a copy";

    building->SetString(HvBuilding::EmissiveMap, "customizingTex:buildings/b_city_neutral.dds");
    building->SetInt(HvBuilding::Owner, 2);
    // Set to 3 first, so that the update has a state to change: a marker already at 1 would send
    // no message. It is also done before listening starts, which keeps its own message out of the
    // log.
    building->SetMarkerState(3);
    Ptr<MsgLog> log = Listen(building);
    building->UpdateOwnerTexture();
    // The texture goes out before the marker, and the log compares the order too. The name is the
    // one that BuildOwnerTexture() gives for owner 2.
    EXPECT_EQ("shader 53 customizingTex:buildings/b_city_red.dds, marker 1", log->Take());
    EXPECT_EQ(1, building->GetMarkerState());
}

}  // namespace hvmapentity_test
