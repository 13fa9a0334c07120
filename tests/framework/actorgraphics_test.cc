//------------------------------------------------------------------------------
//  The actor graphics property on a real character-3 model: one character
//  entity from the entity's attributes, animations requested by the actor
//  animation property, attachments that follow at the next render step,
//  animation hotspots reported once, and removal from the level.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/anim2/zcharacter3skinanimator.h"
#include "engine/character/zcharacter3node.h"
#include "foundation/util/random.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/graphics/animtable.h"
#include "framework/graphics/charentity.h"
#include "framework/graphics/level.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/graphics/server.h"
#include "framework/message/entitymessages.h"
#include "framework/message/gfxcharmessages.h"
#include "framework/message/movemessages.h"
#include "framework/properties/actoranimationproperty.h"
#include "framework/properties/actorgraphicsproperty.h"
#include "framework/util/gfxlevel.h"
#include "printcapture.h"
#include "support/animtablefile.h"
#include "support/kernelfixture.h"
#include "support/recordinggfxserver.h"

namespace ActorGfxTest
{
// Six constant curves, three for each of the two joints: translation, rotation, scale. They match
// the 6 in the group lines of SetUp(). The second joint rests at (0, 1, 0), which is why the tests
// expect it 1 above the character.
const char* const Rest = "curve linear -1 1 0 0 0 0\ncurve quat -1 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n"
                         "curve linear -1 1 0 1 0 0\ncurve quat -1 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n";
const char* const ClipNames[] = { "stand", "walk", "run" };

/// hears the hotspot reports of its entity
class HotspotListener : public Game::Property
{
    FoundationDeclareClass(HotspotListener);
public:
    void SetupAcceptedMessages() override
    {
        this->RegisterMessage(Message::GfxAnimationHotspotTriggered::Id);
        Game::Property::SetupAcceptedMessages();
    }
    void HandleMessage(Message::Msg* msg) override
    {
        // No id check comes before the cast, since this class registers a single message type.
        // Registering another one needs a check here.
        const auto& spots = static_cast<Message::GfxAnimationHotspotTriggered*>(msg)->GetHotspots();
        for (IndexT i = 0; i < spots.Size(); i++)
        {
            // Copied into the listener, so that the tests can look at the names after the message
            // is gone.
            this->names.push_back(spots[i].name.Get());
            this->weights.push_back(spots[i].weight);
        }
        // Counts messages and not hotspots: one message can carry several, so this may be smaller
        // than names.size().
        this->messages++;
    }
    std::vector<std::string> names;
    std::vector<float> weights;
    int messages = 0;
};
FoundationImplementClass(ActorGfxTest::HotspotListener, Game::Property);

class ActorGfx : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        // Must come first, because the kernel server used by the next lines belongs to the base
        // fixture.
        TestSupport::KernelFixture::SetUp();
        this->ks->New("zvariableserver", "/sys/servers/variable");
        this->ks->New("zresourceserver", "/sys/servers/resource");
        this->ks->New("zanimationserver", "/sys/servers/anim");
        TestSupport::RecordingGfxServer::Install(this->ks);
        // three clips of 1 s; "walk" has hotspots "step" at frame 5 and "land" at frame 25
        std::string anim = "type zanim2\nnumgroups 3\nnumkeys 0\n";
        anim += std::string("group 6 0 10 1 0.1 3 repeat\n") + Rest;
        // Frame 5 lies at 0.2 s and frame 25 at 1.0 s, which is the very end of the clip. The
        // hotspot test depends on both times.
        anim += std::string("group 6 0 10 1 0.1 3 repeat (Hotspot=step#5>land#25)\n") + Rest;
        anim += std::string("group 6 0 10 1 0.1 3 repeat\n") + Rest;
        this->Write("hero.zanim2", anim);
        zSceneNode* root = (zSceneNode*)this->ks->New("ztransformnode", "/res/gfx/chars/hero");
        zCharacter3Node* node = (zCharacter3Node*)this->ks->New("zcharacter3node", "/res/gfx/chars/hero/char");
        node->SetLocalBox(bbox3(vector3(0, 1, 0), vector3(0.5f, 1, 0.5f)));
        this->ks->New("ztransformnode", "/res/gfx/chars/hero/char/body");
        zCharacter3SkinAnimator* a = (zCharacter3SkinAnimator*)this->ks->New(
            "zcharacter3skinanimator", "/res/gfx/chars/hero/char/skinanimator");
        a->SetAnim("tst:hero.zanim2");
        a->BeginJoints(2);
        a->SetJoint(0, -1, vector3(0, 0, 0), quaternion(), vector3(1, 1, 1), "root");
        a->SetJoint(1, 0, vector3(0, 1, 0), quaternion(), vector3(1, 1, 1), "top");
        a->BeginClips(3);
        // Clip i plays group i of the file, so the order of ClipNames must stay that of the groups
        // written above.
        for (int i = 0; i < 3; i++)
            a->SetClip(i, i, ClipNames[i]);
        // Done after the animator knows its file, joints and clips, as loading works from these
        // settings.
        root->LoadResourcesRecursive();
        // A bare transform node is enough for an attachment: the tests look at its placement and
        // visibility.
        this->ks->New("ztransformnode", "/res/gfx/props/lamp");

        this->server = Graphics::Server::Create();
        this->resources = Graphics::ResourceManager::Create();
        // Paired with the Close() in TearDown().
        this->resources->Open();
        this->table = Graphics::AnimTable::Create();
        TestSupport::TableSpec t;
        t.columns = { "hero" };
        t.rows = { "debug", "Idle", "Gehen", "Laufen" };
        // One cell per row for the column "hero": "Idle" and "debug" give the clip "stand",
        // "Gehen" gives "walk" and "Laufen" gives "run". The tests request row names and get clips
        // by this mapping.
        t.cells = { { "stand" }, { "stand" }, { "walk" }, { "run" } };
        const std::string bytes = TestSupport::MakeTable(t);
        zString error;
        ASSERT_TRUE(this->table->Parse((const unsigned char*)bytes.data(), bytes.size(), error)) << error.Get();
        this->level = Graphics::Level::Create();
        this->level->SetRootCell(Graphics::BuildQuadTreeCells(bbox3(vector3(0, 0, 0), vector3(100, 100, 100)), 2));
        // The properties find the level through this global, so it has to be set before Actor()
        // activates anything. TearDown() clears it before the level is released.
        Util::GfxLevel::Set(this->level.get());
        // A fixed seed repeats the same random values in every run.
        Util::SRand(1);
    }
    void TearDown() override
    {
        // The entities are deactivated while the level and the graphics server still exist, so the
        // properties can take out what they put in. A test may have deactivated its entity
        // already, hence the check.
        for (auto& e : this->entities)
            if (e->IsActive())
                e->OnDeactivate();
        this->entities.clear();
        Util::GfxLevel::Set(0);
        // The cells are dropped before the level itself is let go.
        this->level->SetRootCell(0);
        this->level = 0;
        this->table = 0;
        this->resources->Close();
        this->resources = 0;
        this->server = 0;
        TestSupport::KernelFixture::TearDown();
    }
    /// an active, started actor at (5, 0, 0) with the properties
    Game::Entity* Actor(const char* animSet, std::initializer_list<Ptr<Game::Property>> props,
                        const char* graphics = "chars/hero")
    {
        Ptr<Attr::AttributeTable> t = Attr::AttributeTable::Create();
        // Columns are added between the Begin and End calls, and the row follows once the layout
        // is complete.
        t->BeginAddColumns();
        for (const Attr::AttributeDefinition* d : { &Attr::Transform, &Attr::Graphics, &Attr::AnimSet, &Attr::CharacterSet, &Attr::Id })
            t->AddColumn(*d);
        t->EndAddColumns();
        const int row = t->AddRow();
        matrix44 m;
        m.translate(vector3(5, 0, 0));
        t->SetMatrix44(Attr::Transform, row, m);
        t->SetString(Attr::Graphics, row, graphics);
        t->SetString(Attr::AnimSet, row, animSet);
        // The id shows up in printed messages; the test of the empty AnimSet searches for 'hero1'.
        t->SetString(Attr::Id, row, "hero1");
        Ptr<Game::Entity> e = Game::Entity::Create();
        e->SetCategory("Actor");
        e->SetAttrTable(t);
        e->SetAttrTableRowIndex(row);
        for (const Ptr<Game::Property>& p : props)
            e->AttachProperty(p);
        // Table, row and properties are in place by now, because activation builds the character
        // from the attributes.
        e->OnActivate();
        e->OnStart();
        // This reference keeps the entity alive, so the raw pointer handed back stays valid until
        // TearDown().
        this->entities.push_back(e);
        return e.get();
    }
    void RenderAt(Game::Entity* e, double t)
    {
        // t is an absolute time and not a step. The clock is set first, as OnRender() works with
        // the server's time.
        this->server->SetTime(t);
        e->OnRender();
    }

    Ptr<Graphics::Server> server;
    Ptr<Graphics::ResourceManager> resources;
    Ptr<Graphics::AnimTable> table;
    Ptr<Graphics::Level> level;
    std::vector<Ptr<Game::Entity>> entities;
};
} // namespace ActorGfxTest

using namespace ActorGfxTest;

TEST_F(ActorGfx, OneCharacterFromTheAttributesPlaysTheRequestedAnimations)
{
    Ptr<Properties::ActorGraphicsProperty> gfx = Properties::ActorGraphicsProperty::Create();
    Ptr<Properties::ActorAnimationProperty> anim = Properties::ActorAnimationProperty::Create();
    Game::Entity* e = this->Actor("hero", { gfx.get(), anim.get() });
    Graphics::CharEntity* ch = gfx->GetCharEntity();
    ASSERT_NE(nullptr, ch);
    EXPECT_TRUE(ch->IsActive());
    EXPECT_STREQ("chars/hero", ch->GetResourceName().Get());
    EXPECT_STREQ("hero", ch->GetAnimationMapping().Get());
    ASSERT_NE(nullptr, ch->GetCharacter());
    Ptr<Message::GfxGetGraphicsEntities> get = Message::GfxGetGraphicsEntities::Create();
    // Queries are answered in the message itself: SendSync() returns after the handlers ran, and
    // the result is read from the same object.
    e->SendSync(get);
    ASSERT_EQ(1, get->GetEntities().Size());
    EXPECT_EQ(ch, get->GetEntities()[0].get());

    // activation asked for "Idle", a step for "Gehen" (no "RelVelocity": walking)
    EXPECT_STREQ("Idle", ch->GetCurrentAnimation().Get());
    Ptr<Message::MoveDirection> dir = Message::MoveDirection::Create();
    e->SendSync(dir);
    EXPECT_STREQ("Gehen", ch->GetCurrentAnimation().Get());
    Ptr<Message::GfxGetActiveAnimation> active = Message::GfxGetActiveAnimation::Create();
    e->SendSync(active);
    EXPECT_STREQ("Gehen", active->GetAnimationName().Get());
    active->SetClipNames(true);
    // The same query sent again, now with clip names: the table row "Gehen" becomes the clip
    // "walk".
    e->SendSync(active);
    EXPECT_STREQ("walk", active->GetAnimationName().Get());

    // hotspot frames: 25 at speed 1 is one second
    Ptr<Message::GfxGetHotspotTime> spot = Message::GfxGetHotspotTime::Create();
    spot->SetAnimationName("Gehen");
    // At 25 frames per second "step" at frame 5 gives 5 / 25 = 0.2 s. An unknown hotspot name
    // gives 0.
    for (auto c : { std::make_pair("land", 1.0), std::make_pair("step", 0.2), std::make_pair("none", 0.0) })
    {
        spot->SetHotspotName(c.first);
        e->SendSync(spot);
        EXPECT_NEAR(c.second, spot->GetHotspotTime(), 1e-6) << c.first;
    }

    Ptr<Message::GfxGetJointMatrix> joint = Message::GfxGetJointMatrix::Create();
    // The skeleton has "root" and "top" alone, so "tail" must leave both flags false.
    joint->SetJointName("tail");
    e->SendSync(joint);
    EXPECT_FALSE(joint->GetFound());
    EXPECT_FALSE(joint->GetMatrixSet());
    joint->SetJointName("top");
    e->SendSync(joint);
    EXPECT_TRUE(joint->GetFound());
    // The matrix is in world space: the actor at (5, 0, 0) plus the joint at (0, 1, 0).
    EXPECT_TRUE(joint->GetMatrix().pos_component().isequal(vector3(5, 1, 0), 1e-5f));

    // deactivation takes the character out of the level at once (no particles)
    Ptr<Graphics::CharEntity> kept = ch;
    // kept holds a reference across this call, so the character's state can still be read after
    // the property has let go of it.
    e->OnDeactivate();
    EXPECT_FALSE(kept->IsActive());
    EXPECT_EQ(nullptr, kept->GetCell());
    EXPECT_EQ(nullptr, gfx->GetCharEntity());
}

TEST_F(ActorGfx, EmptyAnimSetIsReportedAndTheCharacterStillComes)
{
    // Has to exist before Actor(), because the message is printed during activation.
    FrameworkTest::PrintCapture capture;
    Ptr<Properties::ActorGraphicsProperty> gfx = Properties::ActorGraphicsProperty::Create();
    this->Actor("", { gfx.get() });
    ASSERT_NE(nullptr, gfx->GetCharEntity());
    EXPECT_TRUE(gfx->GetCharEntity()->IsActive());
    EXPECT_NE(std::string::npos,
              capture.Text().find("ActorGraphicsProperty::SetupGraphicsEntity(): entity 'hero1' has empty AnimSet attribute!"))
        << capture.Text();

    // no resource at all: a message, no character, and requests change nothing
    Ptr<Properties::ActorGraphicsProperty> none = Properties::ActorGraphicsProperty::Create();
    Game::Entity* e = this->Actor("hero", { none.get() }, "");
    EXPECT_EQ(nullptr, none->GetCharEntity());
    EXPECT_NE(std::string::npos, capture.Text().find("no graphics resource on an entity of category 'Actor'"));
    Ptr<Message::GfxSetAnimation> walk = Message::GfxSetAnimation::Create();
    walk->SetBaseAnimation("Gehen");
    // Neither this request nor the render step has a character to work on; both must simply
    // return.
    e->SendSync(walk);
    e->OnRender();
}

TEST_F(ActorGfx, AttachmentsFollowAtTheNextRenderStep)
{
    Ptr<Properties::ActorGraphicsProperty> gfx = Properties::ActorGraphicsProperty::Create();
    Game::Entity* e = this->Actor("hero", { gfx.get() });
    Ptr<Message::GfxAddAttachment> add = Message::GfxAddAttachment::Create();
    add->SetJointName("top");
    add->SetResourceName("props/lamp");
    e->SendSync(add);
    Ptr<Message::GfxGetAttachmentEntities> list = Message::GfxGetAttachmentEntities::Create();
    e->SendSync(list);
    // The list holds the lamp as soon as the message returns, before a render step has placed it.
    ASSERT_EQ(1, list->GetEntities().Size());
    Graphics::Entity* lamp = list->GetEntities()[0].get();
    EXPECT_FALSE(lamp->GetVisible()) << "shown at its first placement";
    // The first render step moves the lamp to the joint, (5, 0, 0) + (0, 1, 0), and shows it.
    this->RenderAt(e, 0.1);
    EXPECT_TRUE(lamp->GetVisible());
    EXPECT_TRUE(lamp->GetTransform().pos_component().isequal(vector3(5, 1, 0), 1e-5f));

    // the character moves at once, the lamp at the next render step
    Ptr<Message::UpdateTransform> move = Message::UpdateTransform::Create();
    matrix44 m;
    m.translate(vector3(9, 0, 0));
    move->SetMatrix(m);
    e->SendSync(move);
    EXPECT_TRUE(gfx->GetCharEntity()->GetTransform().pos_component().isequal(vector3(9, 0, 0), 0.0f));
    // Still at the old joint position, since no render step has run after the move.
    EXPECT_TRUE(lamp->GetTransform().pos_component().isequal(vector3(5, 1, 0), 1e-5f));
    this->RenderAt(e, 0.2);
    EXPECT_TRUE(lamp->GetTransform().pos_component().isequal(vector3(9, 1, 0), 1e-5f));

    // hiding the entity hides the character and its plain attachments
    Ptr<Message::GfxSetVisible> hide = Message::GfxSetVisible::Create();
    hide->SetVisible(false);
    e->SendSync(hide);
    EXPECT_FALSE(gfx->GetCharEntity()->GetVisible());
    EXPECT_FALSE(lamp->GetVisible());

    Ptr<Message::GfxHasAttachment> has = Message::GfxHasAttachment::Create();
    // The entity type filters the search: type 2 finds nothing here, while type 4 below matches
    // the lamp.
    has->SetEntityType(2);
    e->SendSync(has);
    EXPECT_FALSE(has->GetFound()) << "no camera attachment";
    has->SetEntityType(4);
    e->SendSync(has);
    EXPECT_TRUE(has->GetFound());
    Ptr<Message::GfxRemAttachment> rem = Message::GfxRemAttachment::Create();
    e->SendSync(rem);
    // The list message is used a second time, so the 0 also shows that an old answer is replaced
    // and not added to.
    e->SendSync(list);
    EXPECT_EQ(0, list->GetEntities().Size());
}

TEST_F(ActorGfx, HotspotsAreReportedOnceAndNotWhileInactive)
{
    Ptr<HotspotListener> listener = HotspotListener::Create();
    Ptr<Properties::ActorGraphicsProperty> gfx = Properties::ActorGraphicsProperty::Create();
    Game::Entity* e = this->Actor("hero", { listener.get(), gfx.get() });
    Ptr<Message::GfxSetAnimation> walk = Message::GfxSetAnimation::Create();
    walk->SetBaseAnimation("Gehen");
    // Without a fade the new animation has its full weight at once, which the check for a weight
    // of 1.0 relies on.
    walk->SetFadeTime(0.0);
    e->SendSync(walk);
    this->RenderAt(e, 0.1);
    EXPECT_EQ(0, listener->messages);
    // The step from 0.1 to 0.3 passes "step" at 0.2; the render at 0.1 had passed nothing.
    this->RenderAt(e, 0.3);
    ASSERT_EQ(1, listener->messages);
    EXPECT_EQ(std::vector<std::string>{ "step" }, listener->names);
    EXPECT_FLOAT_EQ(1.0f, listener->weights[0]);
    this->RenderAt(e, 0.5);
    EXPECT_EQ(1, listener->messages) << "nothing passed";

    // the second step (1.2 s) passes while the entity has lost activity: never reported
    e->OnLoseActivity();
    // By 1.25 both "land" at 1.0 and the second "step" at 1.2 have gone by unheard.
    this->RenderAt(e, 1.25);
    e->OnGainActivity();
    // The first active render after the gap must not catch up on what passed before it.
    this->RenderAt(e, 1.3);
    EXPECT_EQ(1, listener->messages);
    // across the clip's end: "land" at 1.0
    this->RenderAt(e, 2.1);
    EXPECT_EQ(2, listener->messages);
    EXPECT_EQ((std::vector<std::string>{ "step", "land" }), listener->names);
}
