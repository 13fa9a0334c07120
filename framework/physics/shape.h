#pragma once
//------------------------------------------------------------------------------
/**
    @class Physics::Shape

    A collide shape over one ODE geometry: its transform (relative to its
    rigid body, or its world pose when it has none), material, collide
    category and mask, the body and physics entity it belongs to, and the
    mass it gives its body. Setup creates the geometry (wrapped in a
    geometry transform fixed to the body when there is one); Attach and
    Detach put it into a space and take it out; Cleanup destroys it.

    Collide categories are 32-bit sets; two geometries collide when the
    category of either meets the collide mask of the other. Whoever sets a
    category takes the mask from CategoryCollideMask.

    @class Physics::BoxShape
    A box of edge lengths size. @class Physics::SphereShape A sphere.
    @class Physics::CapsuleShape A capsule along its local z axis: radius
    and the length of the cylinder between the caps.
*/
#include <ode/common.h>
#include <ode/mass.h>
#include "engine/mathlib/bbox3.h"
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/vector4.h"
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "framework/foundation/refcounted.h"

namespace Physics
{
class RigidBody;
class Entity;
class FilterSet;
class ContactPoint;

class Shape : public Foundation::RefCounted
{
    FoundationDeclareClass(Shape);
public:
    enum Type
    {
        InvalidShapeType = 0,
        BoxShapeType = 1,
        SphereShapeType = 2,
        MeshShapeType = 4,
        CapsuleShapeType = 5,
    };
    /// the named collide categories
    enum Category : unsigned int
    {
        None = 0,
        Camera = 0x1,
        Pickable = 0x2,
        Character = 0x4,
        Trigger = 0x8,
        Probe = 0x10,
        TriggerProbe = 0x20,
        Dummy = 0x40,
        Dynamic = 0xFFFF,
        Environment = 0x10000,
        NavMapBorder = 0x20000,
        Static = 0xFF0000,
        User1 = 0x1000000,
        User2 = 0x2000000,
        User = 0xFF000000,
        All = 0xFFFFFFFF,
    };

    Shape();

    /// draws the shape under the parent matrix while debug flag 0x2 is set
    virtual void RenderDebug(const matrix44& parent);
    /// creates the ODE geometry and the mass; false (with a line) when it
    /// cannot or its values are not ones ODE can take
    virtual bool Setup();
    /// the values ODE gets are in range (Physics::Values): material
    /// density, transform a rotation within reach (MaxOffset on a body),
    /// the kind's sizes; false with the reason in why
    virtual bool CheckValues(zString& why) const;
    /// destroys the ODE geometry
    virtual void Cleanup();
    virtual void UpdateBoundingBox();

    /// adds the geometry to a space
    void Attach(dSpaceID space);
    void Detach();
    /// stores the transform without scale; a static shape's geometry moves at once
    void SetTransform(const matrix44& m);
    const matrix44& GetTransform() const { return this->transform; }
    void SetRigidBody(RigidBody* body);
    RigidBody* GetRigidBody() const { return this->rigidBody; }
    void SetEntity(Entity* e) { this->entity = e; }
    Entity* GetEntity() const { return this->entity; }
    void SetMaterialType(int t);
    int GetMaterialType() const { return this->materialType; }
    void SetCategoryBits(unsigned int bits);
    unsigned int GetCategoryBits() const { return this->categoryBits; }
    void SetCollideBits(unsigned int bits);
    unsigned int GetCollideBits() const { return this->collideBits; }
    void SetUserTag(int t) { this->userTag = t; }
    int GetUserTag() const { return this->userTag; }
    /// the local bounding box
    const bbox3& GetBoundingBox();
    /// yellow without body, green on an enabled body, blue on a disabled one
    vector4 GetDebugColor() const;
    /// contacts of this shape with the space's shapes that the filter lets
    /// through, at most one per shape; returns their number
    int Collide(const FilterSet& filter, dSpaceID space, Util::Array<ContactPoint>& contacts);
    /// the geometry exists
    bool IsValid() const { return 0 != this->odeGeomId; }
    /// the geometry is in a space
    bool IsAttached() const { return 0 != this->odeSpaceId; }
    int GetType() const { return this->type; }
    dGeomID GetGeomId() const { return this->odeGeomId; }
    dSpaceID GetSpaceId() const { return this->odeSpaceId; }
    const dMass& GetMass() const { return this->mass; }

    /// the collide mask that goes with a category; 0 for anything unnamed
    static unsigned int CategoryCollideMask(unsigned int category);
    /// a category name to its bits; an unknown name is fatal
    static unsigned int StringToCategory(const zString& name);
    /// the name of exactly a named category value; anything else is fatal
    static zString CategoryToString(unsigned int bits);

protected:
    ~Shape() override;
    /// places the bare geometry, wraps it for a body and sets bits and data
    void InitGeom(dGeomID geom);
    /// moves the mass by the shape transform
    void TransformMass();
    void DrawShape(int shapeKind, const matrix44& model);
    static void OdeNearCallback(void* data, dGeomID o1, dGeomID o2);

    int userTag;
    int type;
    matrix44 transform;
    int materialType;
    RigidBody* rigidBody;
    Entity* entity;
    unsigned int categoryBits;
    unsigned int collideBits;
    dGeomID odeGeomId;
    dMass mass;
    dSpaceID odeSpaceId;
    bool boundingBoxDirty;
    bbox3 boundingBox;
};

class BoxShape : public Shape
{
    FoundationDeclareClass(BoxShape);
public:
    BoxShape();
    void RenderDebug(const matrix44& parent) override;
    bool Setup() override;
    bool CheckValues(zString& why) const override;
    void Cleanup() override;
    void UpdateBoundingBox() override;
    void SetSize(const vector3& s);
    const vector3& GetSize() const { return this->size; }

private:
    vector3 size;
    dGeomID odeBoxId;
};

class SphereShape : public Shape
{
    FoundationDeclareClass(SphereShape);
public:
    SphereShape();
    void RenderDebug(const matrix44& parent) override;
    bool Setup() override;
    bool CheckValues(zString& why) const override;
    void Cleanup() override;
    void UpdateBoundingBox() override;
    void SetRadius(float r);
    float GetRadius() const { return this->radius; }

protected:
    float radius;
    dGeomID odeSphereId;
};

class CapsuleShape : public Shape
{
    FoundationDeclareClass(CapsuleShape);
public:
    CapsuleShape();
    void RenderDebug(const matrix44& parent) override;
    bool Setup() override;
    bool CheckValues(zString& why) const override;
    void UpdateBoundingBox() override;
    /// take effect at the next Setup
    void SetRadius(float r);
    void SetLength(float l);
    float GetRadius() const { return this->radius; }
    float GetLength() const { return this->length; }

private:
    float radius;
    float length;
};
} // namespace Physics
FoundationRegisterClass(Physics::Shape);
FoundationRegisterClass(Physics::BoxShape);
FoundationRegisterClass(Physics::SphereShape);
FoundationRegisterClass(Physics::CapsuleShape);
