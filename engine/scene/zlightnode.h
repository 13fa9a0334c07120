#pragma once
//------------------------------------------------------------------------------
/**
    @class zLightNode

    A shader node that is a light: its shader parameters (LightRange,
    LightDiffuse, ...) fill a light description that the scene server hands
    to the render server once per light run. Its local box bounds the
    light's reach (the scissor radius is half its x size).
*/
#include "engine/gfx2/zlight.h"
#include "engine/scene/zabstractshadernode.h"

class zLightNode : public zAbstractShaderNode
{
public:
    zLightNode();
    /// the shader-node commands, then always the type and the shadow switch
    bool SaveCmds(zPersistServer* ps) override;
    bool HasLight() const override;
    /// fills the light from the parameters and adds it to the render server
    const zLight& ApplyLight(zSceneServer* sceneServer, zRenderContext* renderContext, const matrix44& lightMatrix,
                             const vector4& shadowLightMask) override;
    /// sets the light transform and the current shader's ModelLightPos
    const zLight& RenderLight(zSceneServer* sceneServer, zRenderContext* renderContext,
                              const matrix44& lightMatrix) override;

    void SetType(zLight::Type t) { this->light.SetType(t); }
    zLight::Type GetType() const { return this->light.GetType(); }
    void SetCastShadows(bool b) { this->light.SetCastShadows(b); }
    bool GetCastShadows() const { return this->light.GetCastShadows(); }
    const zLight& GetLight() const { return this->light; }

protected:
    ~zLightNode() override;

    zLight light;
};
