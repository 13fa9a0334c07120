//------------------------------------------------------------------------------
//  shape.cc
//------------------------------------------------------------------------------
#include "framework/physics/shape.h"
#include "engine/gfx2/zgfxserver2.h"
#include "framework/managers/debugmanager.h"
#include "framework/physics/contactpoint.h"
#include "framework/physics/entity.h"
#include "framework/physics/filterset.h"
#include "framework/physics/materialtable.h"
#include "framework/physics/odeutil.h"
#include "framework/physics/physicsvalues.h"
#include "framework/physics/rigidbody.h"

namespace Physics
{
// Wraps ODE geometries as collide shapes, gives them a mass and runs contact queries against a
// space. Setup of a concrete shape checks its values, creates a bare geometry, has InitGeom place
// and tag it, then computes the mass and moves it by the shape's transform. The body must be set
// before Setup, and Attach comes after it. Collide hands its filter and result array to the ODE
// callback through two file-wide pointers, so only one query can run at a time.
FoundationImplementClass(Physics::Shape, Foundation::RefCounted);
FoundationImplementClass(Physics::BoxShape, Physics::Shape);
FoundationImplementClass(Physics::SphereShape, Physics::Shape);
FoundationImplementClass(Physics::CapsuleShape, Physics::Shape);

namespace
{
// the running collide query (queries do not nest)
const FilterSet* collideFilterSet = 0;
// Null between queries; Collide asserts this to catch a nested call.
Util::Array<ContactPoint>* collideContacts = 0;

bool
DebugFlag(int bit)
{
    return Managers::DebugManager::HasInstance() && 0 != (Managers::DebugManager::Instance()->GetFlags() & bit);
}

/// the matrix with unit axis rows
matrix44
WithoutScale(const matrix44& src)
{
    // The copy keeps the translation row; only the three axis rows are divided by their length. A
    // row (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
    matrix44 m = src;
    for (int row = 0; row < 3; row++)
    {
        vector3 axis(m.m[row][0], m.m[row][1], m.m[row][2]);
        float l = axis.len();
        // A zero axis has no direction to keep and stays zero instead of causing a division by
        // zero.
        if (l > 0.0f)
        {
            m.m[row][0] /= l;
            m.m[row][1] /= l;
            m.m[row][2] /= l;
        }
    }
    return m;
}
} // namespace

//------------------------------------------------------------------------------
Shape::Shape() :
    userTag(0),
    type(InvalidShapeType),
    materialType(MaterialTable::FindMaterialType("Metal")),
    rigidBody(0),
    entity(0),
    categoryBits(Dynamic),
    collideBits(All),
    odeGeomId(0),
    odeSpaceId(0),
    boundingBoxDirty(true)
{
    // The mass stays zero until a concrete Setup fills it in.
    dMassSetZero(&this->mass);
}

Shape::~Shape()
{
    // Detach needs the geometry, so it has to run before Cleanup destroys it.
    if (this->IsAttached())
    {
        this->Detach();
    }
    if (this->IsValid())
    {
        // Inside the destructor this virtual call reaches Shape::Cleanup, not an override; the
        // derived part of the object is already gone.
        this->Cleanup();
    }
}

// Only validates; the overrides call it first and create their geometry when it returns true.
// CheckValues is virtual, so the size limits of the concrete kind are tested here too.
bool
Shape::Setup()
{
    z_assert(!this->IsValid());
    zString why;
    if (!this->CheckValues(why))
    {
        z_printf("Physics::Shape: a %s is refused: %s\n", this->GetClassName().Get(), why.Get());
        return false;
    }
    return true;
}

bool
Shape::CheckValues(zString& why) const
{
    // The index has to be tested before GetDensity is called with it.
    if (this->materialType < 0 || this->materialType >= MaterialTable::GetNumMaterials())
    {
        why.Format("material %d is unknown", this->materialType);
        return false;
    }
    if (!Values::InRange(MaterialTable::GetDensity(this->materialType), 1.0e-3f, Values::MaxDensity, "density", why))
    {
        return false;
    }
    // Row 3 holds the translation: an offset from the body, held to MaxOffset, or without a body a
    // world position, held to MaxCoord.
    const vector3 pos(this->transform.m[3][0], this->transform.m[3][1], this->transform.m[3][2]);
    return Values::Rotation(this->transform, "rot", why) &&
           Values::Point(pos, this->rigidBody ? Values::MaxOffset : Values::MaxCoord, "pos", why);
}

void
Shape::Cleanup()
{
    z_assert(this->IsValid());
    z_assert(0 != this->odeGeomId);
    // For a shape on a body this is the wrapper, whose cleanup flag makes ODE destroy the inner
    // geometry too. ODE also takes a destroyed geometry out of its space, so the space id is
    // cleared as well.
    dGeomDestroy(this->odeGeomId);
    this->odeGeomId = 0;
    this->odeSpaceId = 0;
}

void
Shape::UpdateBoundingBox()
{
    this->boundingBox.set(vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 0.0f, 0.0f));
}

void
Shape::InitGeom(dGeomID geom)
{
    z_assert(0 != geom);
    z_assert(!this->IsAttached());
    // Placed before wrapping, so that on a body the inner geometry holds the pose relative to the
    // wrapper.
    Ode::PlaceGeom(geom, this->transform);
    if (this->rigidBody)
    {
        // a geometry transform keeps the shape's pose relative to the body
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        dGeomID wrapper = dCreateGeomTransform(0);
        // From here on the wrapper owns the inner geometry.
        dGeomTransformSetCleanup(wrapper, 1);
        dGeomTransformSetGeom(wrapper, geom);
#pragma GCC diagnostic pop
        // The ODE body has to exist before its shapes are set up.
        dBodyID body = this->rigidBody->GetOdeBodyId();
        z_assert_as(0 != body, "0 != odeBodyId");
        dGeomSetBody(wrapper, body);
        this->odeGeomId = wrapper;
    }
    else
    {
        this->odeGeomId = geom;
    }
    // Bits and user data go on the outermost geometry, the one that is added to a space and that
    // the near callback receives. Without the data pointer the callback could not find the shape.
    dGeomSetCategoryBits(this->odeGeomId, this->categoryBits);
    dGeomSetCollideBits(this->odeGeomId, this->collideBits);
    dGeomSetData(this->odeGeomId, this);
}

void
Shape::TransformMass()
{
    dMatrix3 r;
    Ode::ToOde(this->transform, r);
    // Rotation turns the mass about the origin, so it has to come before the shift. A mass first
    // moved to (2, 0, 0) and then turned by 180 degrees about z would end up at (-2, 0, 0).
    dMassRotate(&this->mass, r);
    dMassTranslate(&this->mass, this->transform.m[3][0], this->transform.m[3][1], this->transform.m[3][2]);
}

void
Shape::Attach(dSpaceID space)
{
    z_assert(0 == this->odeSpaceId);
    z_assert(0 != this->odeGeomId);
    this->odeSpaceId = space;
    dSpaceAdd(space, this->odeGeomId);
}

// The geometry survives, so the shape can be attached again without a new Setup.
void
Shape::Detach()
{
    z_assert(0 != this->odeSpaceId);
    z_assert(0 != this->odeGeomId);
    dSpaceRemove(this->odeSpaceId, this->odeGeomId);
    this->odeSpaceId = 0;
}

void
Shape::SetTransform(const matrix44& m)
{
    this->transform = WithoutScale(m);
    // On a body odeGeomId is the wrapper, which follows the body and must not be placed here. The
    // new offset is then used by the next Setup.
    if (!this->rigidBody && this->IsValid())
    {
        Ode::PlaceGeom(this->odeGeomId, this->transform);
    }
}

// Allowed only while no geometry exists, because InitGeom decides by the body whether to wrap it,
// and CheckValues picks the position limit by it.
void
Shape::SetRigidBody(RigidBody* body)
{
    z_assert(!this->IsAttached());
    z_assert(0 == this->odeGeomId);
    this->rigidBody = body;
}

void
Shape::SetMaterialType(int t)
{
    z_assert(!this->IsAttached());
    this->materialType = t;
}

void
Shape::SetCategoryBits(unsigned int bits)
{
    this->categoryBits = bits;
    // Before Setup the bits are only stored; InitGeom passes them to ODE later.
    if (this->odeGeomId)
    {
        dGeomSetCategoryBits(this->odeGeomId, bits);
    }
}

void
Shape::SetCollideBits(unsigned int bits)
{
    this->collideBits = bits;
    if (this->odeGeomId)
    {
        dGeomSetCollideBits(this->odeGeomId, bits);
    }
}

const bbox3&
Shape::GetBoundingBox()
{
    // The box is rebuilt on demand. A setter that changes the extent only has to mark it dirty.
    if (this->boundingBoxDirty)
    {
        this->UpdateBoundingBox();
        this->boundingBoxDirty = false;
    }
    return this->boundingBox;
}

vector4
Shape::GetDebugColor() const
{
    if (!this->rigidBody)
    {
        return vector4(1.0f, 1.0f, 0.0f, 0.3f);
    }
    // A detached body gets the same colour as a disabled one.
    if (this->rigidBody->IsAttached() && this->rigidBody->IsEnabled())
    {
        return vector4(0.0f, 1.0f, 0.0f, 0.035f);
    }
    return vector4(0.0f, 0.0f, 1.0f, 0.035f);
}

void
Shape::RenderDebug(const matrix44& parent)
{
}

void
Shape::DrawShape(int shapeKind, const matrix44& model)
{
    if (zGfxServer2::HasInstance() && zGfxServer2::Instance()->InBeginShapes())
    {
        zGfxServer2::Instance()->DrawShape((zGfxServer2::ShapeType)shapeKind, model, this->GetDebugColor());
    }
}

//------------------------------------------------------------------------------
int
Shape::Collide(const FilterSet& filter, dSpaceID space, Util::Array<ContactPoint>& contacts)
{
    // The shape needs a geometry but no space of its own, so an unattached probe can query too.
    z_assert(this->IsValid());
    z_assert(0 == collideContacts);
    contacts.Clear();
    collideFilterSet = &filter;
    collideContacts = &contacts;
    // ODE lets a space stand in for a geometry, hence the cast. The callback runs inside this
    // call, so plain pointers to the caller's filter and array are enough and can be reset right
    // after.
    dSpaceCollide2((dGeomID)space, this->odeGeomId, this, &Shape::OdeNearCallback);
    collideFilterSet = 0;
    collideContacts = 0;
    return contacts.Size();
}

void
Shape::OdeNearCallback(void* data, dGeomID o1, dGeomID o2)
{
    Shape* self = (Shape*)data;
    // A nested space arrives as a single geometry; descending into it brings its shapes back to
    // this callback pair by pair.
    if (dGeomIsSpace(o1) || dGeomIsSpace(o2))
    {
        dSpaceCollide2(o1, o2, data, &Shape::OdeNearCallback);
        return;
    }
    Shape* s1 = (Shape*)dGeomGetData(o1);
    Shape* s2 = (Shape*)dGeomGetData(o2);
    // The pair may come in either order, so the partner is whichever one is not the querying
    // shape.
    Shape* other = (s1 == self) ? s2 : s1;
    z_assert(0 != other);
    // True from the filter means the shape is excluded.
    if (collideFilterSet->CheckShape(other))
    {
        return;
    }
    dContactGeom contact;
    // The own geometry goes first because ODE points the normal into the first one, here the
    // querying shape. The 1 limits the result to a single contact.
    if (dCollide(self->odeGeomId, other->odeGeomId, 1, &contact, sizeof(dContactGeom)) > 0)
    {
        ContactPoint p;
        p.position = Ode::FromOde(contact.pos);
        p.upVector = Ode::FromOde(contact.normal);
        p.depth = (float)contact.depth;
        p.materialType = other->materialType;
        // Id 0 stands for no entity, and in the next line for no body.
        p.entityId = other->entity ? other->entity->GetUniqueId() : 0;
        p.rigidBodyId = other->rigidBody ? other->rigidBody->GetUniqueId() : 0;
        collideContacts->Append(p);
    }
}

//------------------------------------------------------------------------------
unsigned int
Shape::CategoryCollideMask(unsigned int category)
{
    // Only single named categories have a mask; sets such as Static or Dynamic get 0. Static
    // (0xFF0000) contains Environment (0x10000) and NavMapBorder (0x20000), so a Character meets
    // both.
    switch (category)
    {
    case Camera: return Environment;
    case Pickable: return Trigger | Environment;
    case Character: return Probe | Static;
    case Trigger: return Pickable | TriggerProbe;
    case Probe: return Character | Static;
    case TriggerProbe: return Trigger;
    case Dummy: return Environment;
    case Environment: return Camera | Pickable | Character | Probe;
    case NavMapBorder: return Character;
    default: return 0;
    }
}

namespace
{
// Serves both directions of the name lookup; a new category needs an entry here to be convertible.
const struct
{
    const char* name;
    unsigned int bits;
} CategoryNames[] = {
    { "All", Shape::All },
    { "Camera", Shape::Camera },
    { "Pickable", Shape::Pickable },
    { "Character", Shape::Character },
    { "Trigger", Shape::Trigger },
    { "Probe", Shape::Probe },
    { "TriggerProbe", Shape::TriggerProbe },
    { "Dummy", Shape::Dummy },
    { "Dynamic", Shape::Dynamic },
    { "Environment", Shape::Environment },
    { "NavMapBorder", Shape::NavMapBorder },
    { "Static", Shape::Static },
    { "User1", Shape::User1 },
    { "User2", Shape::User2 },
    { "User", Shape::User },
    { "None", Shape::None },
};
} // namespace

unsigned int
Shape::StringToCategory(const zString& name)
{
    for (const auto& c : CategoryNames)
    {
        if (name == c.name)
        {
            return c.bits;
        }
    }
    z_error("Unknown collide category: %s", Core::QuotedText(name.Get()).Get());
    return 0;
}

zString
Shape::CategoryToString(unsigned int bits)
{
    for (const auto& c : CategoryNames)
    {
        // The whole value must match: 0xFFFF gives "Dynamic", while 0x3, Camera with Pickable, has
        // no entry and ends in the error.
        if (bits == c.bits)
        {
            return c.name;
        }
    }
    z_error("Unknown collide category: %d", (int)bits);
    return zString();
}

//------------------------------------------------------------------------------
BoxShape::BoxShape() : size(1.0f, 1.0f, 1.0f), odeBoxId(0)
{
    this->type = BoxShapeType;
}

bool
BoxShape::CheckValues(zString& why) const
{
    return Shape::CheckValues(why) && Values::InRange(this->size.x, Values::MinSize, Values::MaxSize, "size x", why) &&
           Values::InRange(this->size.y, Values::MinSize, Values::MaxSize, "size y", why) &&
           Values::InRange(this->size.z, Values::MinSize, Values::MaxSize, "size z", why);
}

bool
BoxShape::Setup()
{
    if (!Shape::Setup())
    {
        return false;
    }
    // Created in no space; Attach adds it later. The bare box id is kept because on a body
    // odeGeomId is the wrapper, which has no side lengths to set.
    this->odeBoxId = dCreateBox(0, this->size.x, this->size.y, this->size.z);
    this->InitGeom(this->odeBoxId);
    dMassSetBox(&this->mass, MaterialTable::GetDensity(this->materialType), this->size.x, this->size.y, this->size.z);
    this->TransformMass();
    return true;
}

void
BoxShape::Cleanup()
{
    // This destroys the box, directly or through its wrapper, so only the id is left to clear.
    Shape::Cleanup();
    this->odeBoxId = 0;
}

void
BoxShape::UpdateBoundingBox()
{
    // Centre and half extents, without the shape's transform: size (2, 4, 6) gives (1, 2, 3).
    this->boundingBox.set(vector3(0.0f, 0.0f, 0.0f), this->size * 0.5f);
}

void
BoxShape::SetSize(const vector3& s)
{
    this->size = s;
    zString why;
    // A live box is resized only when all values pass the check; before Setup the size is just
    // stored.
    if (this->odeBoxId && this->CheckValues(why))
    {
        dGeomBoxSetLengths(this->odeBoxId, s.x, s.y, s.z);
    }
    this->boundingBoxDirty = true;
}

void
BoxShape::RenderDebug(const matrix44& parent)
{
    if (!DebugFlag(0x2) || !this->IsAttached())
    {
        return;
    }
    matrix44 m;
    m.scale(this->size);
    // The size applies first, then the shape's own pose, then the parent's.
    this->DrawShape(zGfxServer2::Box, m * this->transform * parent);
}

//------------------------------------------------------------------------------
SphereShape::SphereShape() : radius(1.0f), odeSphereId(0)
{
    this->type = SphereShapeType;
}

bool
SphereShape::CheckValues(zString& why) const
{
    return Shape::CheckValues(why) && Values::InRange(this->radius, Values::MinSize, Values::MaxSize, "radius", why);
}

bool
SphereShape::Setup()
{
    if (!Shape::Setup())
    {
        return false;
    }
    z_assert(0 == this->odeSphereId);
    this->odeSphereId = dCreateSphere(0, this->radius);
    this->InitGeom(this->odeSphereId);
    dMassSetSphere(&this->mass, MaterialTable::GetDensity(this->materialType), this->radius);
    this->TransformMass();
    return true;
}

void
SphereShape::Cleanup()
{
    Shape::Cleanup();
    this->odeSphereId = 0;
}

void
SphereShape::UpdateBoundingBox()
{
    // the true box: half extent r on every axis
    this->boundingBox.set(vector3(0.0f, 0.0f, 0.0f), vector3(this->radius, this->radius, this->radius));
}

void
SphereShape::SetRadius(float r)
{
    this->radius = r;
    zString why;
    // Works on the bare sphere, since on a body odeGeomId names the wrapper.
    if (this->odeSphereId && this->CheckValues(why))
    {
        dGeomSphereSetRadius(this->odeSphereId, r);
    }
    this->boundingBoxDirty = true;
}

void
SphereShape::RenderDebug(const matrix44& parent)
{
    if (!DebugFlag(0x2) || !this->IsValid())
    {
        return;
    }
    matrix44 m;
    m.scale(vector3(this->radius, this->radius, this->radius));
    this->DrawShape(zGfxServer2::Sphere, m * this->transform * parent);
}

//------------------------------------------------------------------------------
CapsuleShape::CapsuleShape() : radius(1.0f), length(1.0f)
{
    this->type = CapsuleShapeType;
}

bool
CapsuleShape::CheckValues(zString& why) const
{
    // A length of 0 is accepted and leaves just the two caps, a sphere.
    return Shape::CheckValues(why) && Values::InRange(this->radius, Values::MinSize, Values::MaxSize, "radius", why) &&
           Values::InRange(this->length, 0.0f, Values::MaxSize, "length", why);
}

bool
CapsuleShape::Setup()
{
    if (!Shape::Setup())
    {
        return false;
    }
    dGeomID capsule = dCreateCapsule(0, this->radius, this->length);
    this->InitGeom(capsule);
    // Direction 3 is the z axis, the one along which ODE creates a capsule.
    dMassSetCapsule(&this->mass, MaterialTable::GetDensity(this->materialType), 3, this->radius, this->length);
    this->TransformMass();
    return true;
}

// Each cap adds one radius: radius 0.5 and length 2 give a half height of 1.5.
void
CapsuleShape::UpdateBoundingBox()
{
    // the true box of a capsule along local z
    this->boundingBox.set(vector3(0.0f, 0.0f, 0.0f),
                          vector3(this->radius, this->radius, this->length * 0.5f + this->radius));
}

void
CapsuleShape::SetRadius(float r)
{
    this->radius = r;
    this->boundingBoxDirty = true;
}

void
CapsuleShape::SetLength(float l)
{
    this->length = l;
    this->boundingBoxDirty = true;
}

void
CapsuleShape::RenderDebug(const matrix44& parent)
{
    if (!DebugFlag(0x2) || !this->IsAttached())
    {
        return;
    }
    const matrix44 world = this->transform * parent;
    matrix44 cap;
    cap.scale(vector3(this->radius, this->radius, this->radius));
    cap.translate(vector3(0.0f, 0.0f, this->length * 0.5f));
    this->DrawShape(zGfxServer2::Sphere, cap * world);
    // The matrix already holds the first cap's shift, so moving back a full length reaches the
    // other end: for length 2, from z = 1 to z = -1.
    cap.translate(vector3(0.0f, 0.0f, -this->length));
    this->DrawShape(zGfxServer2::Sphere, cap * world);
    matrix44 body;
    body.scale(vector3(this->radius, this->radius, this->length));
    this->DrawShape(zGfxServer2::Cylinder, body * world);
}
} // namespace Physics
