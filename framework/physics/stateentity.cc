//------------------------------------------------------------------------------
//  stateentity.cc
//------------------------------------------------------------------------------
#include "framework/physics/stateentity.h"
#include "framework/physics/composite.h"
#include "framework/physics/compositeloader.h"

namespace Physics
{
// Switches a physics entity between composites, one for each named state. Activation loads them if
// none are held yet, applies the entity's collide filter and selects state 0. Switching by name
// resolves to an index and goes through the same swap.
FoundationImplementClass(Physics::StateEntity, Physics::Entity);

StateEntity::StateEntity() : composites(8, 8)
{
}

StateEntity::~StateEntity()
{
    // the base destructor deactivates, which needs the current composite only
}

void
StateEntity::OnActivate()
{
    z_assert(!this->IsActive());
    z_assert(this->resourceName.IsValid());
    // Composites from an earlier activation are reused; after an empty result the load is tried
    // again.
    if (this->composites.IsEmpty())
    {
        this->composites = CompositeLoader::Load(this->resourceName);
    }
    this->active = true;
    // The entity counts as active even without composites, but SetState must be skipped, as there
    // is no entry 0.
    if (this->composites.IsEmpty())
    {
        z_printf("Physics::StateEntity: no physics composite in 'physics:%s.xml'; the entity has no body\n",
                 Core::QuotedText(this->resourceName.Get()).Get());
        return;
    }
    for (IndexT i = 0; i < this->composites.Size(); i++)
    {
        this->composites[i]->SetCollideCategory(this->collideCategory);
        this->composites[i]->SetCollideMask(this->collideMask);
    }
    this->SetState(0);
}

int
StateEntity::FindStateIndex(const zString& stateName) const
{
    // With duplicate names the lowest index wins.
    for (IndexT i = 0; i < this->composites.Size(); i++)
    {
        if (this->composites[i]->GetName() == stateName)
        {
            return i;
        }
    }
    return -1;
}

Composite*
StateEntity::GetStateComposite(const zString& stateName) const
{
    z_assert2(this->HasState(stateName), stateName.Get());
    return this->composites[this->FindStateIndex(stateName)].get();
}

Composite*
StateEntity::GetStateComposite(int index) const
{
    return this->composites[index].get();
}

void
StateEntity::SetState(const zString& stateName)
{
    // Keeps the -1 of an unknown name from being used as an index.
    z_assert2(this->HasState(stateName), stateName.Get());
    this->SetState(this->FindStateIndex(stateName));
}

void
StateEntity::SetState(int index)
{
    // Read before the old composite is detached and written to the new one last, so the object
    // keeps its place.
    const matrix44 m = this->GetTransform();
    if (this->composite.isvalid() && this->composite->IsAttached())
    {
        this->composite->Detach();
    }
    Composite* next = this->composites[index].get();
    // the entity's filter holds for every state
    next->SetCollideCategory(this->collideCategory);
    next->SetCollideMask(this->collideMask);
    this->SetComposite(next);
    this->SetCompositeAttached(true);
    this->composite->SetTransform(m);
}
} // namespace Physics
