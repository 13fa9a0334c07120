//------------------------------------------------------------------------------
//  The physics and state physics properties over a real physics level:
//  the transform protocol through the physics entity, the published moves,
//  collide categories from data, and state composites following states.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "physicsfixture.h"
#include "printcapture.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/message/entitymessages.h"
#include "framework/message/getphysicsentity.h"
#include "framework/message/movemessages.h"
#include "framework/physics/entity.h"
#include "framework/physics/shape.h"
#include "framework/physics/stateentity.h"
#include "framework/properties/physicsproperty.h"

namespace PhysPropTest
{
// The num attributes state how many elements follow: one body, one shape, no joints or meshes.
const char* const CrateXml = "<Physics><Composite name=\"crate\" numBodies=\"1\" numJoints=\"0\" numMeshes=\"0\">"
                             "<RigidBody name=\"box\" numShapes=\"1\">"
                             "<BoxShape pos=\"0 0 0\" rot=\"0 0 0 1\" size=\"1 1 1\" mat=\"Wood\"/>"
                             "</RigidBody></Composite></Physics>";
// The composite names double as state names. Both hold one body called "lid", flat when closed and
// upright, one unit higher, when open, so a switch of state replaces the composite as a whole.
const char* const HatchXml = "<Physics>"
                             "<Composite name=\"closed\" numBodies=\"1\" numJoints=\"0\" numMeshes=\"0\">"
                             "<RigidBody name=\"lid\" numShapes=\"1\">"
                             "<BoxShape pos=\"0 0 0\" rot=\"0 0 0 1\" size=\"2 0.2 2\" mat=\"Wood\"/></RigidBody></Composite>"
                             "<Composite name=\"open\" numBodies=\"1\" numJoints=\"0\" numMeshes=\"0\">"
                             "<RigidBody name=\"lid\" numShapes=\"1\">"
                             "<BoxShape pos=\"0 1 0\" rot=\"0 0 0 1\" size=\"0.2 2 2\" mat=\"Wood\"/></RigidBody></Composite>"
                             "</Physics>";

// Shared by the listeners of this file and outlives a single test, so SetUp clears it and tests
// clear it again between phases they count separately.
std::vector<std::string> Log;

/// logs the transform notices of its entity
class Listener : public Game::Property
{
    FoundationDeclareClass(Listener);
public:
    void SetupAcceptedMessages() override
    {
        this->RegisterMessage(Message::UpdateTransform::Id);
        Game::Property::SetupAcceptedMessages();
    }
    void HandleMessage(Message::Msg* msg) override
    {
        // Other message types are ignored. The matrix is copied into a member, so a test can look
        // at it after the message is gone.
        if (msg->CheckId(Message::UpdateTransform::Id))
        {
            const matrix44& m = static_cast<Message::UpdateTransform*>(msg)->GetMatrix();
            this->last = m;
            Log.push_back("Update");
        }
    }
    matrix44 last;
};
FoundationImplementClass(PhysPropTest::Listener, Game::Property);

// Builds game entities from a one-row attribute table and keeps them until the test ends. The
// static helpers talk to the properties through messages, the same way other game code would,
// rather than through the property objects.
class PhysProps : public PhysicsTest::Fixture
{
protected:
    void SetUp() override
    {
        // The base runs first, as it sets up the folder that Write fills and the assigns the
        // physics files are found through.
        PhysicsTest::Fixture::SetUp();
        Log.clear();
        this->Write("physics/crate.xml", CrateXml);
        this->Write("physics/hatch.xml", HatchXml);
    }
    void TearDown() override
    {
        // Entities have to leave the level while it still exists, and the base TearDown releases
        // level and server. Tests that already deactivated an entity are covered by the IsActive
        // check.
        for (auto& e : this->entities)
            if (e->IsActive())
                e->OnDeactivate();
        this->entities.clear();
        PhysicsTest::Fixture::TearDown();
    }
    /// an entity over a one-row table; with a "Physics" column unless physics is null
    Game::Entity* Make(const char* physics, const char* category, std::initializer_list<Ptr<Game::Property>> props)
    {
        // The table is filled before any property is attached, and activation is left to the
        // caller. Passing null for physics leaves the column out, while "" adds the column with an
        // empty value; the two are separate cases for the property.
        Ptr<Attr::AttributeTable> t = Attr::AttributeTable::Create();
        t->BeginAddColumns();
        t->AddColumn(Attr::Transform);
        t->AddColumn(Attr::VelocityVector);
        t->AddColumn(Attr::PhysicCategory);
        if (physics)
            t->AddColumn(Attr::Physics);
        t->EndAddColumns();
        const int row = t->AddRow();
        if (physics)
            t->SetString(Attr::Physics, row, physics);
        t->SetString(Attr::PhysicCategory, row, category);
        // The entity starts at height 10, which lets a test tell a transform taken from the
        // attributes from an identity matrix.
        matrix44 m;
        m.translate(vector3(0, 10, 0));
        t->SetMatrix44(Attr::Transform, row, m);
        Ptr<Game::Entity> e = Game::Entity::Create();
        e->SetCategory("Thing");
        e->SetAttrTable(t);
        e->SetAttrTableRowIndex(row);
        for (const Ptr<Game::Property>& p : props)
            e->AttachProperty(p);
        // This reference keeps the entity alive, so the raw pointer returned stays valid until
        // TearDown clears the list.
        this->entities.push_back(e);
        return e.get();
    }
    static Physics::Entity* PhysicsOf(Game::Entity* e)
    {
        // SendSync has run the handlers by the time it returns, so the answer can be read at once.
        // With no physics entity to hand over, the result is null.
        Ptr<Message::GetPhysicsEntity> msg = Message::GetPhysicsEntity::Create();
        e->SendSync(msg);
        return msg->GetEntity();
    }
    static void SetTransformTo(Game::Entity* e, const vector3& pos)
    {
        // Goes through the SetTransform message and not the entity's own attribute, so a physics
        // property gets the chance to move its body.
        matrix44 m;
        m.translate(pos);
        Ptr<Message::SetTransform> msg = Message::SetTransform::Create();
        msg->SetMatrix(m);
        e->SendSync(msg);
    }
    std::vector<Ptr<Game::Entity>> entities;
};
} // namespace PhysPropTest

using namespace PhysPropTest;

// Follows one crate through its life: activation hands id, category and transform to the physics
// entity, a SetTransform reaches body and game entity, a simulated fall is published, and
// deactivation takes the body out of the level.
TEST_F(PhysProps, PhysicsEntityMovesFirstAndPublishesItsSteps)
{
    Ptr<Properties::PhysicsProperty> phys = Properties::PhysicsProperty::Create();
    Ptr<Listener> listener = Listener::Create();
    Game::Entity* e = this->Make("crate", "Pickable", { phys.get(), listener.get() });
    e->OnActivate();
    ASSERT_TRUE(phys->IsEnabled());
    Physics::Entity* pe = PhysicsOf(e);
    ASSERT_NE(nullptr, pe);
    EXPECT_EQ(pe, phys->GetPhysicsEntity());
    // The user data is the way back from a physics entity to its game entity, so it has to carry
    // the unique id.
    EXPECT_EQ((int)e->GetUniqueId(), pe->GetUserData());
    EXPECT_EQ(this->level.get(), pe->GetLevel());
    EXPECT_EQ((unsigned int)Physics::Shape::Pickable, pe->GetCollideCategory());
    EXPECT_EQ(Physics::Shape::CategoryCollideMask(Physics::Shape::Pickable), pe->GetCollideMask());
    EXPECT_TRUE(pe->GetTransform().pos_component().isequal(vector3(0, 10, 0), 1e-5f));

    SetTransformTo(e, vector3(3, 20, 0));
    // One SetTransform gives exactly one UpdateTransform; a second entry would mean the move was
    // published twice.
    EXPECT_EQ(1u, Log.size());
    EXPECT_TRUE(pe->GetTransform().pos_component().isequal(vector3(3, 20, 0), 1e-5f)) << "the body moved first";
    EXPECT_TRUE(e->GetTransform().pos_component().isequal(vector3(3, 20, 0), 1e-5f));
    Log.clear();

    // a falling crate is published after the step, with its velocity
    pe->SetEnabled(true);
    // The level steps in units of 0.02, so this one Trigger runs about ten steps. They are short
    // of the lag at which the level drops the time instead of simulating it.
    this->server->SetTime(0.2);
    this->server->Trigger();
    // Publishing happens here and not during the steps: the ten or so steps above end in a single
    // Update.
    e->OnMoveAfter();
    ASSERT_EQ(1u, Log.size());
    // The fall starts from 20, the height set by the message, not from the 10 in the table.
    EXPECT_LT(listener->last.pos_component().y, 20.0f);
    EXPECT_LT(e->GetVector3(Attr::VelocityVector).y, 0.0f);

    // deactivation takes it out of the level; a fresh activation builds a new one
    Ptr<Physics::Entity> old = pe;
    e->OnDeactivate();
    // The local reference keeps the physics entity alive after the property has let go of it, so
    // its level can still be asked for.
    EXPECT_EQ(nullptr, old->GetLevel());
    EXPECT_EQ(nullptr, phys->GetPhysicsEntity());
}

TEST_F(PhysProps, NoOrAnEmptyPhysicsAttributeMeansNoPhysicsButTheTransformStillMoves)
{
    // a missing column and an empty composite name are the same: no physics
    for (const char* physics : { (const char*)0, "" })
    {
        // Both passes share the global log, so the second would otherwise count the first one's
        // entry.
        Log.clear();
        Ptr<Properties::PhysicsProperty> phys = Properties::PhysicsProperty::Create();
        Ptr<Listener> listener = Listener::Create();
        Game::Entity* e = this->Make(physics, "Pickable", { phys.get(), listener.get() });
        e->OnActivate();
        EXPECT_FALSE(phys->IsEnabled());
        EXPECT_EQ(nullptr, PhysicsOf(e));
        SetTransformTo(e, vector3(1, 2, 3));
        EXPECT_EQ(1u, Log.size());
        // The tolerance is zero because no body stands in between: the matrix has to come back
        // exactly as it was sent.
        EXPECT_TRUE(e->GetTransform().pos_component().isequal(vector3(1, 2, 3), 0.0f));
        // With physics off, an impulse has no body to act on and must pass without effect.
        Ptr<Message::ApplyImpulseAtPos> impulse = Message::ApplyImpulseAtPos::Create();
        e->SendSync(impulse);
        e->OnMoveAfter();
        // Still the one entry from SetTransform, so OnMoveAfter published nothing.
        EXPECT_EQ(1u, Log.size());
        e->OnDeactivate();
    }
}

TEST_F(PhysProps, CollideCategoriesFromData)
{
    struct Case
    {
        const char* name;
        unsigned int bits;
    };
    // Has to exist before the activations, as the warning is printed while the property sets up
    // its entity.
    FrameworkTest::PrintCapture capture;
    // A known name gives its own bits, an empty one gives no category at all, and an unknown one
    // falls back to Pickable with a warning. Shape::StringToCategory itself aborts on unknown
    // names, so the fallback must be decided before such a name gets there.
    for (Case c : { Case{ "Character", Physics::Shape::Character }, Case{ "", 0u }, Case{ "Bogus", Physics::Shape::Pickable } })
    {
        Ptr<Properties::PhysicsProperty> phys = Properties::PhysicsProperty::Create();
        Game::Entity* e = this->Make("crate", c.name, { phys.get() });
        e->OnActivate();
        EXPECT_EQ(c.bits, phys->GetPhysicsEntity()->GetCollideCategory()) << c.name;
        // The mask follows the category that was really used: "Bogus" gets the mask of Pickable,
        // and the empty name gets 0.
        EXPECT_EQ(Physics::Shape::CategoryCollideMask(c.bits), phys->GetPhysicsEntity()->GetCollideMask()) << c.name;
        e->OnDeactivate();
    }
    EXPECT_NE(std::string::npos, capture.Text().find("unknown collide category 'Bogus'")) << capture.Text();
}

TEST_F(PhysProps, StatePhysicsFollowsTheStatesItHas)
{
    Ptr<Properties::StatePhysicsProperty> phys = Properties::StatePhysicsProperty::Create();
    Game::Entity* e = this->Make("hatch", "Pickable", { phys.get() });
    e->OnActivate();
    ASSERT_TRUE(phys->IsEnabled());
    // Guards the static_cast below, which does no check of its own.
    ASSERT_TRUE(phys->GetPhysicsEntity()->IsA(Physics::StateEntity::RTTI));
    Physics::StateEntity* se = static_cast<Physics::StateEntity*>(phys->GetPhysicsEntity());
    // No state message has been sent yet, and the entity stands on the first composite of the
    // file.
    EXPECT_STREQ("closed", se->GetComposite()->GetName().Get());
    EXPECT_NE(nullptr, phys->GetGfxPhysicsStateEntity());
    // The order matters. "nowhere" has no composite in the file, and sent after "open" it shows
    // that an unknown state keeps the current composite rather than going back to "closed".
    for (const char* state : { "open", "nowhere" })
    {
        Ptr<Message::InternalSwitchActiveState> msg = Message::InternalSwitchActiveState::Create();
        msg->SetStateName(state);
        e->SendSync(msg);
        // The same entity pointer is used throughout: a switch changes the composite inside it,
        // not the physics entity.
        EXPECT_STREQ("open", se->GetComposite()->GetName().Get()) << state;
    }
    e->OnDeactivate();

    // an empty "Physics" leaves state physics off
    Ptr<Properties::StatePhysicsProperty> none = Properties::StatePhysicsProperty::Create();
    Game::Entity* plain = this->Make("", "Pickable", { none.get() });
    plain->OnActivate();
    EXPECT_FALSE(none->IsEnabled());
    EXPECT_EQ(nullptr, none->GetGfxPhysicsStateEntity());
}

TEST_F(PhysProps, WorldWithoutPhysicsLevelLeavesPhysicsOff)
{
    // The server stays open with no current level. It has to be taken away before activation,
    // which is when the properties decide whether physics is on.
    this->server->SetLevel(0);
    Ptr<Properties::PhysicsProperty> phys = Properties::PhysicsProperty::Create();
    Ptr<Properties::StatePhysicsProperty> state = Properties::StatePhysicsProperty::Create();
    Game::Entity* a = this->Make("crate", "Pickable", { phys.get() });
    Game::Entity* b = this->Make("hatch", "Pickable", { state.get() });
    a->OnActivate();
    b->OnActivate();
    // False only if both properties are off.
    EXPECT_FALSE(phys->IsEnabled() || state->IsEnabled());
    a->OnDeactivate();
    b->OnDeactivate();
    this->server->SetLevel(this->level.get());
}
