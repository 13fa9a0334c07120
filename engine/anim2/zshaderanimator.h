#pragma once
//------------------------------------------------------------------------------
/**
    @class zShaderAnimator
    @class zVectorAnimator
    @class zIntAnimator
    @class zFloatAnimator

    Shader animators set one shader parameter of a shader node from keys
    when the node applies its parameters. The parameter is named by its
    shader parameter name; an unknown name leaves none (167), for which the
    vector and int animators have the node print its warning and the float
    animator does nothing. A missing or non-float channel variable leaves
    the parameter as it is.
*/
#include "engine/anim2/zanimkeyarray.h"
#include "engine/gfx2/zshaderstate.h"
#include "engine/mathlib/vector4.h"
#include "engine/scene/zscenenode.h"

class zAbstractShaderNode;

class zShaderAnimator : public zAnimator
{
public:
    zShaderAnimator();
    /// the animator commands, then "setparamname" when a parameter is set
    bool SaveCmds(zPersistServer* ps) override;
    int GetAnimatorType() const override { return Shader; }
    /// an unknown name sets no parameter
    void SetParamName(const char* name);
    /// null when no parameter is set
    const char* GetParamName() const;
    zShaderState::Param GetParam() const { return this->paramIndex; }

protected:
    ~zShaderAnimator() override;
    /// the node as a shader node and the channel's time; false when either is missing
    bool Prepare(zSceneNode* sceneNode, zRenderContext* renderContext, zAbstractShaderNode*& node, float& time) const;

    zShaderState::Param paramIndex;
};

/// a shader animator over keys of one value type
template<class TYPE> class zKeyShaderAnimator : public zShaderAnimator
{
public:
    void AddKey(float time, const TYPE& v) { this->keyArray.Add(zAnimKey<TYPE>(time, v)); }
    int GetNumKeys() const { return this->keyArray.Size(); }
    const zAnimKey<TYPE>& GetKeyAt(int i) const { return this->keyArray.At(i); }
    const zAnimKeyArray<TYPE>& GetKeys() const { return this->keyArray; }

protected:
    zAnimKeyArray<TYPE> keyArray;
};

class zVectorAnimator : public zKeyShaderAnimator<vector4>
{
public:
    /// the shader animator's commands, then one "addkey" per key
    bool SaveCmds(zPersistServer* ps) override;
    void Animate(zSceneNode* sceneNode, zRenderContext* renderContext) override;
};

class zIntAnimator : public zKeyShaderAnimator<int>
{
public:
    bool SaveCmds(zPersistServer* ps) override;
    void Animate(zSceneNode* sceneNode, zRenderContext* renderContext) override;
};

class zFloatAnimator : public zKeyShaderAnimator<float>
{
public:
    bool SaveCmds(zPersistServer* ps) override;
    void Animate(zSceneNode* sceneNode, zRenderContext* renderContext) override;
};
