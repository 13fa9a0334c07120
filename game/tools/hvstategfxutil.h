#pragma once
//------------------------------------------------------------------------------
/**
    @class HvStateGfxUtil

    Turns one graphics resource into the graphics of an entity with
    states: every transform node directly under the resource's "model"
    that carries the attribute "osStateObject" is a state named by the
    node. Each state gets one unattached Graphics::HvGfxEntity on
    "<resource>/model/<state>" (with "<resource>/shadow/<state>" as its
    shadow when the resource has a "shadow" node). The state nodes go to
    the entity's state property in a ConfigureStates (even an empty list,
    when "model" exists). A resource without states gives the one state
    "default" showing the whole resource, unless that is refused.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "foundation/util/dictionary.h"
#include "framework/graphics/entity.h"

namespace Game
{
class Entity;
}

namespace HvStateGfxUtil
{
typedef Util::Array<Ptr<Graphics::Entity>> EntityArray;
/// graphics entities by state name, sorted by name
typedef Util::Dictionary<zString, EntityArray> StateTable;

/// the state table of the resource; empty only when noDefault is set and there are no states
StateTable CreateStateGraphicsEntities(Game::Entity* entity, const zString& resourceName, bool noDefault,
                                       const matrix44& transform);
/// "<base>/model/<state>", and "<base>/shadow/<state>" when the resource's root has "shadow";
/// base is resourceName without trailing "/"
void SetStateResourceNames(Graphics::Entity* gfxEntity, bool hasShadow, const zString& resourceName,
                           const zString& stateName);
} // namespace HvStateGfxUtil
