//------------------------------------------------------------------------------
//  The entity manager's frame: order of the callbacks, the activity area,
//  heartbeats spread over their cycle and the delayed-job queue.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include "entitytestprops.h"
#include "framework/attr/attributes.h"
#include "framework/game/server.h"
#include "framework/game/time/timesource.h"
#include "framework/managers/entitymanager.h"
#include "printcapture.h"

// kept to this file: the test files are compiled in batches
namespace entitymanager_test
{

using namespace EntityTest;
using Game::Entity;
using Managers::EntityManager;

namespace
{
// Holds plain pointers and owns nothing, so the test has to keep the entities alive while they are
// set. Null means there is no focus entity.
class FakeFocus : public EntityManager::FocusSource
{
public:
    Entity* GetCameraFocusEntity() const override { return this->camera; }
    Entity* GetInputFocusEntity() const override { return this->input; }
    Entity* camera = 0;
    Entity* input = 0;
};

// Writes to the same log as the recorders, so the place of the physics step among the callbacks
// can be checked.
class FakePhysics : public EntityManager::PhysicsStep
{
public:
    void Trigger() override { Log.push_back("physics"); }
};

// Gives every test its own clock and manager. The fakes are members handed over by address;
// TearDown releases the manager before they are destroyed.
class EntityManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log.clear();
        // The clock is created before the manager and released after it, since the manager's frame
        // times its heartbeats by it.
        this->time = Game::GameTimeSource::Create();
        this->manager = EntityManager::Create();
    }
    void TearDown() override
    {
        this->manager->RemoveAllEntities();
        this->manager = 0;
        this->time = 0;
        Log.clear();
    }
    // Returns an entity with one recorder that is active in both pools; the manager activates it
    // when it is attached. The offset x is the only coordinate that varies, so distances between
    // entities are plain differences of x.
    Ptr<Entity> Make(const std::string& name, std::vector<int> kinds, float x = 0.0f, Entity::EntityPool pool = Entity::LivePool)
    {
        Ptr<Entity> e = Entity::Create();
        e->SetCategory("Unit");
        e->SetEntityPool(pool);
        Ptr<Recorder> r = Recorder::Make(name, 3, kinds);
        e->AttachProperty(r);
        matrix44 m;
        m.set_translation(vector3(x, 0.0f, 0.0f));
        e->SetTransform(m);
        return e;
    }
    // The cast holds because Make attaches exactly one property, a Recorder. It works only while
    // the entity is active, as deactivation empties the property list.
    Recorder* Prop(Entity* e) { return static_cast<Recorder*>(e->GetProperties()[0].get()); }
    // UpdateTime takes a step, not a time: going from 1.0 to 5.0 passes 4.0.
    void AdvanceTo(double t) { this->time->UpdateTime(t - this->time->GetTime()); }

    Ptr<Game::GameTimeSource> time;
    Ptr<EntityManager> manager;
    FakePhysics physics;
    FakeFocus focus;
};
} // namespace

TEST_F(EntityManagerTest, FrameRunsEachStepOverAllEntitiesInOrder)
{
    std::vector<int> all = { Entity::BeginFrame, Entity::MoveBefore, Entity::MoveAfter, Entity::Render, Entity::GainActivity };
    Ptr<Entity> a = Make("a", all), b = Make("b", all), idle = Make("idle", {});
    manager->SetPhysicsStep(&physics);
    manager->AttachEntity(a);
    manager->AttachEntity(b);
    manager->AttachEntity(idle);
    // Entities start outside the area until a frame sorts them. The third one registered no
    // callbacks and is missing here, though it still counts among the three entities at the end.
    EXPECT_EQ(2, manager->GetEntitiesOutsideArea().Size()) << "only entities with frame callbacks are driven";
    TakeLog();
    manager->OnFrame();
    // Each step finishes for all entities before the next begins, so physics runs once, after the
    // last MoveBefore and before the first MoveAfter. With no focus source, both entities become
    // active in the first frame.
    EXPECT_EQ("a:GainActivity b:GainActivity a:BeginFrame b:BeginFrame a:MoveBefore b:MoveBefore physics "
              "a:MoveAfter b:MoveAfter a:Render b:Render",
              TakeLog());
    EXPECT_EQ(b.get(), manager->GetEntityByUniqueId(b->GetUniqueId()));
    EXPECT_EQ(3, manager->GetEntities().Size());
}

TEST_F(EntityManagerTest, EntitiesAttachedWhileTheGameRunsAreLoadedAndStarted)
{
    Ptr<Game::Server> server = Game::Server::Create();
    server->Open();
    Ptr<Entity> early = Make("early", {});
    // The server is open but not started, so attaching activates the entity and leaves loading and
    // starting to StartEntities.
    manager->AttachEntity(early);
    EXPECT_EQ("early:SetupCallbacks early:OnActivate", TakeLog());
    server->Start();
    manager->StartEntities();
    EXPECT_EQ("early:OnLoad early:OnStart", TakeLog());
    Ptr<Entity> late = Make("late", {});
    manager->AttachEntity(late);
    EXPECT_EQ("late:SetupCallbacks late:OnActivate late:OnLoad late:OnStart", TakeLog());
    server->Stop();
    server->Close();
}

TEST_F(EntityManagerTest, ActivityAreaAroundTheCameraFocus)
{
    manager->SetFocusSource(&focus);
    std::vector<int> k = { Entity::BeginFrame, Entity::LoseActivity, Entity::GainActivity };
    Ptr<Entity> cam = Make("cam", k, 1000.0f);
    Ptr<Entity> edge = Make("edge", k, 1000.0f + 205.0f);   // 200 + its radius 5: outside
    Ptr<Entity> inside = Make("inside", k, 1000.0f - 204.99f);
    Ptr<Entity> far = Make("far", k, 5000.0f);
    // At 6000 from the camera focus this one is far outside the area; it becomes active only as
    // the input focus.
    Ptr<Entity> input = Make("input", k, -5000.0f);
    // The attach order decides the order of the names in the logs below.
    for (Entity* e : { cam.get(), edge.get(), inside.get(), far.get(), input.get() })
    {
        manager->AttachEntity(e);
    }
    // The radius counts towards the reach of the area: edge is 205 away, which is not less than
    // 200 + 5, while inside is 204.99 away and just gets in.
    edge->SetEntityTriggerRadius(5.0f);
    inside->SetEntityTriggerRadius(5.0f);
    focus.camera = cam;
    focus.input = input;
    TakeLog();
    manager->OnFrame();
    EXPECT_EQ("cam:GainActivity inside:GainActivity input:GainActivity cam:BeginFrame inside:BeginFrame input:BeginFrame", TakeLog());

    // moving away loses activity; a sleeping focus entity leaves too
    matrix44 m;
    m.set_translation(vector3(0.0f, 0.0f, 0.0f));
    // Now 1000 away from the camera focus, far beyond its reach of 205.
    inside->SetTransform(m);
    manager->ConvertEntityToSleeping(input);
    TakeLog();
    manager->OnFrame();
    EXPECT_EQ("inside:LoseActivity input:LoseActivity cam:BeginFrame", TakeLog());

    // without a camera focus every live entity is driven
    focus.camera = 0;
    manager->OnFrame();
    // Those that gain activity come in the order they waited outside: inside is last because it
    // was put back there in the previous frame. The input entity is asleep and left out, and cam
    // begins first as it never lost activity.
    EXPECT_EQ("edge:GainActivity far:GainActivity inside:GainActivity cam:BeginFrame edge:BeginFrame far:BeginFrame "
              "inside:BeginFrame",
              TakeLog());
}

TEST_F(EntityManagerTest, HeartbeatsAreSpreadOverTheCycle)
{
    std::vector<int> k = { Entity::BeginFrame, Entity::Heartbeat };
    Ptr<Entity> e1 = Make("e1", k), e2 = Make("e2", k), e3 = Make("e3", k);
    Ptr<Entity> noFrame = Make("noframe", { Entity::Heartbeat });
    for (Entity* e : { e1.get(), e2.get(), e3.get(), noFrame.get() })
    {
        manager->AttachEntity(e);
    }
    EXPECT_EQ(3, manager->GetHeartbeatScheduler().GetElements().Size()) << "heartbeats need a frame callback";
    manager->OnStart();
    TakeLog();
    // due at 0, 0.667 and 1.333
    AdvanceTo(1.0);
    manager->OnFrame();
    // Three entities share a period of 2, so they are 2/3 apart. At 1.0 the beats at 0 and 0.667
    // are past, and e3 waits for 1.333.
    EXPECT_EQ("e1:BeginFrame e2:BeginFrame e3:BeginFrame e1:Heartbeat e2:Heartbeat", TakeLog());
    // the third, then a new cycle at max(2, 5 - 2) = 3: due at 3, 3.667, 4.333; 5 is not before 5
    AdvanceTo(5.0);
    manager->OnFrame();
    // However far the clock jumps, BeginFrame runs once for each entity, while missed heartbeats
    // are caught up within the same frame.
    EXPECT_EQ("e1:BeginFrame e2:BeginFrame e3:BeginFrame e3:Heartbeat e1:Heartbeat e2:Heartbeat e3:Heartbeat", TakeLog());
    EXPECT_DOUBLE_EQ(3.0, manager->GetHeartbeatScheduler().GetStartTime());

    // deleting one keeps the spacing over the rest: next due 5.0, then 6.0
    manager->DeleteEntityNow(e1);
    TakeLog();
    AdvanceTo(5.5);
    manager->OnFrame();
    // Two entities are now 1.0 apart, and the next cycle starts at max(3 + 2, 5.5 - 2) = 5. At 5.5
    // only the beat at 5.0 is due.
    EXPECT_EQ("e2:BeginFrame e3:BeginFrame e2:Heartbeat", TakeLog());
    AdvanceTo(6.5);
    manager->OnFrame();
    EXPECT_EQ("e2:BeginFrame e3:BeginFrame e3:Heartbeat", TakeLog());
}

TEST_F(EntityManagerTest, SchedulerCycleNeverLagsMoreThanOnePeriod)
{
    Util::Scheduler<Entity> s;
    Ptr<Entity> a = Entity::Create(), b = Entity::Create();
    // An empty scheduler never has anything in line, however late it is; a loop like the one below
    // would not end otherwise.
    EXPECT_FALSE(s.HasElementsInLine(100.0));
    s.Add(a);
    s.Add(b);
    int calls = 0;
    while (s.HasElementsInLine(100.0))
    {
        // The calls fall at 0 and 1, then at 98 and 99. The following cycle would begin at 100,
        // which is not before 100, so the loop ends.
        s.GetNext(100.0);
        calls++;
    }
    // one cycle at 0, then one starting at 98 (100 - period): 2 + 2 calls
    EXPECT_EQ(4, calls);
    EXPECT_DOUBLE_EQ(98.0, s.GetStartTime());
    s.Remove(a);
    // Both elements have had their turn, so the next index was 2. Removing one in front of it
    // moves it down to 1, and the remaining element is not called twice in this cycle.
    EXPECT_EQ(1, s.GetNextIndex());
    // Removing an element that is no longer there has to be tolerated.
    s.Remove(a);
}

TEST_F(EntityManagerTest, DelayedJobsKeepOneJobPerEntity)
{
    struct Case
    {
        const char* what;
        std::function<void(EntityManager*, Entity*)> requests;   // run inside a BeginFrame
        int queued;                                               // job code at the end of the frame's callbacks
        bool deleted;
        // Compared only when the entity survives; for deleted ones the value is not read.
        Entity::EntityPool pool;
    };
    // The rows spell out which request wins when one entity gets two: a delete beats everything
    // before or after it, a conversion to sleeping replaces a remove, and a conversion to live
    // leaves a remove in place.
    const Case cases[] = {
        { "remove", [](EntityManager* m, Entity* e) { m->RemoveEntity(e); }, EntityManager::RemoveJob, false, Entity::SleepingPool },
        { "remove then delete", [](EntityManager* m, Entity* e) { m->RemoveEntity(e); m->DeleteEntity(e); },
          EntityManager::DeleteJob, true, Entity::LivePool },
        { "delete then remove", [](EntityManager* m, Entity* e) { m->DeleteEntity(e); m->RemoveEntity(e); },
          EntityManager::DeleteJob, true, Entity::LivePool },
        { "remove then convert to live", [](EntityManager* m, Entity* e) { m->RemoveEntity(e); m->ConvertEntityToLive(e); },
          EntityManager::RemoveJob, false, Entity::SleepingPool },
        { "convert to sleeping", [](EntityManager* m, Entity* e) { m->ConvertEntityToSleeping(e); },
          EntityManager::ConvertToSleepingJob, false, Entity::SleepingPool },
        { "remove then convert to sleeping", [](EntityManager* m, Entity* e) { m->RemoveEntity(e); m->ConvertEntityToSleeping(e); },
          EntityManager::ConvertToSleepingJob, false, Entity::SleepingPool },
        // a delete is never undone by a later conversion
        { "delete then convert to sleeping", [](EntityManager* m, Entity* e) { m->DeleteEntity(e); m->ConvertEntityToSleeping(e); },
          EntityManager::DeleteJob, true, Entity::LivePool },
    };
    FrameworkTest::PrintCapture capture;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Ptr<Entity> e = Make("e", { Entity::BeginFrame });
        manager->AttachEntity(e);
        manager->OnFrame();
        int queued = 0;
        EntityManager* m = manager.get();
        Entity* raw = e.get();
        // Manager and entity pointers are copied, while c and queued are captured by reference and
        // live only for this round of the loop.
        Prop(e)->onBeginFrame = [&, m, raw]()
        {
            // Makes the requests once only, even if the callback is triggered again.
            if (0 == queued)
            {
                c.requests(m, raw);
                // Anything but exactly one job gives -1, which matches no expected code and so
                // fails the check after the frame.
                queued = m->GetDelayedJobs().Size() == 1 ? m->GetDelayedJobs()[0].code : -1;
            }
        };
        // The id is noted before the frame, as the lookups afterwards go by id. The local pointer
        // e keeps even a deleted entity readable.
        unsigned int id = e->GetUniqueId();
        manager->OnFrame();
        EXPECT_EQ(c.queued, queued);
        EXPECT_EQ(0, manager->GetDelayedJobs().Size()) << "jobs run after the frame's callbacks";
        // A removed entity is merely put to sleep and stays active; only a delete deactivates it.
        EXPECT_EQ(c.deleted, !e->IsActive());
        EXPECT_EQ(c.deleted, 0 == manager->GetEntityByUniqueId(id));
        EXPECT_EQ(c.deleted, !manager->HasEntityByUniqueId(id)) << "the cleanup forgets deleted ids";
        if (!c.deleted)
        {
            EXPECT_EQ(c.pool, e->GetEntityPool());
            // The callback refers to locals of this round, so it is taken out before another frame
            // runs.
            Prop(e)->onBeginFrame = nullptr;
            // A survivor still belongs to the manager and is detached here, so that the next case
            // starts without it.
            manager->DetachEntity(e);
            manager->OnFrame();
        }
    }
    // The capture spans all cases, so the texts are looked for once at the end. Make gives a
    // category but no name, hence the <NotFound>.
    EXPECT_NE(std::string::npos, capture.Text().find("queued to delete"));
    EXPECT_NE(std::string::npos, capture.Text().find("\tCategory:Unit\n\tName:<NotFound>\n"));
}

TEST_F(EntityManagerTest, RemovingASleepingEntityOnlyTellsSo)
{
    FrameworkTest::PrintCapture capture;
    Ptr<Entity> e = Make("e", {}, 0.0f, Entity::SleepingPool);
    manager->AttachEntity(e);
    // Drops the entries made by attaching, so the empty log at the end proves that the skipped
    // removal called no property.
    TakeLog();
    manager->RemoveEntity(e);
    // The request is queued even though the entity is asleep; it is skipped, with a message, when
    // the frame works off the queue.
    EXPECT_TRUE(manager->HasDelayedJob(e));
    manager->OnFrame();
    EXPECT_NE(std::string::npos, capture.Text().find("trying to remove entity which is alredy sleeping:  Unit  [skipped]"));
    EXPECT_EQ(Entity::SleepingPool, e->GetEntityPool());
    EXPECT_TRUE(e->IsActive());
    EXPECT_EQ("", TakeLog());
}

}  // namespace entitymanager_test
