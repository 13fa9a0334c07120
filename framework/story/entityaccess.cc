//------------------------------------------------------------------------------
//  entityaccess.cc
//------------------------------------------------------------------------------
#include "framework/story/entityaccess.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/entitymanager.h"

namespace Story
{
// Routes entity access through this one pointer, shared by the whole program. Get falls back to a
// built-in object while it is null, so callers such as ActionReader need no null test; Set
// replaces the pointer without remembering the previous one.
EntityAccess* EntityAccess::Current = 0;

namespace
{
/// the world's entities: their dispatcher, "Guid" attribute and the
/// entity manager's search by attribute, live and sleeping
class GameEntityAccess : public EntityAccess
{
public:
    Message::Port* GetDispatcher(Foundation::RefCounted* entity) override
    {
        z_assert(entity->IsA(Game::Entity::RTTI));
        return static_cast<Game::Entity*>(entity)->GetDispatcher();
    }
    zGuid GetGuid(Foundation::RefCounted* entity) override
    {
        z_assert(entity->IsA(Game::Entity::RTTI));
        Game::Entity* e = static_cast<Game::Entity*>(entity);
        // An entity without the attribute gives a default-constructed GUID.
        return e->HasAttr(Attr::Guid) ? e->GetGuid(Attr::Guid) : zGuid();
    }
    Foundation::RefCounted* FindByGuid(const zGuid& guid) override
    {
        // the search goes through the category manager's instance rows
        if (!Managers::EntityManager::HasInstance() || !Managers::CategoryManager::HasInstance())
        {
            // Without both managers a lookup counts as not found, which ActionReader::ReadEntity
            // reports as an error.
            return 0;
        }
        return Managers::EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Guid, guid), false, false);
    }
};
} // namespace

EntityAccess::~EntityAccess()
{
    // Only the installed access clears the pointer; destroying another one leaves the installed
    // one in place.
    if (Current == this)
    {
        Current = 0;
    }
}

void
EntityAccess::Set(EntityAccess* access)
{
    Current = access;
}

EntityAccess*
EntityAccess::Get()
{
    static GameEntityAccess gameEntities;
    return Current ? Current : &gameEntities;
}
} // namespace Story
