//------------------------------------------------------------------------------
//  composite.cc
//------------------------------------------------------------------------------
#include "framework/physics/composite.h"
#include "framework/physics/joint.h"
#include "framework/physics/physicsvalues.h"
#include "framework/physics/rigidbody.h"
#include "framework/physics/shape.h"

namespace Physics
{
// Keeps the bodies, joints and static shapes of one physics entity together under a single world
// transform. Each list is filled through a bracket: Begin sizes it, Add takes the next slot, End
// asserts that the number of slots was met. Attach puts the lists into a world; until then
// SetTransform only stores the matrix, and the step calls return at once. While attached, the step
// and frame calls go on to the bodies, OnStepAfter reads the transform back from the first body,
// and the pair OnFrameBefore and OnFrameAfter works out whether the composite moved during the
// frame.
FoundationImplementClass(Physics::Composite, Foundation::RefCounted);

Composite::Composite() :
    hasTransformChanged(false),
    transformWasSet(false),
    curBodyIndex(0),
    curJointIndex(0),
    curShapeIndex(0),
    entity(0),
    inBeginBodies(false),
    inBeginJoints(false),
    inBeginShapes(false),
    attached(false),
    collideCategory(0xffff),
    collideMask(0xffffffff)
{
}

Composite::~Composite()
{
    // Detach walks the three lists, so it has to run before they are emptied below.
    if (this->attached)
    {
        this->Detach();
    }
    // The joints are let go before the bodies they connect.
    this->jointArray.SetSize(0);
    this->bodyArray.SetSize(0);
    for (IndexT i = 0; i < this->shapeArray.Size(); i++)
    {
        // A slot can be empty when filling was given up after BeginShapes, as the loader does on a
        // bad file. Cleanup is called explicitly so that the geometry goes now, even if someone
        // else still holds a reference to the shape.
        if (this->shapeArray[i].isvalid() && this->shapeArray[i]->IsValid())
        {
            this->shapeArray[i]->Cleanup();
        }
    }
    this->shapeArray.SetSize(0);
}

//------------------------------------------------------------------------------
void
Composite::BeginBodies(int num)
{
    z_assert(!this->inBeginBodies);
    this->bodyArray.SetSize(num);
    // Counts the slots filled so far: after BeginBodies(2) exactly two AddBody calls must follow,
    // or EndBodies asserts with 2 against 1.
    this->curBodyIndex = 0;
    this->inBeginBodies = true;
}

void
Composite::AddBody(RigidBody* body)
{
    z_assert(this->inBeginBodies);
    z_assert(body);
    // The order of the calls matters: the body added first lands in slot 0 and becomes the master
    // body that the composite follows.
    this->bodyArray[this->curBodyIndex++] = body;
    body->SetComposite(this);
}

void
Composite::EndBodies()
{
    z_assert(this->inBeginBodies);
    z_assert(this->bodyArray.Size() == this->curBodyIndex);
    this->inBeginBodies = false;
}

void
Composite::BeginJoints(int num)
{
    z_assert(!this->inBeginJoints);
    this->jointArray.SetSize(num);
    this->curJointIndex = 0;
    this->inBeginJoints = true;
}

void
Composite::AddJoint(Joint* joint)
{
    z_assert(this->inBeginJoints);
    z_assert(joint);
    this->jointArray[this->curJointIndex++] = joint;
}

void
Composite::EndJoints()
{
    z_assert(this->inBeginJoints);
    z_assert(this->jointArray.Size() == this->curJointIndex);
    this->inBeginJoints = false;
}

void
Composite::BeginShapes(int num)
{
    z_assert(!this->inBeginShapes);
    // The old geometries are destroyed before the list is resized. A shape still in a space has to
    // leave it first, hence Detach before Cleanup.
    for (IndexT i = 0; i < this->shapeArray.Size(); i++)
    {
        Shape* shape = this->shapeArray[i].get_unsafe();
        if (shape && shape->IsValid())
        {
            if (shape->IsAttached())
            {
                shape->Detach();
            }
            shape->Cleanup();
        }
    }
    this->shapeArray.SetSize(num);
    this->curShapeIndex = 0;
    this->inBeginShapes = true;
}

void
Composite::AddShape(Shape* shape)
{
    z_assert(this->inBeginShapes);
    z_assert(shape);
    this->shapeArray[this->curShapeIndex++] = shape;
    // The owner may not be known yet while a composite is being built; SetEntity then hands it to
    // the shapes later. If it is known, the shape gets it before Setup creates the geometry.
    if (this->entity)
    {
        shape->SetEntity(this->entity);
    }
    shape->Setup();
}

void
Composite::EndShapes()
{
    z_assert(this->inBeginShapes);
    z_assert(this->shapeArray.Size() == this->curShapeIndex);
    this->inBeginShapes = false;
}

//------------------------------------------------------------------------------
void
Composite::Attach(dWorldID world, dSpaceID dynamicSpace, dSpaceID staticSpace)
{
    z_assert(!this->IsAttached());
    // Joints are only attached when there are bodies; a composite of static shapes alone skips
    // this whole block.
    if (this->bodyArray.Size() > 0)
    {
        for (IndexT i = 0; i < this->bodyArray.Size(); i++)
        {
            RigidBody* body = this->bodyArray[i].get();
            // Initial transform first, then the composite's: a body at (0, 1, 0) inside an
            // unrotated composite at (10, 0, 5) starts at (10, 1, 5). SetTransform uses the same
            // order, and OnStepAfter undoes it.
            body->Attach(world, dynamicSpace, body->GetInitialTransform() * this->transform);
        }
        // A second loop, because a joint can connect any two of the bodies and so all of them must
        // be in the world first.
        for (IndexT i = 0; i < this->jointArray.Size(); i++)
        {
            Joint* joint = this->jointArray[i].get();
            zString why;
            if (joint->CheckValues(why))
            {
                joint->Attach(world, 0, this->transform);
            }
            else
            {
                // A refused joint stays in the list without being attached. Code that walks the
                // joints therefore asks IsAttached before it detaches or moves one.
                z_printf("Physics::Composite: '%s': a %s is refused: %s\n", Core::QuotedText(this->name.Get()).Get(),
                         joint->GetClassName().Get(), why.Get());
            }
        }
    }
    for (IndexT i = 0; i < this->shapeArray.Size(); i++)
    {
        Shape* shape = this->shapeArray[i].get();
        // a shape whose geometry could not be made (a refused mesh) stays out
        if (shape->IsValid())
        {
            shape->SetTransform(this->transform);
            shape->Attach(staticSpace);
        }
    }
    this->attached = true;
}

void
Composite::Detach()
{
    z_assert(this->IsAttached());
    for (IndexT i = 0; i < this->bodyArray.Size(); i++)
    {
        this->bodyArray[i]->Detach();
    }
    for (IndexT i = 0; i < this->jointArray.Size(); i++)
    {
        if (this->jointArray[i]->IsAttached())
        {
            this->jointArray[i]->Detach();
        }
    }
    for (IndexT i = 0; i < this->shapeArray.Size(); i++)
    {
        // Shapes that Attach left out for want of a geometry are passed over here.
        if (this->shapeArray[i]->IsAttached())
        {
            this->shapeArray[i]->Detach();
        }
    }
    this->attached = false;
}

//------------------------------------------------------------------------------
void
Composite::SetTransform(const matrix44& m)
{
    zString why;
    // A refused matrix changes nothing: neither the stored transform nor transformWasSet is
    // touched, and the bodies keep their places.
    if (!Values::Placement(m, "the transform", why))
    {
        z_printf("Physics::Composite: '%s': %s; it stays where it was\n", Core::QuotedText(this->name.Get()).Get(), why.Get());
        return;
    }
    this->transform = m;
    // Remembered until the next OnFrameAfter. A placement made before OnFrameBefore is already
    // part of the frame's starting matrix, so the comparison there could not see it.
    this->transformWasSet = true;
    if (!this->attached)
    {
        return;
    }
    for (IndexT i = 0; i < this->bodyArray.Size(); i++)
    {
        RigidBody* body = this->bodyArray[i].get();
        // Every body is put back to its initial place relative to the composite, so any pose the
        // simulation gave the bodies among themselves is lost.
        body->SetTransform(body->GetInitialTransform() * m);
    }
    for (IndexT i = 0; i < this->jointArray.Size(); i++)
    {
        if (this->jointArray[i]->IsAttached())
        {
            this->jointArray[i]->UpdateTransform(m);
        }
    }
    for (IndexT i = 0; i < this->shapeArray.Size(); i++)
    {
        this->shapeArray[i]->SetTransform(m);
    }
}

void
Composite::OnStepBefore()
{
    if (!this->attached)
    {
        return;
    }
    for (IndexT i = 0; i < this->bodyArray.Size(); i++)
    {
        this->bodyArray[i]->OnStepBefore();
    }
}

void
Composite::OnStepAfter()
{
    if (!this->attached)
    {
        return;
    }
    for (IndexT i = 0; i < this->bodyArray.Size(); i++)
    {
        this->bodyArray[i]->OnStepAfter();
    }
    if (RigidBody* master = this->GetMasterBody())
    {
        // Attach sets body = initial * transform, so inverse initial * body gives the transform
        // back. Only the master body counts; the other bodies may drift from their initial places
        // without affecting it. Without bodies the transform stays as it was set.
        this->transform = master->GetInverseInitialTransform() * master->GetTransform();
    }
}

void
Composite::OnFrameBefore()
{
    if (!this->attached)
    {
        return;
    }
    // The starting matrix that OnFrameAfter compares with, taken before this frame's steps move
    // anything.
    this->frameBeforeTransform = this->transform;
    this->hasTransformChanged = false;
    for (IndexT i = 0; i < this->bodyArray.Size(); i++)
    {
        this->bodyArray[i]->OnFrameBefore();
    }
}

void
Composite::OnFrameAfter()
{
    if (this->attached)
    {
        for (IndexT i = 0; i < this->bodyArray.Size(); i++)
        {
            this->bodyArray[i]->OnFrameAfter();
            // One enabled body is enough to report a change, even if it did not move in this
            // frame.
            if (this->bodyArray[i]->IsEnabled())
            {
                this->hasTransformChanged = true;
            }
        }
        if (!this->hasTransformChanged)
        {
            if (this->transformWasSet)
            {
                this->hasTransformChanged = true;
            }
            else
            {
                // With all bodies disabled the matrices decide. The fourth column is left out,
                // since it is constant in a placement; row 3 holds the position. An element that
                // differs by 0.002 counts as a change, one that differs by 0.0005 does not.
                for (int r = 0; r < 4 && !this->hasTransformChanged; r++)
                {
                    for (int c = 0; c < 3; c++)
                    {
                        float d = this->frameBeforeTransform.m[r][c] - this->transform.m[r][c];
                        if (d > 0.001f || d < -0.001f)
                        {
                            this->hasTransformChanged = true;
                            break;
                        }
                    }
                }
            }
        }
    }
    // Cleared even when not attached, so a transform set while detached is not reported as a
    // change in a later frame.
    this->transformWasSet = false;
}

void
Composite::SetEnabled(bool b)
{
    for (IndexT i = 0; i < this->bodyArray.Size(); i++)
    {
        this->bodyArray[i]->SetEnabled(b);
    }
}

bool
Composite::IsEnabled() const
{
    RigidBody* master = this->GetMasterBody();
    // Without a body there is nothing that could be disabled, so a composite of static shapes
    // reports true.
    return 0 == master || master->IsEnabled();
}

void
Composite::Reset()
{
    for (IndexT i = 0; i < this->bodyArray.Size(); i++)
    {
        this->bodyArray[i]->Reset();
    }
}

void
Composite::RenderDebug()
{
    for (IndexT i = 0; i < this->bodyArray.Size(); i++)
    {
        this->bodyArray[i]->RenderDebug();
    }
    for (IndexT i = 0; i < this->jointArray.Size(); i++)
    {
        this->jointArray[i]->RenderDebug();
    }
    // The static shapes are drawn with an identity parent, as they belong to no body and got the
    // world transform directly.
    matrix44 identity;
    for (IndexT i = 0; i < this->shapeArray.Size(); i++)
    {
        this->shapeArray[i]->RenderDebug(identity);
    }
}

//------------------------------------------------------------------------------
RigidBody*
Composite::GetMasterBody() const
{
    return this->bodyArray.Size() > 0 ? this->bodyArray[0].get_unsafe() : 0;
}

RigidBody*
Composite::GetBodyAt(int i) const
{
    return this->bodyArray[i].get_unsafe();
}

Joint*
Composite::GetJointAt(int i) const
{
    return this->jointArray[i].get_unsafe();
}

Shape*
Composite::GetShapeAt(int i) const
{
    return this->shapeArray[i].get_unsafe();
}

bbox3
Composite::GetShapeBoundingBox(int i) const
{
    return this->shapeArray[i]->GetBoundingBox();
}

bool
Composite::HasBodyWithName(const zString& n) const
{
    for (IndexT i = 0; i < this->bodyArray.Size(); i++)
    {
        // Slots may still be empty while the bodies are being added. When two bodies share a name,
        // the lower index wins in FindBodyByName.
        if (this->bodyArray[i].isvalid() && this->bodyArray[i]->GetName() == n)
        {
            return true;
        }
    }
    return false;
}

RigidBody*
Composite::FindBodyByName(const zString& n) const
{
    // Callers that are not sure of the name have to ask HasBodyWithName first, as the loader does
    // for its joints.
    z_assert_as(this->HasBodyWithName(n), "HasBodyWithName(name)");
    for (IndexT i = 0; i < this->bodyArray.Size(); i++)
    {
        if (this->bodyArray[i].isvalid() && this->bodyArray[i]->GetName() == n)
        {
            return this->bodyArray[i].get();
        }
    }
    return 0;
}

RigidBody*
Composite::FindBodyByUniqueId(unsigned int id) const
{
    // 0 stands for no id and is turned away before it could match a body.
    if (0 == id)
    {
        return 0;
    }
    for (IndexT i = 0; i < this->bodyArray.Size(); i++)
    {
        if (this->bodyArray[i].isvalid() && this->bodyArray[i]->GetUniqueId() == id)
        {
            return this->bodyArray[i].get();
        }
    }
    return 0;
}

void
Composite::SetEntity(Entity* e)
{
    z_assert(e);
    this->entity = e;
    // Reaches the bodies and shapes held at this moment, so the slots must be filled by now.
    for (IndexT i = 0; i < this->bodyArray.Size(); i++)
    {
        this->bodyArray[i]->SetEntity(e);
    }
    for (IndexT i = 0; i < this->shapeArray.Size(); i++)
    {
        this->shapeArray[i]->SetEntity(e);
    }
}

void
Composite::SetCollideCategory(unsigned int bits)
{
    this->collideCategory = bits;
    for (IndexT i = 0; i < this->shapeArray.Size(); i++)
    {
        this->shapeArray[i]->SetCategoryBits(bits);
    }
    // The bodies' own shapes are not in shapeArray and need their own walk. Only shapes present
    // now are written; AddShape does not apply the stored bits to later ones.
    for (IndexT b = 0; b < this->bodyArray.Size(); b++)
    {
        RigidBody* body = this->bodyArray[b].get();
        for (int s = 0; s < body->GetNumShapes(); s++)
        {
            body->GetShapeAt(s)->SetCategoryBits(bits);
        }
    }
}

void
Composite::SetCollideMask(unsigned int bits)
{
    this->collideMask = bits;
    for (IndexT i = 0; i < this->shapeArray.Size(); i++)
    {
        this->shapeArray[i]->SetCollideBits(bits);
    }
    for (IndexT b = 0; b < this->bodyArray.Size(); b++)
    {
        RigidBody* body = this->bodyArray[b].get();
        for (int s = 0; s < body->GetNumShapes(); s++)
        {
            body->GetShapeAt(s)->SetCollideBits(bits);
        }
    }
}
} // namespace Physics
