//------------------------------------------------------------------------------
//  hvmoveproperty_test.cc
//  A unit walking tile paths on the stock map with a test clock: leg
//  times, river speed, turning, stop, cancel, sounds and effects.
//------------------------------------------------------------------------------
#include "tests/game/hvunitpropertyfixture.h"

namespace HvMoveTest
{
double FrameTime = 0.125;
std::vector<std::string> Log;

std::string
TakeLog()
{
    std::string s;
    for (const std::string& l : Log)
    {
        s += (s.empty() ? "" : ", ") + l;
    }
    Log.clear();
    return s;
}
} // namespace HvMoveTest
FoundationImplementClass(HvMoveTest::Camera, Message::Port);

// kept to this file: the test files are compiled in batches
namespace hvmoveproperty_test
{

using namespace HvMoveTest;

TEST_F(HvMoveFixture, LegTimesOnLandAndRiver)
{
    // a unit facing +z walks to the tile one row further: the tile below in the table
    struct Case
    {
        const char* what;
        bool riverStart;
        bool riverGoal;
        int baseType;
        int frames;
    };
    const Case cases[] = {
        { "land", false, false, 1, 4 },
        { "river to river", true, true, 1, 8 },
        { "river for base type 4", true, true, 4, 4 },
    };
    for (const Case& c : cases)
    {
        const int start = 2 * this->Width() + 3;
        const int goal = start + this->Width();
        const vector3 a = this->map->TileIndexToPosition(start);
        const vector3 b = this->map->TileIndexToPosition(goal);
        ASSERT_GT(b.z, a.z) << "rows run along +z";
        this->map->GetTile(start)->terrain = 0;
        this->map->GetTile(goal)->terrain = 0;
        if (c.riverStart)
        {
            this->SetRiver(start);
        }
        if (c.riverGoal)
        {
            this->SetRiver(goal);
        }
        this->MakeUnit(start, 1, "A", c.baseType);
        this->Move({ goal, start });
        EXPECT_TRUE(this->unit->IsMoving()) << c.what;
        EXPECT_EQ(c.frames, this->RunToRest()) << c.what;
        EXPECT_NEAR(b.x, this->Position().x, 1e-4) << c.what;
        EXPECT_NEAR(b.z, this->Position().z, 1e-4) << c.what;
        EXPECT_TRUE(this->unit->IsMoveFinished()) << c.what;
        Log.clear();
    }
}

TEST_F(HvMoveFixture, SoundEffectAndCameraOfOneMove)
{
    const int start = 2 * this->Width() + 3;
    const int goal = start + this->Width();
    this->MakeUnit(start, 2, "B");
    this->Move({ goal, start });
    this->RunToRest();
    const std::string expected = "play unitMove_2_B, effect unit_move_red, camera " + std::to_string(goal) +
                                 ", stop unitMove_2_B, remove effect";
    std::string got;
    for (const std::string& l : Log)
    {
        got += (got.empty() ? "" : ", ") + l;
    }
    EXPECT_EQ(expected, got);

    // helicopters show no move effect
    Log.clear();
    this->MakeUnit(start, 1, "G");
    this->Move({ goal, start });
    this->RunToRest();
    for (const std::string& l : Log)
    {
        EXPECT_EQ(std::string::npos, l.find("effect")) << l;
    }
}

TEST_F(HvMoveFixture, TurnsBeforeALegThatPointsElsewhere)
{
    const int start = 2 * this->Width() + 3;
    // straight behind (-z): both directions occur over seeds
    std::set<float> signs;
    for (unsigned seed = 1; seed < 40 && signs.size() < 2; seed++)
    {
        std::srand(seed);
        this->MakeUnit(start);
        this->Move({ start - this->Width(), start });
        EXPECT_TRUE(this->unit->IsTurning());
        signs.insert(this->prop->GetTurnSign());
    }
    EXPECT_EQ(2u, signs.size());

    // to the side: a quarter turn at 3 rad/s takes about 0.52 s, then one leg of 0.5 s
    this->MakeUnit(start);
    this->Move({ start + 1, start });
    EXPECT_TRUE(this->unit->IsTurning());
    const int frames = this->RunToRest();
    EXPECT_EQ(5 + 4, frames);
    const vector3 facing = this->unit->GetWorldTransform().z_component();
    const vector3 dir = this->map->TileIndexToPosition(start + 1) - this->map->TileIndexToPosition(start);
    EXPECT_LT(Properties::HvMoveProperty::AngleBetween(facing, dir), 0.01f);
}

TEST_F(HvMoveFixture, StopCancelAndShortPaths)
{
    const int start = 2 * this->Width() + 3;
    const int goal = start + 2 * this->Width();
    const vector3 a = this->map->TileIndexToPosition(start);

    // a one-tile path is refused: nothing moves
    this->MakeUnit(start);
    this->Move({ start });
    EXPECT_FALSE(this->Busy());
    EXPECT_NEAR(a.z, this->Position().z, 1e-4);

    // a stop mid-leg leaves the unit where it stands
    this->Move({ goal, start + this->Width(), start });
    this->prop->OnBeginFrame();
    this->prop->OnBeginFrame();
    Ptr<Message::HvStopMessage> stop = Message::HvStopMessage::Create();
    this->unit->SendSync(stop.get_unsafe());
    EXPECT_FALSE(this->Busy());
    const float stoppedAt = this->Position().z;
    EXPECT_GT(stoppedAt, a.z);
    EXPECT_LT(stoppedAt, this->map->TileIndexToPosition(start + this->Width()).z);
    EXPECT_EQ(0u, this->sounds->playing.size());

    // a cancel with its flag after the move walks back to the start tile
    this->MakeUnit(start);
    this->Move({ goal, start + this->Width(), start });
    this->RunToRest();
    EXPECT_NEAR(this->map->TileIndexToPosition(goal).z, this->Position().z, 1e-4);
    Ptr<Message::HvCancelMessage> cancel = Message::HvCancelMessage::Create();
    cancel->immediately = true;
    this->unit->SendSync(cancel.get_unsafe());
    this->prop->OnBeginFrame();
    this->RunToRest();
    EXPECT_NEAR(a.x, this->Position().x, 1e-3);
    EXPECT_NEAR(a.z, this->Position().z, 1e-3);
    EXPECT_EQ(start, this->unit->GetTargetTile());
}

}  // namespace hvmoveproperty_test
