#pragma once
//------------------------------------------------------------------------------
/**
    @class Story::EntityAccess
    What story conditions and actions need of the world's entities: the
    port that receives messages sent to an entity (its dispatcher), its
    "Guid" attribute, and the lookup of an entity by that GUID (live or
    sleeping). The entity layer installs one with Set; conditions and
    actions hold their entity by reference count.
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
    /// the installed access; fatal when there is none
    static EntityAccess* Get();
    static bool IsSet() { return 0 != Current; }

private:
    static EntityAccess* Current;
};
} // namespace Story
