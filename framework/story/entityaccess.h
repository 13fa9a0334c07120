#pragma once
//------------------------------------------------------------------------------
/**
    @class Story::EntityAccess
    What story conditions and actions need of the world's entities: the
    port that receives messages sent to an entity (its dispatcher), its
    "Guid" attribute, and the lookup of an entity by that GUID (live or
    sleeping). Without one installed with Set, the world's Game::Entity
    objects and the entity manager answer. Conditions and actions hold
    their entity by reference count.
*/
#include "engine/util/zguid.h"
#include "framework/message/port.h"

namespace Story
{
class EntityAccess
{
public:
    virtual ~EntityAccess();
    /// the port that handles messages sent to the entity
    virtual Message::Port* GetDispatcher(Foundation::RefCounted* entity) = 0;
    /// the entity's "Guid" attribute
    virtual zGuid GetGuid(Foundation::RefCounted* entity) = 0;
    /// the entity whose "Guid" attribute is guid, or null
    virtual Foundation::RefCounted* FindByGuid(const zGuid& guid) = 0;

    /// installs the access (null removes it); the caller keeps ownership
    static void Set(EntityAccess* access);
    /// the installed access, else the one over Game::Entity
    static EntityAccess* Get();

private:
    static EntityAccess* Current;
};
} // namespace Story
