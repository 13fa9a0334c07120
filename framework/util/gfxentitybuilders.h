#pragma once
//------------------------------------------------------------------------------
/**
    The graphics entities that stand for one game entity, built from one
    graphics resource (see Util::GfxResourceTree for its layout):

    - Util::PhysicsGfxUtil: one entity per rigid body with a model link,
      or one for the whole composite; a ragdoll drives a character entity.
    - Util::SegmentedGfxUtil: one entity per segment node, no physics.
    - Util::StateGfxUtil: a set of entities per state node, from the
      bodies of the physics state of that name where there is one.

    The first entity that uses a sub-resource bakes the inverse of its
    body's initial transform into the sub-resource's root matrix and locks
    it; later ones find it locked.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "foundation/util/dictionary.h"
#include "framework/graphics/entity.h"
#include "framework/util/gfxphysics.h"

class zTransformNode;

namespace Util
{
typedef Util::Array<Ptr<Graphics::Entity>> GfxEntityArray;

class PhysicsGfxUtil
{
public:
    /// new, unattached entities for the composite's bodies (a character for a ragdoll)
    static GfxEntityArray CreateGraphicsEntities(GfxPhysicsEntity* physicsEntity);
    /// names, places and (when asked) attaches them; false without model links
    static bool SetupGraphicsEntities(const zString& resourceName, GfxPhysicsEntity* physicsEntity,
                                      const GfxEntityArray& graphicsEntities, bool attachToLevel);
    /// copies the physics transforms; once a frame
    static bool UpdateGraphicsEntities(GfxPhysicsEntity* physicsEntity, const GfxEntityArray& graphicsEntities);
    /// the entity's body transform, resource names and baked sub-resource roots
    static void SetupBodyEntity(Graphics::Entity* entity, const zString& resourceName, GfxPhysicsBody* body,
                                bool attachToLevel);
};

class SegmentedGfxUtil
{
public:
    /// one entity per segment, or one for the whole resource without segments
    static GfxEntityArray CreateGraphicsEntities(const zString& resourceName, const matrix44& transform,
                                                 bool attachToLevel);
};

class StateGfxUtil
{
public:
    typedef Util::Dictionary<zString, GfxEntityArray> StateEntities;
    /// entities by state name ("default" when the resource has no states);
    /// stateNodes receives the state nodes, for the game entity to learn them
    static StateEntities CreateStateGraphicsEntities(const zString& resourceName,
                                                     GfxPhysicsStateEntity* physicsEntity, const matrix44& transform,
                                                     Util::Array<zTransformNode*>* stateNodes = 0);
    /// moves one state's entities to its physics transforms
    static void UpdateStateGraphicsEntities(const zString& stateName, GfxPhysicsStateEntity* physicsEntity,
                                            StateEntities& states);
};
} // namespace Util
