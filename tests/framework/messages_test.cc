//------------------------------------------------------------------------------
//  The framework's message classes: ids apart from class ancestry, type
//  records outside the factory, defaults that senders rely on, the turn
//  toward an entity and the camera's angle of view per display shape.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include "framework/game/entity.h"
#include "framework/graphics/level.h"
#include "framework/graphics/server.h"
#include "framework/message/cameramessages.h"
#include "framework/message/entitymessages.h"
#include "framework/message/gfxcharmessages.h"
#include "framework/message/movemessages.h"
#include "framework/util/gfxlevel.h"
#include "support/kernelfixture.h"
#include "support/recordinggfxserver.h"

namespace
{
/// counts what it gets of the ids it was made for
class Counter : public Message::Port
{
    FoundationDeclareClass(Counter);
public:
    // Lists the id this port wants. The first test relies on this list: a message whose id is not
    // on it must not be delivered, even when its class resembles one that is.
    void SetupAcceptedMessages() override
    {
        this->RegisterMessage(Message::UpdateTransform::Id);
        Message::Port::SetupAcceptedMessages();
    }
    // Counts without passing anything on to the base class. Whatever is not exactly an
    // UpdateTransform lands in the second counter, so a wrong delivery shows up instead of
    // vanishing.
    void HandleMessage(Message::Msg* msg) override
    {
        if (msg->CheckId(Message::UpdateTransform::Id))
        {
            this->updates++;
        }
        else
        {
            this->others++;
        }
    }
    int updates = 0;
    // Stays 0 as long as the dispatcher delivers by registered id.
    int others = 0;
};
FoundationImplementClass(Counter, Message::Port);
} // namespace

// One port registered for a single id receives two different messages in turn; the counters show
// which of them got through.
TEST(Messages, IdsAreTheirClassesOwnAndNotInheritedOrNamed)
{
    Ptr<Message::Dispatcher> d = Message::Dispatcher::Create();
    Ptr<Counter> c = Counter::Create();
    d->AttachPort(c);
    Ptr<Message::SetTransform> set = Message::SetTransform::Create();
    d->HandleMessage(set);
    // The sum covers both ways to fail: taken for an UpdateTransform, or delivered under its own
    // id although the port never asked for it.
    EXPECT_EQ(0, c->updates + c->others) << "a SetTransform is no UpdateTransform";
    Ptr<Message::UpdateTransform> update = Message::UpdateTransform::Create();
    d->HandleMessage(update);
    EXPECT_EQ(1, c->updates);
    EXPECT_NE(set->GetId(), update->GetId());

    // type records: "Message::" names, Msg as parent, never in the factory
    EXPECT_STREQ("Message::SetTransform", set->GetClassName().Get());
    // Compares addresses, so Msg has to be the direct parent; a class in between would fail here.
    EXPECT_EQ(&Message::Msg::RTTI, Message::SetTransform::RTTI.GetParent());
    EXPECT_FALSE(set->IsA(Message::UpdateTransform::RTTI));
    for (const char* name : { "Message::GfxSetVisible", "Message::SetTransform", "Message::GfxFadeAnimation",
                              "Message::MoveGoto", "Message::SetCameraAngleOfView" })
    {
        EXPECT_FALSE(Foundation::Factory::Instance()->ClassExists(name)) << name;
    }
    d->RemovePort(c);
}

// Senders may leave these fields unset, so a changed default alters what handlers do without any
// compile error. Several defaults are negative so that they cannot be mistaken for a real time or
// distance.
TEST(Messages, DefaultsThatHandlersTellApartFromGivenValues)
{
    Ptr<Message::GfxSetAnimation> anim = Message::GfxSetAnimation::Create();
    EXPECT_DOUBLE_EQ(-0.2, anim->GetFadeTime()) << "negative: the table's fade time";
    Ptr<Message::GfxFadeAnimation> fade = Message::GfxFadeAnimation::Create();
    EXPECT_TRUE(fade->GetFadeOutOthers());
    EXPECT_FLOAT_EQ(1.0f, fade->GetSpeed());
    Ptr<Message::GfxGetHotspotTime> hot = Message::GfxGetHotspotTime::Create();
    EXPECT_FLOAT_EQ(-1.0f, hot->GetRandomValue());
    Ptr<Message::GfxRemAttachment> rem = Message::GfxRemAttachment::Create();
    EXPECT_EQ(4, rem->GetEntityType()) << "every type";
    EXPECT_FALSE(rem->GetGraphicsEntity().isvalid());
    Ptr<Message::GfxAddAttachment> add = Message::GfxAddAttachment::Create();
    EXPECT_TRUE(add->GetReplace() && add->GetAttachToLevel() && !add->GetCharacter());
    Ptr<Message::GfxGetJointMatrix> joint = Message::GfxGetJointMatrix::Create();
    EXPECT_TRUE(joint->GetEvaluateSkeleton());
    Ptr<Message::MoveDirection> dir = Message::MoveDirection::Create();
    // The tolerance of 0 demands exactly the +x axis.
    EXPECT_TRUE(dir->GetDirection().isequal(vector3(1, 0, 0), 0.0f));
    Ptr<Message::MoveGoto> go = Message::MoveGoto::Create();
    EXPECT_FLOAT_EQ(0.5f, go->GetDistance());
    Ptr<Message::SetMayaCameraViewerDistance> dist = Message::SetMayaCameraViewerDistance::Create();
    EXPECT_FLOAT_EQ(-1.0f, dist->GetViewerDistance()) << "none";

    Ptr<Message::GfxAnimationHotspotTriggered> hs = Message::GfxAnimationHotspotTriggered::Create();
    hs->AddHotspot("step", 0.5f);
    // The same name a second time is kept as an entry of its own, neither merged nor replaced, and
    // the order of adding is preserved: index 1 holds weight 1.0.
    hs->AddHotspot("step", 1.0f);
    // Asserted rather than expected, because the next check reads index 1.
    ASSERT_EQ(2, hs->GetHotspots().Size());
    EXPECT_FLOAT_EQ(1.0f, hs->GetHotspots()[1].weight);
    hs->ClearHotspots();
    EXPECT_EQ(0, hs->GetHotspots().Size());
}

TEST(Messages, KeptMessageRepeatsItsLastValues)
{
    Ptr<Message::GfxSetVisible> vis = Message::GfxSetVisible::Create();
    vis->SetVisible(true);
    Ptr<Message::Dispatcher> d = Message::Dispatcher::Create();
    d->HandleMessage(vis);
    EXPECT_TRUE(vis->GetVisible()) << "no port: dropped, fields untouched";
    Ptr<Message::ContainsState> contains = Message::ContainsState::Create();
    d->HandleMessage(contains);
    // The reply travels back in the message itself. With no port to answer, the field keeps its
    // false, so a sender reads an unanswered question as "not contained".
    EXPECT_FALSE(contains->GetContained());
}

TEST(Messages, TurnTowardAnEntityReplacesTheDirection)
{
    Ptr<Game::Entity> from = Game::Entity::Create(), to = Game::Entity::Create();
    matrix44 a, b;
    // The entities differ only in z, 1 against 5. The offset (0, 0, 4) has length 4 and becomes
    // the unit direction (0, 0, 1) expected below.
    a.translate(vector3(1, 0, 1));
    b.translate(vector3(1, 0, 5));
    from->SetTransform(a);
    to->SetTransform(b);
    Ptr<Message::MoveTurn> turn = Message::MoveTurn::Create();
    // Set to true first, so that the false at the end can only come from ApplyLookat: a direction
    // computed between two entities is in world space.
    turn->SetCameraRelative(true);
    turn->SetLookatEntity(to);
    turn->ApplyLookat();
    EXPECT_TRUE(turn->GetDirection().isequal(vector3(1, 0, 0), 0.0f)) << "one entity is not enough";
    EXPECT_TRUE(turn->GetCameraRelative());
    turn->SetOriginEntity(from);
    turn->ApplyLookat();
    EXPECT_TRUE(turn->GetDirection().isequal(vector3(0, 0, 1), 1e-6f));
    EXPECT_FALSE(turn->GetCameraRelative());
}

namespace
{
class CameraAngle : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        // Must run first, since the next line installs the graphics server into the kernel server
        // held by the base fixture.
        TestSupport::KernelFixture::SetUp();
        this->gfx = TestSupport::RecordingGfxServer::Install(this->ks);
        this->server = Graphics::Server::Create();
        this->level = Graphics::Level::Create();
        this->level->SetRootCell(Graphics::BuildQuadTreeCells(bbox3(vector3(0, 0, 0), vector3(10, 10, 10)), 1));
        // ApplyToCamera takes no level argument; it reaches the camera through the level set here.
        Util::GfxLevel::Set(this->level);
    }
    void TearDown() override
    {
        // Takes things down in reverse: the shared level reference is cleared before the level is
        // released, and both objects go before the base fixture ends the kernel.
        Util::GfxLevel::Set(0);
        this->level->SetRootCell(0);
        this->level = 0;
        this->server = 0;
        TestSupport::KernelFixture::TearDown();
    }
    TestSupport::RecordingGfxServer* gfx = 0;
    Ptr<Graphics::Server> server;
    Ptr<Graphics::Level> level;
};
} // namespace

TEST_F(CameraAngle, WideDisplaysKeepTheFourToThreeFraming)
{
    struct Case
    {
        int w, h;
        // The expected angle in radians, while the message is given degrees. For 1920x1080 the
        // factor is (4/3) / (16/9) = 0.75, so 60 degrees become 45, or 0.7853982.
        float radians;
    };
    // 16:9 narrows 60 degrees to 45; 4:3 and exactly 1.5 keep it
    for (Case c : { Case{ 1920, 1080, 0.7853982f }, Case{ 1024, 768, 1.0471976f }, Case{ 1440, 960, 1.0471976f } })
    {
        zDisplayMode2 mode;
        mode.SetWidth(c.w);
        mode.SetHeight(c.h);
        this->gfx->SetDisplayMode(mode);
        Ptr<Message::SetCameraAngleOfView> msg = Message::SetCameraAngleOfView::Create();
        msg->SetAngleOfView(60.0f);
        ASSERT_TRUE(msg->ApplyToCamera());
        // The camera description holds degrees, so the value is converted before comparing. The
        // extra rounding is why this check allows 1e-6 and the direct one below 1e-7.
        const float got = this->level->GetCamera()->GetCameraDesc().GetAngleOfView() * 3.1415927f / 180.0f;
        EXPECT_NEAR(c.radians, got, 1e-6f) << c.w << "x" << c.h;
        EXPECT_NEAR(c.radians, Message::SetCameraAngleOfView::EffectiveAngleOfView(60.0f, c.w, c.h), 1e-7f);
    }
    // TearDown clears the level again, which does no harm when it is already 0.
    Util::GfxLevel::Set(0);
    Ptr<Message::SetCameraAngleOfView> msg = Message::SetCameraAngleOfView::Create();
    EXPECT_FALSE(msg->ApplyToCamera()) << "no level, no camera";
}
