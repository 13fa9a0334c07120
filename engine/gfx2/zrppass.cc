//------------------------------------------------------------------------------
//  zrppass.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zrppass.h"
#include "engine/gfx2/zd3d9server.h"
#include "engine/gfx2/zrenderpath2.h"
#include "engine/misc/zconserver.h"
#include "engine/resource/zresourceserver.h"
#include "engine/variable/zvariableserver.h"
#include <cstring>

//------------------------------------------------------------------------------
zRpPass::Hooks&
zRpPass::GetHooks()
{
    // One set of hooks serves all passes. Being a local static, it is built on the first call, so
    // another file may fill it during start-up without depending on the order in which globals are
    // constructed. Both pointers start out null, and Begin tests them before calling.
    static Hooks hooks;
    return hooks;
}

//------------------------------------------------------------------------------
zRpPass::zRpPass() :
    renderPath(0),
    inBegin(false),
    rpShaderIndex(-1),
    clearFlags(0),
    clearColor(0.0f, 0.0f, 0.0f, 1.0f),
    clearDepth(1.0f),
    clearStencil(0),
    shadowTechnique(NoShadows),
    drawQuad(false),
    drawGui(false),
    shadowEnabledCondition(false),
    occlusionQuery(false),
    stats(true),
    enabled(true)
{
}

//------------------------------------------------------------------------------
void
zRpPass::SetRenderPath(zRenderPath2* rp)
{
    z_assert(rp);
    this->renderPath = rp;
}

zRpPhase&
zRpPass::GetPhase(int i)
{
    // The reference points into the vector, so a later AddPhase may move the phases and leave it
    // dangling.
    z_assert(i >= 0 && i < (int)this->phases.size());
    return this->phases[i];
}

void
zRpPass::SetRenderTarget(zTexture2* t)
{
    z_assert(t);
    this->refRenderTarget = t;
}

void zRpPass::ClearRenderTarget() { this->refRenderTarget.invalidate(); }

//------------------------------------------------------------------------------
void
zRpPass::AddConstantShaderParam(zShaderState::Param p, const zShaderArg& arg, bool shared)
{
    (shared ? this->sharedShaderParams : this->shaderParams).SetArg(p, arg);
}

void
zRpPass::AddVariableShaderParam(const zString& varName, zShaderState::Param p, const zShaderArg& arg, bool shared)
{
    // The name is turned into a handle once, here, and the binding keeps that handle with the
    // parameter number as its value. The block gets arg as well, because Begin skips
    // UpdateBindings for a block without valid parameters.
    zVariable::Handle h = zVariableServer::Instance()->GetVariableHandleByName(varName.Get());
    (shared ? this->sharedBindings : this->bindings).push_back(zVariable(h, (int)p));
    (shared ? this->sharedShaderParams : this->shaderParams).SetArg(p, arg);
}

//------------------------------------------------------------------------------
zShader2*
zRpPass::GetShader() const
{
    // An index of -1 means that the pass has no shader alias or that Validate has not resolved it
    // yet. Callers that need a shader test the index first, as Begin and End do.
    if (-1 == this->rpShaderIndex)
        return 0;
    z_assert(this->renderPath);
    return this->renderPath->GetShader(this->rpShaderIndex).GetShader(zRpShader::Default);
}

//------------------------------------------------------------------------------
zRpPass::ShadowTechnique
zRpPass::StringToShadowTechnique(const char* str)
{
    z_assert(str);
    if (0 == strcmp(str, "NoShadows"))
        return NoShadows;
    if (0 == strcmp(str, "Simple"))
        return Simple;
    if (0 == strcmp(str, "MultiLight"))
        return MultiLight;
    // No value is returned after this, so the function relies on z_error not coming back. The
    // comparison is exact: "simple" in lower case ends here.
    z_error("zRpPass::StringToShadowTechnique: Invalid string '%s'!", Core::QuotedText(str).Get());
}

//------------------------------------------------------------------------------
void
zRpPass::Validate()
{
    z_assert(this->renderPath);
    // Phases are stored as copies and get their render path pointer here, then hand it on to their
    // sequences. This has to happen before any phase is begun.
    for (zRpPhase& phase : this->phases)
    {
        phase.SetRenderPath(this->renderPath);
        phase.Validate();
    }
    // The index is looked up once and then kept, so repeated validation costs little. A changed
    // alias has no effect after that. An empty alias is legal for a pass, unlike for a phase or a
    // sequence, and leaves the index at -1.
    if (-1 == this->rpShaderIndex && !this->shaderAlias.IsEmpty())
    {
        this->rpShaderIndex = this->renderPath->FindShaderIndex(this->shaderAlias);
        if (-1 == this->rpShaderIndex)
        {
            z_error("zRpPass::Validate(): couldn't find shader alias '%s' in render path xml file!",
                    Core::QuotedText(this->shaderAlias.Get()).Get());
        }
    }
    if (!this->refSharedShader.isvalid())
    {
        // the device holds the shared shader; the pass only points at it
        zShader2* shared = zGfxServer2::Instance()->NewShader("shared");
        z_assert(shared && shared->IsLoaded());
        this->refSharedShader = shared;
        shared->Release();
    }
}

//------------------------------------------------------------------------------
void
zRpPass::BeginRenderTarget()
{
    z_assert(this->renderPath);
    zGfxServer2* gfx = zGfxServer2::Instance();
    // The order of the tests decides the target. A texture handed in from outside wins even when a
    // target name is set, and the back buffer is chosen when there is neither.
    if (this->refRenderTarget.isvalid())
    {
        gfx->SetRenderTarget(this->refRenderTarget.get());
    }
    else if (this->renderTargetName.IsEmpty())
    {
        gfx->SetRenderTarget(0);
    }
    else
    {
        int i = this->renderPath->FindRenderTargetIndex(this->renderTargetName);
        zTexture2* t = 0;
        // A target declared in the render path hides a texture resource of the same name. If that
        // target has no texture yet, the resource server is not asked, and the null ends in the
        // error below.
        if (i >= 0)
            t = this->renderPath->GetRenderTarget(i).GetTexture();
        else if (zResourceServer::HasInstance())
            t = (zTexture2*)zResourceServer::Instance()->FindResource(this->renderTargetName.Get(), zResource::Texture);
        if (!t)
            z_error("zRpPass: invalid render target name: %s!", Core::QuotedText(this->renderTargetName.Get()).Get());
        gfx->SetRenderTarget(t);
    }
}

//------------------------------------------------------------------------------
void
zRpPass::EndRenderTarget()
{
    // The condition mirrors the choice made in BeginRenderTarget: with neither a name nor a
    // texture the back buffer was bound already. Name and texture must therefore stay as they were
    // between the two calls. Clearing the texture of an unnamed pass in between would leave it
    // bound.
    if (!this->renderTargetName.IsEmpty() || this->refRenderTarget.isvalid())
        zGfxServer2::Instance()->SetRenderTarget(0);
}

//------------------------------------------------------------------------------
int
zRpPass::Begin()
{
    z_assert(!this->inBegin);
    z_assert(this->renderPath);
    zGfxServer2* gfx = zGfxServer2::Instance();

    // The refusal comes before any device state is touched, and inBegin stays false, so the
    // matching End does nothing. With 0 stencil bits the pass is refused whatever the hook says.
    // An unset hook counts as shadows being on.
    if (this->shadowEnabledCondition)
    {
        Hooks& hooks = GetHooks();
        bool shadowsOn = hooks.shadowsEnabled ? hooks.shadowsEnabled() : true;
        if (0 == gfx->GetNumStencilBits() || !shadowsOn)
            return 0;
    }
    gfx->SetHint(zGfxServer2::CountStats, this->stats);

    // The target has to be bound before the clear, which would otherwise hit whatever target was
    // current.
    this->BeginRenderTarget();

    // The flags are bits: Color and Depth together give 3. With 0 the target keeps what earlier
    // passes drew into it.
    if (0 != this->clearFlags)
    {
        gfx->Clear(this->clearFlags, this->clearColor.x, this->clearColor.y, this->clearColor.z, this->clearColor.w,
                   this->clearDepth, this->clearStencil);
    }
    if (this->sharedShaderParams.GetNumValidParams() > 0 && this->refSharedShader.isvalid())
    {
        // The current values of the variables are copied into the block first, so SetParams hands
        // over this frame's values and not those of the last begin.
        zRenderPath2::UpdateBindings(this->sharedBindings, this->sharedShaderParams);
        this->refSharedShader->SetParams(this->sharedShaderParams);
    }
    if (-1 != this->rpShaderIndex)
    {
        zShader2* shader = this->GetShader();
        if (this->shaderParams.GetNumValidParams() > 0)
        {
            zRenderPath2::UpdateBindings(this->bindings, this->shaderParams);
            shader->SetParams(this->shaderParams);
        }
        // The technique must be chosen before the shader begins, since Begin reports the pass
        // count of the current technique. With an empty name the shader keeps the technique it
        // has.
        if (!this->technique.IsEmpty())
            shader->SetTechnique(this->technique.Get());
        gfx->SetShader(shader);
        int numPasses = shader->Begin(true);
        // The pass opens one shader pass here and closes one in End, with everything drawn in
        // between, so a technique with several passes cannot be run this way.
        if (numPasses > 1)
        {
            z_error("zRpPass: technique '%s' of shader '%s' in pass '%s' must have exactly one pass!",
                    Core::QuotedText(shader->GetTechnique()).Get(), Core::QuotedText(shader->GetFilename().Get()).Get(), Core::QuotedText(this->name.Get()).Get());
        }
        if (1 == numPasses)
            shader->BeginPass(0);
    }
    // GUI and console are drawn inside Begin, before the quad and before the phases. In a pass
    // that has all of these, the later ones are drawn after the GUI.
    if (this->drawGui)
    {
        if (GetHooks().renderGui)
            GetHooks().renderGui();
        if (zConServer::HasInstance())
            zConServer::Instance()->Render();
    }
    // The quad needs a current shader. A pass without an alias sets none itself and draws with the
    // one left current on the device.
    if (this->drawQuad)
    {
        this->DrawFullscreenQuad();
    }
    // From here on End has work to do, even if the result is 0 because the pass has no phases.
    // InBegin tells that case from a refusal by the shadow condition.
    this->inBegin = true;
    return (int)this->phases.size();
}

//------------------------------------------------------------------------------
void
zRpPass::End()
{
    z_assert(this->renderPath);
    // Begin may have refused, so an End without a begun pass is accepted here, whereas
    // zRpPhase::End asserts.
    if (!this->inBegin)
        return;
    // The shader is closed before the target is let go, the reverse of the order in Begin.
    if (-1 != this->rpShaderIndex)
    {
        zShader2* shader = this->GetShader();
        shader->EndPass();
        shader->End();
    }
    this->EndRenderTarget();
    this->inBegin = false;
}

//------------------------------------------------------------------------------
void
zRpPass::ComputeQuadVertices(int width, int height, float v[20])
{
    float hx = 0.5f / (float)width;
    float hy = 0.5f / (float)height;
    // Four corners of x, y, z, u, v: top left, bottom left, top right, bottom right. v grows
    // downwards, so the top edge at y near 1 has v = 0.
    const float corners[4][5] = {
        { -1.0f - hx, 1.0f + hy, 0.0f, 0.0f, 0.0f },
        { -1.0f - hx, -1.0f + hy, 0.0f, 0.0f, 1.0f },
        { 1.0f - hx, 1.0f + hy, 0.0f, 1.0f, 0.0f },
        { 1.0f - hx, -1.0f + hy, 0.0f, 1.0f, 1.0f },
    };
    // The copy is 4 * 5 floats, 80 bytes. The array parameter is really a pointer, so the compiler
    // does not check that the caller provides room for 20.
    memcpy(v, corners, sizeof(corners));
}

//------------------------------------------------------------------------------
void
zRpPass::DrawFullscreenQuad()
{
    zGfxServer2* gfx = zGfxServer2::Instance();
    z_assert(gfx->GetShader());
    int w = 0, h = 0;
    if (gfx->GetRenderTarget())
    {
        w = gfx->GetRenderTarget()->GetWidth();
        h = gfx->GetRenderTarget()->GetHeight();
    }
    else
    {
        zDisplayMode2 mode = gfx->GetDisplayMode();
        w = mode.GetWidth();
        h = mode.GetHeight();
    }
    float v[20];
    // A size of 0 or less is replaced by 1, since ComputeQuadVertices divides by both values.
    ComputeQuadVertices(w > 0 ? w : 1, h > 0 ? h : 1, v);
    matrix44 identity;
    // With all three transforms at identity, the vertex positions pass through as clip space
    // coordinates. The pushes are undone in reverse order below, also when there is no device and
    // nothing is drawn.
    gfx->PushTransform(zGfxServer2::Model, identity);
    gfx->PushTransform(zGfxServer2::View, identity);
    gfx->PushTransform(zGfxServer2::Projection, identity);
    if (zD3D9Server::HasDevice())
    {
        if (this->quadRects.empty())
        {
            zD3D9Server::Instance()->DrawQuadNS(v);
        }
        else
        {
            // the rectangles do not overlap, so a blended quad adds once per pixel
            const rectangle previous = gfx->GetScissorRect();
            // The same full-size quad is drawn for each rectangle and merely clipped by the
            // scissor, so texture coordinates match those of an unrestricted quad. The previous
            // scissor rectangle is put back afterwards for later draws.
            for (const rectangle& r : this->quadRects)
            {
                gfx->SetScissorRect(r);
                zD3D9Server::Instance()->DrawQuadNS(v);
            }
            gfx->SetScissorRect(previous);
        }
    }
    gfx->PopTransform(zGfxServer2::Projection);
    gfx->PopTransform(zGfxServer2::View);
    gfx->PopTransform(zGfxServer2::Model);
}
