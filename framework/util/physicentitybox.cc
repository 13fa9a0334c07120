//------------------------------------------------------------------------------
//  physicentitybox.cc
//------------------------------------------------------------------------------
#include "framework/util/physicentitybox.h"
#include "foundation/core/debug.h"
#include "framework/util/gfxphysics.h"

namespace Util
{
//------------------------------------------------------------------------------
bbox3
PhysicEntityBox::GetCompositeBox(const GfxPhysicsComposite* composite)
{
    bbox3 box;
    box.BeginExtend();
    // A null composite is accepted and treated like one without shapes, so GetBox and GetStateBox
    // pass on what they get without a test. Shapes spanning -1 to 1 and 0 to 3 on x give -1 to 3.
    if (composite)
    {
        for (int i = 0; i < composite->GetNumShapes(); i++)
        {
            box.Extend(composite->GetShapeBoundingBox(i));
        }
    }
    box.EndExtend();
    return box;
}

//------------------------------------------------------------------------------
bbox3
PhysicEntityBox::GetBox(const GfxPhysicsEntity* physEntity)
{
    z_assert(0 != physEntity);
    return GetCompositeBox(physEntity->GetComposite());
}

//------------------------------------------------------------------------------
bbox3
PhysicEntityBox::GetStateBox(const GfxPhysicsStateEntity* physEntity, const zString& stateName)
{
    z_assert(0 != physEntity);
    // A negative index means the state name is unknown.
    const int index = physEntity->FindStateIndex(stateName);
    if (index < 0)
    {
        const GfxPhysicsComposite* composite = physEntity->GetComposite();
        // The composite is used here only for its name in the message, and a null one is printed
        // as an empty name.
        z_confirm("StateObject: Initial state '%s' not found in state object '%s'\n", Core::QuotedText(stateName.Get()).Get(),
                  Core::QuotedText(composite ? composite->GetName().Get() : "").Get());
        // The corners are zeroed by hand, so the result does not depend on how bbox3 constructs
        // itself.
        bbox3 zero;
        zero.vmin.zero();
        zero.vmax.zero();
        return zero;
    }
    return GetCompositeBox(physEntity->GetStateComposite(index));
}
} // namespace Util
