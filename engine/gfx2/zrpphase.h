#pragma once
//------------------------------------------------------------------------------
/**
    @class zRpPhase
    @class zRpSequence

    Inside a begun pass the scene server renders its phases. A phase frames
    its sequences with a shader of exactly one pass and says how lights are
    applied (once, or once per light); a sequence selects the render-path
    shader whose shape bucket the scene server draws, with its technique,
    parameters and hints, and as many shader passes as the technique has.
*/
#include <vector>
#include "engine/gfx2/zshaderparams.h"
#include "engine/util/zstring.h"
#include "engine/variable/zvariable.h"

class zRenderPath2;
class zShader2;

//------------------------------------------------------------------------------
class zRpSequence
{
public:
    zRpSequence();

    void SetRenderPath(zRenderPath2* rp);
    zRenderPath2* GetRenderPath() const { return this->renderPath; }
    void SetShaderAlias(const zString& s) { this->shaderAlias = s; }
    const zString& GetShaderAlias() const { return this->shaderAlias; }
    void SetTechnique(const zString& t) { this->technique = t; }
    const zString& GetTechnique() const { return this->technique; }
    void SetFirstLightAlphaEnabled(bool b) { this->firstLightAlpha = b; }
    bool GetFirstLightAlphaEnabled() const { return this->firstLightAlpha; }
    void SetShaderUpdatesEnabled(bool b) { this->shaderUpdates = b; }
    bool GetShaderUpdatesEnabled() const { return this->shaderUpdates; }
    void SetMvpOnly(bool b) { this->mvpOnly = b; }
    bool GetMvpOnly() const { return this->mvpOnly; }
    int GetRpShaderIndex() const { return this->rpShaderIndex; }
    void AddConstantShaderParam(zShaderState::Param p, const zShaderArg& arg);
    void AddVariableShaderParam(const zString& varName, zShaderState::Param p, const zShaderArg& arg);
    const zShaderParams& GetShaderParams() const { return this->shaderParams; }

    /// the bucket index of the sequence's shader (alias resolved)
    int GetShaderBucketIndex() const;
    /// the begun shader; asserts one is set
    zShader2* GetShader() const;
    void Validate();
    /// begins the variant of the shader; returns its number of passes
    int Begin(int variant);
    /// the same with a technique of the caller's
    int Begin(int variant, const zString& technique);
    void BeginPass(int pass);
    void EndPass();
    void End();

private:
    int BeginWith(int variant, const zString& technique);

    zRenderPath2* renderPath;
    zString shaderAlias;
    zShaderParams shaderParams;
    std::vector<zVariable> bindings;
    zString technique;
    int rpShaderIndex;
    bool firstLightAlpha;
    bool shaderUpdates;
    bool mvpOnly;
    zShader2* shader;
};

//------------------------------------------------------------------------------
class zRpPhase
{
public:
    enum SortingOrder
    {
        None = 0,
        FrontToBack = 1,
        BackToFront = 2,
    };
    enum LightMode
    {
        Off = 0,
        Shader = 1,
    };

    zRpPhase();

    void SetRenderPath(zRenderPath2* rp);
    zRenderPath2* GetRenderPath() const { return this->renderPath; }
    void SetName(const zString& n) { this->name = n; }
    const zString& GetName() const { return this->name; }
    void SetShaderAlias(const zString& s) { this->shaderAlias = s; }
    const zString& GetShaderAlias() const { return this->shaderAlias; }
    void SetTechnique(const zString& t) { this->technique = t; }
    const zString& GetTechnique() const { return this->technique; }
    void SetSortingOrder(SortingOrder o) { this->sortingOrder = o; }
    SortingOrder GetSortingOrder() const { return this->sortingOrder; }
    void SetLightMode(LightMode m) { this->lightMode = m; }
    LightMode GetLightMode() const { return this->lightMode; }
    int GetRpShaderIndex() const { return this->rpShaderIndex; }
    bool InBegin() const { return this->inBegin; }
    void AddSequence(const zRpSequence& s) { this->sequences.push_back(s); }
    int GetNumSequences() const { return (int)this->sequences.size(); }
    zRpSequence& GetSequence(int i);

    void Validate();
    /// whole-target scissor, the phase shader begun; returns the number of sequences
    int Begin();
    void End();

    /// "None", "FrontToBack", "BackToFront"; others are fatal
    static SortingOrder StringToSortingOrder(const char* str);
    /// "Off", "Shader"; others are fatal
    static LightMode StringToLightMode(const char* str);

private:
    zRenderPath2* renderPath;
    bool inBegin;
    zString name;
    zString shaderAlias;
    zString technique;
    int rpShaderIndex;
    SortingOrder sortingOrder;
    LightMode lightMode;
    std::vector<zRpSequence> sequences;
};
