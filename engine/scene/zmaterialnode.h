#pragma once
//------------------------------------------------------------------------------
/**
    @class zMaterialNode

    A shader node drawn with a named shader of the render path. LoadResources
    finds the shader's bucket; the scene server sorts the node's shapes into
    it and, when drawing them, applies the node's parameters once per run
    of instances (ApplyShader) or per instance when animators or a render
    context's overrides change them (RenderShader).
*/
#include "engine/scene/zabstractshadernode.h"

class zMaterialNode : public zAbstractShaderNode
{
public:
    zMaterialNode();
    /// the shader-node commands, then the tool's shader name and the shader
    bool SaveCmds(zPersistServer* ps) override;
    /// finds the shader's bucket ("obsolete" when the shader is missing)
    bool LoadResources() override;
    bool HasShader() const override;
    bool ApplyShader(zSceneServer* sceneServer, zShader2* shader) override;
    bool RenderShader(zSceneServer* sceneServer, zShader2* shader, zRenderContext* renderContext) override;

    /// the render-path shader to draw with
    void SetShader(const char* name);
    const char* GetShader() const { return this->shaderName.Get(); }
    /// the shader's name in the modelling tool, kept for the tool
    void SetMayaShaderName(const char* name);
    const char* GetMayaShaderName() const { return this->mayaShaderName.Get(); }
    /// bucket of the shader in the render path; -1 until loaded
    int GetShaderBucket() const { return this->shaderBucket; }

protected:
    ~zMaterialNode() override;

    zString mayaShaderName;
    zString shaderName;
    int shaderBucket;
    bool paramsDirty;
};
