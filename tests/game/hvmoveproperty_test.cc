//------------------------------------------------------------------------------
//  hvmoveproperty_test.cc
//  A unit walking tile paths on the stock map with a test clock: leg
//  times, river speed, turning, stop, cancel, sounds and effects.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "framework/attr/attributes.h"
#include "game/entities/hvterrain.h"
#include "game/entities/hvunit.h"
#include "game/managers/input/hvinputmanager.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/messages/hvmessages.h"
#include "game/properties/hvmoveproperty.h"
#include "game/services/hveffectservices.h"
#include "game/services/hvsoundservices.h"
#include "support/kernelfixture.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace HvMoveTest
{
double FrameTime = 0.125;
std::vector<std::string> Log;

class Sounds : public HvSoundServices
{
public:
    void PlaySound(const zString& n, int) override { Log.push_back(std::string("play ") + n.Get()); playing.insert(n.Get()); }
    void StopSound(const zString& n, int) override { Log.push_back(std::string("stop ") + n.Get()); playing.erase(n.Get()); }
    bool IsPlaying(const zString& n, int) const override { return playing.count(n.Get()) > 0; }
    void PauseSound(const zString&, int, bool) override {}
    void StopAllEffects() override {}
    void PauseAllSounds() override {}
    void ResumeAllSounds() override {}
    std::set<std::string> playing;
};

class Effects : public HvEffectServices
{
public:
    int StartEffect(const zString& name, const matrix44&) override
    {
        Log.push_back(std::string("effect ") + name.Get());
        return ++this->last;
    }
    void RemoveEffect(int handle) override { Log.push_back("remove effect"); }
    int last = 0;
};

/// writes down the tiles the camera is sent to
class Camera : public Message::Port
{
    FoundationDeclareClass(Camera);
public:
    void SetupAcceptedMessages() override
    {
        this->RegisterMessage(Message::HvMoveMessage::Id);
        Message::Port::SetupAcceptedMessages();
    }
    void HandleMessage(Message::Msg* msg) override
    {
        Log.push_back("camera " + std::to_string(static_cast<Message::HvMoveMessage*>(msg)->tile));
    }
};
} // namespace HvMoveTest
FoundationImplementClass(HvMoveTest::Camera, Message::Port);

using namespace HvMoveTest;

class HvMoveFixture : public TestSupport::KernelFixture
{
public:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        fs::create_directories(this->Path("proj/export/maps"));
        fs::copy_file(fs::path(TestSupport::SourceDir()) / "export/maps/01_best_behavior_1.xml",
                      this->Path("proj/export/maps/01_best_behavior_1.xml"));
        fs::create_directories(this->Path("user"));
        this->fs->SetAssign("proj", this->Path("proj").c_str());
        this->fs->SetAssign("user", this->Path("user").c_str());
        this->map = Managers::HvMapManager::Create();
        this->map->OnLoad();
        ASSERT_GT(this->map->GetNumTiles(), 30);
        Log.clear();
        FrameTime = 0.125;
        Properties::HvMoveProperty::SetClock([]() { return FrameTime; });
        this->sounds = new Sounds;
        this->effects = new Effects;
        this->input = Managers::HvInputManager::Create();
        this->cameraEntity = Game::Entity::Create();
        this->camera = Camera::Create();
        this->cameraEntity->GetDispatcher()->AttachPort(this->camera.get_unsafe());
        this->input->SetActiveCamera(this->cameraEntity.get_unsafe());
    }
    void TearDown() override
    {
        this->Detach();
        this->cameraEntity->GetDispatcher()->RemovePort(this->camera.get_unsafe());
        this->prop = 0;
        this->unit = 0;
        this->input = 0;
        delete this->effects;
        delete this->sounds;
        Properties::HvMoveProperty::SetClock(0);
        this->map = 0;
        TestSupport::KernelFixture::TearDown();
    }
    /// a unit of that owner, letter and base type on the tile, facing +z
    void MakeUnit(int tile, int owner = 1, const char* letter = "A", int baseType = 1)
    {
        this->Detach();
        this->unit = Game::HvUnit::Create();
        this->unit->SetInt(Game::HvUnit::Owner, owner);
        this->unit->SetString(1, letter);
        this->unit->SetInt(3, baseType);
        matrix44 m;
        m.set_translation(this->map->TileIndexToPosition(tile));
        this->unit->SetWorldTransform(m);
        this->prop = Properties::HvMoveProperty::Create();
        this->unit->AttachProperty(this->prop.get_unsafe());
        this->unit->GetDispatcher()->AttachPort(this->prop.get_unsafe());
    }
    void Detach()
    {
        if (this->unit.isvalid() && this->unit->GetDispatcher()->HasPort(this->prop.get_unsafe()))
        {
            this->unit->GetDispatcher()->RemovePort(this->prop.get_unsafe());
            this->unit->RemoveProperty(this->prop.get_unsafe());
        }
    }
    /// a straight path of tiles, start last
    void Move(std::vector<int> tiles)
    {
        Ptr<Message::HvMoveMessage> msg = Message::HvMoveMessage::Create();
        for (int t : tiles)
        {
            msg->path.Append(t);
        }
        this->unit->SendSync(msg.get_unsafe());
    }
    bool Busy() const { return this->unit->IsMoving() || this->unit->IsTurning(); }
    /// frames until the unit stands, at most 100
    int RunToRest()
    {
        int frames = 0;
        while (this->Busy() && frames < 100)
        {
            this->prop->OnBeginFrame();
            frames++;
        }
        return frames;
    }
    void SetRiver(int tile)
    {
        Ptr<Game::HvTerrain> river = Game::HvTerrain::Create();
        river->SetInt(Game::HvTerrain::TileBaseType, 3);
        this->map->GetTile(tile)->terrain = river;
    }
    vector3 Position() const { return this->unit->GetWorldTransform().pos_component(); }
    int Width() const { return this->map->GetMapWidth(); }

    Ptr<Managers::HvMapManager> map;
    Ptr<Managers::HvInputManager> input;
    Ptr<Game::Entity> cameraEntity;
    Ptr<Camera> camera;
    Ptr<Game::HvUnit> unit;
    Ptr<Properties::HvMoveProperty> prop;
    Sounds* sounds = 0;
    Effects* effects = 0;
};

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
