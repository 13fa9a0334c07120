#pragma once
//------------------------------------------------------------------------------
/**
    @class zAbstractShaderNode

    A transform node that carries shader parameters: typed arguments keyed
    by shader parameter, textures bound to parameters by name (loaded by
    LoadResources and turned into texture arguments) and a uv transform
    per texture layer. Material, shape, light and particle nodes derive
    from it.
*/
#include <vector>
#include "engine/gfx2/zshaderparams.h"
#include "engine/kernel/zref.h"
#include "engine/mathlib/vector2.h"
#include "engine/scene/ztransformnode.h"
#include "engine/util/zstring.h"

class zAbstractShaderNode : public zTransformNode
{
public:
    enum { MaxTextureStages = 4 };

    zAbstractShaderNode();
    /// the transform-node commands, then uv transforms, textures, arguments
    bool SaveCmds(zPersistServer* ps) override;
    /// loads every bound texture; true even when one failed
    bool LoadResources() override;
    void UnloadResources() override;
    /// whether the node's shader reads the texture parameter
    virtual bool IsTextureUsed(zShaderState::Param param);

    /// binds a texture by name (loaded by the next LoadResources)
    void SetTexture(zShaderState::Param param, const char* texName);
    /// the bound texture name, or null
    const char* GetTexture(zShaderState::Param param) const;
    /// the bound textures in binding order: count, parameter and name of each
    int GetNumTextures() const { return (int)this->texNodes.size(); }
    zShaderState::Param GetTextureParamAt(int i) const { return this->texNodes[i].shaderParam; }
    const char* GetTextureNameAt(int i) const { return this->texNodes[i].texName.Get(); }
    void SetInt(zShaderState::Param param, int val);
    void SetFloat(zShaderState::Param param, float val);
    void SetVector(zShaderState::Param param, const vector4& val);
    void SetMatrix(zShaderState::Param param, const matrix44& val);
    /// the argument read as that type; a parameter not held is fatal
    int GetInt(zShaderState::Param param) const { return this->shaderParams.GetArg(param).GetInt(); }
    float GetFloat(zShaderState::Param param) const { return this->shaderParams.GetArg(param).GetFloat(); }
    vector4 GetVector(zShaderState::Param param) const { return this->shaderParams.GetArg(param).GetVector4(); }
    matrix44 GetMatrix(zShaderState::Param param) const { return this->shaderParams.GetArg(param).GetMatrix44(); }
    bool HasParam(zShaderState::Param param) const { return this->shaderParams.IsParameterValid(param); }
    zShaderParams& GetShaderParams() { return this->shaderParams; }

    /// uv transform of a texture layer 0..3
    void SetUvPos(int layer, const vector2& p);
    const vector2& GetUvPos(int layer) const;
    void SetUvEuler(int layer, const vector2& e);
    const vector2& GetUvEuler(int layer) const;
    void SetUvScale(int layer, const vector2& s);
    const vector2& GetUvScale(int layer) const;

protected:
    /// one texture bound to a shader parameter
    struct TexNode
    {
        zShaderState::Param shaderParam = zShaderState::InvalidParameter;
        zString texName;
        /// the path the texture was loaded from; empty until loaded
        zString resolvedName;
        zRef<zTexture2> refTexture;
    };
    /// uv translation, rotation and scale of one texture layer
    struct UvTransform
    {
        vector2 pos;
        vector2 euler;
        vector2 scale = vector2(1.0f, 1.0f);
        bool dirty = false;
    };

    ~zAbstractShaderNode() override;
    bool LoadTexture(int index);
    void UnloadTexture(int index);
    /// prints the warning and returns false for the invalid parameter
    bool CheckParam(zShaderState::Param param) const;

    std::vector<TexNode> texNodes;
    UvTransform uvTransforms[MaxTextureStages];
    zShaderParams shaderParams;
};
