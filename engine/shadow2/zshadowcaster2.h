#pragma once
//------------------------------------------------------------------------------
/**
    @class zShadowCaster2

    A resource that builds the stencil shadow volume of a mesh for a light.
    The shadow server calls, per caster and light, SetupShadowVolume and
    then RenderShadowVolume once per shader pass. The static and skinned
    casters derive from it; this base builds nothing and draws nothing.
*/
#include "engine/gfx2/zlight.h"
#include "engine/resource/zresource.h"

class zShadowCaster2 : public zResource
{
public:
    zShadowCaster2() { this->SetType(zResource::Mesh); }
    /// builds the volume for the light; lightInModel is the light's transform in model space
    virtual void SetupShadowVolume(const zLight& light, const matrix44& lightInModel) {}
    /// draws the prepared volume inside the caller's shader pass
    virtual void RenderShadowVolume() {}

protected:
    ~zShadowCaster2() override {}
};
