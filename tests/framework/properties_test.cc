//------------------------------------------------------------------------------
//  The transformable, graphics and state properties on real entities,
//  attribute rows and scene-node resources, with a graphics level that
//  keeps its entities without drawing them.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "engine/resource/zresourceserver.h"
#include "engine/scene/ztransformnode.h"
#include "engine/variable/zvariableserver.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/game/time/timesource.h"
#include "framework/graphics/entity.h"
#include "framework/graphics/level.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/graphics/server.h"
#include "framework/message/entitymessages.h"
#include "framework/properties/graphicsproperty.h"
#include "framework/properties/stategraphicsproperty.h"
#include "framework/properties/stateproperty.h"
#include "framework/properties/transformableproperty.h"
#include "framework/util/gfxlevel.h"
#include "framework/util/gfxphysics.h"
#include "printcapture.h"
#include "support/kernelfixture.h"
#include "support/recordinggfxserver.h"

namespace PropTest
{
// Shared by all Listener instances and filled in the order the messages arrive. SetUp and TakeLog
// empty it, so a check sees just what came in since the previous TakeLog.
std::vector<std::string> Log;

std::string
Pos(const matrix44& m)
{
    char buf[64];
    snprintf(buf, sizeof(buf), "(%g %g %g)", m.m[3][0], m.m[3][1], m.m[3][2]);
    return buf;
}

/// logs the transform and state messages its entity gets
class Listener : public Game::Property
{
    FoundationDeclareClass(Listener);
public:
    // Registers the same three ids that HandleMessage tells apart; a new kind of log entry needs a
    // line in both methods.
    void SetupAcceptedMessages() override
    {
        this->RegisterMessage(Message::UpdateTransform::Id);
        this->RegisterMessage(Message::SetTransform::Id);
        this->RegisterMessage(Message::InternalSwitchActiveState::Id);
        Game::Property::SetupAcceptedMessages();
    }
    // The casts are unchecked, so each one relies on the CheckId before it. An entry is a tag plus
    // its payload, such as "Update(1 2 3)" or "Internal:open"; other messages leave no entry.
    void HandleMessage(Message::Msg* msg) override
    {
        if (msg->CheckId(Message::UpdateTransform::Id))
            Log.push_back("Update" + Pos(static_cast<Message::UpdateTransform*>(msg)->GetMatrix()));
        else if (msg->CheckId(Message::SetTransform::Id))
            Log.push_back("Set" + Pos(static_cast<Message::SetTransform*>(msg)->GetMatrix()));
        else if (msg->CheckId(Message::InternalSwitchActiveState::Id))
            Log.push_back(std::string("Internal:") + static_cast<Message::InternalSwitchActiveState*>(msg)->GetStateName().Get());
    }
};
FoundationImplementClass(PropTest::Listener, Game::Property);

/// physics bodies as the graphics utilities see them
struct Body : public Util::GfxPhysicsBody
{
    // translate adds to what the matrix already holds, here the identity. Tests that later
    // translate a body therefore shift it: (2 0 0) moved by (0 0 3) becomes (2 0 3).
    Body(const char* link, const vector3& at) : link(link) { this->now.translate(at); }
    // Only the model link has a name, and it is given relative to the graphics resource, as in
    // "model/lid" for props/barrel. Other link types answer with an empty string.
    zString GetLinkName(LinkType t) const override { return t == ModelLink ? zString(this->link.c_str()) : zString(); }
    matrix44 GetTransform() const override { return this->now; }
    // With the identity as the initial transform, the tests can expect a graphics entity at
    // exactly the position of its body.
    matrix44 GetInitialTransform() const override { return matrix44(); }
    std::string link;
    matrix44 now;
};

// Owns its bodies, so the raw pointers from GetBodyAt last as long as the composite does. It
// reports zero shapes, which leaves no valid index for GetShapeBoundingBox.
struct Composite : public Util::GfxPhysicsComposite
{
    zString GetName() const override { return "c"; }
    bool IsRagdoll() const override { return false; }
    matrix44 GetTransform() const override { return this->transform; }
    int GetNumBodies() const override { return (int)this->bodies.size(); }
    Util::GfxPhysicsBody* GetBodyAt(int i) const override { return this->bodies[i].get(); }
    int GetNumShapes() const override { return 0; }
    bbox3 GetShapeBoundingBox(int) const override { return bbox3(); }
    std::vector<std::unique_ptr<Body>> bodies;
    matrix44 transform;
};

// names and states run in parallel: an index found in names is used unchecked in states, so both
// must be filled to the same length. The composites are not owned; they are locals of the tests.
struct PhysicsEntity : public Util::GfxPhysicsStateEntity
{
    Util::GfxPhysicsComposite* GetComposite() const override { return this->main; }
    matrix44 GetTransform() const override { return matrix44(); }
    // Returns the first match, or -1 for a name that is not listed. With names { "closed", "open"
    // }, "open" gives 1 and so the second composite, while "opening" gives -1.
    int FindStateIndex(const zString& s) const override
    {
        for (size_t i = 0; i < this->names.size(); i++)
            if (this->names[i] == s.Get()) return (int)i;
        return -1;
    }
    Util::GfxPhysicsComposite* GetStateComposite(int i) const override { return this->states[i]; }
    Util::GfxPhysicsComposite* main = 0;
    std::vector<std::string> names;
    std::vector<Util::GfxPhysicsComposite*> states;
};

/// a physics property whose physics entity is a test double
class FakePhysicsProperty : public Properties::AbstractPhysicsProperty
{
    FoundationDeclareClass(FakePhysicsProperty);
public:
    // Hands a test's PhysicsEntity to the property, which is created without arguments. It is read
    // when physics is enabled, so it must be set before OnActivate; tests put it back to 0 so that
    // a later property does not pick up their local.
    static PhysicsEntity* next;
    // The double is stored before the base class runs, so GetGfxPhysicsEntity already answers with
    // it during the base call.
    void EnablePhysics() override
    {
        this->physics = next;
        Properties::AbstractPhysicsProperty::EnablePhysics();
    }
    Util::GfxPhysicsEntity* GetGfxPhysicsEntity() const override { return this->physics; }
    Util::GfxPhysicsStateEntity* GetGfxPhysicsStateEntity() const override
    {
        // An entity without state names counts as plain physics: this returns null while
        // GetGfxPhysicsEntity still returns the double.
        return this->physics && !this->physics->names.empty() ? this->physics : 0;
    }
    PhysicsEntity* physics = 0;
};
PhysicsEntity* FakePhysicsProperty::next = 0;
FoundationImplementClass(PropTest::FakePhysicsProperty, Properties::AbstractPhysicsProperty);

// Builds a small world for each test: servers, a graphics level, a game clock and three resources.
// Tests create entities with Make, drive them with the message helpers and the clock, and compare
// names, positions and the log as strings.
class Props : public TestSupport::KernelFixture
{
protected:
    // The base class comes first because the servers and nodes below are created through this->ks.
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        Log.clear();
        this->ks->New("zvariableserver", "/sys/servers/variable");
        this->ks->New("zresourceserver", "/sys/servers/resource");
        TestSupport::RecordingGfxServer::Install(this->ks);
        this->server = Graphics::Server::Create();
        this->resources = Graphics::ResourceManager::Create();
        this->resources->Open();
        this->level = Graphics::Level::Create();
        this->level->SetRootCell(Graphics::BuildQuadTreeCells(bbox3(vector3(0, 0, 0), vector3(100, 100, 100)), 2));
        // The graphics properties reach the level through this global and are not handed it, which
        // is why one test can take graphics away just by setting it to 0.
        Util::GfxLevel::Set(this->level);
        this->time = Game::GameTimeSource::Create();
        // a barrel of two segments
        this->Node("/res/gfx/props/barrel");
        this->Node("/res/gfx/props/barrel/model");
        // Only lid and hoop get the hint, and they are the nodes that GraphicsProperty turns into
        // separate entities. The crate has no hinted node and comes out as one entity.
        this->Node("/res/gfx/props/barrel/model/lid")->AddHints(4);
        this->Node("/res/gfx/props/barrel/model/hoop")->AddHints(4);
        // a gate: closed, opening (2 s) and open
        this->Node("/res/gfx/doors/gate");
        this->Node("/res/gfx/doors/gate/model");
        // The entry names the transition state first and the target second: switching from closed
        // to open enters opening, stays there for its osTransitionTime, then enters open.
        this->State("/res/gfx/doors/gate/model/closed")->SetAttr("osTransitions", zVariant("opening > open"));
        this->State("/res/gfx/doors/gate/model/opening")->SetAttr("osTransitionTime", zVariant(2.0f));
        this->State("/res/gfx/doors/gate/model/open");
        this->Node("/res/gfx/props/crate");
    }
    // Takes the world down from the entities towards the servers. Entities still active are
    // deactivated while level, clock and resources exist; the check skips those a test has already
    // deactivated.
    void TearDown() override
    {
        for (auto& e : this->entities)
            if (e->IsActive())
                e->OnDeactivate();
        this->entities.clear();
        this->time = 0;
        // The global is cleared before the level it refers to is emptied and released.
        Util::GfxLevel::Set(0);
        this->level->SetRootCell(0);
        this->level = 0;
        this->resources->Close();
        this->resources = 0;
        this->server = 0;
        TestSupport::KernelFixture::TearDown();
    }
    zTransformNode* Node(const char* path) { return (zTransformNode*)this->ks->New("ztransformnode", path); }
    // The osStateObject attribute is what marks a node as a state. A resource with no such node,
    // like the crate, is treated as having a single state.
    zTransformNode* State(const char* path)
    {
        zTransformNode* n = this->Node(path);
        n->SetAttr("osStateObject", zVariant(1));
        return n;
    }
    /// an entity over a one-row table of its own; not activated
    Game::Entity* Make(const char* graphics, std::initializer_list<Ptr<Game::Property>> props,
                       Game::Entity::EntityPool pool = Game::Entity::LivePool)
    {
        // Each entity gets its own table, so attributes written by one test entity cannot show up
        // in another. Columns are declared between the Begin and End calls, before the row is
        // added.
        Ptr<Attr::AttributeTable> t = Attr::AttributeTable::Create();
        t->BeginAddColumns();
        for (const Attr::AttributeDefinition* d : { &Attr::Graphics, &Attr::Transform, &Attr::EntityTriggerRadius, &Attr::State,
                                                    &Attr::StateBaseTransform, &Attr::StateBaseTransformSet })
            t->AddColumn(*d);
        t->EndAddColumns();
        const int row = t->AddRow();
        t->SetString(Attr::Graphics, row, graphics);
        // This is the radius the state tests expect back once a transition is over.
        t->SetFloat(Attr::EntityTriggerRadius, row, 5.0f);
        Ptr<Game::Entity> e = Game::Entity::Create();
        e->SetCategory("Thing");
        e->SetEntityPool(pool);
        e->SetAttrTable(t);
        e->SetAttrTableRowIndex(row);
        // Properties are attached in the order of the list, and the tests depend on it: it settles
        // which property is activated first and which hears a message first.
        for (const Ptr<Game::Property>& p : props)
            e->AttachProperty(p);
        // The fixture keeps the reference and the caller gets a raw pointer, valid until TearDown
        // clears the vector.
        this->entities.push_back(e);
        return e.get();
    }
    static void Send(Game::Entity* e, const Ptr<Message::Msg>& m) { e->SendSync(m); }
    // The matrix starts as the identity, so the target is an absolute position and not a step.
    // With set the entity gets SetTransform, as a request to move; without it UpdateTransform is
    // sent directly, as if the move had already happened.
    static void Move(Game::Entity* e, const vector3& to, bool set = true)
    {
        matrix44 m;
        m.translate(to);
        if (set)
        {
            Ptr<Message::SetTransform> msg = Message::SetTransform::Create();
            msg->SetMatrix(m);
            e->SendSync(msg);
        }
        else
        {
            Ptr<Message::UpdateTransform> msg = Message::UpdateTransform::Create();
            msg->SetMatrix(m);
            e->SendSync(msg);
        }
    }
    static void Switch(Game::Entity* e, const char* state)
    {
        Ptr<Message::SwitchActiveState> msg = Message::SwitchActiveState::Create();
        msg->SetStateName(state);
        e->SendSync(msg);
    }
    // The answer travels back inside the message. If no property handles it, the name keeps its
    // initial empty value, so an entity without a state property yields "".
    static std::string ActiveState(Game::Entity* e)
    {
        Ptr<Message::GetActiveState> msg = Message::GetActiveState::Create();
        e->SendSync(msg);
        return msg->GetStateName().Get();
    }
    // As with ActiveState, an unanswered message yields an empty array. The result is a copy
    // holding references, so tests can still look at the graphics entities after the game entity
    // has dropped them.
    static Util::Array<Ptr<Graphics::Entity>> GfxEntities(Game::Entity* e)
    {
        Ptr<Message::GfxGetGraphicsEntities> msg = Message::GfxGetGraphicsEntities::Create();
        e->SendSync(msg);
        return msg->GetEntities();
    }
    // Joins the resource names with spaces in array order, so one comparison checks count, order
    // and identity. onlyInLevel keeps just the entities that sit in a cell of the level.
    static std::string Names(const Util::Array<Ptr<Graphics::Entity>>& a, bool onlyInLevel = false)
    {
        std::string s;
        for (int i = 0; i < a.Size(); i++)
            if (!onlyInLevel || a[i]->GetCell())
                s += std::string(s.empty() ? "" : " ") + a[i]->GetResourceName().Get();
        return s;
    }
    // Reading also empties the log. A result of "" therefore proves that no logged message arrived
    // since the last call.
    static std::string TakeLog()
    {
        std::string s;
        for (auto& l : Log)
            s += (s.empty() ? "" : " ") + l;
        Log.clear();
        return s;
    }
    // UpdateTime wants a time step, so the absolute time is turned into a difference: going from
    // At(10.0) to At(11.9) passes 1.9.
    void At(double t) { this->time->UpdateTime(t - this->time->GetTime()); }

    Ptr<Graphics::Server> server;
    Ptr<Graphics::ResourceManager> resources;
    Ptr<Graphics::Level> level;
    Ptr<Game::GameTimeSource> time;
    std::vector<Ptr<Game::Entity>> entities;
};
} // namespace PropTest

// kept to this file: the test files are compiled in batches
namespace properties_test
{

using namespace PropTest;

TEST_F(Props, SetTransformBecomesOneUpdateForEveryProperty)
{
    Ptr<Listener> listener = Listener::Create();
    // The listener is second on purpose. The transformable property handles SetTransform first and
    // sends UpdateTransform from within, so "Update" is logged before the listener sees the "Set"
    // that caused it.
    Game::Entity* e = this->Make("", { Properties::TransformableProperty::Create(), listener.get() });
    e->OnActivate();
    Move(e, vector3(1, 2, 3));
    // the notice goes out from inside the transformable property's handler
    EXPECT_EQ("Update(1 2 3) Set(1 2 3)", TakeLog());
    EXPECT_EQ("(1 2 3)", Pos(e->GetTransform()));
    EXPECT_EQ("(0 0 0)", Pos(e->GetMatrix44(Attr::Transform))) << "written back on save only";
    e->OnSave();
    EXPECT_EQ("(1 2 3)", Pos(e->GetMatrix44(Attr::Transform)));
    // A direct UpdateTransform moves the entity too, but yields no "Set" entry.
    Move(e, vector3(4, 0, 0), false);
    EXPECT_EQ("Update(4 0 0)", TakeLog());
    EXPECT_EQ("(4 0 0)", Pos(e->GetTransform()));

    // an entity without graphics or state properties answers empty
    EXPECT_EQ(0, GfxEntities(e).Size());
    EXPECT_EQ("", ActiveState(e));
}

TEST_F(Props, GraphicsFollowSegmentsVisibilityAndActivation)
{
    Ptr<Properties::GraphicsProperty> gfx = Properties::GraphicsProperty::Create();
    Game::Entity* e = this->Make("props/barrel", { Properties::TransformableProperty::Create(), gfx.get() });
    matrix44 start;
    start.translate(vector3(10, 0, 10));
    // The attribute is written before activation, because that is when the graphics entities take
    // their start position from it.
    e->SetMatrix44(Attr::Transform, start);
    e->OnActivate();
    // These references outlive the deactivation below, which allows the old entities to be asked
    // whether they are still active.
    Util::Array<Ptr<Graphics::Entity>> parts = GfxEntities(e);
    EXPECT_EQ("props/barrel/model/lid props/barrel/model/hoop", Names(parts)) << "one per segment, in order";
    for (int i = 0; i < parts.Size(); i++)
    {
        EXPECT_TRUE(parts[i]->IsActive());
        EXPECT_EQ("(10 0 10)", Pos(parts[i]->GetTransform()));
    }
    Move(e, vector3(20, 0, 5));
    EXPECT_EQ("(20 0 5)", Pos(parts[1]->GetTransform()));

    Ptr<Message::GfxSetVisible> vis = Message::GfxSetVisible::Create();
    vis->SetVisible(false);
    Send(e, vis);
    EXPECT_FALSE(parts[0]->GetVisible() || parts[1]->GetVisible());
    vis->SetVisible(true);
    Send(e, vis);
    EXPECT_TRUE(parts[0]->GetVisible() && parts[1]->GetVisible());

    // a fresh activation makes fresh entities; the old ones are out of the level
    e->OnDeactivate();
    EXPECT_FALSE(parts[0]->IsActive() || parts[1]->IsActive());
    EXPECT_EQ(0, gfx->GetGraphicsEntities().Size());
    Game::Entity* again = this->Make("props/crate", { Properties::GraphicsProperty::Create() });
    again->OnActivate();
    EXPECT_EQ("props/crate", Names(GfxEntities(again))) << "no segments: the whole resource";
}

TEST_F(Props, PhysicsBeforeGraphicsMakesTheBodiesDriveTheGraphics)
{
    Composite c;
    // The links match the two segments of the barrel by name, in the same order, so parts[1]
    // belongs to the hoop body.
    c.bodies.emplace_back(new Body("model/lid", vector3(0, 1, 0)));
    c.bodies.emplace_back(new Body("model/hoop", vector3(2, 0, 0)));
    PhysicsEntity pe;
    pe.main = &c;
    FakePhysicsProperty::next = &pe;

    Ptr<FakePhysicsProperty> phys = FakePhysicsProperty::Create();
    // Physics is listed first, so its double is in place when the graphics property is activated
    // and looks for bodies.
    Game::Entity* e = this->Make("props/barrel", { phys.get(), Properties::GraphicsProperty::Create() });
    e->OnActivate();
    Util::Array<Ptr<Graphics::Entity>> parts = GfxEntities(e);
    ASSERT_EQ(2, parts.Size());
    EXPECT_EQ("(2 0 0)", Pos(parts[1]->GetTransform()));
    // Adds to the body's (2 0 0) and gives (2 0 3). The Move after it only triggers the update;
    // its (50 0 50) must not appear in the result.
    c.bodies[1]->now.translate(vector3(0, 0, 3));
    Move(e, vector3(50, 0, 50));
    EXPECT_EQ("(2 0 3)", Pos(parts[1]->GetTransform())) << "the body decides, not the matrix";

    // disabled physics moves nothing; the direct call moves to the matrix
    phys->SetEnabled(false);
    // The body is now at (2 0 6). The graphics staying at (2 0 3) shows that neither the body nor
    // the matrix is followed while physics is disabled.
    c.bodies[1]->now.translate(vector3(0, 0, 3));
    Move(e, vector3(50, 0, 50));
    EXPECT_EQ("(2 0 3)", Pos(parts[1]->GetTransform()));
    Properties::GraphicsProperty* gfx =
        static_cast<Properties::GraphicsProperty*>(e->FindProperty(Properties::GraphicsProperty::RTTI));
    matrix44 m;
    m.translate(vector3(7, 7, 7));
    gfx->UpdateTransform(m, true);
    EXPECT_EQ("(7 7 7)", Pos(parts[0]->GetTransform()));
    phys->SetEnabled(true);

    // graphics first: physics is not enabled yet, the segments are used
    Game::Entity* late = this->Make("props/barrel", { Properties::GraphicsProperty::Create(), FakePhysicsProperty::Create() });
    late->OnActivate();
    EXPECT_EQ("props/barrel/model/lid props/barrel/model/hoop", Names(GfxEntities(late)));
    // The lid body stands at (0 1 0), so (0 0 0) shows that the entity's own transform was used.
    EXPECT_EQ("(0 0 0)", Pos(GfxEntities(late)[0]->GetTransform()));
    FakePhysicsProperty::next = 0;
}

TEST_F(Props, SimpleGraphicsHasOneEntityAndNoVisibilityMessage)
{
    // The property is kept in a variable because it does not answer GfxGetGraphicsEntities; its
    // entity can only be reached through the property itself.
    Ptr<Properties::SimpleGraphicsProperty> simple = Properties::SimpleGraphicsProperty::Create();
    Game::Entity* e = this->Make("props/crate", { simple.get() });
    e->OnActivate();
    ASSERT_TRUE(simple->HasGraphicsEntity());
    // Holds a reference past OnDeactivate, so the released entity can still be checked.
    Ptr<Graphics::Entity> g = simple->GetGraphicsEntity();
    EXPECT_TRUE(g->IsActive());
    Move(e, vector3(3, 0, 0), false);
    EXPECT_EQ("(3 0 0)", Pos(g->GetTransform()));
    EXPECT_FALSE(simple->AcceptsMessage(Message::GfxSetVisible::Id));
    EXPECT_EQ(0, GfxEntities(e).Size());
    e->OnDeactivate();
    EXPECT_FALSE(g->IsActive());
    EXPECT_FALSE(simple->HasGraphicsEntity());
}

TEST_F(Props, EmptyGraphicsResourceIsReportedNotFatal)
{
    // Must exist before the entities are activated, or the message would be printed with nobody
    // recording it.
    FrameworkTest::PrintCapture capture;
    Game::Entity* a = this->Make("", { Properties::GraphicsProperty::Create() });
    Game::Entity* b = this->Make("", { Properties::SimpleGraphicsProperty::Create() });
    Game::Entity* c = this->Make("", { Properties::StateProperty::Create(), Properties::StateGraphicsProperty::Create() });
    for (Game::Entity* e : { a, b, c })
    {
        e->OnActivate();
        e->OnStart();
        Move(e, vector3(1, 0, 0), false);
        EXPECT_EQ(0, GfxEntities(e).Size());
        e->OnDeactivate();
    }
    // One hit anywhere in the text is enough, so this does not tell which of the three entities
    // reported.
    EXPECT_NE(std::string::npos, capture.Text().find("no graphics resource")) << capture.Text();
}

TEST_F(Props, StateTimelineThroughATransition)
{
    Ptr<Properties::StateGraphicsProperty> gfx = Properties::StateGraphicsProperty::Create();
    // the state property comes first, so that it hears the state nodes
    Game::Entity* e = this->Make("doors/gate", { Properties::StateProperty::Create(), gfx.get(), Listener::Create() });
    // State and transform are set as a loaded save would have them, before activation; OnActivate
    // and OnStart then enter that state.
    e->SetString(Attr::State, "closed");
    matrix44 base;
    base.translate(vector3(4, 0, 4));
    e->SetMatrix44(Attr::Transform, base);
    // Starting at 10 and not at 0 shows that the transition time counts from the switch: 2 seconds
    // from here end at 12.
    this->At(10.0);
    e->OnActivate();
    e->OnStart();
    EXPECT_EQ("Internal:closed Set(4 0 4)", TakeLog()) << "the saved state, at the base transform";
    EXPECT_EQ("doors/gate/model/closed", Names(GfxEntities(e), true)) << "only the active state is in the level";
    EXPECT_TRUE(e->GetBool(Attr::StateBaseTransformSet));
    EXPECT_EQ("(4 0 4)", Pos(e->GetMatrix44(Attr::StateBaseTransform)));

    Switch(e, "open");
    EXPECT_EQ("Internal:opening", TakeLog()) << "a transition state moves nothing";
    // The trigger radius is widened for the length of the transition, and the attribute keeps the
    // 5 that is restored at its end.
    EXPECT_FLOAT_EQ(10000.0f, e->GetEntityTriggerRadius());
    EXPECT_EQ("opening", ActiveState(e));
    EXPECT_EQ("doors/gate/model/opening", Names(GfxEntities(e), true));
    e->OnSave();
    EXPECT_STREQ("open", e->GetString(Attr::State).Get()) << "a save resumes in the target";

    this->At(11.9);
    // Transitions advance in OnBeginFrame, not when the clock moves. Only 1.9 of the 2 seconds
    // have passed, so nothing changes yet.
    e->OnBeginFrame();
    EXPECT_EQ("", TakeLog());
    EXPECT_EQ("doors/gate/model/opening", Names(GfxEntities(e), true));

    // Exactly 2 seconds after the switch already counts as finished. The target state brings the
    // "Set" to the base transform that the transition state left out.
    this->At(12.0);
    e->OnBeginFrame();
    EXPECT_EQ("Internal:open Set(4 0 4)", TakeLog());
    EXPECT_FLOAT_EQ(5.0f, e->GetEntityTriggerRadius());
    EXPECT_EQ("open", ActiveState(e));
    EXPECT_EQ("doors/gate/model/open", Names(GfxEntities(e), true));
    // Sorted by name, "open" comes before "opening", whatever order the nodes were created in.
    EXPECT_EQ("doors/gate/model/closed doors/gate/model/open doors/gate/model/opening", Names(GfxEntities(e)))
        << "every state's entities, by state name";

    // the same state again only restores the radius
    e->SetEntityTriggerRadius(7.0f);
    Switch(e, "open");
    EXPECT_EQ("", TakeLog());
    EXPECT_FLOAT_EQ(5.0f, e->GetEntityTriggerRadius());
}

TEST_F(Props, UnknownStatesAndBrokenTransitionsChangeNothing)
{
    this->Node("/res/gfx/doors/hatch");
    this->Node("/res/gfx/doors/hatch/model");
    // Entries are separated by semicolons, and the spaces around the arrow are optional. The last
    // two have no arrow, so they are reported and skipped without spoiling the first one.
    this->State("/res/gfx/doors/hatch/model/shut")->SetAttr("osTransitions", zVariant("lifting>up;broken;a b c"));
    this->State("/res/gfx/doors/hatch/model/lifting")->SetAttr("osTransitionTime", zVariant(1.0f));
    this->State("/res/gfx/doors/hatch/model/up");
    Ptr<Properties::StateProperty> state = Properties::StateProperty::Create();
    Ptr<Properties::StateGraphicsProperty> gfx = Properties::StateGraphicsProperty::Create();
    Game::Entity* e = this->Make("doors/hatch", { state.get(), gfx.get(), Listener::Create() });
    // Recording starts before activation so that the complaints about the bad entries are caught.
    FrameworkTest::PrintCapture capture;
    e->OnActivate();
    e->OnStart();
    EXPECT_NE(std::string::npos, capture.Text().find("'broken'")) << capture.Text();
    EXPECT_NE(std::string::npos, capture.Text().find("'a b c'"));
    // no saved state: the first state by name is shown, none is active
    EXPECT_EQ("lifting", std::string(gfx->GetShownState().Get()));
    EXPECT_EQ("", std::string(state->GetActiveState().Get()));
    EXPECT_EQ("", TakeLog());

    // With no active state there is no transition to look up, so shut is entered at once. From
    // shut, the good entry leads to up by way of lifting.
    Switch(e, "shut");
    Switch(e, "up");
    EXPECT_EQ("Internal:shut Set(0 0 0) Internal:lifting", TakeLog()) << "the good entry still works";
    // an unknown state does not strand the entity in its transition
    Switch(e, "nowhere");
    EXPECT_EQ("", TakeLog());
    EXPECT_TRUE(state->IsInTransition());
    EXPECT_FLOAT_EQ(10000.0f, e->GetEntityTriggerRadius());
    // The clock still stood at 0 when lifting began, so its one second ends here. The refused
    // switch has neither cancelled nor restarted it.
    this->At(1.0);
    e->OnBeginFrame();
    EXPECT_EQ("Internal:up Set(0 0 0)", TakeLog());
    EXPECT_EQ("up", ActiveState(e));
    EXPECT_EQ("up", std::string(gfx->GetShownState().Get()));

    Ptr<Message::ContainsState> contains = Message::ContainsState::Create();
    // Set to true beforehand, so a handler that wrote false for the empty name would be noticed.
    contains->SetContained(true);
    Send(e, contains);
    EXPECT_TRUE(contains->GetContained()) << "an empty name leaves the answer alone";
    for (const char* name : { "lifting", "nowhere" })
    {
        contains->SetStateName(name);
        // The message is reused, so the flag is reset each time; otherwise the true answer for
        // "lifting" could pass for one about "nowhere". Transition states count as contained.
        contains->SetContained(false);
        Send(e, contains);
        EXPECT_EQ(std::string(name) == "lifting", contains->GetContained()) << name;
    }
}

TEST_F(Props, SleepingEntityOnlyRecordsTheState)
{
    Ptr<Properties::StateProperty> state = Properties::StateProperty::Create();
    // Same gate as in the timeline test, but in the sleeping pool: the switch sends no message to
    // the listener and the attribute holds the new state without a call to OnSave.
    Game::Entity* e = this->Make("doors/gate", { state.get(), Listener::Create() }, Game::Entity::SleepingPool);
    e->OnActivate();
    e->OnStart();
    Switch(e, "open");
    EXPECT_EQ("", TakeLog());
    EXPECT_STREQ("open", e->GetString(Attr::State).Get());
    EXPECT_EQ("open", std::string(state->GetActiveState().Get()));
}

TEST_F(Props, StateGraphicsShowOneStateAndFollowStateBodies)
{
    // a resource without state nodes has the one state "default"
    Game::Entity* crate = this->Make("props/crate", { Properties::StateProperty::Create(), Properties::StateGraphicsProperty::Create() });
    crate->OnActivate();
    EXPECT_EQ("props/crate", Names(GfxEntities(crate), true));

    // the gate's "open" state has a body of its own
    Composite open;
    // The link names the state node relative to doors/gate, which ties this body to the graphics
    // of the open state.
    open.bodies.emplace_back(new Body("model/open", vector3(0, 0, 6)));
    Composite closed;
    PhysicsEntity pe;
    pe.main = &closed;
    // The opening state is left out, so the double has no composite for it. The closed composite
    // has no bodies and also serves as the main one.
    pe.names = { "closed", "open" };
    pe.states = { &closed, &open };
    FakePhysicsProperty::next = &pe;
    Ptr<Properties::StateGraphicsProperty> gfx = Properties::StateGraphicsProperty::Create();
    // Physics has to come before graphics here as well, so that the state composites are found on
    // activation.
    Game::Entity* e = this->Make("doors/gate",
                                 { Properties::StateProperty::Create(), FakePhysicsProperty::Create(), gfx.get() });
    e->SetString(Attr::State, "open");
    e->OnActivate();
    e->OnStart();
    FakePhysicsProperty::next = 0;
    EXPECT_EQ("open", std::string(gfx->GetShownState().Get()));
    Util::Array<Ptr<Graphics::Entity>> shown = gfx->GetStates()["open"];
    ASSERT_EQ(1, shown.Size());
    // The body goes from (0 0 6) to (1 0 6), and that is where the graphics must end up despite
    // the move to (30 0 30).
    open.bodies[0]->now.translate(vector3(1, 0, 0));
    Move(e, vector3(30, 0, 30), false);
    EXPECT_EQ("(1 0 6)", Pos(shown[0]->GetTransform())) << "the body, not the matrix";

    // hiding takes every state out of the level; showing brings back the shown one
    Ptr<Message::GfxSetVisible> vis = Message::GfxSetVisible::Create();
    vis->SetVisible(false);
    Send(e, vis);
    EXPECT_EQ("", Names(GfxEntities(e), true));
    vis->SetVisible(true);
    Send(e, vis);
    EXPECT_EQ("doors/gate/model/open", Names(GfxEntities(e), true));
    EXPECT_TRUE(shown[0]->GetVisible());
    e->OnDeactivate();
    EXPECT_FALSE(shown[0]->IsActive());
    EXPECT_EQ(0, gfx->GetStates().Size());
}

// Needs no fixture, since the classes are only created and never activated. The names are plain
// strings, so renaming a class without changing its users fails here and not when a blueprint is
// loaded.
TEST(PropertyNames, BlueprintsNameThePropertiesByClass)
{
    for (const char* name : { "Properties::TransformableProperty", "Properties::AbstractPhysicsProperty",
                              "Properties::AbstractGraphicsProperty", "Properties::GraphicsProperty",
                              "Properties::SimpleGraphicsProperty", "Properties::StateProperty",
                              "Properties::StateGraphicsProperty", "Properties::EnvironmentGraphicsProperty",
                              "Properties::EnvironmentCollideProperty", "Properties::PickingProperty",
                              "Properties::MouseGripperProperty", "Properties::PointNClickInputProperty",
                              "Properties::NavigationBlockadeProperty", "Properties::StateNaviBlockadeProperty",
                              "Properties::AmbienceBubbleProperty", "Properties::PostEffectProperty",
                              "Properties::OffscreenRenderProperty" })
    {
        // Stops the test at a missing class before Create is asked for it.
        ASSERT_TRUE(Foundation::Factory::Instance()->ClassExists(name)) << name;
        Ptr<Foundation::RefCounted> p = Foundation::Factory::Instance()->Create(name);
        EXPECT_TRUE(p->IsA(Game::Property::RTTI)) << name;
    }
}

TEST_F(Props, WorldWithoutGraphicsLevelGetsNoGraphics)
{
    // Undoes just this part of SetUp; servers, resources and clock stay, so the missing level is
    // the only difference from the other tests.
    Util::GfxLevel::Set(0);
    Game::Entity* a = this->Make("props/barrel", { Properties::GraphicsProperty::Create() });
    Game::Entity* b = this->Make("doors/gate", { Properties::StateProperty::Create(), Properties::StateGraphicsProperty::Create() });
    Game::Entity* c = this->Make("props/crate", { Properties::SimpleGraphicsProperty::Create() });
    Ptr<Message::GfxSetVisible> vis = Message::GfxSetVisible::Create();
    for (Game::Entity* e : { a, b, c })
    {
        e->OnActivate();
        e->OnStart();
        // Runs each entity through its whole life, messages included, because every step has to
        // cope with graphics entities that were not created.
        Send(e, vis);
        Move(e, vector3(1, 0, 0), false);
        EXPECT_EQ(0, GfxEntities(e).Size());
        e->OnDeactivate();
    }
    Util::GfxLevel::Set(this->level);
}

}  // namespace properties_test
