//------------------------------------------------------------------------------
//  The strategy camera: the orbit controller over a fake live map (zoom
//  steps, eased turns, glides, panning per second, edge scrolling, the
//  map's bounds, locking, following and shaking) and the camera property
//  with real input, focus and entity managers.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cmath>
#include "engine/mathlib/zmath.h"
#include "framework/attr/attributes.h"
#include "framework/attr/attributetable.h"
#include "framework/game/entity.h"
#include "framework/game/time/timesource.h"
#include "framework/input2/inputserver.h"
#include "framework/input2/keyboard.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/focusmanager.h"
#include "framework/properties/inputproperty.h"
#include "game/managers/input/hvinputmanager.h"
#include "game/messages/hvmessages.h"
#include "game/properties/camera/hvcameracontroller.h"
#include "game/properties/camera/hvvideocameraproperty.h"
#include "hvtilemapfake.h"
#include "support/kernelfixture.h"

// kept to this file: the test files are compiled in batches
namespace hvcamera_test
{

using HvTileMapTest::FakeMap;

namespace
{
float Deg(float rad)
{
    return z_rad2deg(rad);
}

class HvCamera : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        this->systemTime = Game::SystemTimeSource::Create();
        this->gameTime = Game::GameTimeSource::Create();
        this->input = Managers::HvInputManager::Create();
    }
    void TearDown() override
    {
        this->input = 0;
        this->gameTime = 0;
        this->systemTime = 0;
        TestSupport::KernelFixture::TearDown();
    }
    /// one frame of dt seconds on both clocks, then the controller's update
    void Frame(HvCameraController& c, double dt)
    {
        this->systemTime->UpdateTime(dt);
        this->gameTime->UpdateTime(dt);
        c.Update();
    }
    /// frames of dt until the turn has ended (at most 10 s)
    int RunTurn(HvCameraController& c, double dt)
    {
        int frames = 0;
        while (c.IsRotating() && frames < 10.0 / dt)
        {
            this->Frame(c, dt);
            frames++;
        }
        return frames;
    }
    /// the eye looks at the centre from distance, theta and rho
    static void ExpectEyeOver(const HvCameraController& c)
    {
        const vector3 eye = c.GetTransform().pos_component();
        const vector3 d = eye - c.GetCentre();
        EXPECT_NEAR(c.GetDistance(), d.len(), 1e-3f);
        EXPECT_NEAR(std::cos(c.GetTheta()) * c.GetDistance(), d.y, 1e-3f);
        // the z axis points from the centre to the eye
        vector3 z = c.GetTransform().z_component();
        vector3 dn = d;
        dn.norm();
        EXPECT_NEAR(1.0f, z % dn, 1e-4f);
    }

    Ptr<Game::SystemTimeSource> systemTime;
    Ptr<Game::GameTimeSource> gameTime;
    Ptr<Managers::HvInputManager> input;
};
} // namespace

TEST_F(HvCamera, ResetAndZoomStepsTiltTheViewBetweenTheirLimits)
{
    FakeMap map(10, 10, 1);
    HvCameraController c;
    c.Reset();
    EXPECT_FLOAT_EQ(45.0f, c.GetDistance());
    EXPECT_NEAR(37.0f, Deg(c.GetTheta()), 1e-4f);
    EXPECT_NEAR(-45.0f, Deg(c.GetRho()), 1e-4f);
    EXPECT_TRUE(c.HasBounds());
    ExpectEyeOver(c);

    struct
    {
        bool in;
        int steps;
        float distance;
        float theta;
    } cases[] = {
        { true, 1, 40.0f, 40.0f },
        // five steps in all reach both limits together
        { true, 4, 20.0f, 52.0f },
        { true, 2, 20.0f, 52.0f },
        { false, 8, 60.0f, 28.0f },
        { false, 3, 60.0f, 28.0f },
    };
    for (const auto& k : cases)
    {
        for (int i = 0; i < k.steps; i++)
        {
            c.zoomIn = k.in;
            c.zoomOut = !k.in;
            this->Frame(c, 1.0 / 60.0);
        }
        c.zoomIn = c.zoomOut = false;
        EXPECT_FLOAT_EQ(k.distance, c.GetDistance());
        EXPECT_NEAR(k.theta, Deg(c.GetTheta()), 1e-3f);
        ExpectEyeOver(c);
    }
    // both at once: no change
    c.zoomIn = c.zoomOut = true;
    this->Frame(c, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(60.0f, c.GetDistance());
}

TEST_F(HvCamera, EightEasedTurnsEndAt315WhereResetRotationRestsAndANinthWraps)
{
    HvCameraController c;
    c.Reset();
    for (int i = 1; i <= 8; i++)
    {
        c.RotateBy(45.0f);
        EXPECT_TRUE(c.IsRotating());
        const float before = c.GetRho();
        this->Frame(c, 1.0 / 60.0);
        // eased: the first frame covers 5 x dt of the remaining angle
        EXPECT_NEAR(z_deg2rad(45.0f) * 5.0f / 60.0f, c.GetRho() - before, 1e-4f) << i;
        EXPECT_GT(this->RunTurn(c, 1.0 / 60.0), 10);
        EXPECT_NEAR(-45.0f + 45.0f * i, Deg(c.GetRho()), 1e-3f) << i;
    }
    c.ResetRotation();
    EXPECT_FALSE(c.IsRotating());

    // the ninth turn eases on past 315 and snaps to 0
    c.RotateBy(45.0f);
    this->Frame(c, 1.0 / 60.0);
    EXPECT_GT(Deg(c.GetRho()), 315.0f);
    this->RunTurn(c, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(0.0f, c.GetRho());

    // back to -45 the long way round: from 0 the turn decreases rho
    c.ResetRotation();
    EXPECT_TRUE(c.IsRotating());
    this->Frame(c, 1.0 / 60.0);
    EXPECT_LT(c.GetRho(), 0.0f);
    this->RunTurn(c, 1.0 / 60.0);
    EXPECT_NEAR(-45.0f, Deg(c.GetRho()), 1e-3f);
    // a paused system clock stands the turn still
    c.RotateBy(-45.0f);
    this->systemTime->Pause();
    const float held = c.GetRho();
    for (int i = 0; i < 10; i++)
        this->Frame(c, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(held, c.GetRho());
    EXPECT_TRUE(c.IsRotating());
}

TEST_F(HvCamera, AGlideOf120UnitsTakesOneSecondAtAnyFrameRate)
{
    FakeMap map(20, 20, 1);
    // tile 15 of the first row lies 120 units along x from tile 0
    for (double fps : { 30.0, 144.0 })
    {
        HvCameraController c;
        c.Reset();
        ASSERT_EQ(vector3(0, 0, 0), c.GetCentre());
        c.MoveToTile(15);
        c.SetMoving(true);
        EXPECT_TRUE(this->input->cameraMoving);
        double t = 0.0;
        while (c.IsMoving() && t < 3.0)
        {
            this->Frame(c, 1.0 / fps);
            t += 1.0 / fps;
            if (c.IsMoving())
            {
                // the same angles and distance all the way
                EXPECT_FLOAT_EQ(45.0f, c.GetDistance());
            }
        }
        EXPECT_NEAR(1.0, t, 1.5 / fps) << fps;
        EXPECT_EQ(vector3(120.0f, 0.0f, 0.0f), c.GetCentre());
        EXPECT_FALSE(this->input->cameraMoving);
        ExpectEyeOver(c);
    }

    // a paused system clock holds the glide
    HvCameraController c;
    c.Reset();
    c.MoveToTile(15);
    c.SetMoving(true);
    this->systemTime->Pause();
    for (int i = 0; i < 30; i++)
        this->Frame(c, 1.0 / 30.0);
    EXPECT_TRUE(c.IsMoving());
    EXPECT_EQ(vector3(0, 0, 0), c.GetCentre());
    this->systemTime->Continue();
    // a tile off the map ends the glide where it is
    c.MoveToTile(400);
    this->Frame(c, 1.0 / 30.0);
    EXPECT_FALSE(c.IsMoving());
    EXPECT_EQ(vector3(0, 0, 0), c.GetCentre());
}

TEST_F(HvCamera, PanCoversTheSameGroundPerSecondAtAnyFrameRate)
{
    // no map: no bounds
    auto pan = [this](double fps) {
        HvCameraController c;
        c.Reset();
        c.moveRight = true;
        for (int i = 0; i < (int)fps; i++)
            this->Frame(c, 1.0 / fps);
        return c.GetCentre();
    };
    const vector3 at30 = pan(30.0);
    const vector3 at144 = pan(144.0);
    const vector3 at60 = pan(60.0);
    // at 60 frames a second: 0.5 x 0.08 x distance per frame
    EXPECT_NEAR(60 * 0.5f * 0.08f * 45.0f, at60.len(), 1e-2f);
    EXPECT_NEAR(at60.x, at30.x, 1e-2f);
    EXPECT_NEAR(at60.z, at30.z, 1e-2f);
    EXPECT_NEAR(at60.x, at144.x, 1e-2f);
    EXPECT_NEAR(at60.z, at144.z, 1e-2f);
    EXPECT_FLOAT_EQ(0.0f, at144.y);
}

TEST_F(HvCamera, KeysAndScreenEdgesPan)
{
    const float step = 0.5f * 0.08f * 45.0f;
    struct
    {
        const char* name;
        bool left, right, forward, back, middle;
        vector2 screen;
        vector2 pixel;
        float alongX;
        float alongZ;
    } cases[] = {
        { "right key", false, true, false, false, false, vector2(0.5f, 0.5f), vector2(1, 1), step, 0 },
        { "left and right: left", true, true, false, false, false, vector2(0.5f, 0.5f), vector2(1, 1), -step, 0 },
        { "forward and back: back", false, false, true, true, false, vector2(0.5f, 0.5f), vector2(1, 1), 0, step },
        { "left edge", false, false, false, false, false, vector2(0.01f, 0.5f), vector2(10, 500), -step, 0 },
        { "right edge", false, false, false, false, false, vector2(0.985f, 0.5f), vector2(1000, 500), step, 0 },
        { "top edge", false, false, false, false, false, vector2(0.5f, 0.015f), vector2(500, 10), 0, -step },
        { "bottom edge at 0.95", false, false, false, false, false, vector2(0.5f, 0.95f), vector2(500, 900), 0, step },
        { "0.93 is no edge", false, false, false, false, false, vector2(0.5f, 0.93f), vector2(500, 900), 0, 0 },
        { "the edge beats a key", false, true, false, false, false, vector2(0.01f, 0.5f), vector2(10, 500), -step, 0 },
        { "no mouse position yet", false, false, false, false, false, vector2(0.01f, 0.5f), vector2(0, 0), 0, 0 },
        { "no edges while dragging", false, false, false, false, true, vector2(0.01f, 0.5f), vector2(10, 500), 0, 0 },
    };
    for (const auto& k : cases)
    {
        HvCameraController c;
        c.Reset();
        const matrix44 before = c.GetTransform();
        c.moveLeft = k.left;
        c.moveRight = k.right;
        c.moveForward = k.forward;
        c.moveBack = k.back;
        c.middleButton = k.middle;
        c.mouseScreenPosition = k.screen;
        c.mousePixelPosition = k.pixel;
        this->Frame(c, 1.0 / 60.0);
        // movement along the camera's own x and z axes
        const vector3 moved = c.GetCentre();
        EXPECT_NEAR(k.alongX, moved % before.x_component(), 1e-3f) << k.name;
        // the centre stays on the ground: only the z axis's flat part counts
        const vector3 z = before.z_component();
        EXPECT_NEAR(k.alongZ * (z.x * z.x + z.z * z.z), moved % z, 1e-3f) << k.name;
    }
    // a middle-button drag moves against the mouse
    HvCameraController c;
    c.Reset();
    const matrix44 before = c.GetTransform();
    c.middleButton = true;
    c.mouseMovement = vector2(2.0f, 0.0f);
    this->Frame(c, 1.0 / 60.0);
    EXPECT_NEAR(-2.0f * 0.08f * 45.0f, c.GetCentre() % before.x_component(), 1e-3f);
}

// A middle-button drag pans by the mouse's movement: the same movement
// moves the view as far at any frame rate and in any number of frames, a
// flick in one long frame included; a flick far past the map's edge ends
// with the eye at the edge.
TEST_F(HvCamera, ADragPansByTheMouseMovementWhateverItsSpeed)
{
    const float total = 6.0f;
    auto drag = [this, total](double frameTime, int frames) {
        HvCameraController c;
        c.Reset();
        c.middleButton = true;
        for (int i = 0; i < frames; i++)
        {
            c.mouseMovement = vector2(total / frames, -total / frames);
            this->Frame(c, frameTime);
        }
        c.mouseMovement = vector2(0.0f, 0.0f);
        this->Frame(c, frameTime);
        return c.GetCentre();
    };
    HvCameraController reset;
    reset.Reset();
    const matrix44 start = reset.GetTransform();
    const vector3 slow = drag(1.0 / 60.0, 60);
    // against the mouse along the camera's x axis: movement x 0.08 x distance
    EXPECT_NEAR(-total * 0.08f * 45.0f, slow % start.x_component(), 1e-2f);
    const struct
    {
        const char* name;
        double frameTime;
        int frames;
    } cases[] = {
        { "30 frames a second", 1.0 / 30.0, 30 },
        { "144 frames a second", 1.0 / 144.0, 144 },
        { "a flick in three frames", 1.0 / 60.0, 3 },
        { "a flick in one long frame", 0.25, 1 },
    };
    for (const auto& k : cases)
    {
        const vector3 c = drag(k.frameTime, k.frames);
        EXPECT_NEAR(slow.x, c.x, 1e-2f) << k.name;
        EXPECT_NEAR(slow.z, c.z, 1e-2f) << k.name;
    }

    // on a map of 10 x 10 tiles: a flick of a hundred times as much stops
    // with the eye on the bounds
    FakeMap map(10, 10, 1);
    HvCameraController c;
    c.Reset();
    ASSERT_TRUE(c.HasBounds());
    // over the middle of the map
    c.SetCentre(vector3(36.0f, 0.0f, 36.0f));
    c.middleButton = true;
    c.mouseMovement = vector2(100.0f * total, -100.0f * total);
    this->Frame(c, 0.25);
    c.mouseMovement = vector2(0.0f, 0.0f);
    this->Frame(c, 1.0 / 60.0);
    const vector3 eye = c.GetTransform().pos_component();
    const vector3 first = map.TileIndexToPosition(0);
    const vector3 last = map.TileIndexToPosition(99);
    EXPECT_GT(eye.x, first.x - 10.0f - 1.0f);
    EXPECT_LT(eye.x, last.x + 10.0f + 1.0f);
    EXPECT_GT(eye.z, first.z - 10.0f - 1.0f);
    EXPECT_LT(eye.z, last.z + 10.0f + 1.0f);
    // and the drag back moves the view at once
    const vector3 held = c.GetCentre();
    c.mouseMovement = vector2(-total, total);
    this->Frame(c, 1.0 / 60.0);
    EXPECT_GT((c.GetCentre() - held).len(), 1.0f);
}

TEST_F(HvCamera, TheEyeStaysOverTheMap)
{
    FakeMap map(10, 10, 1);
    HvCameraController c;
    c.Reset();
    // far out to the left and to the top: the pan stops at the bounds
    c.moveLeft = true;
    c.moveForward = true;
    for (int i = 0; i < 600; i++)
        this->Frame(c, 1.0 / 60.0);
    const vector3 held = c.GetCentre();
    const vector3 eye = c.GetTransform().pos_component();
    EXPECT_GT(eye.x, -10.0f - 1.0f - 10.0f);
    EXPECT_GT(eye.z, -10.0f - 1.0f - 10.0f);
    this->Frame(c, 1.0 / 60.0);
    EXPECT_NEAR(held.x, c.GetCentre().x, 2.0f);
    EXPECT_NEAR(held.z, c.GetCentre().z, 2.0f);
    // back towards the map is allowed at once
    c.moveLeft = c.moveForward = false;
    c.moveRight = c.moveBack = true;
    const vector3 from = c.GetCentre();
    this->Frame(c, 1.0 / 60.0);
    EXPECT_GT((c.GetCentre() - from).len(), 1.0f);
}

TEST_F(HvCamera, LockFollowAndShake)
{
    HvCameraController c;
    c.Reset();
    // locked: requests wait, nothing moves
    c.locked = true;
    const matrix44 before = c.GetTransform();
    c.RotateBy(45.0f);
    c.zoomIn = true;
    for (int i = 0; i < 10; i++)
        this->Frame(c, 1.0 / 60.0);
    EXPECT_TRUE(before.isequal(c.GetTransform(), 0.0f));
    c.locked = false;
    c.zoomIn = false;
    this->RunTurn(c, 1.0 / 60.0);
    EXPECT_NEAR(0.0f, Deg(c.GetRho()), 1e-3f);

    // following: the centre is the entity's position, held by the camera
    Ptr<Attr::AttributeTable> t = Attr::AttributeTable::Create();
    t->BeginAddColumns();
    t->AddColumn(Attr::Transform);
    t->EndAddColumns();
    const int row = t->AddRow();
    matrix44 m;
    m.set_translation(vector3(24, 0, 16));
    t->SetMatrix44(Attr::Transform, row, m);
    Game::Entity* followed = 0;
    {
        Ptr<Game::Entity> e = Game::Entity::Create();
        e->SetCategory("Units");
        e->SetEntityPool(Game::Entity::LivePool);
        e->SetAttrTable(t);
        e->SetAttrTableRowIndex(row);
        e->OnActivate();
        c.SetFollowEntity(e);
        followed = e.get();
    }
    c.Shake();
    const float rho = c.GetRho();
    for (int i = 0; i < 40; i++)
    {
        this->Frame(c, 1.0 / 60.0);
        // no shake while following
        EXPECT_EQ(vector3(24, 0, 16), c.GetCentre());
        EXPECT_FLOAT_EQ(rho, c.GetRho());
    }
    // the entity leaves the world while followed: the camera lets go of it
    followed->OnDeactivate();
    this->Frame(c, 1.0 / 60.0);
    EXPECT_FALSE(c.IsFollowing());
    EXPECT_EQ(nullptr, c.GetFollowEntity());
    // past its 0.5 s the shake ends at the first free frame
    this->Frame(c, 1.0 / 60.0);
    EXPECT_FALSE(c.IsShaking());
    EXPECT_FLOAT_EQ(rho, c.GetRho());

    // a shake in free frames rocks the view and restores rho
    c.Shake();
    this->Frame(c, 0.1);
    EXPECT_NE(rho, c.GetRho());
    EXPECT_NE(0.0f, c.GetCentre().y);
    for (int i = 0; i < 6; i++)
        this->Frame(c, 0.1);
    EXPECT_FALSE(c.IsShaking());
    EXPECT_FLOAT_EQ(rho, c.GetRho());
}

//------------------------------------------------------------------------------
namespace
{
class HvCameraProperty : public HvCamera
{
protected:
    void SetUp() override
    {
        HvCamera::SetUp();
        this->inputTime = Game::InputTimeSource::Create();
        this->server = Input2::InputServer::Create();
        this->server->Open();
        this->server->BeginFrame();
        this->entityManager = Managers::EntityManager::Create();
        this->focus = Managers::FocusManager::Create();
        this->focus->OnActivate();

        Ptr<Attr::AttributeTable> t = Attr::AttributeTable::Create();
        t->BeginAddColumns();
        t->AddColumn(Attr::Transform);
        t->AddColumn(Attr::EntityTriggerRadius);
        t->AddColumn(Attr::InputFocus);
        t->AddColumn(Attr::CameraFocus);
        t->EndAddColumns();
        const int row = t->AddRow();
        this->camera = Game::Entity::Create();
        this->camera->SetCategory("StrategyCamera");
        this->camera->SetEntityPool(Game::Entity::LivePool);
        this->camera->SetAttrTable(t);
        this->camera->SetAttrTableRowIndex(row);
        this->property = Properties::HvVideoCameraProperty::Create();
        this->camera->AttachProperty(Properties::InputProperty::Create());
        this->camera->AttachProperty(this->property);
        this->entityManager->AttachEntity(this->camera);
        this->camera->OnStart();
    }
    void TearDown() override
    {
        this->entityManager->RemoveAllEntities();
        EXPECT_EQ(nullptr, this->input->GetActiveCamera());
        this->camera = 0;
        this->property = 0;
        this->focus->OnDeactivate();
        this->focus = 0;
        this->entityManager = 0;
        this->server->EndFrame();
        this->server->Close();
        this->server = 0;
        this->inputTime = 0;
        HvCamera::TearDown();
    }
    void Key(Input2::InputEvent::Type t, Input2::Key::Code k)
    {
        Input2::InputEvent e(t);
        e.SetKey(k);
        this->server->PutEvent(e);
    }
    /// one game frame: input, then the camera's render step
    void Step()
    {
        this->inputTime->UpdateTime(1.0 / 60.0);
        this->systemTime->UpdateTime(1.0 / 60.0);
        this->gameTime->UpdateTime(1.0 / 60.0);
        this->server->OnFrame();
        this->entityManager->OnFrame();
        this->server->EndFrame();
        this->server->BeginFrame();
    }
    HvCameraController& C() { return this->property->GetController(); }

    Ptr<Game::InputTimeSource> inputTime;
    Ptr<Input2::InputServer> server;
    Ptr<Managers::EntityManager> entityManager;
    Ptr<Managers::FocusManager> focus;
    Ptr<Game::Entity> camera;
    Ptr<Properties::HvVideoCameraProperty> property;
};
} // namespace

TEST_F(HvCameraProperty, StartGivesBothFociAndTheEyeGoesIntoTheTransform)
{
    EXPECT_EQ(this->camera.get(), this->input->GetActiveCamera());
    EXPECT_EQ(this->camera.get(), this->focus->GetInputFocusEntity());
    EXPECT_EQ(this->camera.get(), this->focus->GetCameraFocusEntity());
    this->Step();
    EXPECT_EQ(C().GetTransform().pos_component(), this->camera->GetMatrix44(Attr::Transform).pos_component());
    EXPECT_FLOAT_EQ(45.0f, C().GetDistance());
}

TEST_F(HvCameraProperty, ReleasingOneKeyOfAPairStopsAndAZoomKeyStepsOncePerPress)
{
    using namespace Input2::Key;
    this->Key(Input2::InputEvent::KeyDown, W_Key);
    this->Step();
    this->Key(Input2::InputEvent::KeyDown, Up);
    this->Step();
    EXPECT_TRUE(C().moveForward);
    this->Key(Input2::InputEvent::KeyUp, Up);
    this->Step();
    // W is still held, yet the pan stops
    EXPECT_TRUE(this->server->GetKeyboard()->KeyPressed(W_Key));
    EXPECT_FALSE(C().moveForward);
    const vector3 at = C().GetCentre();
    this->Step();
    EXPECT_EQ(at, C().GetCentre());
    this->Key(Input2::InputEvent::KeyUp, W_Key);
    this->Step();

    // Prior held for many frames: one step in
    this->Key(Input2::InputEvent::KeyDown, Prior);
    for (int i = 0; i < 10; i++)
        this->Step();
    EXPECT_FLOAT_EQ(40.0f, C().GetDistance());
    this->Key(Input2::InputEvent::KeyUp, Prior);
    this->Step();
    // three presses of Next: three steps out
    for (int i = 0; i < 3; i++)
    {
        this->Key(Input2::InputEvent::KeyDown, Next);
        this->Step();
        this->Key(Input2::InputEvent::KeyUp, Next);
        this->Step();
    }
    EXPECT_FLOAT_EQ(55.0f, C().GetDistance());
}

// Keys pressed and released within one frame still act: a zoom key steps
// once, a pan key pans for that one frame only.
TEST_F(HvCameraProperty, KeysTappedWithinOneFrameAct)
{
    using namespace Input2::Key;
    this->Step();
    const struct
    {
        Code key;
        float distance;
    } zooms[] = { { Prior, 40.0f }, { Prior, 35.0f }, { Next, 40.0f } };
    for (const auto& z : zooms)
    {
        this->Key(Input2::InputEvent::KeyDown, z.key);
        this->Key(Input2::InputEvent::KeyUp, z.key);
        this->Step();
        this->Step();
        EXPECT_FLOAT_EQ(z.distance, C().GetDistance()) << z.key;
    }

    for (Code key : { D_Key, Left })
    {
        const vector3 before = C().GetCentre();
        this->Key(Input2::InputEvent::KeyDown, key);
        this->Key(Input2::InputEvent::KeyUp, key);
        this->Step();
        const vector3 tapped = C().GetCentre();
        EXPECT_NE(before, tapped) << key;
        this->Step();
        this->Step();
        EXPECT_EQ(tapped, C().GetCentre()) << key;
        EXPECT_FALSE(C().moveRight || C().moveLeft) << key;
    }
}

TEST_F(HvCameraProperty, CameraMessages)
{
    Ptr<Message::HvCameraValues> values = Message::HvCameraValues::Create();
    values->minDistance = 0.0f;
    this->camera->SendSync(values.get_unsafe());
    EXPECT_FLOAT_EQ(45.0f, values->distance);
    EXPECT_FLOAT_EQ(20.0f, values->minDistance);

    Ptr<Message::HvSetCameraCoi> coi = Message::HvSetCameraCoi::Create();
    coi->centre = vector3(16, 0, 8);
    this->camera->SendSync(coi.get_unsafe());
    // the matrix is rebuilt at once
    EXPECT_NEAR((C().GetTransform().pos_component() - vector3(16, 0, 8)).len(), 45.0f, 1e-3f);

    Ptr<Message::HvLockCamera> lock = Message::HvLockCamera::Create();
    lock->lock = true;
    this->camera->SendSync(lock.get_unsafe());
    Ptr<Message::HvRotateCamera> rotate = Message::HvRotateCamera::Create();
    rotate->angle = 45.0f;
    this->camera->SendSync(rotate.get_unsafe());
    const matrix44 held = C().GetTransform();
    this->Step();
    EXPECT_TRUE(held.isequal(C().GetTransform(), 0.0f));
    lock->lock = false;
    this->camera->SendSync(lock.get_unsafe());
    this->Step();
    EXPECT_TRUE(C().IsRotating());

    // the held buttons are forgotten
    C().moveLeft = C().zoomIn = true;
    Ptr<Message::HvResetCamButtons> reset = Message::HvResetCamButtons::Create();
    this->camera->SendSync(reset.get_unsafe());
    EXPECT_FALSE(C().moveLeft);
    EXPECT_FALSE(C().zoomIn);
}

}  // namespace hvcamera_test
