//------------------------------------------------------------------------------
//  Entities and properties: the order of the life-cycle calls, pool
//  conversions, callbacks and the checks that catch set-up errors.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include "entitytestprops.h"
#include "framework/attr/attributes.h"

// kept to this file: the test files are compiled in batches
namespace entity_test
{

using namespace EntityTest;
using Game::Entity;

namespace
{
// Builds an entity that is ready to activate but not yet active, so the caller decides when
// OnActivate runs. Category, pool and properties all have to be in place by then: activating
// without a category is fatal, and so is attaching a property to an active entity.
Ptr<Entity> NewEntity(std::initializer_list<Ptr<Recorder>> props, Entity::EntityPool pool = Entity::LivePool)
{
    Ptr<Entity> e = Entity::Create();
    e->SetCategory("Unit");
    e->SetEntityPool(pool);
    for (const Ptr<Recorder>& p : props)
    {
        // The list order becomes the attach order, which the tests below expect to see again in
        // callbacks and message delivery.
        e->AttachProperty(p);
    }
    return e;
}

// Delivery is synchronous: the recorders have logged the ping by the time this returns, so a test
// can call TakeLog right after it.
void SendPing(Entity* e)
{
    Ptr<EntityTest::Ping> msg = EntityTest::Ping::Create();
    e->SendSync(msg);
}
} // namespace

// The ids differ by exactly one only because no other entity is created between the two calls. A
// new entity is in the live pool and has row index -1, meaning no table row.
TEST(Entity, UniqueIdsAreConsecutive)
{
    Ptr<Entity> a = Entity::Create();
    Ptr<Entity> b = Entity::Create();
    EXPECT_GE(a->GetUniqueId(), 1u);
    EXPECT_EQ(a->GetUniqueId() + 1, b->GetUniqueId());
    EXPECT_EQ(Entity::LivePool, a->GetEntityPool());
    EXPECT_EQ(-1, a->GetAttrTableRowIndex());
}

TEST(Entity, LifeCycleCallsPropertiesInAttachOrder)
{
    Log.clear();
    Ptr<Recorder> a = Recorder::Make("a"), b = Recorder::Make("b");
    Ptr<Entity> e = NewEntity({ a, b });
    e->OnActivate();
    // Set-up and activation run as a pair for each property. Thus a is already active when b sets
    // up its callbacks.
    EXPECT_EQ("a:SetupCallbacks a:OnActivate b:SetupCallbacks b:OnActivate", TakeLog());
    // ASSERT stops the test here if the ports are missing, since the next line indexes the first
    // one.
    ASSERT_EQ(2, e->GetDispatcher()->GetPorts().Size());
    EXPECT_EQ(a.get(), e->GetDispatcher()->GetPorts()[0].get());
    SendPing(e);
    EXPECT_EQ("a:Ping b:Ping", TakeLog());

    // OnStart loads first, once
    e->OnStart();
    // Loading finishes for all properties before the first one starts, so OnStart may rely on the
    // loaded state of a neighbour.
    EXPECT_EQ("a:OnLoad b:OnLoad a:OnStart b:OnStart", TakeLog());
    e->OnStart();
    EXPECT_EQ("a:OnStart b:OnStart", TakeLog());
    e->OnSave();
    EXPECT_EQ("a:OnSave b:OnSave", TakeLog());

    e->OnDeactivate();
    EXPECT_EQ("a:OnDeactivate b:OnDeactivate", TakeLog());
    // Deactivation also takes the entity apart: properties are detached, lose their entity and
    // leave the dispatcher. The local pointer a keeps the recorder alive so that it can still be
    // asked.
    EXPECT_EQ(0, e->GetProperties().Size());
    EXPECT_FALSE(a->HasEntity());
    EXPECT_FALSE(e->IsActive());
    EXPECT_EQ(0, e->GetDispatcher()->GetPorts().Size());
}

TEST(Entity, CallbackListsAndTriggers)
{
    Log.clear();
    // Recorders made with 3 are active in both pools, unlike those made with Entity::LivePool in
    // the next test. BeginFrame is passed twice on purpose, to show that the list drops
    // duplicates.
    Ptr<Recorder> a = Recorder::Make("a", 3, { Entity::BeginFrame, Entity::BeginFrame, Entity::Render });
    Ptr<Recorder> b = Recorder::Make("b", 3, { Entity::Render, Entity::Heartbeat });
    Ptr<Recorder> c = Recorder::Make("c", 3, { Entity::Heartbeat });
    Ptr<Entity> e = NewEntity({ a, b, c });
    e->OnActivate();
    TakeLog();
    EXPECT_EQ(1, e->GetCallbacks(Entity::BeginFrame).Size()) << "registered twice, listed once";
    EXPECT_TRUE(e->HasFrameCallbacks());
    e->OnBeginFrame();
    e->OnRender();
    e->OnHeartbeat();
    // Each trigger reaches just the properties registered for it, in attach order: Render goes to
    // a and b, Heartbeat to b and c.
    EXPECT_EQ("a:BeginFrame a:Render b:Render b:Heartbeat c:Heartbeat", TakeLog());

    // heartbeats are ignored while sleeping; other triggers are set-up errors
    e->ConvertToSleeping();
    TakeLog();
    e->OnHeartbeat();
    EXPECT_EQ("", TakeLog());
    // A death test runs its statement in a child process, so e is unharmed here and can be
    // deactivated normally.
    EXPECT_DEATH(e->OnBeginFrame(), "LivePool == this->entityPool");
    e->OnDeactivate();

    Ptr<Entity> none = NewEntity({ Recorder::Make("x", 3, { Entity::Heartbeat, Entity::ConvertToLiveCallback }) });
    // Activation comes first because the properties register their callbacks in it; before that
    // the answer would be false for any entity.
    none->OnActivate();
    EXPECT_FALSE(none->HasFrameCallbacks()) << "heartbeat and conversion callbacks are no frame callbacks";
    none->OnDeactivate();
    // Log is shared by all tests, so the entries of the last deactivation are dropped here.
    Log.clear();
}

TEST(Entity, SleepingEntityWakesLiveOnlyProperties)
{
    Log.clear();
    Ptr<Recorder> live = Recorder::Make("live", Entity::LivePool, { Entity::Render });
    Ptr<Recorder> both = Recorder::Make("both", 3, { Entity::ConvertToLiveCallback, Entity::ConvertToSleepingCallback });
    // The live-only recorder is attached first. It will be activated second, which lets the test
    // tell attach order from activation order.
    Ptr<Entity> e = NewEntity({ live, both }, Entity::SleepingPool);
    e->OnActivate();
    EXPECT_EQ("both:SetupCallbacks both:OnActivate", TakeLog());
    EXPECT_FALSE(live->IsActive());
    EXPECT_FALSE(e->GetDispatcher()->HasPort(live));
    // Both recorders have the same RTTI, so a lookup by type may well succeed by finding the other
    // one. The condition therefore fails only if the lookup returns the inactive recorder.
    EXPECT_FALSE(e->HasProperty(Recorder::RTTI) && e->FindProperty(Recorder::RTTI) == live.get()) << "attached but inactive";
    SendPing(e);
    EXPECT_EQ("both:Ping", TakeLog());

    e->ConvertToLive();
    // Waking takes the live-only property through its whole start, load included, before any
    // conversion callback runs. The other property was active all along and gets just its
    // conversion callback.
    EXPECT_EQ("live:SetupCallbacks live:OnActivate live:OnLoad live:OnStart both:ConvertToLive", TakeLog());
    EXPECT_TRUE(live->IsActive());
    ASSERT_EQ(2, e->GetDispatcher()->GetPorts().Size());
    // Its port joined after that of the other recorder, so plain appending would leave it second.
    EXPECT_EQ(live.get(), e->GetDispatcher()->GetPorts()[0].get()) << "dispatcher order is attach order again";
    SendPing(e);
    EXPECT_EQ("live:Ping both:Ping", TakeLog());

    e->ConvertToSleeping();
    // Going to sleep deactivates the live-only property, then lets the remaining one register its
    // callbacks afresh. The Render entry of the live-only property is gone afterwards, as the next
    // line checks.
    EXPECT_EQ("live:OnDeactivate both:SetupCallbacks both:ConvertToSleeping", TakeLog());
    EXPECT_EQ(0, e->GetCallbacks(Entity::Render).Size());
    SendPing(e);
    EXPECT_EQ("both:Ping", TakeLog());

    EXPECT_DEATH(e->ConvertToSleeping(), "Entity::ConvertToSleeping: Entity already in SleepingPool.");
    e->ConvertToLive();
    EXPECT_DEATH(e->ConvertToLive(), "Entity::ConvertToLive: Entity already in Livepool.");
    e->OnDeactivate();
    Log.clear();
}

TEST(Entity, SetUpErrorsAreFatal)
{
    // a bare property: no messages, no callbacks, active in both pools
    Ptr<Game::Property> bare = Game::Property::Create();
    EXPECT_EQ(0, bare->GetAcceptedMessages().Size());
    Ptr<Entity> e = Entity::Create();
    e->SetCategory("Unit");
    e->SetEntityPool(Entity::SleepingPool);
    e->AttachProperty(bare);
    // Attaching has already given the property its entity, and it accepts no second one.
    EXPECT_DEATH(bare->SetEntity(e), "!this->HasEntity\\(\\)");
    e->OnActivate();
    EXPECT_TRUE(bare->IsActive());
    EXPECT_TRUE(e->HasProperty(Game::Property::RTTI));
    EXPECT_DEATH(e->AttachProperty(Recorder::Create()), "!this->IsActive\\(\\)");

    // Pairs a callback with the message expected from its default version. The texts are regular
    // expressions, hence the escaped parentheses and question mark.
    struct Case { void (Game::Property::*op)(); const char* text; };
    const Case cases[] = {
        { &Game::Property::OnBeginFrame, "Property::OnBeginFrame\\(\\) called \\(callback setup error\\?\\)" },
        { &Game::Property::OnMoveBefore, "Property::OnMoveBefore\\(\\) called" },
        { &Game::Property::OnMoveAfter, "Property::OnMoveAfter\\(\\) called" },
        { &Game::Property::OnRender, "Property::OnRender\\(\\) called" },
        { &Game::Property::OnRenderDebug, "Property::OnRenderDebug\\(\\) called" },
        { &Game::Property::OnLoseActivity, "Property::OnLoseActivity\\(\\) called" },
        { &Game::Property::OnGainActivity, "Property::OnGainActivity\\(\\) called" },
        { &Game::Property::OnConvertToLive, "Property::OnConvertToLive\\(\\) called" },
        { &Game::Property::OnConvertToSleeping, "Property::OnConvertToSleeping\\(\\) called" },
        { &Game::Property::OnHeartbeat, "Property::OnHeartbeat\\(\\) called" },
    };
    for (const Case& c : cases)
    {
        // Each call dies in its own child process, so one loop can go through the whole table with
        // the same property.
        EXPECT_DEATH((bare.get()->*c.op)(), c.text);
    }
    // registered without overriding: the first trigger stops the program
    e->RegisterPropertyCallback(bare, Entity::Heartbeat);
    // A sleeping entity ignores heartbeats, so the trigger would never reach the property without
    // this. The registration made while asleep survives the conversion.
    e->ConvertToLive();
    EXPECT_DEATH(e->OnHeartbeat(), "Property::OnHeartbeat\\(\\) called");
    e->OnDeactivate();
    bare = 0;

    Ptr<Entity> other = Entity::Create();
    other->SetCategory("Unit");
    Ptr<Recorder> stray = Recorder::Create();
    EXPECT_DEATH(other->RemoveProperty(stray), "Entity::RemoveProperty: Property 'EntityTest::Recorder' does not exist on entity!");
    Ptr<Entity> nameless = Entity::Create();
    EXPECT_DEATH(nameless->OnActivate(), "this->category.IsValid\\(\\)");
}

TEST(Entity, AttributesLiveInTheRowAndTransientRowsAreNotStored)
{
    // The Guid column is left out so that HasAttr has something to deny.
    Ptr<Attr::AttributeTable> t = Attr::AttributeTable::Create();
    t->AddColumn(Attr::Name);
    t->AddColumn(Attr::Transform);
    t->AddColumn(Attr::EntityTriggerRadius);
    // This first row is never touched again; it is the control that shows saving changes only the
    // entity's own row.
    t->AddRow();
    int row = t->AddRow();
    matrix44 m;
    m.set_translation(vector3(1.0f, 2.0f, 3.0f));
    t->SetMatrix44(Attr::Transform, row, m);
    t->SetFloat(Attr::EntityTriggerRadius, row, 7.5f);

    Ptr<Entity> e = Entity::Create();
    e->SetCategory("Unit");
    // Table and row are set before activation, because activation links the row back to the entity
    // and the position and radius are then answered from the row's values, 2.0 and 7.5 here.
    e->SetAttrTable(t);
    e->SetAttrTableRowIndex(row);
    EXPECT_FALSE(e->HasAttr(Attr::Guid));
    EXPECT_TRUE(e->HasAttr(Attr::Name));
    e->OnActivate();
    EXPECT_EQ(e.get(), t->GetRowUserData(row)) << "the row knows its entity";
    EXPECT_FLOAT_EQ(2.0f, e->GetTransform().pos_component().y);
    EXPECT_FLOAT_EQ(7.5f, e->GetEntityTriggerRadius());

    e->SetAttr(Attr::Attribute(Attr::Name, "Knight"));
    EXPECT_STREQ("Knight", e->GetString(Attr::Name).Get());
    EXPECT_STREQ("Knight", e->GetAttr(Attr::Name).GetString().Get());

    // the cache goes to the row on save; a transient new row is then no longer new
    matrix44 moved;
    moved.set_translation(vector3(9.0f, 0.0f, 0.0f));
    e->SetTransform(moved);
    e->SetEntityTriggerRadius(1.0f);
    // The setters change only the entity's cached copies: the row still holds y = 2 although the
    // entity has moved to (9, 0, 0).
    EXPECT_FLOAT_EQ(2.0f, t->GetMatrix44(Attr::Transform, row).pos_component().y) << "not written through";
    e->SetTransient(true);
    e->OnSave();
    EXPECT_FLOAT_EQ(9.0f, t->GetMatrix44(Attr::Transform, row).pos_component().x);
    EXPECT_FLOAT_EQ(1.0f, t->GetFloat(Attr::EntityTriggerRadius, row));
    EXPECT_FALSE(t->IsRowNew(row));
    EXPECT_TRUE(t->IsRowNew(0));

    // Deactivation cuts the link from both ends: the entity forgets table and row, and the row
    // forgets the entity. The table itself lives on through t.
    e->OnDeactivate();
    EXPECT_EQ(0, e->GetAttrTable());
    EXPECT_EQ(-1, e->GetAttrTableRowIndex());
    EXPECT_EQ(nullptr, t->GetRowUserData(row));
}

}  // namespace entity_test
