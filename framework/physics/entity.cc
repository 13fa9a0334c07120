//------------------------------------------------------------------------------
//  entity.cc
//------------------------------------------------------------------------------
#include "framework/physics/entity.h"
#include "framework/physics/composite.h"
#include "framework/physics/compositeloader.h"
#include "framework/physics/level.h"
#include "framework/physics/rigidbody.h"
#include "framework/physics/server.h"

namespace Physics
{
// Ties one game object to its composite: construction registers the entity with the server,
// activation finds or loads a composite, places it and attaches it to the server's world, step and
// frame calls are passed on to it, and deactivation detaches it. The stored transform serves while
// there is no composite and as the starting place of the next one; otherwise the composite's own
// transform is the current one. Construction and destruction both use the server, and an entity
// must leave its level before it is destroyed.
FoundationImplementClass(Physics::Entity, Foundation::RefCounted);
// The constructor increments before use, so the first id is 1 and 0 stays free to mean "no entity"
// in ContactPoint.
unsigned int Entity::uniqueIdCounter = 0;

Entity::Entity() :
    active(false),
    locked(false),
    level(0),
    uniqueId(++uniqueIdCounter),
    userData(0),
    stamp(0),
    collideCategory(0xffff),
    collideMask(0xffffffff)
{
    Server::Instance()->RegisterEntity(this);
}

Entity::~Entity()
{
    z_assert(this->level == 0);
    // Detaching has to come before the composite is released below. Inside a destructor the
    // virtual call runs Entity's own OnDeactivate, never a subclass override.
    if (this->active)
    {
        this->OnDeactivate();
    }
    Server::Instance()->UnregisterEntity(this);
    this->composite = 0;
}

//------------------------------------------------------------------------------
void
Entity::OnActivate()
{
    z_assert(!this->active);
    if (this->composite.isvalid())
    {
        // A composite kept from an earlier activation or handed to SetComposite is used without
        // reading the file. It goes to the last transform stored by SetTransform, not to where the
        // simulation left it.
        this->composite->SetTransform(this->transform);
        this->SetCompositeAttached(true);
    }
    else if (this->resourceName.IsValid())
    {
        z_assert(this->composite == 0);
        Util::Array<Ptr<Composite>> composites = CompositeLoader::Load(this->resourceName);
        if (composites.IsEmpty())
        {
            z_printf("Physics::Entity: no physics composite in 'physics:%s.xml'; the entity has no body\n",
                     Core::QuotedText(this->resourceName.Get()).Get());
        }
        else
        {
            Composite* c = composites[0].get();
            c->SetTransform(this->transform);
            // Must precede the attach, because SetCompositeAttached works on the member. The
            // member also keeps this first composite alive once the array is gone.
            this->SetComposite(c);
            this->SetCompositeAttached(true);
        }
    }
    else
    {
        z_error("Physics::Entity: no valid physics composite name given!");
    }
    if (this->composite.isvalid())
    {
        // Bits set before a composite existed were only stored, so they are handed over here.
        this->composite->SetCollideCategory(this->collideCategory);
        this->composite->SetCollideMask(this->collideMask);
    }
    this->active = true;
}

void
Entity::OnDeactivate()
{
    z_assert(this->active);
    this->SetCompositeAttached(false);
    this->active = false;
}

void
Entity::OnAttachedToLevel(Level* levl)
{
    z_assert(levl);
    z_assert(this->level == 0);
    this->level = levl;
    if (this->IsCompositeAttached())
    {
        this->SetEnabled(false);
    }
}

void
Entity::OnRemovedFromLevel()
{
    z_assert(this->level != 0);
    this->level = 0;
}

void
Entity::OnStepBefore()
{
    if (this->composite.isvalid())
    {
        this->composite->OnStepBefore();
    }
}

void
Entity::OnStepAfter()
{
    if (!this->composite.isvalid())
    {
        return;
    }
    this->composite->OnStepAfter();
    // If the bodies of a locked entity are enabled after the step, they are moved back and
    // disabled again; bodies still disabled are left alone.
    if (this->locked && this->IsEnabled())
    {
        this->SetTransform(this->lockedTransform);
        this->SetEnabled(false);
    }
}

void
Entity::OnFrameBefore()
{
    if (this->composite.isvalid())
    {
        this->composite->OnFrameBefore();
    }
}

void
Entity::OnFrameAfter()
{
    if (this->composite.isvalid())
    {
        this->composite->OnFrameAfter();
    }
}

void
Entity::RenderDebug()
{
    if (this->composite.isvalid())
    {
        this->composite->RenderDebug();
    }
}

//------------------------------------------------------------------------------
void
Entity::SetTransform(const matrix44& m)
{
    if (this->composite.isvalid())
    {
        this->composite->SetTransform(m);
    }
    // Stored even when a composite took the transform, so that one set later starts from this
    // place.
    this->transform = m;
}

matrix44
Entity::GetTransform() const
{
    return this->composite.isvalid() ? this->composite->GetTransform() : this->transform;
}

bool
Entity::HasTransformChanged() const
{
    // Without a composite this is false, even right after SetTransform.
    return this->composite.isvalid() && this->composite->HasTransformChanged();
}

vector3
Entity::GetVelocity() const
{
    if (this->composite.isvalid() && this->composite->IsAttached())
    {
        if (RigidBody* master = this->composite->GetMasterBody())
        {
            return master->GetLinearVelocity();
        }
    }
    return vector3(0.0f, 0.0f, 0.0f);
}

void
Entity::SetCollideCategory(unsigned int bits)
{
    this->collideCategory = bits;
    if (this->composite.isvalid())
    {
        this->composite->SetCollideCategory(bits);
    }
}

void
Entity::SetCollideMask(unsigned int bits)
{
    this->collideMask = bits;
    if (this->composite.isvalid())
    {
        this->composite->SetCollideMask(bits);
    }
}

void
Entity::SetComposite(Composite* c)
{
    // Null just drops the reference. A new composite is placed but not attached here, so
    // OnActivate calls SetCompositeAttached afterwards.
    this->composite = c;
    if (c)
    {
        c->SetEntity(this);
        c->SetTransform(this->transform);
        if (this->locked && c->IsAttached())
        {
            c->SetEnabled(false);
        }
    }
}

Composite*
Entity::GetComposite() const
{
    return this->composite.get_unsafe();
}

void
Entity::SetEnabled(bool b)
{
    if (this->composite.isvalid())
    {
        this->composite->SetEnabled(b);
    }
}

bool
Entity::IsEnabled() const
{
    return this->composite.isvalid() && this->composite->IsEnabled();
}

void
Entity::Lock()
{
    z_assert(!this->locked);
    this->locked = true;
    this->lockedTransform = this->GetTransform();
    if (this->composite.isvalid())
    {
        this->SetEnabled(false);
    }
}

void
Entity::Unlock()
{
    z_assert(this->locked);
    this->locked = false;
    // The place saved by Lock wins over any SetTransform made while the entity was locked.
    this->SetTransform(this->lockedTransform);
    this->Reset();
}

void
Entity::Reset()
{
    if (this->composite.isvalid() && this->composite->IsAttached())
    {
        this->composite->Reset();
    }
}

void
Entity::ApplyImpulseAtPos(const vector3& impulse, const vector3& pos, bool multByMass)
{
    z_assert(composite.isvalid());
    // The impulse is not shared out: with three bodies, each one gets the full vector at the same
    // position.
    for (int i = 0; i < this->composite->GetNumBodies(); i++)
    {
        this->composite->GetBodyAt(i)->ApplyImpulseAtPos(impulse, pos, multByMass);
    }
}

void
Entity::SetCompositeAttached(bool b)
{
    if (!this->composite.isvalid())
    {
        return;
    }
    // Asking for the state the composite is already in changes nothing, so Attach and Detach stay
    // paired.
    if (b && !this->composite->IsAttached())
    {
        Server* server = Server::Instance();
        this->composite->Attach(server->GetOdeWorldId(), server->GetOdeDynamicSpaceId(),
                                server->GetOdeStaticSpaceId());
    }
    else if (!b && this->composite->IsAttached())
    {
        this->composite->Detach();
    }
    // Tested after the attach, so a locked entity does not start moving when its composite joins
    // the world.
    if (this->composite->IsAttached() && this->locked)
    {
        this->composite->SetEnabled(false);
    }
}

bool
Entity::IsCompositeAttached() const
{
    return this->composite.isvalid() && this->composite->IsAttached();
}
} // namespace Physics
