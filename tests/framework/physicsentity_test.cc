//------------------------------------------------------------------------------
//  Physics composites from their files, physics entities in a level, the
//  picking road (file, entity, ray, contact, entity, user data), volume
//  queries, state entities and ragdolls driving a character's joints.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cmath>
#include <ode/ode.h>
#include "physicsfixture.h"
#include "engine/character/zcharacter2.h"
#include "framework/physics/composite.h"
#include "framework/physics/compositeloader.h"
#include "framework/physics/entity.h"
#include "framework/physics/joint.h"
#include "framework/physics/materialtable.h"
#include "framework/physics/ragdoll.h"
#include "framework/physics/rigidbody.h"
#include "framework/physics/shape.h"
#include "framework/physics/stateentity.h"

// kept to this file: the test files are compiled in batches
namespace physicsentity_test
{

using namespace Physics;

namespace
{
// A unit cube around its body's origin. Placed at z = -5, its near face lies at z = -4.5, the
// number the ray tests look for.
const char* const CrateXml = "<Physics><Composite name=\"crate\" numBodies=\"1\" numJoints=\"0\" numMeshes=\"0\">"
                             "<RigidBody name=\"box\" numShapes=\"1\">"
                             "<BoxShape pos=\"0 0 0\" rot=\"0 0 0 1\" size=\"1 1 1\" mat=\"Wood\"/>"
                             "</RigidBody></Composite></Physics>";

// Joints stand before, between and after the bodies they name, and the sphere before the box, so
// the loader can rely neither on bodies being read first nor on the order of the elements.
const char* const MachineXml =
    "<Physics>\n"
    " <Composite name=\"machine\" numBodies=\"2\" numJoints=\"3\" numMeshes=\"0\">\n"
    "  <Slider body1=\"arm\" axis=\"1,0,0\" vel0=\"180\" fmax0=\"5\" fudge0=\"1\" bounce0=\"0\" cfm0=\"0\" stopErp0=\"0.2\" stopCfm0=\"0.5\"/>\n"
    "  <RigidBody name=\"base\" model=\"base_node\" numShapes=\"2\">\n"
    "   <SphereShape pos=\"0 1 0\" radius=\"0.5\" mat=\"Metal\"/>\n"
    "   <BoxShape pos=\"0 0 0\" rot=\"0 0 0 1\" size=\"2 1 2\" mat=\"Wood\"/>\n"
    "  </RigidBody>\n"
    "  <Hinge body1=\"base\" body2=\"arm\" joint=\"elbow\" anchor=\"0 2 0\" axis=\"0 0 1\" lostop0=\"-45\" vel0=\"90\" fmax0=\"10\"\n"
    "         fudge0=\"1\" bounce0=\"0\" cfm0=\"0\" stopErp0=\"0.3\" stopCfm0=\"0\"/>\n"
    "  <RigidBody name=\"arm\" jointCollide=\"true\" pos=\"0 3 0\" rot=\"0 0 0.7071068 0.7071068\" numShapes=\"1\">\n"
    "   <CapsuleShape pos=\"0 0 0\" rot=\"0 0 0 1\" radius=\"0.2\" length=\"1\" mat=\"Metal\"/>\n"
    "  </RigidBody>\n"
    "  <BallAndSocket body1=\"arm\" anchor=\"0 4 0\"/>\n"
    " </Composite>\n"
    " <Composite type=\"Ragdoll\" name=\"empty\" numBodies=\"0\" numJoints=\"0\" numMeshes=\"0\"/>\n"
    "</Physics>\n";

// Fixture for the tests that put entities into the level. It adds a helper that places an entity
// from a physics file, and empties the level before the base takes it down.
class PhysicsEntities : public PhysicsTest::Fixture
{
protected:
    void TearDown() override
    {
        // Each removal shortens the list, so index 0 is taken until none is left. The Ptr holds
        // the entity while the level lets go of it.
        while (this->level->GetNumEntities() > 0)
        {
            Ptr<Entity> e = this->level->GetEntityAt(0);
            this->level->RemoveEntity(e.get());
        }
        PhysicsTest::Fixture::TearDown();
    }
    /// an entity of the physics file at the position, attached to the level
    template<class TYPE = Entity> Ptr<TYPE> Place(const char* name, const vector3& pos, int userData = 0)
    {
        // Name, user data and transform are set before AttachEntity, since attaching is what
        // activates the entity. The callers read its composite and cast rays at it straight after
        // this returns.
        Ptr<TYPE> e = TYPE::Create();
        e->SetResourceName(name);
        e->SetUserData(userData);
        matrix44 m;
        m.translate(pos);
        e->SetTransform(m);
        this->level->AttachEntity(e.get());
        return e;
    }
};

/// one line per body, shape and joint
std::string
Dump(Composite* c)
{
    // A shape is written as type/material/tag, so a wooden box with user tag 3 gives "1/Wood/tag3
    // ". A joint gives only its type number. One string comparison thus checks counts, order and
    // kinds together.
    std::string s = std::string(c->GetName().Get()) + (c->IsRagdoll() ? " ragdoll" : "") + ":";
    for (int b = 0; b < c->GetNumBodies(); b++)
    {
        RigidBody* body = c->GetBodyAt(b);
        s += std::string(" body ") + body->GetName().Get() + "[";
        for (int i = 0; i < body->GetNumShapes(); i++)
        {
            Shape* shape = body->GetShapeAt(i);
            s += std::to_string(shape->GetType()) + "/" + MaterialTable::MaterialTypeToString(shape->GetMaterialType()).Get() +
                 "/tag" + std::to_string(shape->GetUserTag()) + " ";
        }
        s += "]";
    }
    for (int j = 0; j < c->GetNumJoints(); j++)
    {
        s += " joint" + std::to_string(c->GetJointAt(j)->GetType());
    }
    return s;
}
} // namespace

//------------------------------------------------------------------------------
TEST_F(PhysicsEntities, CompositeFilesReadIntoBodiesShapesAndJoints)
{
    this->Write("physics/machine.xml", MachineXml);
    // The name is given without folder or extension; it stands for physics:machine.xml.
    Util::Array<Ptr<Composite>> composites = CompositeLoader::Load("machine");
    ASSERT_EQ(2, composites.Size());
    // The order is by kind, not by place in the file: the box (1) comes before the sphere (2)
    // although the file has the sphere first, and the slider (3), first in the file, comes last
    // after the ball (0) and the hinge (1).
    EXPECT_EQ("machine: body base[1/Wood/tag3 2/Metal/tag3 ] body arm[5/Metal/tag3 ] joint0 joint1 joint3",
              Dump(composites[0].get()));
    EXPECT_EQ("empty:", Dump(composites[1].get())); // "Ragdoll" is not "ragdoll"

    Composite* c = composites[0].get();
    RigidBody* arm = c->FindBodyByName("arm");
    // The rotation 0 0 0.7071068 0.7071068 is a quarter turn about z. Rows hold the axes, so x
    // becomes (0, 1, 0) and y becomes (-1, 0, 0), while the position 0 3 0 lands in row 3.
    const matrix44 m = arm->GetInitialTransform();
    EXPECT_NEAR(0.0f, m.m[0][0], 1e-6);
    EXPECT_NEAR(1.0f, m.m[0][1], 1e-6);
    EXPECT_NEAR(-1.0f, m.m[1][0], 1e-6);
    EXPECT_NEAR(0.0f, m.m[1][1], 1e-6);
    EXPECT_NEAR(3.0f, m.m[3][1], 1e-6);
    EXPECT_TRUE(arm->GetJointCollide());
    EXPECT_STREQ("base_node", c->FindBodyByName("base")->GetLinkName(RigidBody::ModelNode).Get());
    EXPECT_TRUE(c->HasLinkType(Util::GfxPhysicsBody::ModelLink));

    // The casts here are unchecked. They hold because the dump above has already shown a hinge at
    // index 1 and a slider at index 2.
    HingeJoint* hinge = (HingeJoint*)c->GetJointAt(1);
    EXPECT_STREQ("elbow", hinge->GetLinkName().Get());
    EXPECT_EQ(c->FindBodyByName("arm"), hinge->GetBody2());
    // A stop is enabled by its attribute being there: the file gives lostop0 and no histop0.
    EXPECT_TRUE(hinge->AxisParams().loStopEnabled);
    EXPECT_FALSE(hinge->AxisParams().hiStopEnabled);
    // Hinge angles are degrees in the file and radians in the joint: -45 becomes -0.7853982, and a
    // velocity of 90 becomes half of pi.
    EXPECT_NEAR(-0.7853982f, hinge->AxisParams().loStop, 1e-6);
    EXPECT_NEAR(3.1415927f / 2.0f, hinge->AxisParams().velocity, 1e-6);
    SliderJoint* slider = (SliderJoint*)c->GetJointAt(2);
    EXPECT_FLOAT_EQ(180.0f, slider->AxisParams().velocity); // metres per second, not an angle
    EXPECT_FLOAT_EQ(0.0f, slider->AxisParams().stopCfm);
    // The slider names no body2, which is allowed and leaves the second end null.
    EXPECT_EQ(0, slider->GetBody2());
}

TEST_F(PhysicsEntities, MalformedFilesAndNamesGiveNoComposites)
{
    // Each file has one fault: a wrong root, fewer bodies than numBodies says, no numMeshes, an
    // unknown material, a vector of two numbers, a joint to a body that does not exist, XML that
    // breaks off, and no content at all. One fault is enough to lose the whole file.
    const struct
    {
        const char* file;
        const char* xml;
    } cases[] = {
        { "noroot", "<Other/>" },
        { "counts", "<Physics><Composite name=\"a\" numBodies=\"2\" numJoints=\"0\" numMeshes=\"0\"><RigidBody name=\"b\" numShapes=\"0\"/></Composite></Physics>" },
        { "attr", "<Physics><Composite name=\"a\" numBodies=\"1\" numJoints=\"0\"><RigidBody name=\"b\" numShapes=\"0\"/></Composite></Physics>" },
        { "material", "<Physics><Composite name=\"a\" numBodies=\"1\" numJoints=\"0\" numMeshes=\"0\"><RigidBody name=\"b\" numShapes=\"1\"><SphereShape pos=\"0 0 0\" radius=\"1\" mat=\"Cheese\"/></RigidBody></Composite></Physics>" },
        { "vector", "<Physics><Composite name=\"a\" numBodies=\"1\" numJoints=\"0\" numMeshes=\"0\"><RigidBody name=\"b\" numShapes=\"1\"><SphereShape pos=\"0 0\" radius=\"1\" mat=\"Wood\"/></RigidBody></Composite></Physics>" },
        { "body", "<Physics><Composite name=\"a\" numBodies=\"0\" numJoints=\"1\" numMeshes=\"0\"><BallAndSocket body1=\"ghost\" anchor=\"0 0 0\"/></Composite></Physics>" },
        { "broken", "<Physics><Composite" },
        { "empty", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        this->Write(std::string("physics/") + c.file + ".xml", c.xml);
        EXPECT_EQ(0, CompositeLoader::Load(c.file).Size());
    }
    this->Write("physics/crate.xml", CrateXml);
    // This file lies one folder above the physics assign, so "../outside" would reach a real file
    // if the name were let through. An empty result then comes from the name and not from a
    // missing file.
    this->Write("outside.xml", CrateXml);
    for (const char* name : { "../outside", "/crate", "cr ate", "crate.xml", "a\\b", "missing" })
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(0, CompositeLoader::Load(name).Size());
    }
    // A subfolder, digits, an underscore and a hyphen are all allowed in a name, so the refusals
    // above do not come from a rule that is too narrow.
    EXPECT_TRUE(CompositeLoader::IsValidName("units/tank_2-b"));
    EXPECT_EQ(1, CompositeLoader::Load("crate").Size());

    // the bundled files
    this->fs->SetAssign("physics", (std::string(getenv("HALVANE_SOURCE_DIR") ? getenv("HALVANE_SOURCE_DIR") : ".") + "/data/physics").c_str());
    // The counts depend on the contents of data/physics. Without HALVANE_SOURCE_DIR the test has
    // to run from the source root to find that folder.
    EXPECT_EQ(1, CompositeLoader::Load("tile").Size());
    EXPECT_EQ(1, CompositeLoader::Load("unit").Size());
    EXPECT_EQ(2, CompositeLoader::Load("building").Size());
    EXPECT_EQ(1, CompositeLoader::Load("crate").Size());
    // The assign goes back to the test's own folder, because counts.xml, placed next, was written
    // there.
    this->fs->SetAssign("physics", this->Path("physics").c_str());

    // an entity whose file gives nothing activates without a body
    Ptr<Entity> e = this->Place("counts", vector3(0, 0, 0));
    EXPECT_TRUE(e->IsActive());
    EXPECT_EQ(0, e->GetComposite());
    EXPECT_FALSE(e->IsEnabled());
}

// Numbers ODE stops on (a sphere of radius 0 meeting a ray, a negative
// radius, a rotation of length 0, an axis of length 0, a joint of one body
// with itself) are refused shape by shape and joint by joint, each with a
// line naming the file; the entity goes on with the rest, is hit by a ray
// and is simulated
TEST_F(PhysicsEntities, ValuesODEStopsOnAreRefusedShapeByShape)
{
    // A case's file is head + shape + tail + joint. Body "a" declares two shapes, a good box and
    // the shape of the case, so the counts agree with the elements and only the value itself can
    // be refused.
    const std::string head = "<Physics><Composite name=\"c\" numBodies=\"2\" numJoints=\"1\" numMeshes=\"0\">"
                             "<RigidBody name=\"a\" numShapes=\"2\"><BoxShape pos=\"0 0 0\" rot=\"0 0 0 1\" size=\"1 1 1\" mat=\"Wood\"/>";
    const std::string tail = "</RigidBody><RigidBody name=\"b\" pos=\"0 3 0\" numShapes=\"1\"><SphereShape pos=\"0 0 0\" radius=\"0.5\" mat=\"Wood\"/></RigidBody>";
    // A valid hinge for the cases whose fault lies in the shape; it has to survive the refusal of
    // that shape.
    const std::string hinge = "<Hinge body1=\"a\" body2=\"b\" anchor=\"0 1 0\" axis=\"0 0 1\" vel0=\"0\" fmax0=\"0\" fudge0=\"1\" bounce0=\"0\" cfm0=\"0\" stopErp0=\"0.2\" stopCfm0=\"0\"/>";
    const struct
    {
        // Serves as file name, resource name and trace label, so it has to be a name the loader
        // accepts.
        const char* name;
        std::string shape;
        std::string joint;
        // A part of the message expected in the output, enough to tell which value was refused and
        // why.
        const char* line;
        // Joints left after loading. It also tells where the fault lies: 1 means the shape was
        // refused, 0 means the joint was.
        int joints;
    } cases[] = {
        { "radius_zero", "<SphereShape pos=\"0 1 0\" radius=\"0\" mat=\"Wood\"/>", hinge, "SphereShape of body 'a' is refused: radius 0 is not within", 1 },
        { "radius_negative", "<SphereShape pos=\"0 1 0\" radius=\"-1\" mat=\"Wood\"/>", hinge, "radius -1 is not within", 1 },
        { "radius_nan", "<SphereShape pos=\"0 1 0\" radius=\"nan\" mat=\"Wood\"/>", hinge, "radius nan is not within", 1 },
        { "box_flat", "<BoxShape pos=\"0 1 0\" rot=\"0 0 0 1\" size=\"1 0 1\" mat=\"Wood\"/>", hinge, "size y 0 is not within", 1 },
        { "capsule_inf", "<CapsuleShape pos=\"0 1 0\" rot=\"0 0 0 1\" radius=\"0.2\" length=\"inf\" mat=\"Wood\"/>", hinge, "length inf is not within", 1 },
        { "rotation_zero", "<BoxShape pos=\"0 1 0\" rot=\"0 0 0 0\" size=\"1 1 1\" mat=\"Wood\"/>", hinge, "rot (0 0 0 0) is no rotation", 1 },
        { "far_away", "<BoxShape pos=\"0 1e6 0\" rot=\"0 0 0 1\" size=\"1 1 1\" mat=\"Wood\"/>", hinge, "is not within 1000", 1 },
        { "axis_zero", "<SphereShape pos=\"0 1 0\" radius=\"0.2\" mat=\"Wood\"/>",
          "<Hinge body1=\"a\" body2=\"b\" anchor=\"0 1 0\" axis=\"0 0 0\" vel0=\"0\" fmax0=\"0\" fudge0=\"1\" bounce0=\"0\" cfm0=\"0\" stopErp0=\"0.2\" stopCfm0=\"0\"/>",
          "a Physics::HingeJoint is refused: axis (0 0 0) is no direction", 0 },
        { "one_body", "<SphereShape pos=\"0 1 0\" radius=\"0.2\" mat=\"Wood\"/>", "<BallAndSocket body1=\"a\" body2=\"a\" anchor=\"0 0 0\"/>",
          "a Physics::BallJoint is refused: both ends are one body", 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        this->Write(std::string("physics/") + c.name + ".xml", head + c.shape + tail + c.joint + "</Composite></Physics>");
        // Capturing starts before the entity is placed, because the file is read and the refusals
        // are printed while it is attached. It ends before the checks so that their own output is
        // not swallowed.
        testing::internal::CaptureStdout();
        Ptr<Entity> e = this->Place(c.name, vector3(0, 0, -5));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, out.find(std::string("'physics:") + c.name + ".xml'")) << out;
        EXPECT_NE(std::string::npos, out.find(c.line)) << out;
        Composite* composite = e->GetComposite();
        ASSERT_NE(nullptr, composite);
        ASSERT_EQ(2, composite->GetNumBodies());
        EXPECT_EQ(c.joints, composite->GetNumJoints());
        // With a bad shape only the box stays. With a bad joint both shapes stay, as in axis_zero,
        // where the sphere of radius 0.2 is valid.
        const int shapesLeft = c.joints ? 1 : 2;
        EXPECT_EQ(shapesLeft, composite->GetBodyAt(0)->GetNumShapes());
        // the ray the mouse casts meets the box that is left
        const ContactPoint* hit = this->server->GetClosestContactAlongRay(vector3(0, 0, 0), vector3(0, 0, -10), FilterSet());
        ASSERT_NE(nullptr, hit);
        // The ray runs along y = 0 and meets the unit box at -5 + 0.5 = -4.5. The shape of the
        // case sits at y = 1 and body "b" at y = 3, so neither stands in for the box.
        EXPECT_NEAR(-4.5f, hit->position.z, 1e-4);
        // A placed entity starts at rest and has to be enabled before the steps can move it.
        e->SetEnabled(true);
        for (int i = 1; i <= 5; i++)
        {
            // Time goes on from the server's present value because all cases share one server.
            // Starting again at 0.02 would set the clock back for the second case.
            this->server->SetTime(this->server->GetTime() + 0.02);
            this->server->Trigger();
        }
        // A NaN or infinity from a bad value would spread through the body's state into the
        // transform, so a finite height shows the simulation stayed sound.
        EXPECT_TRUE(std::isfinite(e->GetTransform().pos_component().y));
        // The next case places its entity at the same spot, and its ray has to meet that one
        // alone.
        this->level->RemoveEntity(e.get());
    }
}

TEST_F(PhysicsEntities, PickingFindsTheGameEntityUnderTheRay)
{
    this->Write("physics/crate.xml", CrateXml);
    // The 42 stands for the game's own handle; it has to come back through the contact further
    // down.
    Ptr<Entity> crate = this->Place("crate", vector3(0, 0, -5), 42);
    ASSERT_NE(nullptr, crate->GetComposite());
    EXPECT_TRUE(crate->IsCompositeAttached());
    EXPECT_FALSE(crate->IsEnabled());

    // An empty filter leaves nothing out.
    FilterSet none;
    const ContactPoint* c = this->server->GetClosestContactAlongRay(vector3(0, 0, 0), vector3(0, 0, -10), none);
    ASSERT_NE(nullptr, c);
    // The depth is the distance from the start of the ray: from z = 0 to the near face at -4.5 is
    // 4.5.
    EXPECT_NEAR(4.5f, c->depth, 1e-5);
    EXPECT_NEAR(-4.5f, c->position.z, 1e-5);
    EXPECT_NEAR(0.0f, c->position.x, 1e-5);
    // The contact carries the ids of entity and body. GetEntity() and GetRigidBody() below turn
    // them back into pointers.
    EXPECT_EQ(crate->GetUniqueId(), c->entityId);
    EXPECT_EQ(crate->GetComposite()->GetMasterBody()->GetUniqueId(), c->rigidBodyId);
    EXPECT_EQ(MaterialTable::FindMaterialType("Wood"), c->materialType);
    ASSERT_EQ(crate.get(), c->GetEntity());
    EXPECT_EQ(42, c->GetEntity()->GetUserData());
    EXPECT_EQ(crate->GetComposite()->GetMasterBody(), c->GetRigidBody());

    // a contact exactly at the end of the ray is not returned
    EXPECT_EQ(nullptr, this->server->GetClosestContactAlongRay(vector3(0, 0, 0), vector3(0, 0, -4.5f), none));
    FilterSet wood;
    // Materials and entity ids in a filter name what is left out, so adding Wood makes the ray
    // pass through the wooden crate.
    wood.AddMaterialType(MaterialTable::FindMaterialType("Wood"));
    EXPECT_EQ(nullptr, this->server->GetClosestContactAlongRay(vector3(0, 0, 0), vector3(0, 0, -10), wood));
    FilterSet environment;
    // The category mask works the other way round: it names what may be hit, and the crate is not
    // in this category.
    environment.SetCategoryMask(0x10000);
    EXPECT_EQ(nullptr, this->server->GetClosestContactAlongRay(vector3(0, 0, 0), vector3(0, 0, -10), environment));
    FilterSet self;
    self.AddEntityId(crate->GetUniqueId());
    EXPECT_EQ(nullptr, this->server->GetClosestContactAlongRay(vector3(0, 0, 0), vector3(0, 0, -10), self));

    // a bundle of four rays around a line that misses the crate by a little
    float distance = 0.0f;
    // The crate reaches to x = 0.5 and the line runs at x = 0.8, so the line itself misses. A ray
    // of the bundle shifted by 0.5 towards the crate runs at x = 0.3 and hits.
    EXPECT_TRUE(RayBundleCheck(vector3(0.8f, 0, 0), vector3(0.8f, 0, -10), vector3(0, 1, 0), vector3(1, 0, 0), 0.5f, none, distance));
    EXPECT_NEAR(4.5f, distance, 0.05f); // measured from the line's own start
    EXPECT_FALSE(RayBundleCheck(vector3(5, 0, 0), vector3(5, 0, -10), vector3(0, 1, 0), vector3(1, 0, 0), 0.5f, none, distance));
    // Without a hit the distance is set to the full length of the line, so it may be read whatever
    // the result.
    EXPECT_FLOAT_EQ(10.0f, distance);

    // the contact names the entity by id: once it is gone, nothing
    ContactPoint kept = *c;
    Ptr<Entity> keep = crate;
    // The level's reference and both pointers of the test have to go before the entity does; one
    // left over would keep it alive and the lookup would still find it.
    this->level->RemoveEntity(crate.get());
    crate = 0;
    keep = 0;
    EXPECT_EQ(nullptr, kept.GetEntity());
    EXPECT_EQ(nullptr, kept.GetRigidBody());
}

TEST_F(PhysicsEntities, VolumeQueriesReportEachEntityOnce)
{
    // Three shapes on one body, so a volume around the entity touches it three times.
    this->Write("physics/pair.xml",
                "<Physics><Composite name=\"pair\" numBodies=\"1\" numJoints=\"0\" numMeshes=\"0\">"
                "<RigidBody name=\"b\" numShapes=\"3\">"
                "<BoxShape pos=\"-0.5 0 0\" rot=\"0 0 0 1\" size=\"1 1 1\" mat=\"Wood\"/>"
                "<BoxShape pos=\"0.5 0 0\" rot=\"0 0 0 1\" size=\"1 1 1\" mat=\"Wood\"/>"
                "<SphereShape pos=\"0 1 0\" radius=\"0.5\" mat=\"Metal\"/>"
                "</RigidBody></Composite></Physics>");
    Ptr<Entity> near = this->Place("pair", vector3(0, 0, 0), 7);
    Ptr<Entity> far = this->Place("pair", vector3(20, 0, 0), 8);
    Util::Array<Ptr<Entity>> found;
    // The second entity stands at x = 20, far outside the radius of 3. The first is reported once
    // although all three of its shapes are touched.
    EXPECT_EQ(1, this->server->GetEntitiesInSphere(vector3(0, 0, 0), 3.0f, FilterSet(), found));
    ASSERT_EQ(1, found.Size());
    EXPECT_EQ(near.get(), found[0].get());
    // The array is not cleared here. A query appends to it and returns only its own count, so the
    // result is 1 while the array grows to 2; callers who want a fresh list have to clear it.
    EXPECT_EQ(1, this->server->GetEntitiesInSphere(vector3(0, 0, 0), 3.0f, FilterSet(), found));
    EXPECT_EQ(2, found.Size()); // a new query reports it again
    matrix44 m;
    m.translate(vector3(10, 0, 0));
    found.Clear();
    // The box is centred at x = 10, halfway between the entities. Even with 25 as its full width
    // it spans -2.5 to 22.5 and reaches both.
    EXPECT_EQ(2, this->server->GetEntitiesInBox(vector3(25, 4, 4), m, FilterSet(), found));
    FilterSet metal;
    metal.AddMaterialType(MaterialTable::FindMaterialType("Metal"));
    // The filter leaves out one entity by id and the spheres by material. The near entity is still
    // found through its wooden boxes, so losing one shape does not hide an entity that has others.
    metal.AddEntityId(far->GetUniqueId());
    found.Clear();
    EXPECT_EQ(1, this->server->GetEntitiesInBox(vector3(25, 4, 4), m, metal, found));
}

TEST_F(PhysicsEntities, ImpulsesWakeBodiesAndLockedEntitiesStayPut)
{
    this->Write("physics/crate.xml", CrateXml);
    Ptr<Entity> crate = this->Place("crate", vector3(0, 0, -5), 1);
    Ptr<Entity> locked = this->Place("crate", vector3(3, 0, -5), 2);
    locked->Lock();
    // The ray runs at x = 0 and hits only the first crate; the locked one spans x from 2.5 to 3.5.
    // The entity that was hit wakes by the impulse, with no call to SetEnabled.
    EXPECT_TRUE(this->server->ApplyImpulseAlongRay(vector3(0, 0, 0), vector3(0, 0, -10), FilterSet(), 5.0f));
    EXPECT_TRUE(crate->IsEnabled());
    // The locked crate gets its push directly at its centre. It has to take no motion from it and
    // must not wake either.
    locked->ApplyImpulseAtPos(vector3(0, 0, -5), vector3(3, 0, -5), false);
    // Ten steps of 0.02 make 0.2 seconds, in which the free crate has to get more than 0.1 further
    // along the ray.
    for (int i = 1; i <= 10; i++)
    {
        this->server->SetTime(i * 0.02);
        this->server->Trigger();
    }
    EXPECT_LT(crate->GetTransform().pos_component().z, -5.1f);
    EXPECT_LT(crate->GetVelocity().z, 0.0f);
    EXPECT_NEAR(-5.0f, locked->GetTransform().pos_component().z, 1e-5);
    EXPECT_FALSE(locked->IsEnabled());
    locked->Unlock();
    EXPECT_FALSE(locked->IsLocked());
}

TEST_F(PhysicsEntities, StateEntitiesSwitchCompositesInPlace)
{
    // Each composite in the file is one state, found by its name. The two boxes differ in height
    // only, 2 against 0.5, so a ray from above can tell which one is in the world.
    this->Write("physics/house.xml",
                "<Physics>"
                "<Composite name=\"default\" numBodies=\"1\" numJoints=\"0\" numMeshes=\"0\"><RigidBody name=\"b\" numShapes=\"1\">"
                "<BoxShape pos=\"0 0 0\" rot=\"0 0 0 1\" size=\"2 2 2\" mat=\"Wood\"/></RigidBody></Composite>"
                "<Composite name=\"destroyed\" numBodies=\"1\" numJoints=\"0\" numMeshes=\"0\"><RigidBody name=\"b\" numShapes=\"1\">"
                "<BoxShape pos=\"0 0 0\" rot=\"0 0 0 1\" size=\"2 0.5 2\" mat=\"Wood\"/></RigidBody></Composite>"
                "</Physics>");
    Ptr<StateEntity> house = StateEntity::Create();
    house->SetResourceName("house");
    // Category and mask are set on the entity before it is attached, while no state has been
    // chosen; the checks at the end look for them on a state entered later.
    house->SetCollideCategory(Shape::Pickable);
    house->SetCollideMask(Shape::CategoryCollideMask(Shape::Pickable));
    matrix44 m;
    // Turning comes before moving. The other way round, the turn would swing the position about
    // the world's origin away from (4, 0, 2).
    m.rotate_y(0.5f);
    m.translate(vector3(4, 0, 2));
    house->SetTransform(m);
    this->level->AttachEntity(house.get());
    // The index follows the order in the file. Names are compared with their case, and an unknown
    // one gives -1.
    EXPECT_EQ(1, house->FindStateIndex("destroyed"));
    EXPECT_EQ(-1, house->FindStateIndex("Destroyed"));
    // A state entity begins in the state called "default" without a call to SetState.
    EXPECT_EQ(house->GetStateComposite("default"), house->GetComposite());

    house->SetState("destroyed");
    Composite* destroyed = house->GetStateComposite("destroyed");
    EXPECT_EQ(destroyed, house->GetComposite());
    EXPECT_TRUE(destroyed->IsAttached());
    // Only the composite of the current state is attached. If the old one stayed, its taller box
    // would still be hit and would collide with the new one.
    EXPECT_FALSE(house->GetStateComposite("default")->IsAttached());
    // The new composite takes over the place of the old one, so entity and body both keep the
    // turned and moved matrix.
    EXPECT_TRUE(house->GetTransform().isequal(m, 1e-5f));
    EXPECT_TRUE(destroyed->GetMasterBody()->GetTransform().isequal(m, 1e-5f));
    // the entity's filter reaches every state's shapes
    Shape* shape = destroyed->GetMasterBody()->GetShapeAt(0);
    EXPECT_EQ((unsigned)Shape::Pickable, shape->GetCategoryBits());
    // ODE keeps its own copy of the category bits on the geom and collides by that, so the shape's
    // record alone would not prove the filter works.
    EXPECT_EQ((unsigned long)Shape::Pickable, dGeomGetCategoryBits(shape->GetGeomId()));
    EXPECT_EQ(Shape::CategoryCollideMask(Shape::Pickable), shape->GetCollideBits());
    FilterSet pickables;
    pickables.SetCategoryMask(Shape::Pickable);
    const ContactPoint* c = this->server->GetClosestContactAlongRay(vector3(4, 10, 2), vector3(0, -20, 0), pickables);
    ASSERT_NE(nullptr, c);
    // The ray drops from y = 10. The destroyed box is 0.5 high, so its top is at 0.25; the default
    // box would have been met at y = 1.
    EXPECT_NEAR(0.25f, c->position.y, 1e-4);
}

TEST_F(PhysicsEntities, RagdollBodiesDriveTheCharactersJoints)
{
    // The two bodies name the joints "spine" and "neck" and stand one unit apart, as those joints
    // do. They sit one unit lower than the joints, so a body's place is not simply its joint's
    // place.
    this->Write("physics/doll.xml",
                "<Physics><Composite type=\"ragdoll\" name=\"doll\" numBodies=\"2\" numJoints=\"1\" numMeshes=\"0\">"
                "<RigidBody name=\"torso\" joint=\"spine\" numShapes=\"1\"><SphereShape pos=\"0 0 0\" radius=\"0.3\" mat=\"Wood\"/></RigidBody>"
                "<RigidBody name=\"head\" joint=\"neck\" pos=\"0 1 0\" numShapes=\"1\"><SphereShape pos=\"0 0 0\" radius=\"0.2\" mat=\"Wood\"/></RigidBody>"
                "<BallAndSocket body1=\"torso\" body2=\"head\" anchor=\"0 0.6 0\"/>"
                "</Composite></Physics>");
    zCharSkeletonTemplate skeleton;
    ASSERT_TRUE(skeleton.BeginJoints(3));
    // Arguments start with the joint's index and its parent's; -1 marks the root. Positions are
    // relative to the parent, which puts the neck at y = 2 in the skeleton's space.
    ASSERT_TRUE(skeleton.SetJoint(0, -1, vector3(0, 0, 0), quaternion(), vector3(1, 1, 1), "root"));
    ASSERT_TRUE(skeleton.SetJoint(1, 0, vector3(0, 1, 0), quaternion(), vector3(1, 1, 1), "spine"));
    ASSERT_TRUE(skeleton.SetJoint(2, 1, vector3(0, 1, 0), quaternion(), vector3(1, 1, 1), "neck"));
    // The test owns this reference and gives it back with Release(). That has to wait until the
    // doll is detached, because detaching still works on the character.
    zCharacter2* character = new zCharacter2;
    character->GetSkeleton().Setup(&skeleton);

    Ptr<Entity> doll = this->Place("doll", vector3(0, 5, 0));
    // The cast is only valid for a composite of type "ragdoll", which the next line makes sure of
    // before anything is called through it.
    Ragdoll* ragdoll = (Ragdoll*)doll->GetComposite();
    ASSERT_TRUE(ragdoll->IsRagdoll());
    ragdoll->BindCharacter(character);
    // Binding turns each body's joint name into an index in the skeleton: "spine" is 1 and "neck"
    // is 2. The root has no body and is not driven.
    EXPECT_EQ(1, ragdoll->FindBodyByName("torso")->GetLinkIndex());
    EXPECT_EQ(2, ragdoll->FindBodyByName("head")->GetLinkIndex());

    // bodies at their initial places: every joint at its bind pose turned half a turn about y
    ragdoll->WriteJoints();
    // Writing the joints switches the character's animation off, so that it does not write over
    // what the bodies give.
    EXPECT_FALSE(character->IsAnimEnabled());
    auto expectTurnedBindPose = [&](int joint) {
        // Half a turn about y negates x and z in each row and leaves y alone. The x axis (1, 0, 0)
        // has to read (-1, 0, 0), while the neck's position (0, 2, 0) stays as it is.
        const matrix44& bind = skeleton.GetJointAt(joint).poseMatrix;
        const matrix44& written = character->GetSkeleton().GetJointAt(joint).GetMatrix();
        for (int r = 0; r < 4; r++)
        {
            EXPECT_NEAR(-bind.m[r][0], written.m[r][0], 1e-4) << "joint " << joint << " row " << r;
            EXPECT_NEAR(bind.m[r][1], written.m[r][1], 1e-4) << "joint " << joint << " row " << r;
            EXPECT_NEAR(-bind.m[r][2], written.m[r][2], 1e-4) << "joint " << joint << " row " << r;
        }
    };
    expectTurnedBindPose(1);
    expectTurnedBindPose(2);
    // The written joint is marked as changed, so that whatever depends on its matrix can be
    // brought up to date.
    EXPECT_TRUE(character->GetSkeleton().GetJointAt(2).IsDirty());

    // falling together keeps the pose relative to the composite (thrown
    // down: a resting ragdoll body sleeps after two quiet steps)
    doll->SetEnabled(true);
    for (int b = 0; b < ragdoll->GetNumBodies(); b++)
    {
        // Both bodies get the same velocity, so they fall as one and the ball joint between them
        // has nothing to correct.
        ragdoll->GetBodyAt(b)->SetLinearVelocity(vector3(0, -5, 0));
    }
    for (int i = 1; i <= 20; i++)
    {
        this->server->SetTime(i * 0.02);
        this->server->Trigger();
    }
    // Twenty steps of 0.02 at 5 downwards are 2 units without any gravity, from y = 5 to about 3,
    // which is well under the limit of 4.
    EXPECT_LT(doll->GetTransform().pos_component().y, 4.0f);
    ragdoll->WriteJoints();
    // The expected matrix is the same as before the fall: joints are written relative to the
    // composite, so its own movement does not show in them.
    expectTurnedBindPose(2);

    this->level->RemoveEntity(doll.get());
    EXPECT_TRUE(character->IsAnimEnabled()); // detaching hands the joints back
    // The doll goes first and the character after it, so no composite is left that is bound to a
    // released character.
    doll = 0;
    character->Release();

    // The skeleton above has root, spine and neck but no "tail". The file itself is sound, so it
    // loads, and the fault shows only when a character is bound.
    this->Write("physics/bad_doll.xml",
                "<Physics><Composite type=\"ragdoll\" name=\"doll\" numBodies=\"1\" numJoints=\"0\" numMeshes=\"0\">"
                "<RigidBody name=\"tail\" joint=\"tail\" numShapes=\"1\"><SphereShape pos=\"0 0 0\" radius=\"0.3\" mat=\"Wood\"/></RigidBody>"
                "</Composite></Physics>");
    // a body naming a joint the skeleton lacks is said and drives none
    Util::Array<Ptr<Composite>> c = CompositeLoader::Load("bad_doll");
    ASSERT_EQ(1, c.Size());
    zCharacter2* other = new zCharacter2;
    other->GetSkeleton().Setup(&skeleton);
    testing::internal::CaptureStdout();
    // Binding needs no entity and no level, only a loaded composite and a character with its
    // skeleton set up.
    c[0]->BindCharacter(other);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("Ragdoll::Bind(): invalid joint name 'tail' of body 'tail'; it drives no joint"))
        << out;
    Ragdoll* bad = (Ragdoll*)c[0].get();
    // An index of -1 marks a body that drives no joint.
    EXPECT_EQ(-1, bad->FindBodyByName("tail")->GetLinkIndex());
    // WriteJoints() has to pass over the body with index -1 and not use it to look up a joint. No
    // value is checked afterwards; coming through the call is the test.
    bad->WriteJoints();
    other->Release();
}

}  // namespace physicsentity_test
