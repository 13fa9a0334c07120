//------------------------------------------------------------------------------
//  hvloadproperty_test.cc
//  Units beamed into and out of transporters on the stock map's tiles,
//  with a test game clock and effect durations of the test's choosing.
//------------------------------------------------------------------------------
#include "tests/game/hvunitpropertyfixture.h"

#include "game/properties/hvloadproperty.h"

// kept to this file: the test files are compiled in batches
namespace hvloadproperty_test
{

using namespace HvMoveTest;

namespace
{
// The property reads the time through a plain function pointer, which can carry no fixture, so the
// value sits at namespace scope. SetUp sets it back to 0.0, or a test would start at the time the
// last one ended.
double Now = 0.0;
double TestNow() { return Now; }
} // namespace

class HvLoadFixture : public HvMoveFixture
{
public:
    void SetUp() override
    {
        HvMoveFixture::SetUp();
        Now = 0.0;
        // The clock is set on the class and not on one property, so it would outlive the test if
        // TearDown did not clear it with SetClock(0).
        Properties::HvLoadProperty::SetClock(TestNow);
        this->effects->durations = { { "beam_out_map", 2.0 }, { "beam_in_t", 1.0 }, { "beam_out_t", 1.5 },
            { "beam_in_map", 1.0 } };
        // Column 3 of row 3, with the transporter one row further on. With a Width() of 10 the
        // cargo stands on tile 33, the transporter on 43, and the unloading test uses 44.
        const int start = 3 * this->Width() + 3;
        this->cargoTile = start;
        this->transporterTile = start + this->Width();
        this->MakeUnit(this->cargoTile, 1, "A");
        this->map->GetTile(this->cargoTile)->unit = this->unit;
        this->unit->SetTileIndex(this->cargoTile);
        this->load = Properties::HvLoadProperty::Create();
        // The property is hooked up twice: attached to the unit, and as a port of its dispatcher,
        // which is how messages sent to the unit reach it. TearDown undoes both before it drops
        // the reference.
        this->unit->AttachProperty(this->load.get_unsafe());
        this->unit->GetDispatcher()->AttachPort(this->load.get_unsafe());
        this->boat = Game::HvUnit::Create();
        this->boat->SetString(1, "D");
        matrix44 m;
        m.set_translation(this->map->TileIndexToPosition(this->transporterTile));
        this->boat->SetWorldTransform(m);
    }
    void TearDown() override
    {
        this->unit->GetDispatcher()->RemovePort(this->load.get_unsafe());
        this->unit->RemoveProperty(this->load.get_unsafe());
        this->load = 0;
        // A test may end with the unit still aboard, as the entering test does, so it is taken out
        // before the boat is released.
        if (this->boat->CarriesCargo())
        {
            this->boat->Unload();
        }
        this->boat = 0;
        this->map->GetTile(this->cargoTile)->unit = 0;
        this->map->GetTile(this->transporterTile + 1)->unit = 0;
        Properties::HvLoadProperty::SetClock(0);
        HvMoveFixture::TearDown();
    }
    void Enter()
    {
        Ptr<Message::HvLoadMessage> msg = Message::HvLoadMessage::Create();
        msg->transporter = this->boat.get_unsafe();
        this->unit->SendSync(msg.get_unsafe());
    }
    /// the frame at time t
    void At(double t)
    {
        Now = t;
        this->load->OnBeginFrame();
    }
    // Length of the transform's x axis. A rotation leaves lengths alone, so this is the scale.
    float Scale() const { return this->unit->GetWorldTransform().x_component().len(); }

    int cargoTile = 0;
    int transporterTile = 0;
    Ptr<Properties::HvLoadProperty> load;
    Ptr<Game::HvUnit> boat;
};

TEST_F(HvLoadFixture, EnteringHoldsShrinksVanishesAndRecordsAfterTheBeam)
{
    this->Enter();
    struct Step
    {
        double t;
        int state;
        float scale;
    };
    // beam_out_map 2.0 s: held 0.6 s, then 1 - t / 2.0, gone below 0.3; beam_in_t 1.0 s
    const Step steps[] = {
        { 0.0, 2, 1.0f }, { 0.5, 2, 1.0f }, { 0.6, 2, 0.7f }, { 1.0, 2, 0.5f }, { 1.5, 3, 0.25f },
        { 2.4, 3, 0.25f }, { 2.5, 0, 0.25f },
    };
    // At 0.6 the scale is 1 - 0.6 / 2.0 = 0.7. At 1.5 it is 0.25, below 0.3, so state 3 begins and
    // lasts the 1.0 s of beam_in_t: still 3 at 2.4, back to 0 at 2.5.
    for (const Step& s : steps)
    {
        this->At(s.t);
        EXPECT_EQ(s.state, this->load->GetState()) << s.t;
        EXPECT_NEAR(s.scale, this->Scale(), 1e-4) << s.t;
    }
    const std::string log = TakeLog();
    EXPECT_EQ(0u, log.find("effect beam_out_map, effect beam_out_map, play unitLoad, effect beam_in_t")) << log;
    // "menu action 3" has 13 characters, so finding it first at size - 13 means it is the last
    // entry and was logged once.
    EXPECT_EQ(log.size() - 13, log.find("menu action 3")) << log;
    EXPECT_TRUE(this->boat->CarriesCargo());
    EXPECT_EQ(nullptr, this->map->GetTile(this->cargoTile)->unit.get_unsafe());
}

TEST_F(HvLoadFixture, AFullTransporterIsRefusedAndAMissingEffectCountsAsZero)
{
    // a transporter that carries a unit already: nothing changes
    Ptr<Game::HvUnit> other = Game::HvUnit::Create();
    this->boat->Load(other.get_unsafe());
    this->Enter();
    this->At(5.0);
    EXPECT_EQ(0, this->load->GetState());
    EXPECT_EQ(this->unit.get_unsafe(), this->map->GetTile(this->cargoTile)->unit.get_unsafe());
    EXPECT_NEAR(1.0f, this->Scale(), 1e-4);
    this->boat->Unload();

    // no "beam_in_t" in the effect table: logged, and entering still finishes
    this->effects->missing = { "beam_in_t" };
    Log.clear();
    this->Enter();
    // The 0.0 == t part runs the first frame whatever the state is before it; the limit of 3.0
    // ends the loop if the state does not return to 0.
    for (double t = 0.0; t < 3.0 && (0.0 == t || 0 != this->load->GetState()); t += 0.25)
    {
        this->At(t);
    }
    EXPECT_EQ(0, this->load->GetState());
    EXPECT_NE(std::string::npos, TakeLog().find("menu action 3"));
}

TEST_F(HvLoadFixture, UnloadingBeamsOutThenGrowsOnTheTile)
{
    this->Enter();
    // Steps of 0.25 are exact in binary, so the frame at 3.0 does run. Entering is over by then:
    // below 0.3 at 1.5, plus 1.0 s of beam_in_t.
    for (double t = 0.0; t <= 3.0; t += 0.25)
    {
        this->At(t);
    }
    ASSERT_TRUE(this->boat->CarriesCargo());
    Log.clear();
    const int tile = this->transporterTile + 1;
    Ptr<Message::HvUnloadMessage> msg = Message::HvUnloadMessage::Create();
    msg->tile = tile;
    msg->transporter = this->boat.get_unsafe();
    this->unit->SendSync(msg.get_unsafe());
    struct Step
    {
        double t;
        int state;
        float scale;
    };
    // beam_out_t 1.5 s, then beam_in_map 1.0 s: shown after 0.5 s at 0.4 + share, full at 0.6 s in
    const Step steps[] = {
        { 10.0, 5, 0.0f }, { 11.0, 5, 0.0f }, { 11.5, 6, 0.0f }, { 11.9, 6, 0.0f }, { 12.0, 6, 0.9f }, { 12.1, 0, 1.0f },
    };
    // State 5 runs from 10.0 to 11.5. At 11.9 beam_in_map is 0.4 s in and the unit is not yet
    // shown; at 12.0 the scale is 0.4 + 0.5 / 1.0 = 0.9; at 12.1 it reaches 1.0 and the state is
    // 0.
    for (const Step& s : steps)
    {
        this->At(s.t);
        EXPECT_EQ(s.state, this->load->GetState()) << s.t;
        // A scale of 0.0 in the table means that the scale is not compared at that time.
        if (s.scale > 0.0f)
        {
            EXPECT_NEAR(s.scale, this->Scale(), 1e-4) << s.t;
        }
    }
    const vector3 p = this->unit->GetWorldTransform().pos_component();
    const vector3 goal = this->map->TileIndexToPosition(tile);
    EXPECT_NEAR(goal.x, p.x, 1e-4);
    EXPECT_NEAR(goal.z, p.z, 1e-4);
    EXPECT_EQ(this->unit.get_unsafe(), this->map->GetTile(tile)->unit.get_unsafe());
    const std::string log = TakeLog();
    EXPECT_EQ(0u, log.find("effect beam_out_t, play unitUnload, effect beam_in_map, effect beam_in_map")) << log;
    EXPECT_NE(std::string::npos, log.find("menu action 4")) << log;
}

}  // namespace hvloadproperty_test
