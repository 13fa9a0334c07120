//------------------------------------------------------------------------------
//  compositeloader.cc
//------------------------------------------------------------------------------
#include "framework/physics/compositeloader.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/util/zstream.h"
#include <cmath>
#include "framework/physics/composite.h"
#include "framework/physics/joint.h"
#include "framework/physics/materialtable.h"
#include "framework/physics/meshshape.h"
#include "framework/physics/physicsvalues.h"
#include "framework/physics/rigidbody.h"
#include "framework/physics/server.h"
#include "framework/physics/shape.h"

namespace Physics
{
namespace
{
// Turns a physics XML file into composites, or into bare mesh shapes, that are not yet attached to
// any world. OpenFile checks the name and opens the stream, then a Reader walks the elements and
// builds objects through the physics server. Errors of form, such as a wrong count, an unknown
// material or a missing attribute, collect in the reader and refuse the whole file, while a shape
// or joint with values ODE cannot take is only dropped with a printed line. The reader and its
// callers share one stream cursor, so a method that steps into children has to bring it back to
// the element it started from.
const float DegToRad = 3.1415927f / 180.0f;

/// the children of the current element with that name
int
CountChildren(zStream& stream, const char* name)
{
    // The loop has to run to its end: the SetToNextChild that finds no more siblings also returns
    // the cursor to the parent, whose attributes the callers go on reading.
    int n = 0;
    if (stream.SetToFirstChild(name))
    {
        do
        {
            n++;
        } while (stream.SetToNextChild(name));
    }
    return n;
}

/// reads one file; every failure sets the error text
class Reader
{
public:
    // Holds the stream by reference, so the stream has to outlive the reader. The file name serves
    // the messages only.
    Reader(zStream& s, const zString& f) : stream(s), file(f) {}

    // Errors come from two places: texts set through Fail, and the stream's own, such as a missing
    // attribute. Neither is reset here, so once true it holds for the rest of the file.
    bool Failed() { return this->error.IsValid() || this->stream.HasError(); }
    void Fail(const zString& text)
    {
        // The first text is kept, because later failures are often only its consequences.
        if (!this->error.IsValid())
        {
            this->error = text;
        }
    }
    zString Error() const { return this->error.IsValid() ? this->error : this->stream.GetError(); }

    int Material(const zString& name)
    {
        const int t = MaterialTable::FindMaterialType(name);
        if (t < 0)
        {
            zString msg;
            msg.Format("unknown material '%s'", Core::QuotedText(name.Get()).Get());
            this->Fail(msg);
        }
        // A negative type is returned as well; callers must ask Failed before they build a shape
        // with it.
        return t;
    }

    void CheckCount(const char* what, int announced, int found)
    {
        // The Begin brackets are sized by announced numbers and End asserts that they were met, so
        // a wrong number has to be caught here as a file error. With numShapes 3 and two boxes the
        // text is "numShapes says 3, 2 found".
        if (announced != found)
        {
            zString msg;
            msg.Format("%s says %d, %d found", what, announced, found);
            this->Fail(msg);
        }
    }

    /// the rotation normalised; false with the reason when it has none
    static bool Rotation(vector4& q, zString& why)
    {
        // The check comes first because the length is divided by below.
        if (!Values::Quaternion(q, "rot", why))
        {
            return false;
        }
        const float l = sqrtf(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        // MakeTransform needs unit length. For example (0, 0, 0, 2) has length 2 and becomes (0,
        // 0, 0, 1), no rotation.
        q = vector4(q.x / l, q.y / l, q.z / l, q.w / l);
        return true;
    }

    /// the current shape element's placement; false with the reason
    bool Transform(bool withRot, matrix44& m, zString& why)
    {
        // A sphere passes withRot false, so its element needs no "rot" and gets the identity
        // rotation.
        vector4 rot = withRot ? this->stream.GetVector4("rot") : vector4(0.0f, 0.0f, 0.0f, 1.0f);
        // Read before the rotation is judged, so that a missing "pos" is noted by the stream even
        // when the rotation is bad.
        const vector3 pos = this->stream.GetVector3("pos");
        if (!Rotation(rot, why))
        {
            // Only the result is false; Fail is not called. The caller then drops this one shape
            // and the file is read on.
            return false;
        }
        m = CompositeLoader::MakeTransform(rot, pos);
        return true;
    }

    /// keeps a shape whose values ODE can take, refuses any other with its line
    void Keep(Util::Array<Ptr<Shape>>& shapes, Shape* shape, RigidBody* body, bool placed, const zString& placeWhy)
    {
        // The body is set before CheckValues runs and before the shape goes into the list; the
        // message below names the same body.
        shape->SetRigidBody(body);
        zString why = placeWhy;
        // When the placement failed, the shape's matrix was never filled in, so CheckValues is
        // skipped and the placement's reason is the one printed.
        if (placed && shape->CheckValues(why))
        {
            shapes.Append(shape);
            return;
        }
        z_printf("Physics::CompositeLoader: '%s': a %s of body '%s' is refused: %s\n", Core::QuotedText(this->file.Get()).Get(),
                 shape->GetClassName().Get(), Core::QuotedText(body->GetName().Get()).Get(), why.Get());
    }

    /// keeps a joint whose values ODE can take, refuses any other with its line
    void Keep(Util::Array<Ptr<Joint>>& joints, Joint* joint)
    {
        zString why;
        // No message here: the whole file is about to be refused with its own error, and the joint
        // may be only half filled.
        if (this->Failed())
        {
            return;
        }
        if (joint->CheckValues(why))
        {
            joints.Append(joint);
            return;
        }
        z_printf("Physics::CompositeLoader: '%s': a %s is refused: %s\n", Core::QuotedText(this->file.Get()).Get(),
                 joint->GetClassName().Get(), why.Get());
    }

    /// one axis parameter set (0 or 1) of the current joint element
    void AxisParams(JointAxisSettings& s, int set)
    {
        // The attribute names carry the set number, "lostop0" or "lostop1". The two stops are
        // optional and are switched on by being present; the other attributes are required, since
        // they are read without asking HasAttr.
        zString n;
        n.Format("lostop%d", set);
        if (this->stream.HasAttr(n))
        {
            s.loStopEnabled = true;
            // The file has degrees, the joint takes radians: 90 becomes about 1.5708.
            s.loStop = this->stream.GetFloat(n) * DegToRad;
        }
        n.Format("histop%d", set);
        if (this->stream.HasAttr(n))
        {
            s.hiStopEnabled = true;
            s.hiStop = this->stream.GetFloat(n) * DegToRad;
        }
        n.Format("vel%d", set);
        // Also converted, from degrees to radians per second. That is wrong for a slider, so the
        // slider's reader writes this value again afterwards.
        s.velocity = this->stream.GetFloat(n) * DegToRad;
        n.Format("fmax%d", set);
        s.fmax = this->stream.GetFloat(n);
        n.Format("fudge%d", set);
        s.fudgeFactor = this->stream.GetFloat(n);
        n.Format("bounce%d", set);
        s.bounce = this->stream.GetFloat(n);
        n.Format("cfm%d", set);
        s.cfm = this->stream.GetFloat(n);
        n.Format("stopErp%d", set);
        s.stopErp = this->stream.GetFloat(n);
        // read (so it must be there) and not applied: the stop CFM stays 0
        n.Format("stopCfm%d", set);
        this->stream.GetFloat(n);
    }

    /// the joint's bodies and link name
    void JointBodies(Joint* joint, Composite* composite)
    {
        // A side whose attribute is missing stays null and is passed on like that.
        RigidBody* bodies[2] = { 0, 0 };
        const char* names[2] = { "body1", "body2" };
        for (int i = 0; i < 2; i++)
        {
            if (this->stream.HasAttr(names[i]))
            {
                const zString name = this->stream.GetString(names[i]);
                // FindBodyByName asserts on an unknown name, so the name is tested first and a bad
                // file ends in an error text rather than a fatal stop. The bodies must already be
                // in the composite for this.
                if (!composite->HasBodyWithName(name))
                {
                    zString msg;
                    msg.Format("a joint names the unknown body '%s'", Core::QuotedText(name.Get()).Get());
                    this->Fail(msg);
                    return;
                }
                bodies[i] = composite->FindBodyByName(name);
            }
        }
        // Not reached after an unknown name; the joint then keeps no bodies, and Keep drops it
        // because the reader has failed.
        joint->SetBodies(bodies[0], bodies[1]);
        if (this->stream.HasAttr("joint"))
        {
            joint->SetLinkName(this->stream.GetString("joint"));
        }
    }

    // Reads the current RigidBody element in two stages: name, links, count and placement first,
    // then the shapes. On failure it returns a body without its shapes, so the caller must ask
    // Failed before using it.
    Ptr<RigidBody> Body()
    {
        Server* server = Server::Instance();
        Ptr<RigidBody> body = server->CreateRigidBody();
        body->SetName(this->stream.GetString("name"));
        if (this->stream.HasAttr("jointCollide"))
        {
            body->SetJointCollide(this->stream.GetBool("jointCollide"));
        }
        // The position in this list is the link type handed to SetLinkName, so the order must not
        // change.
        const char* links[3] = { "model", "shadow", "joint" };
        for (int i = 0; i < 3; i++)
        {
            if (this->stream.HasAttr(links[i]))
            {
                body->SetLinkName(i, this->stream.GetString(links[i]));
            }
        }
        const int numShapes = this->stream.GetInt("numShapes");
        const int boxes = CountChildren(this->stream, "BoxShape");
        const int spheres = CountChildren(this->stream, "SphereShape");
        const int capsules = CountChildren(this->stream, "CapsuleShape");
        // Counted before any shape is built. Only these three kinds count; a child with another
        // name adds nothing to the sum.
        this->CheckCount("numShapes", numShapes, boxes + spheres + capsules);
        vector4 rot = this->stream.GetOptVector4("rot", vector4(0.0f, 0.0f, 0.0f, 1.0f));
        const vector3 pos = this->stream.GetOptVector3("pos", vector3(0.0f, 0.0f, 0.0f));
        zString why;
        // A bad placement of the body fails the whole file, unlike that of a shape, since its
        // shapes and joints depend on it.
        if (!Rotation(rot, why) || !Values::Point(pos, Values::MaxCoord, "pos", why))
        {
            zString msg;
            msg.Format("body '%s': %s", Core::QuotedText(body->GetName().Get()).Get(), why.Get());
            this->Fail(msg);
        }
        if (this->Failed())
        {
            return body;
        }
        body->SetInitialTransform(CompositeLoader::MakeTransform(rot, pos));
        // Shapes are collected first because some may be refused, and BeginShapes needs the final
        // number.
        Util::Array<Ptr<Shape>> shapes;
        if (this->stream.SetToFirstChild("BoxShape"))
        {
            do
            {
                matrix44 m;
                const bool placed = this->Transform(true, m, why);
                const vector3 size = this->stream.GetVector3("size");
                const int mat = this->Material(this->stream.GetString("mat"));
                // After a failure nothing more is created, but the loop still runs through the
                // remaining siblings, which brings the cursor back to the body element.
                if (!this->Failed())
                {
                    Ptr<Shape> shape = server->CreateBoxShape(m, mat, size, 3);
                    this->Keep(shapes, shape.get(), body.get(), placed, why);
                }
            } while (this->stream.SetToNextChild("BoxShape"));
        }
        // The kinds are read one after another, so the body's shapes are ordered boxes, spheres,
        // capsules, whatever their order in the file.
        if (this->stream.SetToFirstChild("SphereShape"))
        {
            do
            {
                matrix44 m;
                const bool placed = this->Transform(false, m, why);
                const float radius = this->stream.GetFloat("radius");
                const int mat = this->Material(this->stream.GetString("mat"));
                if (!this->Failed())
                {
                    Ptr<Shape> shape = server->CreateSphereShape(m, mat, radius, 3);
                    this->Keep(shapes, shape.get(), body.get(), placed, why);
                }
            } while (this->stream.SetToNextChild("SphereShape"));
        }
        if (this->stream.SetToFirstChild("CapsuleShape"))
        {
            do
            {
                matrix44 m;
                const bool placed = this->Transform(true, m, why);
                const float radius = this->stream.GetFloat("radius");
                const float length = this->stream.GetFloat("length");
                const int mat = this->Material(this->stream.GetString("mat"));
                if (!this->Failed())
                {
                    Ptr<Shape> shape = server->CreateCapsuleShape(m, mat, radius, length, 3);
                    this->Keep(shapes, shape.get(), body.get(), placed, why);
                }
            } while (this->stream.SetToNextChild("CapsuleShape"));
        }
        if (this->Failed())
        {
            return body;
        }
        // The number kept, not the number announced: with numShapes 3 and one shape refused this
        // is 2, and EndShapes finds both slots filled.
        body->BeginShapes(shapes.Size());
        for (IndexT i = 0; i < shapes.Size(); i++)
        {
            body->AddShape(shapes[i].get());
        }
        body->EndShapes();
        return body;
    }

    // Collects the joints kind by kind, so their indices in the composite follow the kinds below
    // and not the order in the file. Each one gets its bodies, anchor and axes before Keep checks
    // it, because the check judges the finished values.
    void Joints(Composite* composite, Util::Array<Ptr<Joint>>& joints)
    {
        Server* server = Server::Instance();
        if (this->stream.SetToFirstChild("BallAndSocket"))
        {
            do
            {
                Ptr<BallJoint> j = server->CreateBallJoint();
                this->JointBodies(j.get(), composite);
                j->SetAnchor(this->stream.GetVector3("anchor"));
                this->Keep(joints, j.get());
            } while (this->stream.SetToNextChild("BallAndSocket"));
        }
        if (this->stream.SetToFirstChild("Hinge"))
        {
            do
            {
                Ptr<HingeJoint> j = server->CreateHingeJoint();
                this->JointBodies(j.get(), composite);
                j->SetAnchor(this->stream.GetVector3("anchor"));
                // The axis is read here and not in AxisParams, because its attribute is named
                // differently from one joint kind to the next.
                j->AxisParams().axis = this->stream.GetVector3("axis");
                this->AxisParams(j->AxisParams(), 0);
                this->Keep(joints, j.get());
            } while (this->stream.SetToNextChild("Hinge"));
        }
        if (this->stream.SetToFirstChild("UniversalJoint"))
        {
            do
            {
                Ptr<UniversalJoint> j = server->CreateUniversalJoint();
                this->JointBodies(j.get(), composite);
                j->SetAnchor(this->stream.GetVector3("anchor"));
                // Attribute names count from 1 for the axes but from 0 for the parameters: "axis1"
                // goes with "lostop0", "axis2" with "lostop1".
                j->AxisParams(0).axis = this->stream.GetVector3("axis1");
                this->AxisParams(j->AxisParams(0), 0);
                j->AxisParams(1).axis = this->stream.GetVector3("axis2");
                this->AxisParams(j->AxisParams(1), 1);
                this->Keep(joints, j.get());
            } while (this->stream.SetToNextChild("UniversalJoint"));
        }
        if (this->stream.SetToFirstChild("Slider"))
        {
            do
            {
                Ptr<SliderJoint> j = server->CreateSliderJoint();
                this->JointBodies(j.get(), composite);
                j->AxisParams().axis = this->stream.GetVector3("axis");
                this->AxisParams(j->AxisParams(), 0);
                // a slider moves in metres: its velocity is not an angle
                j->AxisParams().velocity = this->stream.GetFloat("vel0");
                this->Keep(joints, j.get());
            } while (this->stream.SetToNextChild("Slider"));
        }
        if (this->stream.SetToFirstChild("Hinge2"))
        {
            do
            {
                Ptr<Hinge2Joint> j = server->CreateHinge2Joint();
                this->JointBodies(j.get(), composite);
                j->SetAnchor(this->stream.GetVector3("anchor"));
                j->AxisParams(0).axis = this->stream.GetVector3("axis1");
                this->AxisParams(j->AxisParams(0), 0);
                j->AxisParams(1).axis = this->stream.GetVector3("axis2");
                this->AxisParams(j->AxisParams(1), 1);
                j->SetSuspensionErp(this->stream.GetFloat("suspERP"));
                // read and not applied: the suspension CFM stays 0
                this->stream.GetFloat("suspCFM");
                this->Keep(joints, j.get());
            } while (this->stream.SetToNextChild("Hinge2"));
        }
    }

    // Builds one composite from the current element: counts, bodies, joints, meshes, in that
    // order. It returns early on any failure with brackets still open, so the result is only
    // usable when Failed is false afterwards.
    Ptr<Composite> ReadComposite()
    {
        Server* server = Server::Instance();
        Ptr<Composite> composite;
        // HasAttr comes first because "type" is optional, and reading a missing attribute would
        // count as a stream error.
        if (this->stream.HasAttr("type") && this->stream.GetString("type") == "ragdoll")
        {
            composite = (Composite*)server->CreateRagdoll();
        }
        else
        {
            composite = server->CreateComposite();
        }
        // The cast above is unchecked, so the class is verified here for either branch.
        z_assert(composite->IsA(Composite::RTTI));
        composite->SetName(this->stream.GetString("name"));
        const int numBodies = this->stream.GetInt("numBodies");
        const int numJoints = this->stream.GetInt("numJoints");
        const int numMeshes = this->stream.GetInt("numMeshes");
        this->CheckCount("numBodies", numBodies, CountChildren(this->stream, "RigidBody"));
        int joints = 0;
        // All joint kinds share the single number "numJoints". A kind added to Joints has to be
        // added to this list too, or the count check refuses files that use it.
        for (const char* kind : { "BallAndSocket", "Hinge", "UniversalJoint", "Slider", "Hinge2" })
        {
            joints += CountChildren(this->stream, kind);
        }
        this->CheckCount("numJoints", numJoints, joints);
        this->CheckCount("numMeshes", numMeshes, CountChildren(this->stream, "MeshShape"));
        // Nothing is sized until all three counts agree. From here on numBodies and numMeshes are
        // the true numbers of children.
        if (this->Failed())
        {
            return composite;
        }
        composite->BeginBodies(numBodies);
        // Open at the same time as the bodies' bracket; each list has its own flag and index, so
        // the two do not disturb each other.
        composite->BeginShapes(numMeshes);
        if (this->stream.SetToFirstChild("RigidBody"))
        {
            do
            {
                Ptr<RigidBody> body = this->Body();
                if (this->Failed())
                {
                    // Leaving the loop early keeps the cursor on the body, so it is moved back to
                    // the composite by hand.
                    this->stream.SetToParent();
                    return composite;
                }
                composite->AddBody(body.get());
            } while (this->stream.SetToNextChild("RigidBody"));
        }
        composite->EndBodies();
        Util::Array<Ptr<Joint>> kept;
        // Runs after the bodies are in, since joints find them by name in the composite.
        this->Joints(composite.get(), kept);
        if (this->Failed())
        {
            return composite;
        }
        // Sized by the joints kept. Refused ones were already reported and leave no gap.
        composite->BeginJoints(kept.Size());
        for (IndexT i = 0; i < kept.Size(); i++)
        {
            composite->AddJoint(kept[i].get());
        }
        composite->EndJoints();
        if (this->stream.SetToFirstChild("MeshShape"))
        {
            do
            {
                const zString meshFile = this->stream.GetString("file");
                const int mat = this->Material(this->stream.GetString("mat"));
                const int group = this->stream.GetInt("meshGroup");
                if (this->Failed())
                {
                    this->stream.SetToParent();
                    return composite;
                }
                // Identity, because the shape's place comes from the composite, which writes its
                // own transform into the shape on Attach.
                Ptr<MeshShape> shape = server->CreateMeshShape(matrix44(), mat, meshFile, group, 4);
                // Must come before AddShape, which calls Setup and thereby creates the geometry
                // from the mesh. If that yields none, the shape still fills its slot and
                // Composite::Attach passes it over.
                shape->ReloadMesh();
                composite->AddShape(shape.get());
            } while (this->stream.SetToNextChild("MeshShape"));
        }
        composite->EndShapes();
        return composite;
    }

    zStream& stream;
    zString file;
    // Empty as long as no failure was noted through Fail; stream errors are kept by the stream
    // itself.
    zString error;
};

bool
OpenFile(zStream& stream, const zString& name, zString& file)
{
    // The name is judged before it becomes part of a path.
    if (!CompositeLoader::IsValidName(name))
    {
        z_printf("Physics::CompositeLoader: refused physics name '%s'\n", Core::QuotedText(name.Get()).Get());
        return false;
    }
    file.Format("physics:%s.xml", name.Get());
    if (!zFileServer2::Instance()->FileExists(file))
    {
        // A missing file is no error worth a line: the caller just gets an empty result. The other
        // two ways to fail print one.
        return false;
    }
    stream.SetFilename(file);
    // Set before Open, so that a damaged file or a missing attribute leaves an error text, which
    // Reader::Failed picks up, instead of stopping the program.
    stream.SetFatalErrors(false);
    if (!stream.Open(zStream::Read))
    {
        z_printf("Physics::CompositeLoader: cannot read '%s': %s\n", Core::QuotedText(file.Get()).Get(), stream.GetError().Get());
        return false;
    }
    return true;
}
} // namespace

//------------------------------------------------------------------------------
bool
CompositeLoader::IsValidName(const zString& name)
{
    // Accepts relative names made of letters, digits, '_', '-' and '/': "objects/crate_01" passes,
    // while "/crate", "../crate" and "crate.xml" do not. The extension is refused because OpenFile
    // appends it.
    if (name.IsEmpty() || name.Get()[0] == '/' || name.FindStringIndex("..", 0) >= 0)
    {
        return false;
    }
    for (const char* p = name.Get(); *p; p++)
    {
        const char c = *p;
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '/' || c == '-';
        if (!ok)
        {
            return false;
        }
    }
    return true;
}

matrix44
CompositeLoader::MakeTransform(const vector4& q, const vector3& pos)
{
    // Expects a unit quaternion; any other length would scale the result. The rows are the images
    // of the axes and the last row is the position, as vectors multiply from the left. For q = (0,
    // 0, 0.7071, 0.7071) the first row becomes (0, 1, 0) and the second (-1, 0, 0): a quarter turn
    // about z.
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    return matrix44(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w), 0.0f,
                    2.0f * (x * y - z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w), 0.0f,
                    2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y), 0.0f,
                    pos.x, pos.y, pos.z, 1.0f);
}

Util::Array<Ptr<Composite>>
CompositeLoader::Load(const zString& name)
{
    z_assert(!name.IsEmpty());
    Util::Array<Ptr<Composite>> result;
    zStream stream;
    zString file;
    if (!OpenFile(stream, name, file))
    {
        // An empty array means a refused name, a missing or bad file, or a file without
        // composites; the caller cannot tell these apart from the result.
        return result;
    }
    if (!stream.HasNode("/Physics"))
    {
        z_printf("Not a valid physics composite file: '%s'!\n", Core::QuotedText(file.Get()).Get());
        stream.Close();
        return result;
    }
    stream.SetToNode("/Physics");
    // One reader serves all composites of the file, so an error in one is still set for the whole
    // load.
    Reader reader(stream, file);
    if (stream.SetToFirstChild("Composite"))
    {
        do
        {
            Ptr<Composite> composite = reader.ReadComposite();
            if (reader.Failed())
            {
                z_printf("Physics::CompositeLoader: '%s' refused: %s\n", Core::QuotedText(file.Get()).Get(), reader.Error().Get());
                stream.Close();
                // All or nothing: if the third composite fails, the two already read are dropped
                // as well.
                return Util::Array<Ptr<Composite>>();
            }
            result.Append(composite);
        } while (stream.SetToNextChild("Composite"));
    }
    stream.Close();
    return result;
}

// Serves files that hold nothing but meshes: takes the mesh shapes of a composite and gives each
// the caller's transform and tag. The shapes are returned without ReloadMesh or Setup having been
// called here, so they have no composite and the caller has to do the rest.
Util::Array<Ptr<Shape>>
CompositeLoader::LoadMeshShapes(const zString& name, const matrix44& transform, int userTag)
{
    Util::Array<Ptr<Shape>> result;
    zStream stream;
    zString file;
    if (!OpenFile(stream, name, file))
    {
        return result;
    }
    if (!stream.HasNode("/Physics") || !stream.HasNode("/Physics/Composite"))
    {
        z_printf("Not a valid physics file: '%s'!\n", Core::QuotedText(file.Get()).Get());
        stream.Close();
        return result;
    }
    stream.SetToNode("/Physics/Composite");
    Reader reader(stream, file);
    const int numBodies = stream.GetInt("numBodies");
    const int numJoints = stream.GetInt("numJoints");
    const int numMeshes = stream.GetInt("numMeshes");
    // A composite with bodies or joints is not an error: with numBodies 1 the result is simply
    // empty and nothing is printed. The Failed test comes first, since a count that could not be
    // read must not decide this.
    if (!reader.Failed() && numMeshes > 0 && 0 == numBodies && 0 == numJoints && stream.SetToFirstChild("MeshShape"))
    {
        do
        {
            const zString meshFile = stream.GetString("file");
            const int mat = reader.Material(stream.GetString("mat"));
            const int group = stream.GetInt("meshGroup");
            if (reader.Failed())
            {
                // The cursor stays on the mesh element, which does no harm because the stream is
                // closed below without further reading.
                break;
            }
            result.Append(Server::Instance()->CreateMeshShape(transform, mat, meshFile, group, userTag));
        } while (stream.SetToNextChild("MeshShape"));
    }
    if (reader.Failed())
    {
        z_printf("Physics::CompositeLoader: '%s' refused: %s\n", Core::QuotedText(file.Get()).Get(), reader.Error().Get());
        // Shapes read before the failure are dropped, so a refused file never gives a partial
        // list.
        result.Clear();
    }
    stream.Close();
    return result;
}
} // namespace Physics
