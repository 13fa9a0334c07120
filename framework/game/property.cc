/*
 * Supplies the defaults for entity behaviour: it keeps the link to the owning entity and the
 * active flag, and leaves the life-cycle hooks empty. The entity sets the link when it attaches a
 * property and clears it on removal, and in between it switches the flag through OnActivate and
 * OnDeactivate. Callback operations end in an error unless overridden.
 */
#include "framework/game/property.h"
#include "framework/game/entity.h"

namespace Game
{
FoundationImplementClass(Game::Property, Message::Port);

Property::Property() :
    active(false)
{
}

Property::~Property()
{
    // Entity::RemoveProperty must have cleared the link before the last reference goes.
    z_assert(!this->entity.isvalid());
}

void
Property::SetEntity(Entity* e)
{
    z_assert(e != 0);
    z_assert(!this->HasEntity());
    this->entity = e;
}

void
Property::ClearEntity()
{
    this->entity = 0;
}

bool
Property::HasEntity() const
{
    return this->entity.isvalid();
}

Entity*
Property::GetEntity() const
{
    return this->entity.get_unsafe();
}

int
Property::GetActiveEntityPools() const
{
    // Active in both pools by default, 1 | 2 = 3; an override returning one bit narrows that.
    return Entity::LivePool | Entity::SleepingPool;
}

void Property::SetupCategoryAttrs() {}
void Property::SetupCallbacks() {}

// Overrides must call this one, because the entity decides by IsActive who gets OnLoad, OnStart
// and OnSave.
void
Property::OnActivate()
{
    z_assert(!this->IsActive());
    this->active = true;
}

void
Property::OnDeactivate()
{
    z_assert(this->IsActive());
    this->active = false;
}

void Property::OnLoad() {}
void Property::OnStart() {}
void Property::OnSave() {}

void Property::OnBeginFrame() { z_error("Property::OnBeginFrame() called (callback setup error?)"); }
void Property::OnMoveBefore() { z_error("Property::OnMoveBefore() called (callback setup error?)"); }
void Property::OnMoveAfter() { z_error("Property::OnMoveAfter() called (callback setup error?)"); }
void Property::OnRender() { z_error("Property::OnRender() called (callback setup error?)"); }
void Property::OnRenderDebug() { z_error("Property::OnRenderDebug() called (callback setup error?)"); }
void Property::OnLoseActivity() { z_error("Property::OnLoseActivity() called (callback setup error?)"); }
void Property::OnGainActivity() { z_error("Property::OnGainActivity() called (callback setup error?)"); }
void Property::OnConvertToLive() { z_error("Property::OnConvertToLive() called (callback setup error?)"); }
void Property::OnConvertToSleeping() { z_error("Property::OnConvertToSleeping() called (callback setup error?)"); }
void Property::OnHeartbeat() { z_error("Property::OnHeartbeat() called (callback setup error?)"); }
} // namespace Game
