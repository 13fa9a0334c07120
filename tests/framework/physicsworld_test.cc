//------------------------------------------------------------------------------
//  The physics world on ODE: the material table read from a workbook, the
//  collide category table, the fixed-step level, rigid bodies (mass,
//  damping, resting in the static space), joints read back through ODE,
//  shape boxes and collide meshes from mesh files.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <ode/ode.h>
#include "physicsfixture.h"
#include "support/decimalcomma.h"
#include "framework/physics/composite.h"
#include "framework/physics/entity.h"
#include "framework/physics/joint.h"
#include "framework/physics/materialtable.h"
#include "framework/physics/mesh.h"
#include "framework/physics/meshcache.h"
#include "framework/physics/meshshape.h"
#include "framework/physics/rigidbody.h"
#include "framework/physics/shape.h"

// kept to this file: the test files are compiled in batches
namespace physicsworld_test
{

using namespace Physics;

namespace
{
// Adds builders for bodies and entities to the open server and level. Body makes shapes from
// positions, and EntityOf wraps bodies in a composite and enters them into the level; a test that
// needs joints builds its composite by hand.
class PhysicsWorld : public PhysicsTest::Fixture
{
protected:
    /// a body of one box per size, of the material, at the position
    Ptr<RigidBody> Body(const std::vector<vector3>& boxes, const char* mat = "Wood")
    {
        // The count given to BeginShapes matches the shapes added before EndShapes. Boxes have a
        // side of 1, so the mass of each equals the density of its material: 2 for one Metal box.
        Ptr<RigidBody> body = this->server->CreateRigidBody();
        body->BeginShapes((int)boxes.size());
        for (const vector3& pos : boxes)
        {
            matrix44 m;
            m.translate(pos);
            body->AddShape(this->server->CreateBoxShape(m, MaterialTable::FindMaterialType(mat), vector3(1, 1, 1), 3));
        }
        body->EndShapes();
        return body;
    }
    /// an entity with a composite of the bodies, attached to the level at y
    Ptr<Entity> EntityOf(const std::vector<Ptr<RigidBody>>& bodies, float y)
    {
        Ptr<Composite> c = this->server->CreateComposite();
        c->BeginBodies((int)bodies.size());
        for (const auto& b : bodies)
        {
            c->AddBody(b.get());
        }
        c->EndBodies();
        // The composite has no joints or loose shapes, but both sections are still opened and
        // closed with a count of 0.
        c->BeginJoints(0);
        c->EndJoints();
        c->BeginShapes(0);
        c->EndShapes();
        Ptr<Entity> e = Entity::Create();
        e->SetComposite(c.get());
        matrix44 m;
        m.translate(vector3(0.0f, y, 0.0f));
        // The transform is set before the entity enters the level, so its bodies start at height y
        // and not at the origin.
        e->SetTransform(m);
        this->level->AttachEntity(e.get());
        return e;
    }
    void TearDown() override
    {
        // Removal shortens the list, so index 0 is taken until none is left. The local reference
        // keeps the entity alive during its own removal, and the whole loop has to run before the
        // base releases the level.
        while (this->level->GetNumEntities() > 0)
        {
            Ptr<Entity> e = this->level->GetEntityAt(0);
            this->level->RemoveEntity(e.get());
        }
        PhysicsTest::Fixture::TearDown();
    }
};

/// counts the steps it is given
class StepCounter : public Entity
{
public:
    void OnStepBefore() override
    {
        // The base call keeps the normal work of a step; the counter then grows by one for each
        // simulation step, not for each Trigger.
        Entity::OnStepBefore();
        this->steps++;
    }
    int steps = 0;
};
} // namespace

//------------------------------------------------------------------------------
TEST_F(PhysicsWorld, MaterialTableReadsTheWorkbookAndMirrorsTheUpperTriangle)
{
    const int wood = MaterialTable::FindMaterialType("Wood");
    const int metal = MaterialTable::FindMaterialType("Metal");
    const int probe = MaterialTable::FindMaterialType("Probe");
    // Types are indices in the order of the worksheet's rows, starting at 0.
    EXPECT_EQ(0, wood);
    // Names are compared with case, and -1 stands for no such material.
    EXPECT_EQ(-1, MaterialTable::FindMaterialType("wood"));
    EXPECT_EQ(5, MaterialTable::GetNumMaterials());
    EXPECT_FLOAT_EQ(0.3f, MaterialTable::GetFriction(metal, probe));
    EXPECT_FLOAT_EQ(0.3f, MaterialTable::GetFriction(probe, metal)); // the lower cell says 0.9
    // The cell in row Metal, column Wood is blank; 0.4 comes from row Wood, column Metal.
    EXPECT_FLOAT_EQ(0.4f, MaterialTable::GetFriction(metal, wood));
    EXPECT_FLOAT_EQ(0.25f, MaterialTable::GetBounce(metal, metal));
    EXPECT_FLOAT_EQ(2.0f, MaterialTable::GetDensity(metal));
    EXPECT_STREQ("InvalidMaterial", MaterialTable::MaterialTypeToString(-1).Get());
    EXPECT_STREQ("Probe", MaterialTable::MaterialTypeToString(probe).Get());
    // The stock workbook has no "sound" worksheet. It is optional, and a pair without a sound
    // gives an empty string.
    EXPECT_STREQ("", MaterialTable::GetCollisionSound(wood, metal).Get());
    // Five materials make 0 to 4 the valid types, so 5 is the first one out of range.
    EXPECT_DEATH(MaterialTable::GetDensity(5), "t >= 0 && t < materialCount");
}

TEST_F(PhysicsWorld, MaterialTableSkipsUnknownNamesAndIgnoresTheLocale)
{
    const std::vector<std::vector<std::string>> mats = { { "Name", "Density" }, { "", "" }, { "Wood", "0.75" }, { "Stone", "2.5" } };
    // The size is right for two materials, with two heading rows and one heading column, so the
    // workbook is accepted. Just the column name "Gravel" matches nothing.
    const std::vector<std::vector<std::string>> pairs = {
        { "", "Wood", "Gravel" }, { "", "", "" }, { "Wood", "0.3", "0.8" }, { "Stone", "", "0.6" },
    };
    const std::vector<std::vector<std::string>> sound = {
        { "", "Wood", "Stone" }, { "", "", "" }, { "Wood", "knock", "" }, { "Stone", "", "clack" },
    };
    this->Write("data/tables/materials.xml",
                PhysicsTest::Workbook(PhysicsTest::Sheet("materials", mats) + PhysicsTest::Sheet("friction", pairs) +
                                      PhysicsTest::Sheet("bouncyness", pairs) + PhysicsTest::Sheet("sound", sound)));
    // Under such a locale the C number functions stop at the point and would read "0.75" as 0. The
    // switch therefore comes right before Setup, the call under test.
    const bool comma = TestSupport::UseDecimalCommaLocale();
    MaterialTable::Setup();
    // The locale belongs to the whole process, so it goes back before the checks and before any
    // later test.
    setlocale(LC_NUMERIC, "C");
    if (!comma)
    {
        GTEST_LOG_(INFO) << "no decimal-comma locale; read in the C locale only";
    }
    EXPECT_FLOAT_EQ(0.75f, MaterialTable::GetDensity(0));
    EXPECT_FLOAT_EQ(0.3f, MaterialTable::GetFriction(0, 0));
    // "Gravel" names no material: its column is skipped, nothing else changes
    EXPECT_FLOAT_EQ(0.0f, MaterialTable::GetFriction(0, 1));
    // The 0.6 in row Stone stands under "Gravel". It must not be taken for Stone against Stone
    // just because it is in the second column.
    EXPECT_FLOAT_EQ(0.0f, MaterialTable::GetFriction(1, 1));
    EXPECT_STREQ("knock", MaterialTable::GetCollisionSound(0, 0).Get());
    EXPECT_STREQ("clack", MaterialTable::GetCollisionSound(1, 1).Get());
    // Mirrored from the empty cell in row Wood, column Stone.
    EXPECT_STREQ("", MaterialTable::GetCollisionSound(1, 0).Get());
    // The table is static and not owned by the fixture, so the stock materials are read back in
    // before the test ends.
    this->Write("data/tables/materials.xml", PhysicsTest::StockWorkbook());
    MaterialTable::Setup();
}

TEST_F(PhysicsWorld, AWorkbookWithoutAUsableWoodKeepsTheServerClosed)
{
    // the probe shapes take their mass from "Wood"
    const std::vector<std::vector<std::string>> pairs = { { "", "Stone" }, { "", "" }, { "Stone", "0.5" } };
    const struct
    {
        const char* what;
        const char* name;
        const char* density;
        const char* reason;
    } cases[] = {
        { "no Wood", "Stone", "2.5", "it defines no material 'Wood'" },
        { "Wood of density 0", "Wood", "0", "its material 'Wood' does not do for the probe shapes: density" },
    };
    // The fixture has already opened the server; the cases below need an Open that starts from a
    // closed one.
    this->server->Close();
    for (const auto& c : cases)
    {
        std::vector<std::vector<std::string>> mats = { { "Name", "Density" }, { "", "" }, { c.name, c.density } };
        std::vector<std::vector<std::string>> p = pairs;
        // Renames the heading of the column and of the row, so the pair tables keep matching the
        // single material. That leaves the state of "Wood" as the one reason to refuse the
        // workbook.
        p[0][1] = p[2][0] = c.name;
        this->Write("data/tables/materials.xml",
                    PhysicsTest::Workbook(PhysicsTest::Sheet("materials", mats) + PhysicsTest::Sheet("friction", p) +
                                          PhysicsTest::Sheet("bouncyness", p)));
        EXPECT_FALSE(this->server->Open()) << c.what;
        EXPECT_FALSE(this->server->IsOpen()) << c.what;
        const std::string why = this->server->GetOpenError().Get();
        // The error has to name the file as well as the reason, and fit on one line.
        EXPECT_NE(std::string::npos, why.find("'data:tables/materials.xml'")) << c.what << ": " << why;
        EXPECT_NE(std::string::npos, why.find(c.reason)) << c.what << ": " << why;
        EXPECT_EQ(std::string::npos, why.find('\n')) << why;
    }
    // nothing stayed set up: the server opens on a good workbook and its probes work
    this->Write("data/tables/materials.xml", PhysicsTest::StockWorkbook());
    ASSERT_TRUE(this->server->Open());
    EXPECT_TRUE(this->server->GetOpenError().IsEmpty());
    // The level is set again after the reopening, in the same order as in the fixture's SetUp.
    this->server->SetLevel(this->level.get());
    Ptr<Entity> e = this->EntityOf({ this->Body({ vector3(0, 0, 0) }) }, 0.0f);
    Util::Array<Ptr<Entity>> found;
    // The entity's unit box sits at the centre of the sphere, so exactly one entity is found. This
    // needs working probe shapes, which the refused workbooks could not provide.
    EXPECT_EQ(1, this->server->GetEntitiesInSphere(vector3(0, 0, 0), 2.0f, FilterSet(), found));
}

// A workbook that does not read, lacks a worksheet or a column the table
// needs, or holds a pair table of another size is refused with its reason:
// the table stays as it was and the server does not open.
TEST_F(PhysicsWorld, AWorkbookOfTheWrongShapeIsRefusedAndTheTableStays)
{
    using PhysicsTest::Sheet;
    using PhysicsTest::Workbook;
    typedef std::vector<std::vector<std::string>> Rows;
    const Rows mats = { { "Name", "Density" }, { "", "" }, { "Wood", "1" }, { "Stone", "2" } };
    const Rows pairs = { { "", "Wood", "Stone" }, { "", "", "" }, { "Wood", "0.1", "0.2" }, { "Stone", "", "0.3" } };
    // Each copy is spoiled in one place, so a case can fail for one reason. Two materials need 2 +
    // 2 = 4 rows and 1 + 2 = 3 columns: short_ ends up with 3 rows, and wide with 4 columns.
    Rows noDensity = mats, noName = mats, short_ = pairs, wide = pairs;
    noDensity[0][1] = "Weight";
    noName[0][0] = "Title";
    short_.pop_back();
    for (auto& row : wide)
    {
        row.push_back("x");
    }
    // The two pair tables a workbook must have. "sound" may be absent, but when present it has to
    // be of the right size too, as the last case shows.
    const std::string pairSheets = Sheet("friction", pairs) + Sheet("bouncyness", pairs);
    const struct
    {
        const char* what;
        std::string xml;
        std::string reason;
    } cases[] = {
        { "not a workbook", "<?xml version=\"1.0\"?>\n<Workbook><Worksheet", "it cannot be read" },
        { "no materials", Workbook(Sheet("stuff", mats) + pairSheets), "it has no worksheet 'materials'" },
        { "no Density", Workbook(Sheet("materials", noDensity) + pairSheets), "its worksheet 'materials' has no column 'Density'" },
        { "no Name", Workbook(Sheet("materials", noName) + pairSheets), "its worksheet 'materials' has no column 'Name'" },
        { "no friction", Workbook(Sheet("materials", mats) + Sheet("bouncyness", pairs)), "it has no worksheet 'friction'" },
        { "no bouncyness", Workbook(Sheet("materials", mats) + Sheet("friction", pairs)), "it has no worksheet 'bouncyness'" },
        { "friction a row short", Workbook(Sheet("materials", mats) + Sheet("friction", short_) + Sheet("bouncyness", pairs)),
          "its worksheet 'friction' has 3 rows and 3 columns, where its 2 materials need 4 and 3" },
        { "sound a column wide", Workbook(Sheet("materials", mats) + pairSheets + Sheet("sound", wide)),
          "its worksheet 'sound' has 4 rows and 4 columns" },
    };
    this->server->Close();
    // Taken before the first refused workbook; the loop compares the table with these values after
    // every refusal.
    const int stock = MaterialTable::GetNumMaterials();
    const int metal = MaterialTable::FindMaterialType("Metal");
    const int probe = MaterialTable::FindMaterialType("Probe");
    const float friction = MaterialTable::GetFriction(metal, probe);
    for (const auto& c : cases)
    {
        this->Write("data/tables/materials.xml", c.xml);
        // Setup is called directly first, to see that a refusal leaves the old table in place.
        // Open then meets the same file and has to pass on the same reason, with the file name in
        // front.
        EXPECT_FALSE(MaterialTable::Setup()) << c.what;
        EXPECT_NE(std::string::npos, std::string(MaterialTable::GetSetupError().Get()).find(c.reason))
            << c.what << ": " << MaterialTable::GetSetupError().Get();
        EXPECT_EQ(stock, MaterialTable::GetNumMaterials()) << c.what;
        EXPECT_EQ(metal, MaterialTable::FindMaterialType("Metal")) << c.what;
        EXPECT_FLOAT_EQ(friction, MaterialTable::GetFriction(metal, probe)) << c.what;
        EXPECT_FALSE(this->server->Open()) << c.what;
        EXPECT_FALSE(this->server->IsOpen()) << c.what;
        const std::string why = this->server->GetOpenError().Get();
        EXPECT_NE(std::string::npos, why.find("'data:tables/materials.xml' is refused: " + c.reason)) << c.what << ": " << why;
        EXPECT_EQ(std::string::npos, why.find('\n')) << why;
    }
    this->Write("data/tables/materials.xml", PhysicsTest::StockWorkbook());
    ASSERT_TRUE(this->server->Open());
    // A successful Setup clears the error left by the last refusal.
    EXPECT_TRUE(MaterialTable::GetSetupError().IsEmpty());
}

TEST_F(PhysicsWorld, CategoryTable)
{
    // Masks are unions of category bits: Pickable's 0x10008 is Environment 0x10000 plus Trigger
    // 0x8, and Character's 0xFF0010 is the Static range plus Probe. They need not be mirrored:
    // Dummy lists Environment, while Environment's 0x17 does not hold Dummy's 0x40. The range
    // names, such as Dynamic, have mask 0.
    const struct
    {
        const char* name;
        unsigned int bits;
        unsigned int mask;
    } cases[] = {
        { "None", 0, 0 },
        { "Camera", 0x1, 0x10000 },
        { "Pickable", 0x2, 0x10008 },
        { "Character", 0x4, 0xFF0010 },
        { "Trigger", 0x8, 0x22 },
        { "Probe", 0x10, 0xFF0004 },
        { "TriggerProbe", 0x20, 0x8 },
        { "Dummy", 0x40, 0x10000 },
        { "Dynamic", 0xFFFF, 0 },
        { "Environment", 0x10000, 0x17 },
        { "NavMapBorder", 0x20000, 0x4 },
        { "Static", 0xFF0000, 0 },
        { "User1", 0x1000000, 0 },
        { "User2", 0x2000000, 0 },
        { "User", 0xFF000000, 0 },
        { "All", 0xFFFFFFFF, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.bits, Shape::StringToCategory(c.name));
        EXPECT_EQ(c.mask, Shape::CategoryCollideMask(c.bits));
        // The way back works because no two rows have the same bits.
        EXPECT_STREQ(c.name, Shape::CategoryToString(c.bits).Get());
    }
    EXPECT_DEATH(Shape::StringToCategory("user"), "Unknown collide category: user");
    // 0x3 is Camera and Pickable together. A mix of bits without a name of its own aborts instead
    // of giving a partial name.
    EXPECT_DEATH(Shape::CategoryToString(0x3), "Unknown collide category: 3");
}

TEST_F(PhysicsWorld, FixedStepsCatchUpWithTheTimeAndDropALongLag)
{
    // The composite has no bodies, so nothing but the stepping itself is measured.
    Ptr<StepCounter> e = new StepCounter;
    Ptr<Composite> empty = this->server->CreateComposite();
    e->SetComposite(empty.get());
    this->level->AttachEntity(e.get());

    // Steps last 0.02 and run until the simulation has reached the time: 0.02 and 0.04 are short
    // of 0.05, so a third goes to 0.06.
    this->server->SetTime(0.05);
    this->server->Trigger();
    EXPECT_EQ(3, e->steps);
    // This number is one lower than the three calls the entity counted.
    EXPECT_EQ(2, this->level->GetNumStepsThisFrame());
    EXPECT_NEAR(0.06, this->level->GetSimTimeStamp(), 1e-9);
    // The time is still 0.05 and the simulation is already at 0.06, so no step is due.
    this->server->Trigger();
    EXPECT_EQ(3, e->steps);

    // The lag is now 0.6, which would be 30 steps. It is dropped: the entity gets no step, and the
    // simulation time jumps straight to 0.66.
    this->server->SetTime(0.06 + 0.6);
    this->server->Trigger();
    EXPECT_EQ(3, e->steps);
    EXPECT_DOUBLE_EQ(0.66, this->level->GetSimTimeStamp());
}

TEST_F(PhysicsWorld, BodyMassIsTheSumOfItsShapes)
{
    Ptr<RigidBody> body = this->Body({ vector3(-1, 0, 0), vector3(1, 0, 0) }, "Metal");
    Ptr<Entity> e = this->EntityOf({ body }, 0.0f);
    EXPECT_FLOAT_EQ(4.0f, body->GetMass()); // two unit boxes of density 2
    // A shape has to lead back to the entity it ended up in, although it was created long before
    // that entity.
    EXPECT_EQ(e->GetUniqueId(), body->GetShapeAt(0)->GetEntity()->GetUniqueId());
    EXPECT_FALSE(e->IsEnabled()); // entities enter the level at rest
}

TEST_F(PhysicsWorld, DampingSlowsAndClampsVelocities)
{
    Ptr<RigidBody> body = this->Body({ vector3(0, 0, 0) });
    Ptr<Entity> e = this->EntityOf({ body }, 10.0f);
    body->SetEnabled(true);
    body->SetAngularVelocity(vector3(0.0f, 0.0f, 100.0f));
    body->SetLinearVelocity(vector3(10.0f, 0.0f, 0.0f));
    // Called directly, without a world step, so gravity has no part in the result and v.y stays 0.
    body->OnStepBefore();
    const vector3 w = body->GetAngularVelocity();
    // The angular speed of 100 is cut to the limit of 30. With z equal to the whole length, the
    // direction is unchanged.
    EXPECT_NEAR(30.0f, w.len(), 1e-4);
    EXPECT_NEAR(30.0f, w.z, 1e-4);
    const vector3 v = body->GetLinearVelocity();
    // One call takes 0.5 percent off the linear speed: 10 * 0.995 = 9.95.
    EXPECT_NEAR(9.95f, v.x, 1e-5);
    EXPECT_NEAR(0.0f, v.y, 1e-6);
}

TEST_F(PhysicsWorld, RestingBodiesLiveInTheStaticSpaceAndFallWhenWoken)
{
    Ptr<RigidBody> body = this->Body({ vector3(0, 0, 0) });
    Ptr<Entity> e = this->EntityOf({ body }, 10.0f);
    // The body is not enabled, so this call files its shapes in the static space.
    body->OnStepBefore();
    EXPECT_EQ(this->level->GetOdeStaticSpaceId(), body->GetShapeAt(0)->GetSpaceId());
    // Waking the entity alone is not checked for a change of space; that is looked at after the
    // steps of the Trigger, by which time the body must also have dropped below 10.
    e->SetEnabled(true);
    this->server->SetTime(0.2);
    this->server->Trigger();
    EXPECT_EQ(this->level->GetOdeDynamicSpaceId(), body->GetShapeAt(0)->GetSpaceId());
    EXPECT_LT(e->GetTransform().pos_component().y, 10.0f);
    EXPECT_TRUE(e->HasTransformChanged());
}

// Sets parameters on the engine's joints before any ODE joint exists, attaches them through one
// composite, then asks ODE for the values. Distinct numbers per joint and axis make a value that
// lands on the wrong axis visible.
TEST_F(PhysicsWorld, JointParametersReachOdeOnTheirOwnAxes)
{
    Ptr<RigidBody> a = this->Body({ vector3(0, 0, 0) });
    Ptr<RigidBody> b = this->Body({ vector3(0, 0, 0) });
    Ptr<HingeJoint> hinge = this->server->CreateHingeJoint();
    hinge->SetBodies(a.get(), b.get());
    hinge->SetAnchor(vector3(0.5f, 0, 0));
    hinge->AxisParams().axis = vector3(0, 0, 1);
    // The low stop is enabled and the high stop is not, so one has to reach ODE and the other must
    // leave ODE's own default alone.
    hinge->AxisParams().loStopEnabled = true;
    hinge->AxisParams().loStop = -0.5f;
    hinge->AxisParams().fmax = 7.0f;
    hinge->AxisParams().velocity = 1.5f;
    hinge->AxisParams().stopErp = 0.4f;
    Ptr<UniversalJoint> universal = this->server->CreateUniversalJoint();
    // No second body: the joint ties the first one to the static world.
    universal->SetBodies(a.get(), 0);
    universal->AxisParams(1).fmax = 3.0f;
    universal->AxisParams(1).hiStopEnabled = true;
    universal->AxisParams(1).hiStop = 0.25f;
    Ptr<SliderJoint> slider = this->server->CreateSliderJoint();
    slider->SetBodies(b.get(), 0);
    slider->AxisParams().velocity = 2.0f;
    slider->AxisParams().fudgeFactor = 0.5f;
    Ptr<Hinge2Joint> hinge2 = this->server->CreateHinge2Joint();
    hinge2->SetBodies(a.get(), b.get());
    hinge2->SetSuspensionErp(0.6f);
    hinge2->AxisParams(1).cfm = 0.01f;
    Ptr<AMotor> motor = this->server->CreateAMotor();
    motor->SetBodies(a.get(), 0);
    // The number of axes is set before axis 1 gets its parameters.
    motor->SetNumAxes(2);
    motor->AxisParams(1).axis = vector3(1, 0, 0);
    motor->AxisParams(1).fmax = 9.0f;
    Ptr<BallJoint> ball = this->server->CreateBallJoint();
    ball->SetBodies(a.get(), b.get());
    ball->SetAnchor(vector3(0, 1, 0));

    Ptr<Composite> c = this->server->CreateComposite();
    c->BeginBodies(2);
    c->AddBody(a.get());
    c->AddBody(b.get());
    c->EndBodies();
    c->BeginJoints(6);
    // The casts give the list a single element type; the joints are of six different classes.
    for (Joint* j : { (Joint*)hinge.get(), (Joint*)universal.get(), (Joint*)slider.get(), (Joint*)hinge2.get(),
                      (Joint*)motor.get(), (Joint*)ball.get() })
    {
        c->AddJoint(j);
    }
    c->EndJoints();
    matrix44 m;
    m.translate(vector3(1, 2, 3));
    // The transform has to be there before Attach, as anchors and axes are given in local space
    // and turned into world space for ODE.
    c->SetTransform(m);
    // The ODE joints are made here, so their ids are read after this line. The composite goes
    // straight into the world without an entity, which means TearDown does not find it and the
    // test has to detach it.
    c->Attach(this->level->GetOdeWorldId(), this->level->GetOdeDynamicSpaceId(), this->level->GetOdeStaticSpaceId());

    dJointID h = hinge->GetJointId();
    EXPECT_DOUBLE_EQ(-0.5, (double)(float)dJointGetHingeParam(h, dParamLoStop));
    EXPECT_EQ(dInfinity, dJointGetHingeParam(h, dParamHiStop)); // not enabled: ODE's default
    EXPECT_FLOAT_EQ(7.0f, (float)dJointGetHingeParam(h, dParamFMax));
    EXPECT_FLOAT_EQ(1.5f, (float)dJointGetHingeParam(h, dParamVel));
    EXPECT_FLOAT_EQ(0.4f, (float)dJointGetHingeParam(h, dParamStopERP));
    dVector3 anchor, axis;
    dJointGetHingeAnchor(h, anchor);
    // 0.5 from the joint plus 1 from the composite.
    EXPECT_NEAR(1.5, anchor[0], 1e-5); // local anchor moved by the composite
    EXPECT_NEAR(3.0, anchor[2], 1e-5);
    dJointGetHingeAxis(h, axis);
    EXPECT_NEAR(1.0, axis[2], 1e-6);

    dJointID u = universal->GetJointId();
    // Index 1 on our side is the second parameter group in ODE, here dParamFMax2. The first axis
    // was left alone and must still read 0.
    EXPECT_FLOAT_EQ(3.0f, (float)dJointGetUniversalParam(u, dParamFMax2));
    EXPECT_FLOAT_EQ(0.0f, (float)dJointGetUniversalParam(u, dParamFMax));
    EXPECT_FLOAT_EQ(0.25f, (float)dJointGetUniversalParam(u, dParamHiStop2));
    EXPECT_EQ(0, dJointGetBody(u, 1)); // the static world
    dJointID s = slider->GetJointId();
    EXPECT_FLOAT_EQ(2.0f, (float)dJointGetSliderParam(s, dParamVel));
    EXPECT_FLOAT_EQ(0.5f, (float)dJointGetSliderParam(s, dParamFudgeFactor));
    dJointID h2 = hinge2->GetJointId();
    // The suspension value belongs to the joint as a whole, and cfm was set for axis 1. The
    // suspension CFM between them must stay 0, so the two are not mixed up.
    EXPECT_FLOAT_EQ(0.6f, (float)dJointGetHinge2Param(h2, dParamSuspensionERP));
    EXPECT_FLOAT_EQ(0.0f, (float)dJointGetHinge2Param(h2, dParamSuspensionCFM));
    EXPECT_FLOAT_EQ(0.01f, (float)dJointGetHinge2Param(h2, dParamCFM2));
    dJointID am = motor->GetJointId();
    EXPECT_EQ(2, dJointGetAMotorNumAxes(am));
    EXPECT_FLOAT_EQ(9.0f, (float)dJointGetAMotorParam(am, dParamFMax2));
    dJointGetAMotorAxis(am, 1, axis);
    EXPECT_NEAR(1.0, axis[0], 1e-6);
    dJointGetBallAnchor(ball->GetJointId(), anchor);
    // 1 from the joint plus 2 from the composite.
    EXPECT_NEAR(3.0, anchor[1], 1e-5);

    // Three axes are the most an AMotor takes. The death test runs the call in a child process, so
    // the motor here keeps its two axes.
    EXPECT_DEATH(motor->SetNumAxes(4), "num <= 3");
    c->Detach();
    EXPECT_FALSE(hinge->IsAttached());
}

TEST_F(PhysicsWorld, ShapeBoundingBoxesAreTheTrueOnes)
{
    Ptr<SphereShape> sphere = this->server->CreateSphereShape(matrix44(), 0, 2.0f, 0);
    EXPECT_NEAR(2.0f, sphere->GetBoundingBox().vmax.x, 1e-6);
    EXPECT_NEAR(-2.0f, sphere->GetBoundingBox().vmin.y, 1e-6);
    Ptr<CapsuleShape> capsule = this->server->CreateCapsuleShape(matrix44(), 0, 0.5f, 3.0f, 0);
    const bbox3& box = capsule->GetBoundingBox();
    // The capsule lies along z. Its half length is 3 / 2 = 1.5, and the round cap adds the radius
    // of 0.5, giving 2; without the caps it would be 1.5.
    EXPECT_NEAR(0.5f, box.vmax.x, 1e-6);
    EXPECT_NEAR(0.5f, box.vmax.y, 1e-6);
    EXPECT_NEAR(2.0f, box.vmax.z, 1e-6);
    Ptr<BoxShape> cube = this->server->CreateBoxShape(matrix44(), 0, vector3(2, 4, 6), 0);
    // Sizes are full edge lengths, so the box reaches 6 / 2 = 3 along z.
    EXPECT_NEAR(3.0f, cube->GetBoundingBox().vmax.z, 1e-6);
}

TEST_F(PhysicsWorld, CollideMeshesLoadSmallGroupsAndRefuseBadFiles)
{
    // The counts declared here are the limits the groups and indices below are checked against: 4
    // vertices and 3 triangles.
    const std::string header = "type z3d2\nnumgroups 2\nnumvertices 4\nvertexwidth 3\nnumtris 3\nnumedges 0\nvertexcomps coord\n";
    const std::string verts = "v 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\n";
    this->Write("meshes/ok.z3d2", header + "g 0 4 0 1 0 0\ng 0 4 1 2 0 0\n" + verts + "t 0 1 2\nt 0 2 3\nt 0 3 1\n");
    // The second group starts at triangle 2 and asks for 5, where the file has 3.
    this->Write("meshes/badgroup.z3d2", header + "g 0 4 0 1 0 0\ng 0 4 2 5 0 0\n" + verts + "t 0 1 2\nt 0 2 3\nt 0 3 1\n");
    // Index 7 points past the 4 vertices.
    this->Write("meshes/badindex.z3d2", header + "g 0 4 0 1 0 0\ng 0 4 1 2 0 0\n" + verts + "t 0 1 2\nt 0 2 7\nt 0 3 1\n");
    this->Write("meshes/box.obj", "v 0 0 0\n");
    // Here the counts and indices are fine and a coordinate is at fault: not a number in this
    // file, and far too large at 1e30 in the next.
    this->Write("meshes/nan.z3d2", header + "g 0 4 0 1 0 0\ng 0 4 1 2 0 0\n" + "v 0 0 0\nv 1 0 0\nv 1 nan 1\nv 0 0 1\n" + "t 0 1 2\nt 0 2 3\nt 0 3 1\n");
    this->Write("meshes/far.z3d2", header + "g 0 4 0 1 0 0\ng 0 4 1 2 0 0\n" + "v 0 0 0\nv 1e30 0 0\nv 1 0 1\nv 0 0 1\n" + "t 0 1 2\nt 0 2 3\nt 0 3 1\n");

    MeshCache* cache = MeshCache::Instance();
    cache->Open();
    Ptr<Mesh> mesh = cache->GetMesh("meshes:ok.z3d2");
    ASSERT_TRUE(mesh.isvalid());
    EXPECT_EQ(2, mesh->GetNumGroups());
    EXPECT_EQ(3, mesh->GetGroupNumIndices(0)); // one triangle is enough
    EXPECT_NEAR(1.0f, mesh->GetGroupBoundingBox(1).vmax.z, 1e-6);
    // A second request gives the same object and does not load the file again.
    EXPECT_EQ(mesh.get(), cache->GetMesh("meshes:ok.z3d2").get());
    for (const char* bad : { "meshes:badgroup.z3d2", "meshes:badindex.z3d2", "meshes:box.obj", "meshes:missing.z3d2",
                             "meshes:nan.z3d2", "meshes:far.z3d2" })
    {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(cache->GetMesh(bad).isvalid());
    }
    // Refused files leave no entry behind, so just the good mesh is counted.
    EXPECT_EQ(1, cache->GetNumMeshes());

    // a mesh shape over the single triangle stops a falling box
    Ptr<MeshShape> ground = this->server->CreateMeshShape(matrix44(), 0, "meshes:ok.z3d2", 1, 4);
    // Setup loads the mesh and can fail, so it has to succeed before the shape is attached to the
    // level.
    ASSERT_TRUE(ground->Setup());
    this->level->AttachShape(ground.get());
    Ptr<MeshShape> broken = this->server->CreateMeshShape(matrix44(), 0, "meshes:badindex.z3d2", 0, 4);
    EXPECT_FALSE(broken->Setup());
    vector3 hit;
    // At x 0.2, z 0.7 the ray misses triangle 0 1 2, which covers z up to x, and meets 0 2 3 of
    // the second group. The vertices all lie at y 0, so the hit does too.
    EXPECT_TRUE(ground->DoRayCheck(line3(vector3(0.2f, 5, 0.7f), vector3(0.2f, -5, 0.7f)), hit));
    EXPECT_NEAR(0.0f, hit.y, 1e-5);

    Ptr<RigidBody> body = this->Body({ vector3(0, 0, 0) });
    // The category and its mask are separate settings, so both are set, and before the entity
    // enters the level.
    body->GetShapeAt(0)->SetCategoryBits(Shape::Character);
    body->GetShapeAt(0)->SetCollideBits(Shape::CategoryCollideMask(Shape::Character));
    Ptr<Entity> e = this->EntityOf({ body }, 2.0f);
    matrix44 m;
    // Moves the box from the x and z of 0 that EntityOf gives to a place where its centre is over
    // the mesh.
    m.translate(vector3(0.4f, 2.0f, 0.6f));
    e->SetTransform(m);
    e->SetEnabled(true);
    // Time advances by one step length per Trigger, 3 seconds in total. A single jump to 3.0 would
    // be dropped as lag and the box would not fall.
    for (int i = 1; i <= 150; i++)
    {
        this->server->SetTime(i * 0.02);
        this->server->Trigger();
    }
    // A box of height 1 resting on y 0 has its centre at 0.5; the tolerance leaves room for it to
    // sink a little into the contact.
    EXPECT_NEAR(0.5f, e->GetTransform().pos_component().y, 0.05f);
    // TearDown removes entities but not shapes attached directly to the level, so the test removes
    // its own.
    this->level->RemoveShape(ground.get());
    cache->Close();
}

}  // namespace physicsworld_test
