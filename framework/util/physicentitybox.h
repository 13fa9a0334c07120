#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::PhysicEntityBox

    The bounding box of a physics entity's composite, or of one of its
    states: the union of the composite's static shapes (not its bodies);
    the zero box when it has none.
*/
#include "engine/mathlib/bbox3.h"
#include "engine/util/zstring.h"

namespace Util
{
class GfxPhysicsComposite;
class GfxPhysicsEntity;
class GfxPhysicsStateEntity;

class PhysicEntityBox
{
public:
    static bbox3 GetBox(const GfxPhysicsEntity* physEntity);
    /// an unknown state is reported and gives the zero box
    static bbox3 GetStateBox(const GfxPhysicsStateEntity* physEntity, const zString& stateName);
    static bbox3 GetCompositeBox(const GfxPhysicsComposite* composite);
};
} // namespace Util
