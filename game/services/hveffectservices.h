#pragma once
//------------------------------------------------------------------------------
/**
    @class HvEffectServices

    What the turn bookkeeping needs of the visual-effects server: starting
    a named effect at a transform and removing it again. Effects are known
    by handle; 0 is no effect. Without an implementation no effect runs.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/util/zstring.h"
#include "game/services/hvserviceslot.h"

class HvEffectServices : public HvServiceSlot<HvEffectServices>
{
public:
    /// creates the effect from the effect bank at the transform and starts
    /// it; its handle, or 0 when the bank has no such effect
    virtual int StartEffect(const zString& name, const matrix44& transform) = 0;
    /// stops a started effect and forgets it
    virtual void RemoveEffect(int handle) = 0;
    /// the duration of a started effect in seconds; 0 for an unknown handle
    virtual double GetEffectDuration(int handle) const { return 0.0; }
    /// the duration of the bank's effect of that name, without starting it; 0 without one
    virtual double GetTemplateDuration(const zString& name) const { return 0.0; }
    /// moves a started effect; nothing for an unknown handle
    virtual void SetEffectTransform(int handle, const matrix44& transform) {}
};
