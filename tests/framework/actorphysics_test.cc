//------------------------------------------------------------------------------
//  Actors on a real physics level: the character physics entity (its
//  shapes, ground spring and velocity cap), auto-evade steering, the actor
//  physics property walking navigation paths and following, and the
//  actor animation property's choice of animation.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "physicsfixture.h"
#include "foundation/util/random.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/game/time/timesource.h"
#include "framework/managers/entitymanager.h"
#include "framework/message/entitymessages.h"
#include "framework/message/getphysicsentity.h"
#include "framework/message/gfxcharmessages.h"
#include "framework/message/movemessages.h"
#include "framework/navigation/navigationserver.h"
#include "framework/physics/autoevade.h"
#include "framework/physics/charentity.h"
#include "framework/physics/joint.h"
#include "framework/physics/materialtable.h"
#include "framework/physics/probesphere.h"
#include "framework/physics/rigidbody.h"
#include "framework/physics/shape.h"
#include "framework/properties/actoranimationproperty.h"
#include "framework/properties/actorphysicsproperty.h"

namespace ActorTest
{
/// records what reaches its entity: animation requests, moves, stops, transforms
class Recorder : public Game::Property
{
    FoundationDeclareClass(Recorder);
public:
    void SetupAcceptedMessages() override
    {
        // The types handled below are registered here; a new branch in HandleMessage() needs its
        // line here as well.
        this->RegisterMessage(Message::GfxSetAnimation::Id);
        this->RegisterMessage(Message::MoveStop::Id);
        this->RegisterMessage(Message::MoveDirection::Id);
        this->RegisterMessage(Message::UpdateTransform::Id);
        Game::Property::SetupAcceptedMessages();
    }
    void HandleMessage(Message::Msg* msg) override
    {
        if (msg->CheckId(Message::GfxSetAnimation::Id))
        {
            Message::GfxSetAnimation* m = static_cast<Message::GfxSetAnimation*>(msg);
            // These four vectors grow together, so index i describes the same request in each of
            // them. AnimationFollowsRelVelocityAndStops depends on that.
            this->anims.push_back(m->GetBaseAnimation().Get());
            this->randoms.push_back(m->GetRandomValue());
            this->offsets.push_back(m->GetBaseAnimTimeOffset());
            this->fadeTimes.push_back(m->GetFadeTime());
        }
        else if (msg->CheckId(Message::MoveStop::Id))
            this->stops++;
        else if (msg->CheckId(Message::MoveDirection::Id))
            this->directions++;
        else if (msg->CheckId(Message::UpdateTransform::Id))
            this->updates++;
    }
    std::vector<std::string> anims;
    std::vector<float> randoms;
    std::vector<double> offsets;
    std::vector<double> fadeTimes;
    int stops = 0;
    int directions = 0;
    int updates = 0;
};
FoundationImplementClass(ActorTest::Recorder, Game::Property);

// Turns first and moves afterwards, so the object turns about its own origin. The other order
// would swing pos around the world's y axis.
matrix44
At(const vector3& pos, float yaw = 0.0f)
{
    matrix44 m;
    m.rotate_y(yaw);
    m.translate(pos);
    return m;
}

/// a w x h grid of spacing 1 with 8 neighbours; nodes outside free(x, z) are closed
template <typename F>
Ptr<Navigation::Map>
GridMap(int w, int h, F free)
{
    Util::Array<vector3> pos;
    Util::Array<Util::Array<int>> nb;
    // With x as the inner loop, node (x, z) gets the index z * w + x: in a grid 16 wide, (3, 2) is
    // node 35. The neighbour lists and the loop that sets free use the same formula.
    for (int z = 0; z < h; z++)
        for (int x = 0; x < w; x++)
        {
            pos.Append(vector3((float)x, 0.0f, (float)z));
            Util::Array<int> n;
            // Two of the diagonals are skipped, so a node has at most six links: (5, 5) is joined
            // to (4, 4) and (6, 6), but not to (6, 4) or (4, 6). The links stay mutual, because
            // the skipped offsets are opposites.
            for (int dz = -1; dz <= 1; dz++)
                for (int dx = -1; dx <= 1; dx++)
                {
                    // the diagonal cut runs from (x, z) to (x + 1, z + 1)
                    if ((dx == 0 && dz == 0) || (dx == 1 && dz == -1) || (dx == -1 && dz == 1))
                        continue;
                    const int nx = x + dx, nz = z + dz;
                    // Nodes at the border get fewer links, and an x outside the row must not wrap
                    // into the next one.
                    if (nx >= 0 && nx < w && nz >= 0 && nz < h)
                        n.Append(nz * w + nx);
                }
            nb.Append(n);
        }
    Ptr<Navigation::Map> m = Navigation::Map::Create();
    // An EXPECT, as the ASSERT macros of gtest return without a value and don't compile in a
    // function that returns one.
    EXPECT_TRUE(m->SetGraph(pos, nb));
    // A closed node keeps its links; the flag alone takes it out of use, and it can be set once
    // the graph exists.
    for (int z = 0; z < h; z++)
        for (int x = 0; x < w; x++)
            m->GetNode(z * w + x).free = free(x, z);
    return m;
}

/// a physics level with flat ground at y = 0, the game clock, the entity
/// manager and the navigation server
class World : public PhysicsTest::Fixture
{
protected:
    void SetUp() override
    {
        // Creates the physics server and level that the rest of this method and the helpers use.
        PhysicsTest::Fixture::SetUp();
        this->time = Game::GameTimeSource::Create();
        this->manager = Managers::EntityManager::Create();
        this->nav = Navigation::NavigationServer::Create();
        this->nav->Open();
        // A box 1 high centred at y = -0.5 has its top at 0. It reaches from -25 to 75 along x and
        // z, so the places used by the tests lie over it.
        this->ground = this->StaticBox(vector3(25, -0.5f, 25), vector3(100, 1, 100));
        Util::SRand(1);
    }
    void TearDown() override
    {
        // The entities leave first, while the physics level and the navigation server they use
        // still exist.
        this->manager->RemoveAllEntities();
        this->actors.clear();
        this->manager = 0;
        this->nav->Close();
        this->nav = 0;
        this->ground = 0;
        this->boxes.clear();
        PhysicsTest::Fixture::TearDown();
        // The clock is released last, after everything that may still ask it for the time.
        this->time = 0;
    }
    /// a static "Environment" box in the level
    Physics::Shape* StaticBox(const vector3& center, const vector3& size)
    {
        Ptr<Physics::BoxShape> box =
            this->server->CreateBoxShape(At(center), Physics::MaterialTable::FindMaterialType("Stone"), size, 0);
        box->SetCategoryBits(Physics::Shape::Environment);
        box->SetCollideBits(Physics::Shape::CategoryCollideMask(Physics::Shape::Environment));
        // The category and collide bits are set before Setup(), and the shape joins the level once
        // it is complete.
        box->Setup();
        this->level->AttachShape(box);
        // The reference held here keeps the returned pointer valid until TearDown(), even after a
        // test has removed the shape from the level.
        this->boxes.push_back(box.get());
        return box.get();
    }
    /// an attached actor at pos facing +x, with the given properties
    Game::Entity* Actor(const vector3& pos, std::initializer_list<Ptr<Game::Property>> props, bool withColumns = true)
    {
        Ptr<Attr::AttributeTable> t = Attr::AttributeTable::Create();
        t->BeginAddColumns();
        t->AddColumn(Attr::Transform);
        // Without these columns the entity has just its Transform. The follow target uses that,
        // and so does the check of the animation property's fallback to walking.
        if (withColumns)
        {
            for (const Attr::AttributeDefinition* d :
                 { &Attr::VelocityVector, &Attr::RelVelocity, &Attr::MaxVelocity, &Attr::Following, &Attr::Moving,
                   &Attr::TargetEntityId, &Attr::PhysicsRadius })
                t->AddColumn(*d);
        }
        t->EndAddColumns();
        // The new row keeps the attributes' default values. Tests count on the resulting speed of
        // 1.0 x 2.5 from "RelVelocity" and "MaxVelocity".
        const int row = t->AddRow();
        // forward is -z: turned a quarter about y, -z becomes +x
        t->SetMatrix44(Attr::Transform, row, At(pos, -Z_PI * 0.5f));
        Ptr<Game::Entity> e = Game::Entity::Create();
        e->SetCategory("Actor");
        e->SetAttrTable(t);
        e->SetAttrTableRowIndex(row);
        for (const Ptr<Game::Property>& p : props)
            e->AttachProperty(p);
        // Attaching also activates the entity, so the table and the properties have to be set
        // before. A recorder has heard "Idle" by the time this returns.
        this->manager->AttachEntity(e);
        this->actors.push_back(e);
        return e.get();
    }
    /// one frame of 0.02 s: navigation, move before, physics, move after
    void Frame()
    {
        // The order matters: the clock moves, navigation answers its path requests, the actors set
        // their velocities, physics moves the bodies, and the actors then take over the result.
        // Steering after the physics step would act one frame late.
        this->time->UpdateTime(0.02);
        this->nav->Trigger();
        for (auto& e : this->actors)
            if (e->IsActive())
                e->OnMoveBefore();
        // Physics is brought to the time of the game clock, so both advance by the same 0.02 s.
        this->server->SetTime(this->time->GetTime());
        this->server->Trigger();
        for (auto& e : this->actors)
            if (e->IsActive())
                e->OnMoveAfter();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; i++)
            this->Frame();
    }
    static void Send(Game::Entity* e, Message::Msg* msg) { e->SendSync(msg); }
    // The default distance of 0.5 is what the tests compare against when they check the arrival.
    static void Goto(Game::Entity* e, const vector3& p, float distance = 0.5f, bool direct = false)
    {
        Ptr<Message::MoveGoto> msg = Message::MoveGoto::Create();
        msg->SetPosition(p);
        msg->SetDistance(distance);
        msg->SetDirectPath(direct);
        e->SendSync(msg);
    }
    static void Direction(Game::Entity* e, const vector3& d, float maxMovement = 1.0f)
    {
        Ptr<Message::MoveDirection> msg = Message::MoveDirection::Create();
        msg->SetDirection(d);
        msg->SetMaxMovement(maxMovement);
        e->SendSync(msg);
    }
    static vector3 Pos(Game::Entity* e) { return e->GetTransform().pos_component(); }
    // Distance on the ground plane; the height is left out.
    static float Flat(const vector3& a, const vector3& b) { return vector3(a.x - b.x, 0, a.z - b.z).len(); }

    Ptr<Game::GameTimeSource> time;
    Ptr<Managers::EntityManager> manager;
    Ptr<Navigation::NavigationServer> nav;
    Ptr<Physics::Shape> ground;
    std::vector<Ptr<Physics::Shape>> boxes;
    std::vector<Ptr<Game::Entity>> actors;
};

/// a bare character physics entity in the level
class CharPhysics : public World
{
protected:
    // The characters are taken out before World::TearDown() gives up the level. Those a test has
    // removed itself have no level any more and are skipped.
    void TearDown() override
    {
        for (auto& c : this->chars)
            if (c->GetLevel())
                this->level->RemoveEntity(c);
        this->chars.clear();
        World::TearDown();
    }
    Physics::CharEntity* Char(const vector3& feet, float radius = 0.3f, float height = 1.55f)
    {
        Ptr<Physics::CharEntity> c = Physics::CharEntity::Create();
        c->SetRadius(radius);
        c->SetHeight(height);
        c->SetTransform(At(feet, -Z_PI * 0.5f));
        // Radius and height are set before this call, because the body and its shapes are built
        // when the entity enters the level.
        this->level->AttachEntity(c);
        this->chars.push_back(c);
        return c.get();
    }
    // Moves the physics clock alone; the game clock and the actors stand still. A dt of 0.02 is
    // one physics step.
    void Step(double dt = 0.02)
    {
        this->server->SetTime(this->server->GetTime() + dt);
        this->server->Trigger();
    }
    std::vector<Ptr<Physics::CharEntity>> chars;
};
} // namespace ActorTest

using namespace ActorTest;

//------------------------------------------------------------------------------
TEST_F(CharPhysics, BuildsCapsuleFootSphereAndUprightMotor)
{
    struct Case
    {
        float height;
        float length;
    };
    // The capsule gets what is left of the height after the gap of 0.5 below it and its two round
    // ends: 1.55 - 0.5 - 2 x 0.3 = 0.45. A height of 1.0 would leave -0.1, and the length is held
    // at 0.01.
    for (Case c : { Case{ 1.55f, 0.45f }, Case{ 1.0f, 0.01f } })
    {
        Physics::CharEntity* ch = this->Char(vector3(5, 0, 5), 0.3f, c.height);
        Physics::RigidBody* body = ch->GetBaseBody();
        ASSERT_NE(nullptr, body);
        EXPECT_STREQ("CharEntityBody", body->GetName().Get());
        ASSERT_EQ(2, body->GetNumShapes());
        ASSERT_EQ((int)Physics::Shape::CapsuleShapeType, body->GetShapeAt(0)->GetType());
        Physics::CapsuleShape* capsule = static_cast<Physics::CapsuleShape*>(body->GetShapeAt(0));
        Physics::Shape* foot = body->GetShapeAt(1);
        EXPECT_NEAR(c.length, capsule->GetLength(), 1e-6f) << c.height;
        EXPECT_EQ((unsigned int)Physics::Shape::Character, capsule->GetCategoryBits());
        EXPECT_EQ(0xFF0010u, capsule->GetCollideBits());
        // The foot sphere collides with triggers alone, so it reports them at the feet without
        // bearing on the ground.
        EXPECT_EQ((unsigned int)Physics::Shape::TriggerProbe, foot->GetCategoryBits());
        EXPECT_EQ((unsigned int)Physics::Shape::Trigger, foot->GetCollideBits());
        EXPECT_EQ(Physics::MaterialTable::FindMaterialType("Character"), capsule->GetMaterialType());
        EXPECT_EQ(9, capsule->GetUserTag());
        // the body origin 0.8 above the feet, the capsule ending hover above them,
        // the foot sphere centred at the feet
        const float origin = body->GetTransform().pos_component().y;
        EXPECT_NEAR(0.8f, origin, 1e-5f);
        // From the capsule's centre down by half its length and the radius of 0.3 to its lowest
        // point.
        const float capsuleLow = origin + capsule->GetTransform().pos_component().y - c.length * 0.5f - 0.3f;
        EXPECT_NEAR(0.5f, capsuleLow, 1e-5f);
        EXPECT_NEAR(0.0f, origin + foot->GetTransform().pos_component().y, 1e-5f);
        ASSERT_NE(nullptr, ch->GetAMotor());
        EXPECT_EQ(2, ch->GetAMotor()->GetNumAxes());
        EXPECT_EQ(100000.0f, ch->GetAMotor()->AxisParams(1).fmax);
        // Leaving the level takes the body down again. It also clears the spot for the next case,
        // which stands at the same place.
        this->level->RemoveEntity(ch);
        EXPECT_EQ(nullptr, ch->GetBaseBody());
    }
}

TEST_F(CharPhysics, TransformIsAtTheFeetFacingTheLookatDirection)
{
    Physics::CharEntity* ch = this->Char(vector3(5, 0, 5));
    const matrix44 m = At(vector3(3, 2, 4), 0.7f);
    ch->SetTransform(m);
    const matrix44 t = ch->GetTransform();
    EXPECT_TRUE(t.pos_component().isequal(vector3(3, 2, 4), 1e-5f));
    EXPECT_TRUE(t.z_component().isequal(m.z_component(), 1e-5f));
    EXPECT_TRUE(t.y_component().isequal(vector3(0, 1, 0), 1e-5f));
    // Setting the transform moves the body so that its origin lies 0.8 above the wanted feet: 2.0
    // + 0.8.
    EXPECT_NEAR(2.0f + 0.8f, ch->GetBaseBody()->GetTransform().pos_component().y, 1e-5f);
    // the body's own turn never shows
    ch->SetLookatDirection(vector3(0, 0, 1));
    // Forward is -z, so looking along +z shows as a z axis of (0, 0, -1).
    EXPECT_TRUE(ch->GetTransform().z_component().isequal(vector3(0, 0, -1), 1e-5f));
}

TEST_F(CharPhysics, DesiredVelocityIsCappedByTheFramesSteps)
{
    Physics::CharEntity* ch = this->Char(vector3(5, 0, 5));
    // no steps computed yet: unchanged
    ch->SetDesiredVelocity(vector3(2, 0, 0), 0.01f);
    EXPECT_TRUE(ch->GetVelocity().isequal(vector3(2, 0, 0), 0.0f));
    // a frame of three whole steps
    this->Step(0.065);
    ASSERT_EQ(3, this->level->GetNumStepsThisFrame());
    ch->SetDesiredVelocity(vector3(2, 0, 0), 0.01f);
    // The second argument limits the way covered in the frame: 0.01 over three steps of 0.02 s
    // allows 0.01 / 0.06 = 0.1666667.
    EXPECT_TRUE(ch->GetVelocity().isequal(vector3(0.1666667f, 0, 0), 1e-6f));
    ch->SetDesiredVelocity(vector3(2, 0, 0), 1.0f);
    // A limit of 1.0 would allow 1.0 / 0.06, far above 2, so the velocity stays as asked.
    EXPECT_TRUE(ch->GetVelocity().isequal(vector3(2, 0, 0), 0.0f));
}

TEST_F(CharPhysics, GroundSpringPullsTheFeetDownWithinOneStep)
{
    Physics::CharEntity* ch = this->Char(vector3(5, 3, 5));
    // The character starts 3 above the ground and stands on it after a single step.
    this->Step();
    // the first frame put the feet onto the ground
    EXPECT_NEAR(0.0f, ch->GetTransform().pos_component().y, 1e-3f);

    ch->SetTransform(At(vector3(5, 0.2f, 5)));
    ch->SetDesiredVelocity(vector3(1, 0, 0), 10.0f);
    float d = 0.0f;
    // Refreshes the ground contact after the jump to 0.2, so the distance read next belongs to the
    // new place.
    ch->CheckGround();
    ASSERT_TRUE(ch->GetGroundDistance(d));
    EXPECT_NEAR(0.2f, d, 1e-4f);
    this->Step();
    const vector3 v = ch->GetBaseBody()->GetLinearVelocity();
    // The gap of 0.2 turns into a downward speed of 5, while the walking speed along x stays as it
    // was set.
    EXPECT_NEAR(-5.0f, v.y, 1e-3f);
    EXPECT_NEAR(1.0f, v.x, 1e-3f);
}

TEST_F(CharPhysics, GroundRayIsCachedAndRetriedBesideTheFeet)
{
    Physics::CharEntity* ch = this->Char(vector3(5, 0, 5));
    ch->CheckGround();
    ASSERT_TRUE(ch->IsGroundContactValid());
    const vector3 first = ch->GetGroundCheckPosition();
    ch->SetTransform(At(vector3(5.09f, 0, 5)));
    ch->CheckGround();
    EXPECT_TRUE(ch->GetGroundCheckPosition().isequal(first, 0.0f)) << "moved less than 0.1: same contact";
    ch->SetTransform(At(vector3(5.11f, 0, 5)));
    // The distance counts from where the ray was last cast and not from the last call: 5.11 is
    // just 0.02 from 5.09, but 0.11 from 5.0, so a new ray is cast.
    ch->CheckGround();
    EXPECT_NEAR(5.11f, ch->GetGroundCheckPosition().x, 1e-5f);

    // over a gap: only a small stone 0.2 along x and z from the feet
    this->level->RemoveShape(this->ground);
    // The ground must be gone completely, or the rays would hit it in place of the stone.
    this->ground->Cleanup();
    struct Case
    {
        float offset;
        bool hit;
    };
    // The stone reaches 0.03 to either side of its centre, so a ray straight down from the feet
    // misses it in all three cases. The hits at 0.1 and 0.2 come from the retries beside the feet;
    // 0.3 is beyond them.
    for (Case c : { Case{ 0.1f, true }, Case{ 0.2f, true }, Case{ 0.3f, false } })
    {
        Physics::Shape* stone = this->StaticBox(vector3(20 + c.offset, -0.5f, 20 + c.offset), vector3(0.06f, 1, 0.06f));
        Physics::CharEntity* over = this->Char(vector3(20, 0, 20));
        over->CheckGround();
        EXPECT_EQ(c.hit, over->IsGroundContactValid()) << c.offset;
        float d = 0.0f;
        EXPECT_EQ(c.hit, over->GetGroundDistance(d));
        if (!c.hit)
        {
            // On a miss the call returns false and still fills in a distance of 0.6, so a caller
            // has to look at the result as well.
            EXPECT_NEAR(0.6f, d, 1e-6f);
        }
        // Both go before the next case, which must find its own stone alone.
        this->level->RemoveEntity(over);
        this->level->RemoveShape(stone);
    }
}

TEST_F(CharPhysics, WalksOnTheGroundAndRestsWithoutVelocity)
{
    Physics::CharEntity* ch = this->Char(vector3(5, 0, 5));
    this->Step();
    for (int i = 0; i < 50; i++)
    {
        // Set anew before each step, as the actor property would do it. 50 steps of 0.02 s at
        // speed 2 make 2.0, from x = 5 to 7.
        ch->SetDesiredVelocity(vector3(2, 0, 0), 1.0f);
        this->Step();
    }
    const vector3 p = ch->GetTransform().pos_component();
    EXPECT_NEAR(7.0f, p.x, 0.1f);
    EXPECT_NEAR(0.0f, p.y, 0.05f);
    EXPECT_NEAR(5.0f, p.z, 0.01f);
    EXPECT_TRUE(ch->IsEnabled());
    EXPECT_TRUE(ch->GetTransform().y_component().isequal(vector3(0, 1, 0), 1e-5f));
    ch->SetDesiredVelocity(vector3(0, 0, 0), 1.0f);
    this->Step();
    // With no velocity wanted on firm ground, the body is switched off after the step and so
    // cannot creep.
    EXPECT_FALSE(ch->IsEnabled());
}

//------------------------------------------------------------------------------
class AutoEvades : public World
{
protected:
    /// an actor with actor physics at pos facing +x; auto-evade of its own
    Game::Entity* Walker(const vector3& pos)
    {
        Ptr<Properties::ActorPhysicsProperty> p = Properties::ActorPhysicsProperty::Create();
        Game::Entity* e = this->Actor(pos, { p.get() });
        return e;
    }
    static Physics::AutoEvade* Evade(Game::Entity* e)
    {
        // The cast relies on the entity having the property, which Walker() attaches. The evade
        // object belongs to that property.
        return static_cast<Properties::ActorPhysicsProperty*>(e->FindProperty(Properties::ActorPhysicsProperty::RTTI))
            ->GetAutoEvade();
    }
    static Ptr<Navigation::Path3D> Path(std::initializer_list<vector3> points)
    {
        // Builds a finished path by hand, marked as completed and found, so that Steer() can be
        // tested without a navigation server. The last point is also the target.
        Ptr<Navigation::Path3D> p = Navigation::Path3D::Create();
        for (const vector3& v : points)
            p->Points().Append(v);
        p->SetTarget(p->GetPoints().Back());
        p->SetCompleted(true);
        p->SetFound(true);
        return p;
    }
};

TEST_F(AutoEvades, WithoutContactsThePathDirectionIsSmoothed)
{
    Game::Entity* a = this->Walker(vector3(10, 0, 10));
    Physics::AutoEvade* evade = Evade(a);
    ASSERT_NE(nullptr, evade->GetProbe());
    // The probe hangs 1.4 above the feet, which is why the small posts in these tests stand at y =
    // 1.4.
    EXPECT_TRUE(evade->GetProbe()->GetTransform().pos_component().isequal(vector3(10, 1.4f, 10), 1e-5f));

    vector3 d(0, 0, 1);
    EXPECT_TRUE(evade->Steer(d, 0, 0));
    EXPECT_TRUE(d.isequal(vector3(0, 0, 1), 0.0f)) << "no path: unchanged";

    // the third point turns back: it ends the sum, the two before count
    Ptr<Navigation::Path3D> path = Path({ vector3(11, 0, 11), vector3(12, 0, 10), vector3(9, 0, 10) });
    // The last argument is the index of the current way point, here the first one.
    EXPECT_TRUE(evade->Steer(d, path, 0));
    // Both directions are taken from the actor at (10, 0, 10): to (11, 0, 11) and to (12, 0, 10).
    // Their sum is then brought to length 1.
    vector3 expect = vector3(0.70710678f, 0, 0.70710678f) + vector3(1, 0, 0);
    expect.norm();
    EXPECT_TRUE(d.isequal(expect, 1e-5f)) << d.x << " " << d.z;
    // points 3.0 or more away count only as the current one
    path = Path({ vector3(13.5f, 0, 10), vector3(13.5f, 0, 14) });
    EXPECT_TRUE(evade->Steer(d, path, 0));
    // The second point, if counted, would bend the direction toward +z.
    EXPECT_TRUE(d.isequal(vector3(1, 0, 0), 1e-5f));
}

TEST_F(AutoEvades, SomethingStandingOnTheLastWayPointRefusesTheMove)
{
    Game::Entity* a = this->Walker(vector3(10, 0, 10));
    Physics::AutoEvade* evade = Evade(a);
    Ptr<Navigation::Path3D> path = Path({ vector3(10.5f, 0, 10) });
    struct Case
    {
        float fromGoal;
        bool moves;
    };
    // The near face of the post lies fromGoal beyond the way point. At 0.2 the place counts as
    // taken; at 0.35 there is room.
    for (Case c : { Case{ 0.2f, false }, Case{ 0.35f, true } })
    {
        // a small post in the probe's reach, on the far side of the goal
        Physics::Shape* post = this->StaticBox(vector3(10.5f + c.fromGoal + 0.01f, 1.4f, 10), vector3(0.02f, 0.02f, 0.02f));
        vector3 d(1, 0, 0);
        // False means that the move is refused; the direction is zeroed as well.
        EXPECT_EQ(c.moves, evade->Steer(d, path, 0)) << c.fromGoal;
        if (!c.moves)
        {
            EXPECT_TRUE(d.isequal(vector3(0, 0, 0), 0.0f));
        }
        // The probe touches the post in both cases, so the different answers come from its
        // distance to the goal.
        ASSERT_EQ(1, evade->GetProbe()->GetContacts().Size());
        EXPECT_TRUE(evade->GetProbe()->HasStaticContact());
        this->level->RemoveShape(post);
        post->Cleanup();
    }
    // without a path (or with avoidObstacles off) level geometry is not evaded
    Physics::Shape* post = this->StaticBox(vector3(10.7f, 1.4f, 10), vector3(0.02f, 0.02f, 0.02f));
    vector3 d(1, 0, 0);
    EXPECT_TRUE(evade->Steer(d, 0, 0));
    EXPECT_TRUE(d.isequal(vector3(1, 0, 0), 0.0f));
    evade->SetAvoidObstacles(false);
    // The post is still 0.2 from the goal, which was refused above; with obstacles switched off
    // the move goes on.
    EXPECT_TRUE(evade->Steer(d, path, 0));
    this->level->RemoveShape(post);
}

TEST_F(AutoEvades, MovingCharactersAheadAreEvadedUnlessTheyGoTheSameWay)
{
    Game::Entity* a = this->Walker(vector3(10, 0, 10));
    Game::Entity* b = this->Walker(vector3(11.2f, 0, 10.3f));
    Physics::AutoEvade* evade = Evade(a);
    // Set by hand, because b stands still here. Both walkers face +x, so b counts as going the
    // same way.
    b->SetBool(Attr::Moving, true);

    // b goes the same way: the evasion ends, the direction stays
    vector3 d(1, 0, 0);
    EXPECT_TRUE(evade->Steer(d, 0, 0));
    ASSERT_EQ(1, evade->GetProbe()->GetTouchedEntities().Size());
    EXPECT_EQ(b, evade->GetProbe()->GetTouchedEntities()[0].get());
    EXPECT_TRUE(d.isequal(vector3(1, 0, 0), 0.0f));

    // told to evade it anyway: bent away from b (which is to the +z side)
    evade->SetEvadeSameDirection(true);
    // Steer() takes the wanted direction in d and overwrites it with the result, so d is set again
    // before the next call.
    d.set(1, 0, 0);
    EXPECT_TRUE(evade->Steer(d, 0, 0));
    EXPECT_LT(d.z, -0.05f) << d.x << " " << d.z;

    // moving characters ignored: no weight
    evade->SetEvadeMovingEntities(false);
    d.set(1, 0, 0);
    // Evading the same direction is still on, so it is the new switch that leaves the direction
    // straight.
    EXPECT_TRUE(evade->Steer(d, 0, 0));
    EXPECT_TRUE(d.isequal(vector3(1, 0, 0), 0.0f));
}

TEST_F(AutoEvades, MovingCharacterAtTheLastWayPointHandsBackTheGoal)
{
    Game::Entity* a = this->Walker(vector3(10, 0, 10));
    Game::Entity* b = this->Walker(vector3(11.0f, 0, 10));
    Physics::AutoEvade* evade = Evade(a);
    (void)b;
    // the goal at b: the contact lies well within 0.7 of it
    Ptr<Navigation::Path3D> path = Path({ vector3(11.0f, 0, 10.5f) });
    vector3 d(1, 0, 0);
    // Unlike a post at the goal, a character there does not refuse the move: it may walk on.
    EXPECT_TRUE(evade->Steer(d, path, 0));
    vector3 goal(1.0f, 0, 0.5f);
    goal.norm();
    // The plain direction to the way point, with no bend from b.
    EXPECT_TRUE(d.isequal(goal, 1e-5f)) << d.x << " " << d.z;
}

TEST_F(AutoEvades, NoProgressWhileTouchingMakesItStuckAndHeadForTheWayPoint)
{
    Game::Entity* a = this->Walker(vector3(10, 0, 10));
    Physics::AutoEvade* evade = Evade(a);
    // Off to the side of the path but within the probe's reach, so the actor is in touch with it
    // at each check.
    this->StaticBox(vector3(10.6f, 1.4f, 10.6f), vector3(0.02f, 0.02f, 0.02f));
    Ptr<Navigation::Path3D> path = Path({ vector3(12, 0, 10), vector3(14, 0, 10), vector3(16, 0, 12) });
    vector3 d;
    EXPECT_TRUE(evade->Steer(d, path, 0));
    EXPECT_FALSE(evade->IsStuck());
    // the first check only takes the position; the second finds no progress
    this->time->UpdateTime(1.5);
    EXPECT_TRUE(evade->Steer(d, path, 0));
    EXPECT_FALSE(evade->IsStuck());
    this->time->UpdateTime(1.5);
    // Cleared so that the direction checked below must come from this call.
    d.set(0, 0, 0);
    EXPECT_TRUE(evade->Steer(d, path, 0));
    EXPECT_TRUE(evade->IsStuck());
    // heads straight at way point 0, bent only by the post
    EXPECT_GT(d.x, 0.5f);
}

//------------------------------------------------------------------------------
class Actors : public World
{
protected:
    Game::Entity* Walker(const vector3& pos, Recorder** rec = 0)
    {
        Ptr<Properties::ActorPhysicsProperty> p = Properties::ActorPhysicsProperty::Create();
        Ptr<Properties::ActorAnimationProperty> anim = Properties::ActorAnimationProperty::Create();
        Ptr<Recorder> r = Recorder::Create();
        // The pointer handed out is not counted; it stays valid because the entity owns the
        // recorder.
        if (rec)
            *rec = r.get();
        // the recorder first: it hears the animation request of the activation
        return this->Actor(pos, { r.get(), p.get(), anim.get() });
    }
    static Properties::ActorPhysicsProperty* Phys(Game::Entity* e)
    {
        return static_cast<Properties::ActorPhysicsProperty*>(e->FindProperty(Properties::ActorPhysicsProperty::RTTI));
    }
};

TEST_F(Actors, WalksAnLShapedCorridorToItsGoal)
{
    // open: x 0..2 for every z, and z 10..12 for every x
    this->nav->SetMap(GridMap(16, 13, [](int x, int z) { return x <= 2 || z >= 10; }));
    Recorder* rec = 0;
    Game::Entity* a = this->Walker(vector3(1, 0, 1), &rec);
    ASSERT_EQ(std::vector<std::string>{ "Idle" }, rec->anims);
    Goto(a, vector3(13, 0, 11));
    Properties::ActorPhysicsProperty* phys = Phys(a);
    // No frame has run yet: the order counts as a path as soon as the message has been handled.
    ASSERT_TRUE(phys->HasGotoPath());
    EXPECT_TRUE(a->GetBool(Attr::Moving));
    float maxXBelowCorner = 0.0f;
    int frames = 0;
    // The limit of 1000 frames, 20 s of game time, ends the loop if the actor gets caught
    // somewhere.
    while (a->GetBool(Attr::Moving) && frames < 1000)
    {
        this->Frame();
        frames++;
        // The cross corridor starts at z = 10. Below z = 8 the open nodes end at x = 2, so a
        // larger x there means a cut corner.
        if (Pos(a).z < 8.0f)
            maxXBelowCorner = std::max(maxXBelowCorner, Pos(a).x);
    }
    EXPECT_LT(frames, 1000) << Pos(a).x << " " << Pos(a).z;
    EXPECT_LT(Flat(Pos(a), vector3(13, 0, 11)), 0.5f);
    EXPECT_LT(maxXBelowCorner, 3.0f) << "kept to the corridor";
    EXPECT_NEAR(0.0f, Pos(a).y, 0.05f);
    EXPECT_FALSE(phys->HasGotoPath());
    EXPECT_TRUE(a->GetVector3(Attr::VelocityVector).isequal(vector3(0, 0, 0), 0.0f));
    // Arriving sends a single stop through the entity, which the animation property hears too.
    EXPECT_EQ(1, rec->stops);
    // walked with "RelVelocity" 1.0: running; stood again at the end
    ASSERT_GE(rec->anims.size(), 3u);
    EXPECT_EQ("Laufen", rec->anims[1]);
    EXPECT_EQ("Idle", rec->anims.back());
    // the actor does not drift once stopped (after the entity caught up with its body)
    this->Frames(10);
    const vector3 rest = Pos(a);
    this->Frames(25);
    EXPECT_LT(Flat(Pos(a), rest), 0.01f);
}

TEST_F(Actors, AMapChangeMidWalkPlansAnewFromWhereTheActorStands)
{
    // the L-shaped corridor; half-way up its first leg the whole grid opens
    this->nav->SetMap(GridMap(16, 13, [](int x, int z) { return x <= 2 || z >= 10; }));
    Game::Entity* a = this->Walker(vector3(1, 0, 1));
    Properties::ActorPhysicsProperty* phys = Phys(a);
    Goto(a, vector3(13, 0, 11));
    int frames = 0;
    while (Pos(a).z < 5.0f && frames < 500)
    {
        this->Frame();
        frames++;
    }
    ASSERT_TRUE(a->GetBool(Attr::Moving));
    // Holding the old path keeps its memory in use, so the new path can't get the same address and
    // the comparison of pointers below is meaningful.
    Ptr<Navigation::Path3D> old = phys->GetGotoPath();
    ASSERT_TRUE(old.isvalid() && old->IsCompleted());
    // A copy, so a change to the path's own points would show.
    const Util::Array<vector3> oldPoints = old->GetPoints();
    // Past its first way point; an index of 0 later on therefore shows a fresh start.
    ASSERT_GT(phys->GetGotoIndex(), 0);

    this->nav->SetMap(GridMap(16, 13, [](int, int) { return true; }));
    // the path being walked keeps its points until the actor lets it go
    EXPECT_EQ(oldPoints.Size(), old->GetPoints().Size());
    const vector3 changedAt = Pos(a);
    // One frame is enough: navigation runs at its start, and the actor has the finished new path
    // by its end.
    this->Frame();
    Navigation::Path3D* fresh = phys->GetGotoPath();
    ASSERT_NE(nullptr, fresh);
    ASSERT_NE(old.get(), fresh);
    ASSERT_TRUE(fresh->IsCompleted() && fresh->IsFound());
    EXPECT_EQ(0, phys->GetGotoIndex());
    // planned from where the actor stood, not from where it set off
    EXPECT_LT(Flat(fresh->GetPoints()[0], changedAt), 2.0f);
    // The actor had reached z = 5, at least 4 from where it set off at (1, 0, 1).
    EXPECT_GT(Flat(fresh->GetPoints()[0], vector3(1, 0, 1)), 3.0f);

    bool leftTheCorridor = false;
    // frames goes on counting from the first loop, so 1500 covers the whole walk.
    while (a->GetBool(Attr::Moving) && frames < 1500)
    {
        this->Frame();
        frames++;
        // This area was closed in the L-shaped map, so the actor gets there by the new plan alone.
        leftTheCorridor = leftTheCorridor || (Pos(a).x > 3.5f && Pos(a).z < 9.0f);
    }
    EXPECT_TRUE(leftTheCorridor) << "took the short way the open grid offers";
    EXPECT_LT(Flat(Pos(a), vector3(13, 0, 11)), 0.5f);
}

TEST_F(Actors, ABlockadeMidWalkHoldsTheActorUntilItOpens)
{
    this->nav->SetMap(GridMap(16, 5, [](int, int) { return true; }));
    Game::Entity* a = this->Walker(vector3(1, 0, 2));
    Properties::ActorPhysicsProperty* phys = Phys(a);
    Goto(a, vector3(14, 0, 2));
    int frames = 0;
    while (Pos(a).x < 4.0f && frames < 500)
    {
        this->Frame();
        frames++;
    }
    ASSERT_TRUE(a->GetBool(Attr::Moving));

    // a wall across the whole grid at x = 8..9: no way to the goal
    Ptr<Navigation::BoxBlockade> wall = Navigation::BoxBlockade::Create();
    matrix44 box;
    // Scaled before it is moved, so the centre ends at (8.5, 0, 2). The box then spans x from 7.5
    // to 9.5 and z from -3 to 7, across all five rows of the grid.
    box.scale(vector3(2, 1, 10));
    box.translate(vector3(8.5f, 0, 2));
    wall->SetTransform(box);
    this->nav->RegisterBlockade(wall);
    wall->SetActive(true);
    // 150 frames are 3 s, which at speed 2.5 would carry the actor from x = 4 well past the wall
    // if nothing held it.
    for (int i = 0; i < 150; i++)
    {
        this->Frame();
    }
    // The order stays alive with a path that was not found; dropping it would leave nothing to
    // plan again once the wall opens.
    ASSERT_TRUE(phys->HasGotoPath());
    EXPECT_FALSE(phys->GetGotoPath()->IsFound());
    EXPECT_LT(Pos(a).x, 7.0f) << "stands before the wall";

    // the wall goes: the actor plans again and walks on to the goal
    wall->SetActive(false);
    frames = 0;
    while (a->GetBool(Attr::Moving) && frames < 1000)
    {
        this->Frame();
        frames++;
    }
    EXPECT_LT(Flat(Pos(a), vector3(14, 0, 2)), 0.5f);
    this->nav->UnregisterBlockade(wall);
}

TEST_F(Actors, FollowOrderKeepsFollowingAcrossItsReplans)
{
    Game::Entity* a = this->Walker(vector3(2, 0, 2));
    Ptr<Properties::TransformableProperty> tp = Properties::TransformableProperty::Create();
    // The target needs no physics: its transform property takes the SetTransform messages that
    // move it.
    Game::Entity* target = this->Actor(vector3(8, 0, 2), { tp.get() }, false);
    Ptr<Message::MoveFollow> follow = Message::MoveFollow::Create();
    follow->SetTargetEntityId((int)target->GetUniqueId());
    follow->SetDistance(1.0f);
    Send(a, follow);
    EXPECT_TRUE(a->GetBool(Attr::Following));
    Properties::ActorPhysicsProperty* phys = Phys(a);

    std::vector<Navigation::Path3D*> paths;
    for (int i = 0; i < 200; i++)
    {
        // the target walks away along +z
        Ptr<Message::SetTransform> move = Message::SetTransform::Create();
        // 0.025 in a frame of 0.02 s is a speed of 1.25, half that of the follower, so the
        // follower can gain on it.
        move->SetMatrix(At(vector3(8, 0, 2 + i * 0.025f)));
        Send(target, move);
        this->Frame();
        Navigation::Path3D* p = phys->GetGotoPath();
        // Counts changes of path by pointer; frames without a path or with the same one add
        // nothing.
        if (p && (paths.empty() || paths.back() != p))
            paths.push_back(p);
        // Checked in every frame, because replacing a path ends the walk along the old one and
        // must not end the follow order with it.
        ASSERT_TRUE(a->GetBool(Attr::Following)) << "frame " << i;
    }
    EXPECT_GE(paths.size(), 3u) << "the first path and at least two re-plans";
    EXPECT_LT(Flat(Pos(a), Pos(target)), 3.5f);

    // caught up: the follow order ends within its distance
    for (int i = 0; i < 300 && a->GetBool(Attr::Following); i++)
        this->Frame();
    EXPECT_FALSE(a->GetBool(Attr::Following));
    EXPECT_LT(Flat(Pos(a), Pos(target)), 1.0f + 0.1f);

    // a target that does not exist only writes the id
    follow->SetTargetEntityId(999999);
    Send(a, follow);
    EXPECT_EQ(999999, a->GetInt(Attr::TargetEntityId));
    EXPECT_FALSE(a->GetBool(Attr::Following));
}

TEST_F(Actors, GotoDirectPathsArrivalDistanceAndPathReuse)
{
    Recorder* rec = 0;
    Game::Entity* a = this->Walker(vector3(5, 0, 5), &rec);
    Properties::ActorPhysicsProperty* phys = Phys(a);
    // a direct path to a point within 0.1 ends at its first step
    Goto(a, vector3(5.05f, 0, 5), 0.01f, true);
    // The distance of 0.01 asked for is raised to 0.1, so the goal 0.05 away counts as reached at
    // once.
    EXPECT_FLOAT_EQ(0.1f, phys->GetGotoArrivalDistance());
    EXPECT_FALSE(phys->HasGotoPath());
    EXPECT_FALSE(a->GetBool(Attr::Moving));
    EXPECT_EQ(1, rec->stops);

    // without a map a request is the straight line; almost the same target keeps it
    this->Frame();
    Goto(a, vector3(15, 0, 5));
    Navigation::Path3D* first = phys->GetGotoPath();
    ASSERT_NE(nullptr, first);
    // Start and goal, with nothing between them.
    EXPECT_EQ(2, first->GetPoints().Size());
    this->Frame();
    Goto(a, vector3(15, 0, 5.3f), 1.0f);
    // The target moved by 0.3 and the path object is kept, but the new arrival distance is taken
    // over.
    EXPECT_EQ(first, phys->GetGotoPath());
    EXPECT_FLOAT_EQ(1.0f, phys->GetGotoArrivalDistance());
    // 2.0 away from the path's target is too far to reuse it.
    Goto(a, vector3(15, 0, 7));
    EXPECT_NE(first, phys->GetGotoPath());
    EXPECT_GE(rec->directions, 3);
}

TEST_F(Actors, SteeringTurningAndTheHandshake)
{
    Game::Entity* a = this->Walker(vector3(5, 0, 5));
    Properties::ActorPhysicsProperty* phys = Phys(a);
    Physics::CharEntity* ch = phys->GetCharPhysicsEntity();
    ASSERT_NE(nullptr, ch);
    EXPECT_EQ(0.3f, ch->GetRadius());
    EXPECT_TRUE(ch->GetLookatDirection().isequal(vector3(1, 0, 0), 1e-5f));

    // straight up has no direction: no velocity, the heading stays, yet moving
    Direction(a, vector3(0, 5, 0));
    // The height is dropped from the direction, and nothing remains to walk along.
    EXPECT_TRUE(ch->GetVelocity().isequal(vector3(0, 0, 0), 0.0f));
    EXPECT_TRUE(ch->GetLookatDirection().isequal(vector3(1, 0, 0), 1e-5f));
    EXPECT_TRUE(a->GetBool(Attr::Moving));

    // the speed: "RelVelocity" x "MaxVelocity", a new factor at the next step
    Direction(a, vector3(0, 0, 3));
    // The length of 3 doesn't matter: the direction is brought to length 1 and multiplied by 1.0 x
    // 2.5.
    EXPECT_TRUE(ch->GetVelocity().isequal(vector3(0, 0, 2.5f), 1e-5f));
    Ptr<Message::MoveSetVelocity> vel = Message::MoveSetVelocity::Create();
    vel->SetRelVelocity(0.5f);
    Send(a, vel);
    EXPECT_FLOAT_EQ(0.5f, a->GetFloat(Attr::RelVelocity));
    EXPECT_TRUE(ch->GetVelocity().isequal(vector3(0, 0, 2.5f), 1e-5f));
    Direction(a, vector3(0, 0, 3));
    // 0.5 x 2.5 = 1.25, now that a new direction has picked up the factor.
    EXPECT_TRUE(ch->GetVelocity().isequal(vector3(0, 0, 1.25f), 1e-5f));
    EXPECT_TRUE(ch->GetLookatDirection().isequal(vector3(0, 0, 1), 1e-5f));

    Ptr<Message::MoveRotate> rot = Message::MoveRotate::Create();
    rot->SetAngle(Z_PI * 0.5f);
    Send(a, rot);
    // A quarter turn leads from +z to +x, the same sense in which Heading() counts its angle.
    EXPECT_TRUE(ch->GetLookatDirection().isequal(vector3(1, 0, 0), 1e-5f));
    Ptr<Message::MoveTurn> turn = Message::MoveTurn::Create();
    turn->SetDirection(vector3(-2, 7, 0));
    Send(a, turn);
    // The height is dropped and the rest normalized: (-2, 7, 0) becomes (-1, 0, 0).
    EXPECT_TRUE(ch->GetLookatDirection().isequal(vector3(-1, 0, 0), 1e-5f));

    Ptr<Message::AutoEvadeHandShake> shake = Message::AutoEvadeHandShake::Create();
    Send(a, shake);
    // The flag tells an entity that answered from one that has no character to speak for.
    EXPECT_TRUE(shake->GetAnswered());
    EXPECT_TRUE(shake->GetHeading().isequal(vector3(-1, 0, 0), 1e-5f));
    Ptr<Message::GetPhysicsEntity> get = Message::GetPhysicsEntity::Create();
    Send(a, get);
    EXPECT_EQ(ch, get->GetEntity());

    Ptr<Message::MoveStop> stop = Message::MoveStop::Create();
    Send(a, stop);
    EXPECT_FALSE(a->GetBool(Attr::Moving));
    EXPECT_TRUE(ch->GetVelocity().isequal(vector3(0, 0, 0), 0.0f));

    // physics off and on again: a new character, and a probe that excludes it
    phys->SetEnabled(false);
    EXPECT_EQ(nullptr, phys->GetAutoEvade()->GetProbe());
    phys->SetEnabled(true);
    ASSERT_NE(nullptr, phys->GetAutoEvade()->GetProbe());
    EXPECT_EQ(phys->GetCharPhysicsEntity(), phys->GetAutoEvade()->GetProbe()->GetOwner());
    Direction(a, vector3(0, 0, 1));
    // The factor of 0.5 is kept in the entity's attributes and so outlives the change of
    // character.
    EXPECT_TRUE(phys->GetCharPhysicsEntity()->GetVelocity().isequal(vector3(0, 0, 1.25f), 1e-5f));
}

TEST_F(Actors, SmoothingPublishesOnlyFramesThatMove)
{
    Recorder* rec = 0;
    Game::Entity* a = this->Walker(vector3(5, 0, 5), &rec);
    // Lets the feet settle on the ground first, as that can still move the entity and send
    // updates.
    this->Frames(3);
    const int settled = rec->updates;
    this->Frames(5);
    EXPECT_EQ(settled, rec->updates) << "standing still sends nothing";

    // placing jumps there at once
    Ptr<Message::SetTransform> place = Message::SetTransform::Create();
    place->SetMatrix(At(vector3(8, 0, 5)));
    Send(a, place);
    // One update, sent while the message is handled; no frame has run since.
    EXPECT_EQ(settled + 1, rec->updates);
    EXPECT_TRUE(Pos(a).isequal(vector3(8, 0, 5), 1e-4f));

    // walking: the entity trails its body (time constant 0.04 s)
    for (int i = 0; i < 10; i++)
    {
        Direction(a, vector3(1, 0, 0));
        this->Frame();
    }
    const float body = Phys(a)->GetCharPhysicsEntity()->GetTransform().pos_component().x;
    EXPECT_GT(rec->updates, settled + 5);
    EXPECT_LT(Pos(a).x, body);
    // At speed 2.5 a time constant of 0.04 s means a lag of about 2.5 x 0.04 = 0.1, half of what
    // is allowed here.
    EXPECT_GT(Pos(a).x, body - 0.2f);
    // The attribute holds the velocity the actor was told to walk with, not that of the smoothed
    // transform.
    EXPECT_TRUE(a->GetVector3(Attr::VelocityVector).isequal(vector3(2.5f, 0, 0), 1e-4f));
}

TEST_F(Actors, WithoutPhysicsMovementIsIgnoredAndPlacingStillWorks)
{
    // Must happen before Walker(), because the property looks for a level when the actor is
    // activated.
    this->server->SetLevel(0);
    Recorder* rec = 0;
    Game::Entity* a = this->Walker(vector3(5, 0, 5), &rec);
    Properties::ActorPhysicsProperty* phys = Phys(a);
    EXPECT_FALSE(phys->IsEnabled());
    Goto(a, vector3(9, 0, 9));
    Direction(a, vector3(1, 0, 0));
    EXPECT_FALSE(a->GetBool(Attr::Moving));
    Ptr<Message::SetTransform> place = Message::SetTransform::Create();
    place->SetMatrix(At(vector3(1, 2, 3)));
    Send(a, place);
    // The height of 2 stays too, since no ground spring works on this entity.
    EXPECT_TRUE(Pos(a).isequal(vector3(1, 2, 3), 0.0f));
    Ptr<Message::AutoEvadeHandShake> shake = Message::AutoEvadeHandShake::Create();
    Send(a, shake);
    EXPECT_FALSE(shake->GetAnswered());
    // The actor was activated without a level and leaves in the same state; the level is put back
    // afterwards for TearDown().
    this->manager->RemoveAllEntities();
    this->actors.clear();
    this->server->SetLevel(this->level.get());
    this->ground = 0;
}

TEST(ActorHeading, PolarAngleFromZTowardX)
{
    struct Case
    {
        vector3 dir;
        float heading;
    };
    const float pi = Z_PI;
    // Angles run from 0 up to 2 pi, so -x gives 1.5 pi and not -pi / 2. The height has no effect:
    // (1, 5, 1) gives pi / 4. A direction with nothing but height falls back to pi / 2.
    for (Case c : { Case{ vector3(0, 0, 1), 0.0f }, Case{ vector3(1, 0, 0), pi / 2 }, Case{ vector3(0, 0, -1), pi },
                    Case{ vector3(-1, 0, 0), 1.5f * pi }, Case{ vector3(1, 5, 1), pi / 4 },
                    Case{ vector3(-1, 0, -1), 1.25f * pi }, Case{ vector3(0, 3, 0), pi / 2 } })
        EXPECT_NEAR(c.heading, Properties::ActorPhysicsProperty::Heading(c.dir), 1e-5f) << c.dir.x << " " << c.dir.z;
}

//------------------------------------------------------------------------------
TEST_F(Actors, AnimationFollowsRelVelocityAndStops)
{
    Recorder* rec = 0;
    Game::Entity* a = this->Walker(vector3(5, 0, 5), &rec);
    struct Case
    {
        float rel;
        const char* anim;
    };
    // The limit of 0.75 itself still walks; anything above it runs.
    for (Case c : { Case{ 0.75f, "Gehen" }, Case{ 0.76f, "Laufen" }, Case{ 1.0f, "Laufen" }, Case{ 0.2f, "Gehen" } })
    {
        a->SetFloat(Attr::RelVelocity, c.rel);
        // The animation is chosen while this message is handled, so the attribute has to be
        // written before.
        Direction(a, vector3(1, 0, 0));
        EXPECT_EQ(c.anim, rec->anims.back()) << c.rel;
    }
    const size_t before = rec->anims.size();
    Ptr<Message::MoveTurn> turn = Message::MoveTurn::Create();
    Send(a, turn);
    Ptr<Message::MoveSetVelocity> vel = Message::MoveSetVelocity::Create();
    Send(a, vel);
    EXPECT_EQ(before, rec->anims.size()) << "turning and a new speed change no animation";
    Ptr<Message::MoveStop> stop = Message::MoveStop::Create();
    Send(a, stop);
    EXPECT_EQ("Idle", rec->anims.back());
    // Runs over the requests of the whole test, the one from the activation included. Random value
    // and time offset vary between 0 and 1, while the fade time is the same each time.
    for (size_t i = 0; i < rec->anims.size(); i++)
    {
        EXPECT_GE(rec->randoms[i], 0.0f);
        EXPECT_LE(rec->randoms[i], 1.0f);
        EXPECT_GE(rec->offsets[i], 0.0);
        EXPECT_LE(rec->offsets[i], 1.0);
        EXPECT_DOUBLE_EQ(-0.001, rec->fadeTimes[i]);
    }

    // without the attribute it walks
    Ptr<Properties::ActorAnimationProperty> anim = Properties::ActorAnimationProperty::Create();
    Ptr<Recorder> r2 = Recorder::Create();
    // No physics property here: the animation property answers the move messages by itself.
    Game::Entity* plain = this->Actor(vector3(9, 0, 9), { r2.get(), anim.get() }, false);
    Direction(plain, vector3(1, 0, 0));
    EXPECT_EQ((std::vector<std::string>{ "Idle", "Gehen" }), r2->anims);
}
