//------------------------------------------------------------------------------
//  physics_composite_fuzz.cc
//
//  Physics composites ("physics:<name>.xml") come with the data. An input
//  that starts with '<' is such a file as it stands; any other input
//  drives a generator of composites: bodies of box, sphere and capsule
//  shapes, joints of every kind, with positions, rotations, sizes and
//  joint parameters that are ordinary, zero, negative, tiny, huge, NaN or
//  infinite. Whatever a file holds, an entity made on it is attached to a
//  level with a static ground, a ray is cast down through every body, the
//  level is stepped and the entity is moved and taken away again; ODE
//  never stops on a value, and
//
//  - every shape that reached a body holds sizes that are finite and
//    within range, and a rotation and place ODE can take;
//  - every joint that reached the composite is one ODE can take;
//  - the bodies stay at finite places while they are simulated.
//
//  An input that holds "<Workbook" near its start is a materials workbook
//  ("data:tables/materials.xml"): the table reads it or refuses it with a
//  reason and stays as it was, never stops; what it reads answers every
//  lookup in range.
//------------------------------------------------------------------------------
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "fuzz/scratchfuzz.h"
#include "framework/physics/composite.h"
#include "framework/physics/entity.h"
#include "framework/physics/filterset.h"
#include "framework/physics/joint.h"
#include "framework/physics/level.h"
#include "framework/physics/materialtable.h"
#include "framework/physics/rigidbody.h"
#include "framework/physics/server.h"
#include "framework/physics/shape.h"

namespace
{
zKernelServer* Kernel = 0;
Physics::Server* PhysicsServer = 0;
Physics::Level* TheLevel = 0;

void
Fail(const char* why, const std::string& detail)
{
    fprintf(stderr, "physics_composite_fuzz: %s: %s\n", why, detail.c_str());
    __builtin_trap();
}

/// the input read as the generator's choices; zeros once it is used up
class Choices
{
public:
    Choices(const uint8_t* d, size_t n) : data(d), size(n) {}
    uint8_t Byte() { return this->pos < this->size ? this->data[this->pos++] : 0; }
    int Pick(int n) { return this->Byte() % n; }
    /// mostly sound values, the rest at the edges ODE stops on
    std::string Float(float sound)
    {
        static const char* const edges[] = { "0", "-1", "1e-30", "1e30", "nan", "inf", "-inf", "0.005", "0.01",
                                             "1000", "1001", "1e5", "-1e6", "3.4e38", "-0", "1e-7" };
        const uint8_t b = this->Byte();
        char buf[64];
        if (b < 128)
        {
            snprintf(buf, sizeof(buf), "%g", sound * (0.5f + (float)(b % 16) / 8.0f));
            return buf;
        }
        if (b < 200)
        {
            return edges[b % 16];
        }
        uint32_t bits = 0;
        for (int i = 0; i < 4; i++)
        {
            bits = (bits << 8) | this->Byte();
        }
        float f;
        memcpy(&f, &bits, sizeof(f));
        snprintf(buf, sizeof(buf), "%.9g", f);
        return buf;
    }
    std::string Vector(int n, float sound)
    {
        std::string s;
        for (int i = 0; i < n; i++)
        {
            s += (i ? " " : "") + this->Float(sound);
        }
        return s;
    }
    /// a unit quaternion, or anything
    std::string Rotation()
    {
        return this->Pick(4) ? std::string("0 0 0.7071068 0.7071068") : this->Vector(4, 0.5f);
    }

private:
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

std::string
Attr(const char* name, const std::string& v)
{
    return std::string(" ") + name + "=\"" + v + "\"";
}

/// one axis's parameters of a joint (set 0 or 1)
std::string
AxisParams(Choices& c, int set)
{
    std::string s;
    const char* names[] = { "lostop", "histop", "vel", "fmax", "fudge", "bounce", "cfm", "stopErp", "stopCfm" };
    const float sound[] = { -45.0f, 45.0f, 90.0f, 10.0f, 1.0f, 0.1f, 0.0f, 0.2f, 0.0f };
    for (int i = 0; i < 9; i++)
    {
        if (i < 2 && c.Pick(2))
        {
            continue;
        }
        s += Attr((names[i] + std::to_string(set)).c_str(), c.Float(sound[i]));
    }
    return s;
}

std::string
Generate(Choices& c)
{
    static const char* const mats[] = { "Wood", "Metal", "Stone", "Wood", "Metal", "Cheese" };
    const int numBodies = c.Pick(4);
    std::string bodies, joints;
    for (int b = 0; b < numBodies; b++)
    {
        const int numShapes = c.Pick(4);
        std::string shapes;
        for (int i = 0; i < numShapes; i++)
        {
            const std::string mat = Attr("mat", mats[c.Pick(6)]);
            switch (c.Pick(3))
            {
            case 0:
                shapes += "<BoxShape" + Attr("pos", c.Vector(3, 0.5f)) + Attr("rot", c.Rotation()) +
                          Attr("size", c.Vector(3, 1.0f)) + mat + "/>";
                break;
            case 1:
                shapes += "<SphereShape" + Attr("pos", c.Vector(3, 0.5f)) + Attr("radius", c.Float(0.5f)) + mat + "/>";
                break;
            default:
                shapes += "<CapsuleShape" + Attr("pos", c.Vector(3, 0.5f)) + Attr("rot", c.Rotation()) +
                          Attr("radius", c.Float(0.3f)) + Attr("length", c.Float(1.0f)) + mat + "/>";
                break;
            }
        }
        bodies += "<RigidBody" + Attr("name", "b" + std::to_string(b)) + Attr("numShapes", std::to_string(numShapes)) +
                  (c.Pick(2) ? Attr("pos", c.Vector(3, 2.0f)) + Attr("rot", c.Rotation()) : std::string()) + ">" + shapes +
                  "</RigidBody>";
    }
    const int numJoints = numBodies ? c.Pick(4) : 0;
    for (int j = 0; j < numJoints; j++)
    {
        std::string ends = Attr("body1", "b" + std::to_string(c.Pick(numBodies)));
        if (c.Pick(3))
        {
            ends += Attr("body2", "b" + std::to_string(c.Pick(numBodies)));
        }
        const std::string anchor = Attr("anchor", c.Vector(3, 1.0f));
        switch (c.Pick(5))
        {
        case 0: joints += "<BallAndSocket" + ends + anchor + "/>"; break;
        case 1: joints += "<Hinge" + ends + anchor + Attr("axis", c.Vector(3, 1.0f)) + AxisParams(c, 0) + "/>"; break;
        case 2:
            joints += "<UniversalJoint" + ends + anchor + Attr("axis1", c.Vector(3, 1.0f)) + AxisParams(c, 0) +
                      Attr("axis2", c.Vector(3, 1.0f)) + AxisParams(c, 1) + "/>";
            break;
        case 3: joints += "<Slider" + ends + Attr("axis", c.Vector(3, 1.0f)) + AxisParams(c, 0) + "/>"; break;
        default:
            joints += "<Hinge2" + ends + anchor + Attr("axis1", "0 1 0") + AxisParams(c, 0) +
                      Attr("axis2", c.Vector(3, 1.0f)) + AxisParams(c, 1) + Attr("suspERP", c.Float(0.2f)) +
                      Attr("suspCFM", c.Float(0.01f)) + "/>";
            break;
        }
    }
    return "<Physics><Composite name=\"fz\"" + Attr("numBodies", std::to_string(numBodies)) +
           Attr("numJoints", std::to_string(numJoints)) + " numMeshes=\"0\">" + bodies + joints +
           "</Composite></Physics>";
}

void
CheckComposite(Physics::Composite* composite)
{
    for (int b = 0; b < composite->GetNumBodies(); b++)
    {
        Physics::RigidBody* body = composite->GetBodyAt(b);
        for (int i = 0; i < body->GetNumShapes(); i++)
        {
            zString why;
            if (!body->GetShapeAt(i)->CheckValues(why))
            {
                Fail("a shape out of range reached a body", why.Get());
            }
        }
    }
    for (int j = 0; j < composite->GetNumJoints(); j++)
    {
        zString why;
        if (!composite->GetJointAt(j)->CheckValues(why))
        {
            Fail("a joint out of range reached the composite", why.Get());
        }
    }
}

void
CheckPlaces(Physics::Composite* composite)
{
    for (int b = 0; b < composite->GetNumBodies(); b++)
    {
        const matrix44& m = composite->GetBodyAt(b)->GetTransform();
        for (int k = 0; k < 16; k++)
        {
            if (!std::isfinite(m.m[k / 4][k % 4]))
            {
                Fail("a body left the finite world", composite->GetBodyAt(b)->GetName().Get());
            }
        }
    }
}
/// one stored value under both orders of a pair: the same bits, or NaN
/// both times (a NaN cell is stored as read, and equals nothing)
bool
SameStored(float a, float b)
{
    return 0 == memcmp(&a, &b, sizeof a) || (std::isnan(a) && std::isnan(b));
}

/// the input as the materials workbook, then the stock one again
void
RunWorkbook(const std::string& xml)
{
    std::filesystem::create_directories(ScratchFuzz::Dir() + "/tables");
    {
        std::ofstream out(ScratchFuzz::Dir() + "/tables/materials.xml", std::ios::binary | std::ios::trunc);
        out << xml;
    }
    zFileServer2* fs = zFileServer2::Instance();
    const std::string stock = fs->GetAssign("data").Get();
    const int before = Physics::MaterialTable::GetNumMaterials();
    fs->SetAssign("data", (ScratchFuzz::Dir() + "/").c_str());
    const bool read = Physics::MaterialTable::Setup();
    fs->SetAssign("data", stock.c_str());
    using Physics::MaterialTable;
    if (!read)
    {
        if (MaterialTable::GetSetupError().IsEmpty())
        {
            Fail("a workbook was refused without a reason", "");
        }
        if (MaterialTable::GetNumMaterials() != before)
        {
            Fail("a refused workbook changed the table", MaterialTable::GetSetupError().Get());
        }
    }
    const int n = MaterialTable::GetNumMaterials();
    for (int t = 0; t < n; t++)
    {
        if (MaterialTable::FindMaterialType(MaterialTable::MaterialTypeToString(t)) > t)
        {
            Fail("a material's name finds a later one", MaterialTable::MaterialTypeToString(t).Get());
        }
        (void)MaterialTable::GetDensity(t);
        for (int u = 0; u < n && u < 64; u++)
        {
            if (!SameStored(MaterialTable::GetFriction(t, u), MaterialTable::GetFriction(u, t)) ||
                !SameStored(MaterialTable::GetBounce(t, u), MaterialTable::GetBounce(u, t)))
            {
                Fail("a pair differs from its mirror", MaterialTable::MaterialTypeToString(t).Get());
            }
            (void)MaterialTable::GetCollisionSound(t, u);
        }
    }
    if (!MaterialTable::Setup())
    {
        Fail("the stock workbook no longer reads", MaterialTable::GetSetupError().Get());
    }
}
} // namespace

extern "C" int
LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Kernel = new zKernelServer;
    ScratchFuzz::Open("physics_composite");
    zFileServer2* fs = zFileServer2::Instance();
    fs->SetAssign("data", (std::string(fs->ManglePath("home:data").Get()) + "/data/").c_str());
    fs->SetAssign("physics", (ScratchFuzz::Dir() + "/").c_str());
    PhysicsServer = Physics::Server::Create();
    PhysicsServer->Open();
    TheLevel = Physics::Level::Create();
    PhysicsServer->SetLevel(TheLevel);
    // the ground the bodies fall onto and come to rest on
    matrix44 ground;
    ground.translate(vector3(0.0f, -1.0f, 0.0f));
    Physics::Shape* floor = PhysicsServer->CreateBoxShape(ground, Physics::MaterialTable::FindMaterialType("Stone"),
                                                          vector3(200.0f, 1.0f, 200.0f), 0);
    floor->SetCategoryBits(Physics::Shape::Static);
    if (!floor->Setup())
    {
        Fail("no ground", "");
    }
    TheLevel->AttachShape(floor);
    return 0;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
    {
        return 0;
    }
    std::string xml;
    Choices choices(data, size);
    if (std::string((const char*)data, size < 512 ? size : 512).find("<Workbook") != std::string::npos)
    {
        RunWorkbook(std::string((const char*)data, size));
        return 0;
    }
    if (size > 0 && '<' == data[0])
    {
        xml.assign((const char*)data, size);
    }
    else
    {
        xml = Generate(choices);
    }
    {
        std::ofstream out(ScratchFuzz::Dir() + "/fz.xml", std::ios::binary | std::ios::trunc);
        out << xml;
    }
    Ptr<Physics::Entity> entity = Physics::Entity::Create();
    entity->SetResourceName("fz");
    matrix44 place;
    place.translate(vector3(0.0f, 2.0f, 0.0f));
    entity->SetTransform(place);
    TheLevel->AttachEntity(entity.get());
    Physics::Composite* composite = entity->GetComposite();
    if (composite)
    {
        CheckComposite(composite);
        Physics::FilterSet none;
        for (int frame = 0; frame < 4; frame++)
        {
            for (int b = 0; b < composite->GetNumBodies(); b++)
            {
                const vector3 at = composite->GetBodyAt(b)->GetTransform().pos_component();
                PhysicsServer->GetClosestContactAlongRay(at + vector3(0.3f, 50.0f, 0.2f), vector3(0.0f, -100.0f, 0.0f), none);
                PhysicsServer->GetClosestContactAlongRay(at + vector3(-50.0f, 0.1f, 0.0f), vector3(100.0f, 0.0f, 0.0f), none);
            }
            if (1 == frame)
            {
                entity->SetEnabled(true);
                // a composite moved while attached, once where it can go
                // and once by a placement no world has
                matrix44 moved;
                moved.translate(vector3(1.0f, 3.0f, -1.0f));
                entity->SetTransform(moved);
                matrix44 flat;
                flat.scale(vector3(0.0f, 1.0f, 1.0f));
                composite->SetTransform(flat);
            }
            TheLevel->SetTime(TheLevel->GetTime() + 0.1);
            TheLevel->Trigger();
            CheckPlaces(composite);
        }
    }
    TheLevel->RemoveEntity(entity.get());
    return 0;
}
