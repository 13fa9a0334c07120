#pragma once
//------------------------------------------------------------------------------
/**
    @class HvVfxEffects

    The effect service of the live map over the visual-effects server:
    StartEffect creates the named effect from the effect bank and attaches
    it; its handle is kept until RemoveEffect. A name the bank lacks (or no
    open server) starts nothing and gives handle 0.
*/
#include "foundation/core/ptr.h"
#include "foundation/util/dictionary.h"
#include "game/services/hveffectservices.h"

namespace VFX
{
class Effect;
}

class HvVfxEffects : public HvEffectServices
{
public:
    HvVfxEffects();
    ~HvVfxEffects() override;

    int StartEffect(const zString& name, const matrix44& transform) override;
    void RemoveEffect(int handle) override;
    void SetEffectTransform(int handle, const matrix44& transform) override;
    double GetEffectDuration(int handle) const override;
    double GetTemplateDuration(const zString& name) const override;
    int GetNumKept() const { return this->effects.Size(); }

private:
    Util::Dictionary<int, Ptr<VFX::Effect>> effects;
    int nextHandle;
};
