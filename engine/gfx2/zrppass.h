#pragma once
//------------------------------------------------------------------------------
/**
    @class zRpPass

    One step of a render-path section: where to draw (a render target of
    the render path, any texture resource by name, a texture handed in from
    outside, or the back buffer), what to clear, which shader frames the
    step and which parameters it and the device's shared shader get, and
    whether the GUI and a full-screen quad are drawn. Its phases draw the
    scene's shapes while it is begun. Shadow and occlusion passes are not
    begun: the scene server reads their settings.
*/
#include <vector>
#include "engine/gfx2/zrpphase.h"
#include "engine/gfx2/zshaderparams.h"
#include "engine/gfx2/ztexture2.h"
#include "engine/kernel/zref.h"
#include "engine/mathlib/rectangle.h"
#include "engine/mathlib/vector4.h"
#include "engine/util/zstring.h"
#include "engine/variable/zvariable.h"

class zRenderPath2;
class zShader2;

class zRpPass
{
public:
    enum ClearFlags
    {
        Color = 1,
        Depth = 2,
        Stencil = 4,
    };
    enum ShadowTechnique
    {
        NoShadows = 0,
        Simple = 1,
        MultiLight = 2,
    };
    /// what a pass needs of servers built elsewhere; either may be unset
    struct Hooks
    {
        /// the shadow server's shadows switch
        bool (*shadowsEnabled)() = 0;
        /// the system GUI draws its widgets into the current target
        void (*renderGui)() = 0;
    };
    static Hooks& GetHooks();

    zRpPass();

    void SetRenderPath(zRenderPath2* rp);
    zRenderPath2* GetRenderPath() const { return this->renderPath; }
    void SetName(const zString& n) { this->name = n; }
    const zString& GetName() const { return this->name; }
    void SetShaderAlias(const zString& s) { this->shaderAlias = s; }
    const zString& GetShaderAlias() const { return this->shaderAlias; }
    void SetTechnique(const zString& t) { this->technique = t; }
    const zString& GetTechnique() const { return this->technique; }
    void SetRenderTargetName(const zString& n) { this->renderTargetName = n; }
    const zString& GetRenderTargetName() const { return this->renderTargetName; }
    /// a texture from outside replaces the named target; null is an assertion
    void SetRenderTarget(zTexture2* t);
    void ClearRenderTarget();
    zTexture2* GetRenderTarget() const { return this->refRenderTarget.get_unsafe(); }
    int GetRpShaderIndex() const { return this->rpShaderIndex; }
    void SetClearFlags(int f) { this->clearFlags = f; }
    int GetClearFlags() const { return this->clearFlags; }
    void SetClearColor(const vector4& c) { this->clearColor = c; }
    const vector4& GetClearColor() const { return this->clearColor; }
    void SetClearDepth(float d) { this->clearDepth = d; }
    float GetClearDepth() const { return this->clearDepth; }
    void SetClearStencil(int s) { this->clearStencil = s; }
    int GetClearStencil() const { return this->clearStencil; }
    void SetShadowTechnique(ShadowTechnique t) { this->shadowTechnique = t; }
    ShadowTechnique GetShadowTechnique() const { return this->shadowTechnique; }
    void SetDrawFullscreenQuad(bool b) { this->drawQuad = b; }
    bool GetDrawFullscreenQuad() const { return this->drawQuad; }
    void SetDrawGui(bool b) { this->drawGui = b; }
    bool GetDrawGui() const { return this->drawGui; }
    void SetShadowEnabledCondition(bool b) { this->shadowEnabledCondition = b; }
    bool GetShadowEnabledCondition() const { return this->shadowEnabledCondition; }
    void SetOcclusionQuery(bool b) { this->occlusionQuery = b; }
    bool GetOcclusionQuery() const { return this->occlusionQuery; }
    void SetStatsEnabled(bool b) { this->stats = b; }
    bool GetStatsEnabled() const { return this->stats; }
    void SetEnabled(bool b) { this->enabled = b; }
    bool GetEnabled() const { return this->enabled; }
    bool InBegin() const { return this->inBegin; }

    void AddPhase(const zRpPhase& p) { this->phases.push_back(p); }
    int GetNumPhases() const { return (int)this->phases.size(); }
    zRpPhase& GetPhase(int i);
    /// a constant argument for the pass shader, or the shared shader
    void AddConstantShaderParam(zShaderState::Param p, const zShaderArg& arg, bool shared);
    /// an argument copied from a global variable at every begin
    void AddVariableShaderParam(const zString& varName, zShaderState::Param p, const zShaderArg& arg, bool shared);
    const zShaderParams& GetShaderParams() const { return this->shaderParams; }
    const zShaderParams& GetSharedShaderParams() const { return this->sharedShaderParams; }

    /// variant 0 of the pass shader, or null without one
    zShader2* GetShader() const;
    void Validate();
    /// number of phases to render; 0 when the shadow condition refuses
    int Begin();
    void End();
    /// binds the pass's render target (the back buffer without one), for a
    /// pass that draws without Begin, such as the occlusion queries and the
    /// simple shadow volumes
    void BeginRenderTarget();
    /// lets go of a target BeginRenderTarget bound
    void EndRenderTarget();
    /// the quad over the whole target with the current shader, or only
    /// over the quad rectangles when there are any
    void DrawFullscreenQuad();
    /// screen rectangles (0..1, top-left origin, not overlapping) that
    /// limit the pass's full-screen quad; empty: the whole target
    void SetQuadRects(const std::vector<rectangle>& rects) { this->quadRects = rects; }
    const std::vector<rectangle>& GetQuadRects() const { return this->quadRects; }
    /// the quad's x y z u v for a target of that size (half-pixel offset)
    static void ComputeQuadVertices(int width, int height, float vertices[20]);

    static ShadowTechnique StringToShadowTechnique(const char* str);

private:
    zRenderPath2* renderPath;
    zRef<zShader2> refSharedShader;
    bool inBegin;
    zString name;
    zString shaderAlias;
    zString technique;
    zString renderTargetName;
    zRef<zTexture2> refRenderTarget;
    int rpShaderIndex;
    zShaderParams shaderParams;
    zShaderParams sharedShaderParams;
    std::vector<zRpPhase> phases;
    std::vector<zVariable> sharedBindings;
    std::vector<zVariable> bindings;
    std::vector<rectangle> quadRects;
    int clearFlags;
    vector4 clearColor;
    float clearDepth;
    int clearStencil;
    ShadowTechnique shadowTechnique;
    bool drawQuad;
    bool drawGui;
    bool shadowEnabledCondition;
    bool occlusionQuery;
    bool stats;
    bool enabled;
};
