//------------------------------------------------------------------------------
//  The camera, chase, cut-scene, input, light and path-animation
//  properties on real entities, focus and entity managers, a graphics
//  level that keeps its entities without drawing them, an open physics
//  level for the chase camera's rays and animation files on disk.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "engine/anim2/zanimationserver.h"
#include "engine/resource/zresourceserver.h"
#include "engine/variable/zvariableserver.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/game/time/timesource.h"
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/level.h"
#include "framework/graphics/lightentity.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/graphics/server.h"
#include "framework/input2/inputserver.h"
#include "framework/input2/keyboard.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/focusmanager.h"
#include "framework/message/cameramessages.h"
#include "framework/message/entitymessages.h"
#include "framework/message/movemessages.h"
#include "framework/physics/shape.h"
#include "framework/properties/cameraproperty.h"
#include "framework/properties/chasecameraproperty.h"
#include "framework/properties/inputproperty.h"
#include "framework/properties/lightproperty.h"
#include "framework/properties/pathanimproperty.h"
#include "framework/properties/transformableproperty.h"
#include "framework/util/feedbackloop.h"
#include "framework/util/gfxlevel.h"
#include "framework/vfx/camerashakemixer.h"
#include "physicsfixture.h"
#include "printcapture.h"
#include "support/recordinggfxserver.h"

namespace CamTest
{
// Shared by Recorder and TakeLog. It is global because a Recorder comes from Create() and gets no
// link to the test; Cams::SetUp empties it so that no entry carries over from an earlier test.
std::vector<std::string> Log;

// %g prints six significant digits without trailing zeros, so 1.5 gives "1.5". Rounding beyond
// that vanishes, but a tiny value in place of 0 would show, so string comparison suits positions
// that come out exact; the others are compared with isequal.
std::string
Pos(const vector3& v)
{
    char buf[96];
    snprintf(buf, sizeof(buf), "(%g %g %g)", v.x, v.y, v.z);
    return buf;
}

matrix44
At(const vector3& p)
{
    matrix44 m;
    m.set_translation(p);
    return m;
}

/// logs the animation messages and transforms its entity gets
class Recorder : public Game::Property
{
    FoundationDeclareClass(Recorder);
public:
    // The list matches the branches of HandleMessage. A new branch there needs its id registered
    // here, or the entity has no reason to pass the message on.
    void SetupAcceptedMessages() override
    {
        this->RegisterMessage(Message::AnimPlay::Id);
        this->RegisterMessage(Message::AnimStop::Id);
        this->RegisterMessage(Message::AnimRewind::Id);
        this->RegisterMessage(Message::UpdateTransform::Id);
        Game::Property::SetupAcceptedMessages();
    }
    // Tests attach the Recorder ahead of the property under test, so a message is logged before
    // the reaction to it: an AnimRewind reads "Rewind Update(0 0 0)". Of a transform, just the
    // position is logged.
    void HandleMessage(Message::Msg* msg) override
    {
        if (msg->CheckId(Message::AnimPlay::Id))
            Log.push_back("Play");
        else if (msg->CheckId(Message::AnimStop::Id))
            Log.push_back("Stop");
        else if (msg->CheckId(Message::AnimRewind::Id))
            Log.push_back("Rewind");
        else if (msg->CheckId(Message::UpdateTransform::Id))
            Log.push_back("Update" + Pos(static_cast<Message::UpdateTransform*>(msg)->GetMatrix().pos_component()));
    }
};
FoundationImplementClass(CamTest::Recorder, Game::Property);

/// answers GfxGetGraphicsEntities with entities of given boxes
class FakeGraphics : public Game::Property
{
    FoundationDeclareClass(FakeGraphics);
public:
    void SetupAcceptedMessages() override
    {
        this->RegisterMessage(Message::GfxGetGraphicsEntities::Id);
        Game::Property::SetupAcceptedMessages();
    }
    // The reply is written into the message itself, so the sender reads the entities from it once
    // the synchronous send returns.
    void HandleMessage(Message::Msg* msg) override
    {
        if (msg->CheckId(Message::GfxGetGraphicsEntities::Id))
            static_cast<Message::GfxGetGraphicsEntities*>(msg)->SetEntities(this->entities);
    }
    // The entity made here joins no level and has no resource; its box is all it offers to whoever
    // asks.
    void Add(const vector3& vmin, const vector3& vmax)
    {
        Ptr<Graphics::Entity> e = Graphics::Entity::Create();
        bbox3 b;
        b.vmin = vmin;
        b.vmax = vmax;
        e->SetLocalBox(b);
        this->entities.Append(e);
    }
    Util::Array<Ptr<Graphics::Entity>> entities;
};
FoundationImplementClass(CamTest::FakeGraphics, Game::Property);

/// a shake of a fixed strength on a clock the test sets
class FixedShake : public VFX::ShakeSource
{
public:
    // Both values are plain fields the test changes between frames, and the position is ignored,
    // so the shake is equally strong everywhere.
    double GetTime() const override { return this->time; }
    float GetShakeIntensity(const vector3&) const override { return this->intensity; }
    double time = 0.0;
    float intensity = 0.0f;
};

// Joins the entries with single spaces and empties the log, so a check sees just what happened
// since the last call: "Rewind Play", or "" when nothing came.
std::string
TakeLog()
{
    std::string s;
    for (auto& l : Log)
        s += (s.empty() ? "" : " ") + l;
    Log.clear();
    return s;
}

//------------------------------------------------------------------------------
class Cams : public PhysicsTest::Fixture
{
protected:
    void SetUp() override
    {
        // The order below follows what each step builds on: kernel and physics, engine servers,
        // graphics, clocks and input, and last the two managers whose entities use all of them.
        PhysicsTest::Fixture::SetUp();
        Log.clear();
        this->ks->New("zvariableserver", "/sys/servers/variable");
        this->ks->New("zresourceserver", "/sys/servers/resource");
        this->ks->New("zanimationserver", "/sys/servers/anim");
        TestSupport::RecordingGfxServer::Install(this->ks);
        this->gfx = Graphics::Server::Create();
        this->resources = Graphics::ResourceManager::Create();
        this->resources->Open();
        this->gfxLevel = Graphics::Level::Create();
        this->gfxLevel->SetRootCell(Graphics::BuildQuadTreeCells(bbox3(vector3(0, 0, 0), vector3(100, 100, 100)), 2));
        // Makes this level the current one, which is how the properties reach its camera and how
        // lights find a level to join.
        Util::GfxLevel::Set(this->gfxLevel);
        this->gameTime = Game::GameTimeSource::Create();
        this->inputTime = Game::InputTimeSource::Create();
        this->input = Input2::InputServer::Create();
        this->input->Open();
        // An input frame stays open between steps so that Key can add events to it at any moment.
        // Frame() closes it and opens the next; TearDown closes the last one.
        this->input->BeginFrame();
        this->entityManager = Managers::EntityManager::Create();
        this->focus = Managers::FocusManager::Create();
        this->focus->OnActivate();
    }
    void TearDown() override
    {
        // This comes first because a test may have set a shake source that lives on its own stack.
        // That object is gone by now, so no camera may run before the pointer is cleared.
        VFX::ShakeSource::Set(0);
        // Entities give up their focus when they are deactivated, so they have to go while the
        // focus manager is still active.
        this->entityManager->RemoveAllEntities();
        this->focus->OnDeactivate();
        this->focus = 0;
        this->entityManager = 0;
        this->input->EndFrame();
        this->input->Close();
        this->input = 0;
        this->inputTime = 0;
        this->gameTime = 0;
        // The global entry is cleared before the fixture drops its reference, so nothing can look
        // up a level that is being taken down.
        Util::GfxLevel::Set(0);
        this->gfxLevel->SetRootCell(0);
        this->gfxLevel = 0;
        this->resources->Close();
        this->resources = 0;
        this->gfx = 0;
        PhysicsTest::Fixture::TearDown();
    }

    /// an entity over a one-row table with the framework's and these columns
    Ptr<Game::Entity> Make(std::initializer_list<const Attr::AttributeDefinition*> columns,
                           std::initializer_list<Ptr<Game::Property>> props, const matrix44& at = matrix44())
    {
        Ptr<Attr::AttributeTable> t = Attr::AttributeTable::Create();
        // Columns go in between Begin and End, before the row exists. The two added here are
        // common to all entities, so callers list just the columns that their properties need.
        t->BeginAddColumns();
        t->AddColumn(Attr::Transform);
        t->AddColumn(Attr::EntityTriggerRadius);
        for (const Attr::AttributeDefinition* d : columns)
            t->AddColumn(*d);
        t->EndAddColumns();
        // The row starts with the defaults of its columns; the tests rely on this, for instance on
        // CameraFocus being true without being set.
        const int row = t->AddRow();
        t->SetMatrix44(Attr::Transform, row, at);
        // A radius of 5 is the baseline that the trigger radius test compares with.
        t->SetFloat(Attr::EntityTriggerRadius, row, 5.0f);
        Ptr<Game::Entity> e = Game::Entity::Create();
        e->SetCategory("Thing");
        e->SetEntityPool(Game::Entity::LivePool);
        // The table and its row are in place before any property is attached, and properties join
        // in the order of the list. The entity comes back inactive, so a test can still change
        // attributes that activation or start will read.
        e->SetAttrTable(t);
        e->SetAttrTableRowIndex(row);
        for (const Ptr<Game::Property>& p : props)
            e->AttachProperty(p);
        return e;
    }
    /// activates and starts, as a running game does
    void Attach(Game::Entity* e)
    {
        // Activation and start are two steps. A test that needs several entities active before the
        // first one starts calls AttachEntity and OnStart itself instead.
        this->entityManager->AttachEntity(e);
        e->OnStart();
    }
    /// an entity with input and camera properties and both focus columns
    Ptr<Game::Entity> Controllable(bool inputFocus, bool cameraFocus, const vector3& at)
    {
        Ptr<Game::Entity> e = this->Make({ &Attr::InputFocus, &Attr::CameraFocus },
                                         { Properties::InputProperty::Create(), Properties::RemoteCameraProperty::Create() },
                                         At(at));
        // Set on the inactive entity, because the foci are claimed from these attributes during
        // activation and start. A flag set after Attach would come too late.
        e->SetBool(Attr::InputFocus, inputFocus);
        e->SetBool(Attr::CameraFocus, cameraFocus);
        return e;
    }
    Graphics::CameraEntity* Camera() const { return this->gfxLevel->GetCamera(); }
    void Key(Input2::InputEvent::Type t, Input2::Key::Code k)
    {
        // The event goes into the input frame now open, so entities see it at the next Frame().
        Input2::InputEvent e(t);
        e.SetKey(k);
        this->input->PutEvent(e);
    }
    /// keys go down together, one frame runs, the keys go up
    void Tap(std::initializer_list<Input2::Key::Code> keys)
    {
        // All presses land in one input frame, which is what makes a combination such as
        // LeftControl with Tab count as pressed together.
        for (Input2::Key::Code k : keys)
            this->Key(Input2::InputEvent::KeyDown, k);
        this->Frame();
        for (Input2::Key::Code k : keys)
            this->Key(Input2::InputEvent::KeyUp, k);
        // The releases get a frame of their own, so the next Tap finds the keys up and counts as a
        // fresh press. Both frames step the clocks by 0.
        this->Frame();
    }
    /// one game frame with these clock steps
    void Frame(double inputStep = 0.0, double gameStep = 0.0)
    {
        // The clocks move before the entities run, so properties work with the new time. The input
        // frame closes after them, otherwise the pressed keys would be gone before anything read
        // them. With the default steps of 0 a frame runs while time stands still.
        this->inputTime->UpdateTime(inputStep);
        this->gameTime->UpdateTime(gameStep);
        this->entityManager->OnFrame();
        this->input->EndFrame();
        this->input->BeginFrame();
    }
    // The message is handled before this returns, so a test can check its effect on the next line
    // without running a frame.
    static void Send(Game::Entity* e, const Ptr<Message::Msg>& m) { e->SendSync(m); }
    /// removal is a delayed job of the next frame
    void Remove(Game::Entity* e)
    {
        this->entityManager->RemoveEntity(e);
        this->Frame();
    }

    Ptr<Graphics::Server> gfx;
    Ptr<Graphics::ResourceManager> resources;
    Ptr<Graphics::Level> gfxLevel;
    Ptr<Game::GameTimeSource> gameTime;
    Ptr<Game::InputTimeSource> inputTime;
    Ptr<Input2::InputServer> input;
    Ptr<Managers::EntityManager> entityManager;
    Ptr<Managers::FocusManager> focus;
};
} // namespace CamTest

using namespace CamTest;

//------------------------------------------------------------------------------
TEST(FeedbackLoop, EasesTowardsTheGoalAndCatchesUpHalfASecondAtMost)
{
    Util::PositionFeedbackLoop loop;
    // Start time 0, a step of 0.001 s, a gain of -10 and the starting state. With the gain
    // negative, the distance to the goal shrinks as e^(-10 t).
    loop.Reset(0.0, 0.001f, -10.0f, vector3(0, 0, 0));
    loop.SetGoal(vector3(10, 0, 0));
    loop.Update(0.1);
    // a time constant of 0.1 s: about 1 - 1/e of the way
    EXPECT_NEAR(6.3, loop.GetState().x, 0.1);
    // Time advances in whole steps and may end a little beside the time asked for; the tolerance
    // is two steps.
    EXPECT_NEAR(0.1, loop.GetTime(), 0.002);

    // a hitch of 100 s runs 0.5 s of steps only: e^-5 of the rest is left
    const float rest = 10.0f - loop.GetState().x;
    const int steps = loop.Update(100.1);
    // 0.5 s in steps of 0.001 s makes 500, give or take one for rounding.
    EXPECT_GE(steps, 499);
    EXPECT_LE(steps, 501);
    // The loop's time still arrives at 100.1. The time beyond the half second is dropped, not kept
    // for later updates.
    EXPECT_NEAR(100.1, loop.GetTime(), 0.002);
    // About 3.7 units were left; e^-5 is about 0.0067, so roughly 0.025 remain and the state is
    // close to 9.975.
    EXPECT_NEAR(10.0f - rest * std::exp(-5.0f), loop.GetState().x, 0.002);
    // a clock set back steps nothing
    EXPECT_EQ(0, loop.Update(50.0));
    // The loop takes over the earlier time, so the next update counts from 50 and does not wait
    // until 100.1 is reached again.
    EXPECT_EQ(50.0, loop.GetTime());

    // the heading loop turns the short way across 0
    Util::HeadingFeedbackLoop heading;
    heading.Reset(0.0, 0.001f, -5.0f, 6.0f);
    // From 6.0 to 0.3 it is about 0.58 rad forward through 2 pi, but 5.7 rad backward.
    heading.SetGoal(0.3f);
    heading.Update(0.05);
    const float s = heading.GetState();
    // A little over a fifth of the way is covered in 0.05 s. On the short way that is about 6.13;
    // going backward it would be near 4.7, inside the range this check rules out.
    EXPECT_TRUE(s > 6.0f || s < 0.3f) << s;
    // Each update advances 0.5 s, just what one call may catch up, so the ten calls add up to 5 s
    // of steps. One call over the same span would run a tenth of that.
    for (int i = 1; i <= 10; i++)
        heading.Update(0.05 + 0.5 * i);
    // The state comes back into the range below 2 pi; it settles at 0.3 and not at 0.3 + 2 pi.
    EXPECT_NEAR(0.3f, heading.GetState(), 0.001f);
}

TEST_F(Cams, CameraFocusGoesToTheFirstStartedAndIsGivenUpOnDeactivation)
{
    Ptr<Game::Entity> a = this->Make({ &Attr::CameraFocus }, { Properties::CameraProperty::Create() });
    Ptr<Game::Entity> b = this->Make({ &Attr::CameraFocus }, { Properties::CameraProperty::Create() });
    EXPECT_TRUE(a->GetBool(Attr::CameraFocus)) << "default true";
    // both active before either starts: the first claim clears the other
    this->entityManager->AttachEntity(a);
    this->entityManager->AttachEntity(b);
    // The claim is made at start and not at activation. Entity a takes the focus and clears the
    // attribute of b, so b finds false at its own start and claims nothing.
    a->OnStart();
    b->OnStart();
    EXPECT_EQ(a.get(), this->focus->GetCameraFocusEntity());
    EXPECT_TRUE(a->GetBool(Attr::CameraFocus));
    EXPECT_FALSE(b->GetBool(Attr::CameraFocus));

    this->focus->SetCameraFocusEntity(b);
    EXPECT_FALSE(a->GetBool(Attr::CameraFocus));
    EXPECT_TRUE(b->GetBool(Attr::CameraFocus));
    this->Remove(b);
    // Removing the holder leaves the focus with nobody; it does not go back to the entity that had
    // it before.
    EXPECT_EQ(nullptr, this->focus->GetCameraFocusEntity());
    EXPECT_FALSE(a->GetBool(Attr::CameraFocus));
}

TEST_F(Cams, OnlyTheFocusCameraMovesTheGraphicsCameraAndShakeComesFromTheSource)
{
    Ptr<Game::Entity> a = this->Make({ &Attr::CameraFocus }, { Properties::RemoteCameraProperty::Create() }, At(vector3(1, 2, 3)));
    Ptr<Game::Entity> b = this->Make({ &Attr::CameraFocus }, { Properties::RemoteCameraProperty::Create() }, At(vector3(7, 8, 9)));
    // Without this, b would still carry the default true when it starts after a, and would take
    // the focus from it.
    b->SetBool(Attr::CameraFocus, false);
    this->Attach(a);
    this->Attach(b);
    this->Frame();
    EXPECT_EQ("(1 2 3)", Pos(this->Camera()->GetTransform().pos_component()));
    // The point of interest moves with the camera, so both are checked here and again after the
    // focus changes.
    EXPECT_EQ("(1 2 3)", Pos(this->gfx->GetPointOfInterest()));

    // a shake source of strength 0 leaves the camera where the subclass put it
    FixedShake shake;
    // The source is held by plain pointer and shake is a local of this test; TearDown clears it
    // before entities run or go.
    VFX::ShakeSource::Set(&shake);
    this->Frame();
    // The tolerance is 0: at strength 0 the matrix must come through unchanged, not merely close.
    EXPECT_TRUE(this->Camera()->GetTransform().isequal(At(vector3(1, 2, 3)), 0.0f));
    // at strength 1 it moves by at most the maximum displacement and turns
    shake.intensity = 1.0f;
    shake.time = 1.0;
    this->Frame();
    const matrix44 shaken = this->Camera()->GetTransform();
    EXPECT_FALSE(shaken.isequal(At(vector3(1, 2, 3)), 1e-4f));
    // The largest shift per axis is 0.5, 0.5 and 0.25, so the position can be off by at most
    // sqrt(0.5625) = 0.75.
    EXPECT_LE((shaken.pos_component() - vector3(1, 2, 3)).len(), vector3(0.5f, 0.5f, 0.25f).len() + 1e-4f);
    // The shake turns the camera but must not scale it, so an axis keeps length 1.
    EXPECT_NEAR(1.0f, shaken.x_component().len(), 1e-4f);

    this->focus->SetCameraFocusEntity(b);
    // Strength back to 0, so the position of b can be compared as exact text.
    shake.intensity = 0.0f;
    this->Frame();
    EXPECT_EQ("(7 8 9)", Pos(this->Camera()->GetTransform().pos_component()));
    EXPECT_EQ("(7 8 9)", Pos(this->gfx->GetPointOfInterest()));
}

TEST_F(Cams, VideoCameraOrbitsItsCentreAndTakesTransformsWithoutFocus)
{
    Ptr<Game::Entity> video = this->Make({ &Attr::CameraFocus, &Attr::VideoCameraCenterOfInterest, &Attr::VideoCameraDefaultUpVec },
                                         { Properties::VideoCameraProperty::Create() }, At(vector3(0, 0, 10)));
    Ptr<Game::Entity> other = this->Make({ &Attr::CameraFocus }, { Properties::RemoteCameraProperty::Create() }, At(vector3(5, 5, 5)));
    // Cleared before attaching, so the other camera gets the focus and the message below reaches
    // an entity without it.
    video->SetBool(Attr::CameraFocus, false);
    this->Attach(video);
    this->Attach(other);
    ASSERT_EQ(other.get(), this->focus->GetCameraFocusEntity());

    // UpdateTransform moves the graphics camera even without the focus
    Ptr<Message::UpdateTransform> msg = Message::UpdateTransform::Create();
    msg->SetMatrix(At(vector3(3, 3, 3)));
    // The camera is checked right after this, with no frame between: the message handler moves it
    // directly. A frame would let the focus camera put its own transform back.
    Send(video, msg);
    EXPECT_EQ("(3 3 3)", Pos(this->Camera()->GetTransform().pos_component()));

    // with the focus it shows its orbit control: from its position towards the centre
    this->focus->SetCameraFocusEntity(video);
    this->Frame();
    const matrix44& m = this->Camera()->GetTransform();
    EXPECT_TRUE(m.pos_component().isequal(vector3(0, 0, 10), 1e-4f)) << Pos(m.pos_component());
    // The camera looks along its negative z axis, so z points from the centre back to the eye: (0,
    // 0, 10) normalised is (0, 0, 1).
    EXPECT_TRUE(m.z_component().isequal(vector3(0, 0, 1), 1e-4f)) << Pos(m.z_component());
}

TEST_F(Cams, VideoCameraKeepsItsDefaultUpVectorUp)
{
    Ptr<Game::Entity> video = this->Make({ &Attr::CameraFocus, &Attr::VideoCameraCenterOfInterest, &Attr::VideoCameraDefaultUpVec },
                                         { Properties::VideoCameraProperty::Create() }, At(vector3(10, 0, 0)));
    // The eye lies on the x axis and up is set to z, at right angles to the view. The expected
    // axes follow from that: z of the camera is (1, 0, 0) and its y is the up vector itself.
    video->SetVector3(Attr::VideoCameraDefaultUpVec, vector3(0, 0, 1));
    this->Attach(video);
    this->focus->SetCameraFocusEntity(video);
    this->Frame();
    const matrix44& m = this->Camera()->GetTransform();
    EXPECT_TRUE(m.pos_component().isequal(vector3(10, 0, 0), 1e-4f)) << Pos(m.pos_component());
    EXPECT_TRUE(m.z_component().isequal(vector3(1, 0, 0), 1e-4f)) << Pos(m.z_component());
    EXPECT_TRUE(m.y_component().isequal(vector3(0, 0, 1), 1e-4f)) << Pos(m.y_component());
}

TEST_F(Cams, SimpleCameraMovesAlongItsOwnAxesOnlyWithFocus)
{
    Ptr<Game::Entity> e = this->Make({ &Attr::CameraFocus }, { Properties::SimpleCameraProperty::Create() });
    this->Attach(e);
    this->Camera()->SetTransform(At(vector3(1, 1, 1)));
    struct Case
    {
        vector3 direction;
        vector3 expected;
    } cases[] = {
        { vector3(0, 5, 0), vector3(1, 1, 1) },        // y is not used
        { vector3(3, 0, 4), vector3(1.6f, 1, 1.8f) },  // normalised: 0.6 along x, 0.8 along z
    };
    // The second case has length 5 and normalises to (0.6, 0, 0.8), so one message moves the
    // camera one unit: 1 + 0.6 = 1.6 and 1 + 0.8 = 1.8. Frame() steps no clock here, so the
    // distance does not depend on frame time.
    for (const Case& c : cases)
    {
        // This property works from wherever the graphics camera is, so each case starts from the
        // same place again.
        this->Camera()->SetTransform(At(vector3(1, 1, 1)));
        Ptr<Message::MoveDirection> move = Message::MoveDirection::Create();
        move->SetDirection(c.direction);
        Send(e, move);
        // The message is kept until the entity's next frame, which applies it.
        this->Frame();
        EXPECT_TRUE(this->Camera()->GetTransform().pos_component().isequal(c.expected, 1e-5f))
            << Pos(c.direction) << " -> " << Pos(this->Camera()->GetTransform().pos_component());
    }
    // a yaw turns it about the world up axis; input without focus is dropped
    Ptr<Message::CameraOrbit> orbit = Message::CameraOrbit::Create();
    orbit->SetHorizontalRotation(1.0f);
    Send(e, orbit);
    this->Frame();
    // A rotation of 1.0 turns by 0.15 rad, read from the z part of the x axis, which is the sine
    // of the angle. fabs leaves the direction of the turn open.
    EXPECT_NEAR(0.15f, std::fabs(std::asin(this->Camera()->GetTransform().x_component().z)), 1e-5f);
    this->focus->SetCameraFocusEntity(0);
    const matrix44 before = this->Camera()->GetTransform();
    // The focus is handed back before the frame, so an orbit that had merely been stored while the
    // focus was away would show up as a turn now.
    Send(e, orbit);
    this->focus->SetCameraFocusEntity(e);
    this->Frame();
    EXPECT_TRUE(before.isequal(this->Camera()->GetTransform(), 0.0f));
}

//------------------------------------------------------------------------------
TEST_F(Cams, ChaseCameraClampsDistanceAndTiltAndTurnsOnlyOnTheRunningInputClock)
{
    Ptr<Properties::ChaseCameraProperty> chase = Properties::ChaseCameraProperty::Create();
    Ptr<Game::Entity> e = this->Make({ &Attr::CameraFocus, &Attr::CameraDistance, &Attr::CameraMinDistance, &Attr::CameraMaxDistance,
                                       &Attr::CameraDistanceStep, &Attr::CameraOffset, &Attr::CameraLowStop, &Attr::CameraHighStop,
                                       &Attr::CameraAngularVelocity, &Attr::CameraLinearGain, &Attr::CameraAngularGain,
                                       &Attr::CameraDefaultTheta },
                                     { chase.get() });
    this->Attach(e);
    // The defaults in use: distance 7 and a tilt of -20 degrees, which is -0.349 rad.
    EXPECT_EQ(7.0f, chase->GetCameraDistance());
    EXPECT_FLOAT_EQ(-0.34906587f, chase->GetCameraAngles().theta);

    struct DistanceCase
    {
        float change;
        float expected;
    } distances[] = { { 100.0f, 15.0f }, { -100.0f, 1.5f }, { 2.0f, 3.5f } };
    // The cases build on each other: 7 + 100 is held at 15, 15 - 100 is held at 1.5, and 1.5 + 2
    // gives 3.5. Reordering them changes the expected values.
    for (const DistanceCase& c : distances)
    {
        Ptr<Message::CameraDistance> msg = Message::CameraDistance::Create();
        msg->SetRelDistanceChange(c.change);
        Send(e, msg);
        EXPECT_FLOAT_EQ(c.expected, chase->GetCameraDistance()) << c.change;
    }

    auto orbit = [&](float h, float v) {
        Ptr<Message::CameraOrbit> msg = Message::CameraOrbit::Create();
        msg->SetHorizontalRotation(h);
        msg->SetVerticalRotation(v);
        Send(e, msg);
    };
    // The turn is scaled by the last step of the input clock, so without this update the orbits
    // below would have no time to work with.
    this->inputTime->UpdateTime(0.1);
    orbit(0.0f, 1000.0f);
    // The tilt stops at 30 degrees either way, 0.5236 rad.
    EXPECT_FLOAT_EQ(0.5235988f, chase->GetCameraAngles().theta);
    orbit(0.0f, -1000.0f);
    EXPECT_FLOAT_EQ(-0.5235988f, chase->GetCameraAngles().theta);
    orbit(100.0f, 0.0f);
    // 100 over a step of 0.1 s gives 10, times an angular velocity of 6 is 60 rad. The value is
    // neither clamped nor wrapped to one turn.
    EXPECT_FLOAT_EQ(60.0f, chase->GetCameraAngles().rho) << "no limit on the heading";
    // With the input clock paused the same messages still arrive but must change neither angle.
    this->inputTime->Pause();
    orbit(5.0f, 5.0f);
    EXPECT_FLOAT_EQ(60.0f, chase->GetCameraAngles().rho);
    EXPECT_FLOAT_EQ(-0.5235988f, chase->GetCameraAngles().theta);
    this->inputTime->Continue();

    // a reset looks along the entity's heading with the default tilt and distance
    matrix44 turned;
    turned.rotate_y(z_deg2rad(90.0f));
    Ptr<Message::UpdateTransform> moved = Message::UpdateTransform::Create();
    moved->SetMatrix(turned);
    e->SetTransform(turned);
    // Before this the heading is 60 rad, the tilt -30 degrees and the distance 3.5, so all three
    // values checked below really have to change.
    Send(e, Message::CameraReset::Create());
    EXPECT_NEAR(z_deg2rad(90.0f), chase->GetCameraAngles().rho, 1e-5f) << Pos(turned.z_component());
    EXPECT_FLOAT_EQ(-0.34906587f, chase->GetCameraAngles().theta);
    EXPECT_EQ(7.0f, chase->GetCameraDistance());
}

TEST_F(Cams, ChaseCameraJumpsFromTheOriginThenEasesAndStopsBeforeObstacles)
{
    Ptr<Properties::ChaseCameraProperty> chase = Properties::ChaseCameraProperty::Create();
    Ptr<Game::Entity> e = this->Make({ &Attr::CameraFocus, &Attr::CameraDistance, &Attr::CameraMinDistance, &Attr::CameraMaxDistance,
                                       &Attr::CameraDistanceStep, &Attr::CameraOffset, &Attr::CameraLowStop, &Attr::CameraHighStop,
                                       &Attr::CameraAngularVelocity, &Attr::CameraLinearGain, &Attr::CameraAngularGain,
                                       &Attr::CameraDefaultTheta },
                                     { Properties::TransformableProperty::Create(), chase.get() });
    // A level tilt keeps the numbers simple: the camera's goal is straight behind the look-at
    // point. It is set before Attach, while the angles are still to be initialised.
    e->SetFloat(Attr::CameraDefaultTheta, 0.0f);
    this->Attach(e);
    // The identity puts the camera at the origin, the condition for jumping to the goal instead of
    // easing there.
    this->Camera()->SetTransform(matrix44());
    // the first frame with the camera at the origin puts it at its goal
    this->Frame(0.02);
    // The look-at point is 1.5 above the entity and the camera 7 behind it on z, hence (0, 1.5,
    // 7).
    EXPECT_TRUE(this->Camera()->GetTransform().pos_component().isequal(vector3(0, 1.5f, 7), 1e-4f))
        << Pos(this->Camera()->GetTransform().pos_component());
    EXPECT_TRUE(this->Camera()->GetTransform().z_component().isequal(vector3(0, 0, 1), 1e-4f));

    // later frames ease: 0.1 s at gain -10 covers about 1 - 1/e of a move
    Ptr<Message::SetTransform> move = Message::SetTransform::Create();
    move->SetMatrix(At(vector3(10, 0, 0)));
    // The transformable property moves the entity; the camera does not follow until the next
    // frame, which is where the easing is measured.
    Send(e, move);
    this->Frame(0.1);
    EXPECT_NEAR(6.3f, this->Camera()->GetTransform().pos_component().x, 0.1f);
    // a long hitch catches up 0.5 s only: e^-5 of the rest is left
    const float rest = 10.0f - this->Camera()->GetTransform().pos_component().x;
    this->Frame(30.0);
    EXPECT_NEAR(10.0f - rest * std::exp(-5.0f), this->Camera()->GetTransform().pos_component().x, 0.002f);

    // obstacles on the line of sight, and beside it within the rays' reach;
    // the four rays start 0.25 off the line, so the nearest hit of a face 3
    // units out lies sqrt(9 + 0.25^2) from the look-at point
    struct Obstacle
    {
        const char* name;
        vector3 centre;
        vector3 size;
        // Distance from the look-at point to the corrected goal; 7 means that nothing was in the
        // way.
        float expected;
    } obstacles[] = {
        { "on the line", vector3(10, 1.5f, 4), vector3(2, 2, 2), std::sqrt(9.0f + 0.0625f) },
        { "0.35 beside it", vector3(10.35f, 1.5f, 4), vector3(0.3f, 2, 2), std::sqrt(9.0f + 0.0625f) },
        { "0.6 beside it", vector3(10.6f, 1.5f, 4), vector3(0.3f, 2, 2), 7.0f },
    };
    // The boxes reach from z = 3 to 5, so a hit is at sqrt(9.0625), about 3.01. In x the second
    // box covers 10.2 to 10.5 and catches the ray at 10.25; the third begins at 10.45, past every
    // ray.
    const vector3 lookat(10, 1.5f, 0);
    for (const Obstacle& o : obstacles)
    {
        SCOPED_TRACE(o.name);
        Ptr<Physics::BoxShape> box = this->server->CreateBoxShape(At(o.centre), 0, o.size, 0);
        ASSERT_TRUE(box->Setup());
        this->level->AttachShape(box.get());
        // Called directly, so the easing of the frames has no part in the result and the wanted
        // distance is the full 7.
        const vector3 goal = chase->DoCollideCheck(lookat, lookat + vector3(0, 0, 7));
        EXPECT_NEAR(o.expected, (goal - lookat).len(), 1e-3f) << Pos(goal);
        // The goal is pulled in along the line of sight and never pushed sideways, though the ray
        // that hit runs beside that line.
        EXPECT_NEAR(0.0f, goal.x - lookat.x, 1e-4f);
        // The next obstacle has to be alone in the level, or the nearer result of this one would
        // hide it.
        this->level->RemoveShape(box.get());
    }
}

//------------------------------------------------------------------------------
TEST_F(Cams, CutsceneControlDrivesTheAnimationAndTakesTheFocus)
{
    Ptr<Game::Entity> player = this->Controllable(true, true, vector3(0, 0, 0));
    Ptr<Game::Entity> scene = this->Make({ &Attr::CameraFocus, &Attr::InputFocus },
                                         { Properties::TransformableProperty::Create(), Recorder::Create(),
                                           Properties::InputProperty::Create(), Properties::CutsceneCameraProperty::Create() },
                                         At(vector3(4, 0, 0)));
    // With the attribute cleared the player keeps the camera focus. The input focus is put right
    // by SetFocusEntity at the start of each case.
    scene->SetBool(Attr::CameraFocus, false);
    this->Attach(player);
    this->Attach(scene);
    EXPECT_EQ("Stop", TakeLog()) << "activation stops the path animation";

    struct Case
    {
        int command;
        const char* log;
    } cases[] = { { 3, "" }, { 1, "Stop" }, { 0, "Rewind Play" }, { 2, "Rewind Play" } };
    // Command 1 stops the animation and leaves the foci alone, 0 and 2 rewind, play and take both
    // foci, and 3 stands for an unknown command, which does nothing.
    for (const Case& c : cases)
    {
        // Hands both foci back to the player, so a case cannot pass on what the one before it did.
        this->focus->SetFocusEntity(player);
        Ptr<Message::CutsceneControl> msg = Message::CutsceneControl::Create();
        msg->SetCommand(c.command);
        Send(scene, msg);
        EXPECT_EQ(c.log, TakeLog()) << c.command;
        const bool takes = 0 == c.command || 2 == c.command;
        EXPECT_EQ(takes ? scene.get() : player.get(), this->focus->GetCameraFocusEntity()) << c.command;
        EXPECT_EQ(takes ? scene.get() : player.get(), this->focus->GetInputFocusEntity()) << c.command;
    }

    // with the focus, the camera follows the entity's transform
    Ptr<Message::SetTransform> move = Message::SetTransform::Create();
    move->SetMatrix(At(vector3(6, 1, 2)));
    Send(scene, move);
    // No frame runs here: the transform message reaches the camera property synchronously. It also
    // leaves an "Update" entry, which the next line throws away.
    EXPECT_EQ("(6 1 2)", Pos(this->Camera()->GetTransform().pos_component()));
    TakeLog();

    // an entity without input property takes the camera focus alone
    Ptr<Game::Entity> bare = this->Make({ &Attr::CameraFocus }, { Properties::CutsceneCameraProperty::Create() });
    bare->SetBool(Attr::CameraFocus, false);
    this->Attach(bare);
    Send(bare, Message::CutsceneControl::Create());
    EXPECT_EQ(bare.get(), this->focus->GetCameraFocusEntity());
    // The input focus still belongs to the scene from the last case, command 2. The message sent
    // to bare has no command set, and its default takes the focus.
    EXPECT_EQ(scene.get(), this->focus->GetInputFocusEntity());
}

//------------------------------------------------------------------------------
TEST_F(Cams, TabStepsBothFociAndControlTabTheCameraAlone)
{
    Ptr<Game::Entity> a = this->Controllable(true, true, vector3(0, 0, 0));
    Ptr<Game::Entity> onlyCamera = this->Make({ &Attr::CameraFocus }, { Properties::RemoteCameraProperty::Create() });
    Ptr<Game::Entity> b = this->Controllable(false, false, vector3(1, 0, 0));
    Ptr<Game::Entity> c = this->Controllable(false, false, vector3(2, 0, 0));
    onlyCamera->SetBool(Attr::CameraFocus, false);
    // Tab steps through the entities in the order they are attached: a, onlyCamera, b, c.
    for (Game::Entity* e : { a.get(), onlyCamera.get(), b.get(), c.get() })
        this->Attach(e);
    ASSERT_EQ(a.get(), this->focus->GetInputFocusEntity());
    ASSERT_EQ(a.get(), this->focus->GetCameraFocusEntity());

    // Tab: both foci to the next entity with both properties, wrapping round
    const Game::Entity* order[] = { b.get(), c.get(), a.get() };
    for (const Game::Entity* expected : order)
    {
        // One Tap must move exactly one place, although the entity that has just received the
        // focus may run in the same frame with Tab still pressed.
        this->Tap({ Input2::Key::Tab });
        EXPECT_EQ(expected, this->focus->GetInputFocusEntity());
        EXPECT_EQ(expected, this->focus->GetCameraFocusEntity());
        EXPECT_TRUE(expected->GetBool(Attr::InputFocus));
    }
    EXPECT_FALSE(b->GetBool(Attr::InputFocus));

    // LeftControl and Tab in one frame: the camera alone, to any camera
    this->Tap({ Input2::Key::LeftControl, Input2::Key::Tab });
    EXPECT_EQ(a.get(), this->focus->GetInputFocusEntity());
    // Here onlyCamera does qualify, being the next entity after a with a camera property.
    EXPECT_EQ(onlyCamera.get(), this->focus->GetCameraFocusEntity());
    // LeftControl held from an earlier frame does not count
    this->Key(Input2::InputEvent::KeyDown, Input2::Key::LeftControl);
    this->Frame();
    this->Tap({ Input2::Key::Tab });
    // This Tab counts as a plain one, so the input focus moves on from a to b and the camera focus
    // joins it there.
    EXPECT_EQ(b.get(), this->focus->GetInputFocusEntity());
    EXPECT_EQ(b.get(), this->focus->GetCameraFocusEntity());
}

TEST_F(Cams, InputFocusGoesToTheLastActivatedAndIsGivenUpOnDeactivation)
{
    Ptr<Game::Entity> a = this->Controllable(true, false, vector3(0, 0, 0));
    Ptr<Game::Entity> b = this->Controllable(true, false, vector3(1, 0, 0));
    this->Attach(a);
    this->Attach(b);
    // Unlike the camera focus, which b would not get if its attribute had been cleared first, the
    // claim is made as each entity is activated, so the later one wins and clears the attribute of
    // a.
    EXPECT_EQ(b.get(), this->focus->GetInputFocusEntity());
    EXPECT_FALSE(a->GetBool(Attr::InputFocus));

    // Tab with a single qualifying entity keeps the focus where it is
    this->Remove(a);
    this->focus->SetCameraFocusEntity(b);
    this->Tap({ Input2::Key::Tab });
    EXPECT_EQ(b.get(), this->focus->GetInputFocusEntity());
    // Tab while another entity has the input focus does nothing here
    Ptr<Game::Entity> other = this->Controllable(false, false, vector3(2, 0, 0));
    this->Attach(other);
    // Nobody holds the input focus now. Both b and other could take it, yet Tab gives it to
    // neither, since stepping on needs a current holder.
    this->focus->SetInputFocusEntity(0);
    this->Tap({ Input2::Key::Tab });
    EXPECT_EQ(nullptr, this->focus->GetInputFocusEntity());
    this->focus->SetInputFocusEntity(b);
    this->Remove(b);
    EXPECT_EQ(nullptr, this->focus->GetInputFocusEntity());
}

//------------------------------------------------------------------------------
TEST_F(Cams, LightFollowsItsAttributesOnlyWhenToldAndHidesInPlace)
{
    Ptr<Properties::LightProperty> lightProp = Properties::LightProperty::Create();
    Ptr<Game::Entity> e = this->Make({ &Attr::LightType, &Attr::LightColor, &Attr::LightIntensity, &Attr::LightRange, &Attr::LightAmbient,
                                       &Attr::LightOppositeColor, &Attr::LightCastShadows, &Attr::BackLightFactor,
                                       &Attr::LightShadowIntensity, &Attr::LightFlickerEnable, &Attr::LightFlickerFrequency,
                                       &Attr::LightFlickerIntensity, &Attr::LightFlickerPosition, &Attr::LightConeAngle },
                                     { lightProp.get() }, At(vector3(3, 4, 5)));
    e->SetVector4(Attr::LightColor, vector4(1, 0.5f, 0, 1));
    e->SetFloat(Attr::LightIntensity, 2.0f);
    e->SetFloat(Attr::LightRange, 25.0f);
    e->SetVector4(Attr::LightAmbient, vector4(0.1f, 0.2f, 0.3f, 1));
    this->Attach(e);
    Graphics::LightEntity* light = lightProp->GetLightEntity();
    ASSERT_TRUE(light);
    // Having a cell shows that the light has joined the level's tree; the checks below use this to
    // tell hiding from removal.
    EXPECT_TRUE(light->GetCell()) << "attached to the level";
    EXPECT_EQ("(3 4 5)", Pos(light->GetTransform().pos_component()));
    const zLight& l = light->GetLight();
    // The colour is multiplied by the intensity in all four parts, alpha included: (1, 0.5, 0, 1)
    // * 2 = (2, 1, 0, 2).
    EXPECT_TRUE(l.GetDiffuse().isequal(vector4(2, 1, 0, 2), 0.0f));
    EXPECT_TRUE(l.GetSpecular().isequal(vector4(2, 1, 0, 2), 0.0f));
    EXPECT_TRUE(l.GetBackLightColor().isequal(vector4(0.45f, 0.52f, 0.608f, 1.0f), 0.0f));
    EXPECT_EQ(zLight::Point, l.GetType());
    EXPECT_EQ(25.0f, l.GetRange());
    EXPECT_TRUE(l.GetAmbient().isequal(vector4(0, 0, 0, 0), 0.0f)) << "a point light keeps its ambient";

    // changed attributes wait for AttributesUpdated; a directional light takes the ambient, keeps the range
    e->SetInt(Attr::LightType, 1);
    e->SetFloat(Attr::LightRange, 99.0f);
    EXPECT_EQ(zLight::Point, light->GetLight().GetType());
    Send(e, Message::AttributesUpdated::Create());
    EXPECT_EQ(zLight::Directional, light->GetLight().GetType());
    // The attribute now says 99, but a directional light leaves the range at the 25 set while it
    // was a point light.
    EXPECT_EQ(25.0f, light->GetLight().GetRange());
    EXPECT_TRUE(light->GetLight().GetAmbient().isequal(vector4(0.1f, 0.2f, 0.3f, 1), 0.0f));

    // no flicker: brightness and position stay over time
    for (int i = 0; i < 3; i++)
        this->Frame(0.0, 0.37);
    // This is the entity's own brightness factor, apart from LightIntensity, which is 2 here and
    // already part of the colour. The frames step the game clock, the one that would drive a
    // flicker.
    EXPECT_EQ(1.0f, light->GetIntensity());
    // with flicker the brightness changes between frames
    e->SetBool(Attr::LightFlickerEnable, true);
    // The flicker switch is taken over like the other attributes, when this message arrives and
    // not when the attribute is set.
    Send(e, Message::AttributesUpdated::Create());
    this->Frame(0.0, 0.37);
    const float first = light->GetIntensity();
    this->Frame(0.0, 0.05);
    EXPECT_NE(first, light->GetIntensity());

    Ptr<Message::GfxSetVisible> hide = Message::GfxSetVisible::Create();
    hide->SetVisible(false);
    Send(e, hide);
    EXPECT_FALSE(light->GetVisible());
    EXPECT_TRUE(light->GetCell()) << "hidden, not removed";
    Ptr<Message::UpdateTransform> move = Message::UpdateTransform::Create();
    move->SetMatrix(At(vector3(9, 9, 9)));
    Send(e, move);
    // A hidden light goes on following its entity, so it is in the right place when it is shown
    // again.
    EXPECT_EQ("(9 9 9)", Pos(light->GetTransform().pos_component()));

    // an unknown light type from the data becomes a point light with a message
    FrameworkTest::PrintCapture out;
    e->SetInt(Attr::LightType, 7);
    Send(e, Message::AttributesUpdated::Create());
    EXPECT_EQ(zLight::Point, light->GetLight().GetType());
    EXPECT_NE(std::string::npos, out.Text().find("light type 7")) << out.Text();

    // A second reference keeps the light alive past the removal of its owner, so the test can see
    // that it has left the level. The plain pointer above would not allow that.
    Ptr<Graphics::LightEntity> keep = light;
    this->Remove(e);
    EXPECT_FALSE(keep->GetCell());
    EXPECT_EQ(nullptr, lightProp->GetLightEntity());
}

//------------------------------------------------------------------------------
namespace
{
/// eight keys a second apart along x, identity rotation, constant scale
std::string
PathAnimation(float keyTime = 1.0f)
{
    // Key k lies at x = k, so the position equals the time in seconds up to 7. Eight keys of 1 s
    // make a length of 8 s, and the last second holds key 7 because the group clamps. A key time
    // of 0 gives a length of 0.
    std::string s = "type zanim2\nnumgroups 1\nnumkeys 8\n";
    s += "group 3 0 8 1 " + std::to_string(keyTime) + " 0 clamp\n";
    s += "curve linear 0 1 0 0 0 0\ncurve quat -1 0 0 0 0 1\ncurve linear -1 0 1 1 1 0\n";
    for (int k = 0; k < 8; k++)
        s += "key " + std::to_string(k) + " 0 0 0\n";
    return s;
}
} // namespace

class PathAnim : public Cams
{
protected:
    void SetUp() override
    {
        Cams::SetUp();
        // The files have to be on disk before an entity is activated, as that is when the
        // animation is loaded.
        this->Write("path.zanim2", PathAnimation());
        this->Write("still.zanim2", PathAnimation(0.0f));
    }
    /// an entity with a recorder and a path animation property, not attached
    Ptr<Game::Entity> Animated(const char* path, bool loop, bool relative = false, const vector3& at = vector3())
    {
        // The member refers to the property of the latest entity made. A test with several
        // entities reads the newest one through it, not the earlier ones.
        this->anim = Properties::PathAnimProperty::Create();
        Ptr<Game::Entity> e = this->Make({ &Attr::AnimPath, &Attr::AnimRelative, &Attr::AnimLoop, &Attr::AnimPlaying },
                                         { Recorder::Create(), this->anim.get() }, At(at));
        // Path and flags are read at activation, so they are set while the entity is still
        // inactive. AnimPlaying is left at its default, which lets the animation start by itself.
        e->SetString(Attr::AnimPath, path);
        e->SetBool(Attr::AnimLoop, loop);
        e->SetBool(Attr::AnimRelative, relative);
        return e;
    }
    Ptr<Properties::PathAnimProperty> anim;
};

TEST_F(PathAnim, PlaysFromActivationWrapsWhenLoopingAndStopsOtherwise)
{
    // a looping animation of 8 s at 9.5 s continues at 1.5 s
    this->gameTime->UpdateTime(9.5);
    Ptr<Game::Entity> looping = this->Animated("tst:path.zanim2", true);
    // Activation samples time 0 and then moves on by the clock's last step, 9.5 s. That is why the
    // clock is stepped before this line.
    this->Attach(looping);
    EXPECT_EQ("Update(0 0 0)", TakeLog()) << "rewound and playing at activation";
    EXPECT_TRUE(looping->GetBool(Attr::AnimPlaying));
    EXPECT_EQ(8.0, this->anim->GetDuration());
    this->Frame(0.0, 9.5);
    EXPECT_EQ("Update(1.5 0 0)", TakeLog());
    // The frame wrapped 9.5 to 1.5, sampled there and then added its own step: 1.5 + 9.5 = 11. The
    // wrap is made before sampling, so the value between frames may exceed the duration.
    EXPECT_DOUBLE_EQ(11.0, this->anim->GetCurrentTime());
    this->Remove(looping);

    // not looping: the end itself is still sampled, the next frame stops
    Ptr<Game::Entity> once = this->Animated("tst:path.zanim2", false);
    this->gameTime->UpdateTime(4.0);
    this->Attach(once);
    this->Frame(0.0, 4.0);
    this->Frame(0.0, 4.0);
    // The samples are at 0, 4 and 8 s. The last equals the duration, which is not yet past the
    // end, and gives key 7. The time then stands at 12, so the next frame stops without sending a
    // transform.
    EXPECT_EQ("Update(0 0 0) Update(4 0 0) Update(7 0 0)", TakeLog());
    EXPECT_TRUE(once->GetBool(Attr::AnimPlaying));
    this->Frame(0.0, 4.0);
    EXPECT_EQ("", TakeLog());
    EXPECT_FALSE(once->GetBool(Attr::AnimPlaying));

    // AnimRewind: time 0 at once, one frame further afterwards
    Send(once, Message::AnimRewind::Create());
    EXPECT_EQ("Rewind Update(0 0 0)", TakeLog());
    // The rewind samples time 0 and adds the last step of 4 s, just as activation does.
    EXPECT_DOUBLE_EQ(4.0, this->anim->GetCurrentTime());
    Send(once, Message::AnimPlay::Create());
    EXPECT_TRUE(once->GetBool(Attr::AnimPlaying));
    Send(once, Message::AnimStop::Create());
    EXPECT_FALSE(once->GetBool(Attr::AnimPlaying));
}

TEST_F(PathAnim, RelativeAnimationStartsAtTheActivationTransform)
{
    Ptr<Game::Entity> e = this->Animated("tst:path.zanim2", true, true, vector3(5, 1, 0));
    this->gameTime->UpdateTime(2.0);
    this->Attach(e);
    this->Frame(0.0, 2.0);
    // The activation position is added to the keys: (5, 1, 0) at time 0, and (7, 1, 0) after 2 s.
    EXPECT_EQ("Update(5 1 0) Update(7 1 0)", TakeLog());
}

TEST_F(PathAnim, AnimationsThatDoNotLoadOrHaveNoLengthHarmNothing)
{
    FrameworkTest::PrintCapture out;
    // no animation: play, stop and rewind change nothing
    Ptr<Game::Entity> idle = this->Animated("", true);
    this->Attach(idle);
    Send(idle, Message::AnimPlay::Create());
    Send(idle, Message::AnimRewind::Create());
    EXPECT_FALSE(idle->GetBool(Attr::AnimPlaying));
    // Both entries come from the Recorder seeing the messages; an "Update" would mean that a
    // transform was sent with no animation to sample.
    EXPECT_EQ("Play Rewind", TakeLog()) << "no transform";

    // a name that does not load (a remote tool may send any) is reported
    Ptr<Message::AnimUpdate> update = Message::AnimUpdate::Create();
    update->SetAnimationName("tst:missing.zanim2");
    Send(idle, update);
    // The property is still the one of idle, as no other entity has been made yet.
    EXPECT_FALSE(this->anim->HasAnimation());
    EXPECT_NE(std::string::npos, out.Text().find("PathAnimProperty: could not load anim 'tst:missing.zanim2'")) << out.Text();
    Ptr<Game::Entity> broken = this->Animated("tst:missing.zanim2", true);
    this->Attach(broken);
    EXPECT_FALSE(broken->GetBool(Attr::AnimPlaying));

    // AnimUpdate loads without touching the play state
    update->SetAnimationName("tst:path.zanim2");
    Send(idle, update);
    // The name loads this time, but the entity was not playing before and must not start because
    // of it.
    EXPECT_FALSE(idle->GetBool(Attr::AnimPlaying));

    // a looping animation of length 0 stays at its start
    Ptr<Game::Entity> still = this->Animated("tst:still.zanim2", true);
    this->Attach(still);
    EXPECT_EQ(0.0, this->anim->GetDuration());
    // Wrapping a time by a length of 0 has no defined result, and a remainder by 0 would be NaN.
    // That value would spread into the time and the positions, so both are checked.
    for (int i = 0; i < 3; i++)
        this->Frame(0.0, 0.5);
    EXPECT_TRUE(std::isfinite(this->anim->GetCurrentTime()));
    for (const std::string& l : Log)
        EXPECT_EQ(std::string::npos, l.find("nan")) << l;
}

TEST_F(PathAnim, LargeGraphicsRaiseTheTriggerRadius)
{
    struct Case
    {
        float span;
        float radius;
    } cases[] = { { 50.0f, 5.0f }, { 150.0f, 150.0f } };
    for (const Case& c : cases)
    {
        Ptr<FakeGraphics> graphics = FakeGraphics::Create();
        // Two boxes side by side, half the span each. The radius of 150 comes from both together,
        // as one box alone is 75 long, while a span of 50 leaves the radius at 5.
        graphics->Add(vector3(0, 0, 0), vector3(c.span / 2, 0, 0));
        graphics->Add(vector3(c.span / 2, 0, 0), vector3(c.span, 0, 0));
        this->anim = Properties::PathAnimProperty::Create();
        Ptr<Game::Entity> e = this->Make({ &Attr::AnimPath, &Attr::AnimRelative, &Attr::AnimLoop, &Attr::AnimPlaying },
                                         { graphics.get(), this->anim.get() });
        this->Attach(e);
        EXPECT_FLOAT_EQ(c.radius, e->GetEntityTriggerRadius()) << c.span;
        // Each case works with an entity of its own, taken out before the next one joins.
        this->Remove(e);
    }
}

TEST(CameraPropertyNames, LevelsAndScriptsCreateThePropertiesByClassName)
{
    for (const char* name : { "Properties::CameraProperty", "Properties::VideoCameraProperty", "Properties::SimpleCameraProperty",
                              "Properties::RemoteCameraProperty", "Properties::ChaseCameraProperty",
                              "Properties::CutsceneCameraProperty", "Properties::InputProperty", "Properties::LightProperty",
                              "Properties::PathAnimProperty" })
    {
        // Class names kept as text in data are resolved at run time, so renaming a class or losing
        // its registration would still compile and shows up here. No fixture is needed: creating a
        // property uses no server.
        Ptr<Foundation::RefCounted> p = Foundation::Factory::Instance()->Create(name);
        ASSERT_TRUE(p.isvalid()) << name;
        EXPECT_TRUE(p->IsA(Game::Property::RTTI)) << name;
    }
}
