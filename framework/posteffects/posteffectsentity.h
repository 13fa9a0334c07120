#pragma once
//------------------------------------------------------------------------------
/**
    @class PostEffects::PostEffectsEntity
    A parameter set bound to a region of the world (sphere, box or big
    sphere) with a priority, enabled and default flags and a fade time, as
    the post-effects server holds it. Attaching loads its sky texture
    (a texture that does not load is a message; the server shows its white
    texture instead), removing releases it. It must be removed before it
    is released.
*/
#include "framework/managers/worldservices.h"

namespace PostEffects
{
class PostEffectsEntity : public Managers::WorldServices::PostEffect
{
    FoundationDeclareClass(PostEffectsEntity);
public:
    PostEffectsEntity();
    /// called by the server when attached: marks it and loads the sky texture
    virtual void OnAttach();
    /// called by the server when removed: releases the sky texture
    virtual void OnRemove();
    /// loads the sky texture of params once, when it has a name and none is loaded
    void ValidateSkyTexture();
    /// a new name: the old texture goes, the new one loads while attached
    void SetSkyTexture(const zString& name) override;
    bool IsAttached() const { return this->isAttached; }

protected:
    ~PostEffectsEntity() override;

private:
    bool isAttached = false;
};
} // namespace PostEffects

FoundationRegisterClass(PostEffects::PostEffectsEntity);
