//------------------------------------------------------------------------------
//  posteffectsserver.cc
//------------------------------------------------------------------------------
#include "framework/posteffects/posteffectsserver.h"
#include <cmath>
#include <cstring>
#include "engine/gfx2/zfogserver.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zrenderpath2.h"
#include "engine/gfx2/ztexture2.h"
#include "engine/scene/zsceneserver.h"
#include "engine/variable/zvariableserver.h"
#include "foundation/core/debug.h"
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/server.h"

namespace PostEffects
{
// Runs the look as one chain per frame: OnFrame asks FindActiveEntity for a target, StartBlend,
// UpdateBlend and ApplyEntity bring curParams to it, and UpdateShaderVariables hands curParams on
// to the variables, fog, light and sky. The member written remembers what went out, so that
// compared values are skipped while they stay the same. Open expects an empty entity list, so
// entities are attached after it; Close removes them and sends neutral values. Time and point of
// interest are plain members, to be set before OnFrame.
FoundationImplementClass(PostEffects::PostEffectsServer, Foundation::RefCounted);

PostEffectsServer* PostEffectsServer::Singleton = 0;

namespace
{
const char* const VariableNames[] = {
    "Saturation",       "Balance",         "HdrBloomScale",           "HdrBloomColor", "HdrBrightPassThreshold",
    "SkyHdrBloomScale", "SkyHdrBloomFade", "SkyHdrBrightPassThreshold", "DOFDistances",
    // our compose passes': fog on once this server writes it, and what turns depth into distance
    "PostFogEnabled",   "DepthParams",
};
// Indices into VariableNames and the member array variables: the order has to match the names, and
// the count has to match NumVariables in the header.
enum
{
    VarSaturation,
    VarBalance,
    VarBloomScale,
    VarBloomColor,
    VarBrightPass,
    VarSkyBloomScale,
    VarSkyBloomFade,
    VarSkyBrightPass,
    VarDofDistances,
    VarFogEnabled,
    VarDepthParams,
};
const char* const WhiteTextureName = "textures:system/white.dds";

void
SetFloat(int handle, float value)
{
    if (handle >= 0 && zVariableServer::HasInstance())
    {
        zVariableServer::Instance()->SetFloatVariable(handle, value);
    }
}

void
SetVector(int handle, const vector4& v)
{
    if (handle >= 0 && zVariableServer::HasInstance())
    {
        const float f[4] = { v.x, v.y, v.z, v.w };
        zVariableServer::Instance()->SetVectorVariable(handle, f);
    }
}

/// true (and last := now) when there is no last value or now differs from it
template <class T>
bool
Changed(bool known, T& last, const T& now)
{
    if (known && last == now)
    {
        return false;
    }
    last = now;
    return true;
}

// Layers are compared field by field; a new field missing here could change without reaching the
// fog server.
bool
Changed(bool known, FogLayer& last, const FogLayer& now)
{
    if (known && last.nearDist == now.nearDist && last.farDist == now.farDist && last.height == now.height &&
        last.intensity == now.intensity && last.color == now.color)
    {
        return false;
    }
    last = now;
    return true;
}
} // namespace

//------------------------------------------------------------------------------
PostEffectsServer::PostEffectsServer()
{
    z_assert(0 == Singleton);
    Singleton = this;
    for (int& v : this->variables)
    {
        v = -1;
    }
}

PostEffectsServer::~PostEffectsServer()
{
    z_assert(Singleton);
    if (this->isOpen)
    {
        this->Close();
    }
    this->ReleaseWhiteTexture();
    Singleton = 0;
}

PostEffectsServer*
PostEffectsServer::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
void
PostEffectsServer::Open()
{
    z_assert(!this->IsOpen());
    z_assert(this->entities.IsEmpty());
    z_assert(!this->defaultEntity.isvalid());
    z_assert(!this->blendTargetEntity.isvalid());

    if (zVariableServer::HasInstance())
    {
        for (int i = 0; i < NumVariables; i++)
        {
            this->variables[i] = zVariableServer::Instance()->GetVariableHandleByName(VariableNames[i]);
        }
    }

    if (zGfxServer2::HasInstance() && 0 == this->whiteTexture)
    {
        zTexture2* tex = zGfxServer2::Instance()->NewTexture(WhiteTextureName);
        if (tex && !tex->IsLoaded())
        {
            tex->SetFilename(WhiteTextureName);
            if (!tex->Load())
            {
                z_printf("PostEffects::Server::Open(): can't load default sky texture '%s'!\n", Core::QuotedText(WhiteTextureName).Get());
                tex->Release();
                tex = 0;
            }
        }
        this->whiteTexture = tex;
    }

    // A path given by SetRenderPath goes first. Close leaves renderPath set, so a later Open uses
    // the same one again.
    if (0 == this->renderPath && zSceneServer::HasInstance())
    {
        this->renderPath = zSceneServer::Instance()->GetRenderPath();
    }
    this->sectionIndex = this->renderPath ? this->renderPath->FindSectionIndex("default") : -1;
    if (this->sectionIndex < 0)
    {
        z_printf("PostEffects::Server::Open(): the render path has no section 'default'; the compose pass is left alone\n");
    }
    // Selecting 0 first makes "compose" the recorded pass, and selecting 1 then disables it and
    // enables "compose_gui". Going straight to 1 with composePassIndex at -1 would disable
    // nothing, and a "compose" that starts out enabled would stay on.
    this->composePassIndex = -1;
    this->SetComposeFlags(0);
    this->SetComposeFlags(1);

    this->isBlending = false;
    this->blendEndTime = 0.0;
    // The first OnFrame after opening takes its target's set at once instead of fading in from
    // neutral.
    this->resetBlend = true;
    this->written = Written();
    this->isOpen = true;
}

void
PostEffectsServer::Close()
{
    z_assert(this->IsOpen());
    // RemoveEntity erases the entry it is given, so the list shrinks by one per turn. It also
    // clears defaultEntity and blendTargetEntity, which the asserts below rely on.
    while (!this->entities.IsEmpty())
    {
        Ptr<PostEffectsEntity> e = this->entities[0];
        this->RemoveEntity(e.get());
    }
    z_assert(!this->defaultEntity.isvalid());
    z_assert(!this->blendTargetEntity.isvalid());
    this->curParams.ReleaseSkyTexture();
    this->globalLightEntity = 0;
    this->skyEntities.Clear();
    this->ReleaseWhiteTexture();
    // the look goes back to neutral, so the next opening (a later match)
    // does not start from this one's colours
    this->curParams = ParameterSet();
    const ParameterSet& n = this->curParams;
    const int floatVars[6] = { VarSaturation,    VarBloomScale,   VarBrightPass,
                               VarSkyBloomScale, VarSkyBloomFade, VarSkyBrightPass };
    const float floats[6] = { n.saturation,    n.bloomScale,   n.brightPassThreshold,
                              n.skyBloomScale, n.skyBloomFade, n.skyBrightPassThreshold };
    // Sent without Changed, so written is stale from here until Open resets it.
    for (int i = 0; i < 6; i++)
    {
        SetFloat(this->variables[floatVars[i]], floats[i]);
    }
    SetVector(this->variables[VarBalance], n.balance);
    SetVector(this->variables[VarBloomColor], n.bloomColor);
    SetFloat(this->variables[VarFogEnabled], 0.0f);
    this->isOpen = false;
}

void
PostEffectsServer::ReleaseWhiteTexture()
{
    if (this->whiteTexture)
    {
        zTexture2* t = this->whiteTexture;
        this->whiteTexture = 0;
        t->Release();
    }
}

//------------------------------------------------------------------------------
void
PostEffectsServer::AttachEntity(PostEffectsEntity* entity)
{
    z_assert(0 != entity);
    this->entities.Append(Ptr<PostEffectsEntity>(entity));
    entity->OnAttach();
    // A later default entity replaces an earlier one. The flag is read for defaultEntity only
    // here, so it has to be set before attaching.
    if (entity->isDefault)
    {
        this->defaultEntity = entity;
    }
}

void
PostEffectsServer::RemoveEntity(PostEffectsEntity* entity)
{
    z_assert(0 != entity);
    IndexT index = InvalidIndex;
    for (IndexT i = 0; i < this->entities.Size(); i++)
    {
        if (this->entities[i].get() == entity)
        {
            index = i;
            break;
        }
    }
    z_assert(InvalidIndex != index);
    // the list's reference keeps it alive until the end
    Ptr<PostEffectsEntity> keep = this->entities[index];
    entity->OnRemove();
    if (this->defaultEntity.get_unsafe() == entity)
    {
        this->defaultEntity = 0;
    }
    // With no blend target left, the next OnFrame that finds an entity starts a fresh blend from
    // curParams as it stands, so the look does not jump when the entity goes in mid-fade.
    if (this->blendTargetEntity.get_unsafe() == entity)
    {
        this->blendTargetEntity = 0;
        this->isBlending = false;
    }
    this->entities.EraseIndex(index);
}

PostEffectsEntity*
PostEffectsServer::FindActiveEntity() const
{
    PostEffectsEntity* best = 0;
    for (IndexT i = 0; i < this->entities.Size(); i++)
    {
        PostEffectsEntity* e = this->entities[i].get();
        if (e->isDefault || !e->IsInside(this->pointOfInterest) || !e->enabled)
        {
            continue;
        }
        if (0 == best || e->priority > best->priority)
        {
            best = e;
        }
    }
    // The default entity is returned without a check of its region or enabled flag; the result is
    // null when there is none.
    return best ? best : this->defaultEntity.get_unsafe();
}

//------------------------------------------------------------------------------
void
PostEffectsServer::OnFrame()
{
    PostEffectsEntity* target = this->FindActiveEntity();
    if (target)
    {
        // A running blend is not redirected. If the point of interest moves to another region 2 s
        // into a 5 s fade, the fade runs to its end and the blend to the new entity starts in the
        // frame after.
        if (!this->isBlending && target != this->blendTargetEntity.get_unsafe())
        {
            this->StartBlend(target);
        }
        if (this->isBlending)
        {
            this->UpdateBlend();
        }
        else
        {
            // Here the target equals blendTargetEntity, so it is not null. Applying it again each
            // frame lets changes to the entity's params show without a new blend.
            this->ApplyEntity(this->blendTargetEntity.get());
        }
        this->UpdateShaderVariables();
    }
    this->UpdateDepthOfField();
    // Cleared even when no entity was found, so the jump applies to the first frame only.
    this->resetBlend = false;
}

void
PostEffectsServer::StartBlend(PostEffectsEntity* target)
{
    z_assert(0 != target);
    z_assert(!this->isBlending);
    this->isBlending = true;
    // Fixed for the whole blend, so a later change of fadeTime does not touch it. With a fade time
    // of 0, UpdateBlend finds the end reached and applies the target in the same frame.
    this->blendEndTime = this->time + target->fadeTime;
    this->blendTargetEntity = target;
    // ApplyEntity copies both fields from the entity's params, so they have to be set anew for
    // each blend.
    this->curParams.lastStepTime = this->time;
    this->curParams.blendProgress = 0.0f;
}

/**
    Each step covers the share elapsed / (blendEndTime - lastStepTime) of
    what is left, so every value moves linearly in time to the target's at
    blendEndTime. (Measuring what remains from the current time instead
    would overshoot: two steps of 2.5 s into a 10 s fade would reach 2/3.)
*/
void
PostEffectsServer::UpdateBlend()
{
    z_assert(this->isBlending);
    PostEffectsEntity* target = this->blendTargetEntity.get();
    // At the end the target's set is copied rather than stepped to, which gives its exact values
    // without rounding and brings in its sky texture, which Lerp leaves alone.
    if (this->resetBlend || !(this->blendEndTime > this->time))
    {
        this->isBlending = false;
        this->ApplyEntity(target);
        return;
    }
    const double elapsed = this->time - this->curParams.lastStepTime;
    double remaining = this->blendEndTime - this->curParams.lastStepTime;
    if (!(remaining > 0.0001))
    {
        remaining = 0.0001;
    }
    // A Box entity takes its light from the default entity when there is one, as in ApplyEntity,
    // so the light does not turn when the blend ends.
    const matrix44& lightSource = (Managers::WorldServices::PostEffect::Box == target->shapeType && this->defaultEntity.isvalid())
                                      ? this->defaultEntity->GetTransform()
                                      : target->GetTransform();
    // With a 10 s fade and frames at 2.5 s and 5 s, t is 2.5 / 10 = 0.25 and then 2.5 / 7.5 = 1/3.
    // A value going from 0 to 1 passes 0.25 and then 0.25 + 0.75 / 3 = 0.5, half way at half time.
    float t = (float)(elapsed / remaining);
    // A time that runs backwards gives a negative share, which counts as 0.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    this->curParams.Lerp(target->params, lightSource, t);
    this->curParams.lastStepTime = this->time;
}

void
PostEffectsServer::ApplyEntity(PostEffectsEntity* entity)
{
    z_assert(0 != entity);
    this->curParams = entity->params;
    if (Managers::WorldServices::PostEffect::Box == entity->shapeType && this->defaultEntity.isvalid())
    {
        this->curParams.lightTransform = this->defaultEntity->GetTransform();
    }
}

/**
    A value goes out only when it differs from what this server wrote last:
    a tool that writes the same variable or fog layer (Display
    Adjustments) keeps its value until the look changes again.
*/
void
PostEffectsServer::UpdateShaderVariables()
{
    const ParameterSet& p = this->curParams;
    Written& w = this->written;
    // Read before the flag is set. Otherwise the first pass would compare against the zeros in
    // written and not send, for example, a saturation of 0.
    const bool known = w.look;
    w.look = true;
    // floatVars, floats and w.floats share one index, so the lists keep the same order.
    const int floatVars[6] = { VarSaturation,    VarBloomScale,   VarBrightPass,
                               VarSkyBloomScale, VarSkyBloomFade, VarSkyBrightPass };
    const float floats[6] = { p.saturation,    p.bloomScale,   p.brightPassThreshold,
                              p.skyBloomScale, p.skyBloomFade, p.skyBrightPassThreshold };
    for (int i = 0; i < 6; i++)
    {
        if (Changed(known, w.floats[i], floats[i]))
        {
            SetFloat(this->variables[floatVars[i]], floats[i]);
        }
    }
    if (Changed(known, w.balance, p.balance))
    {
        SetVector(this->variables[VarBalance], p.balance);
    }
    if (Changed(known, w.bloomColor, p.bloomColor))
    {
        SetVector(this->variables[VarBloomColor], p.bloomColor);
    }

    if (zFogServer::HasInstance())
    {
        zFogServer* fog = zFogServer::Instance();
        static_assert(sizeof(fog->primaryFog) == sizeof(p.primFog), "fog layers differ");
        // A flag of its own, because a fog server may first appear after the look has already been
        // written.
        const bool fogKnown = w.fogLook;
        w.fogLook = true;
        if (Changed(fogKnown, w.primFog, p.primFog))
        {
            memcpy((void*)&fog->primaryFog, &p.primFog, sizeof(p.primFog));
        }
        if (Changed(fogKnown, w.fog, p.fog))
        {
            memcpy((void*)&fog->secondaryFog, &p.fog, sizeof(p.fog));
        }
        // The negated third row of the light matrix, flattened to the x/z plane: a row (0.48, 0.6,
        // 0.64) gives x -0.48 and z -0.64 with length 0.8, and so the direction (-0.6, 0, -0.8).
        const float* r = p.lightTransform.m[2];
        float x = -r[0], z = -r[2];
        const float len = std::sqrt(x * x + z * z);
        // A light pointing straight up or down leaves nothing to normalise; x and z then stay near
        // zero.
        if (len >= 1e-7f)
        {
            x /= len;
            z /= len;
        }
        if (Changed(fogKnown, w.fogDirection, vector4(x, 0.0f, z, 0.0f)))
        {
            fog->direction = w.fogDirection;
        }
        if (Changed(fogKnown, w.fogConeAngle, p.fogConeAngle))
        {
            fog->coneAngle = p.fogConeAngle;
        }
        SetFloat(this->variables[VarFogEnabled], 1.0f);
    }

    // Light and sky are sent on every call, without a comparison.
    if (this->globalLightEntity.isvalid())
    {
        this->globalLightEntity->SetPostEffectLight(p.lightColor, p.lightAmbient, p.lightOppositeColor, p.backLightFactor,
                                                    p.lightShadowIntensity);
        this->globalLightEntity->SetTransform(p.lightTransform);
    }

    if (!this->skyEntities.IsEmpty())
    {
        zTexture2* a = p.GetSkyTexture() ? p.GetSkyTexture() : this->whiteTexture;
        // During a blend a is the old sky texture, since Lerp does not touch it, and b is the
        // target's; blendProgress tells how far the change has gone. Outside a blend b is the
        // white texture.
        zTexture2* b = this->isBlending ? this->blendTargetEntity->params.GetSkyTexture() : 0;
        if (0 == b)
        {
            b = this->whiteTexture;
        }
        for (IndexT i = 0; i < this->skyEntities.Size(); i++)
        {
            this->skyEntities[i]->SetSkyParams(a, b, p.skyContrast, p.skyBrightness, p.blendProgress);
        }
    }
}

void
PostEffectsServer::UpdateDepthOfField()
{
    const DepthOfFieldParams& d = this->depthOfField;
    // These values come from SetDepthOfField, not from the two focus fields of curParams.
    const vector4 dof(d.focusDistance, d.focusLength, d.filterSize, 0.0f);
    if (Changed(this->written.depthOfField, this->written.dof, dof))
    {
        SetVector(this->variables[VarDofDistances], dof);
    }
    this->written.depthOfField = true;
    // the level camera's projection terms that turn a depth value into a distance
    Graphics::CameraEntity* camera = Graphics::Server::HasInstance() ? Graphics::Server::Instance()->GetCamera() : 0;
    if (camera)
    {
        const matrix44& proj = camera->GetCameraDesc().GetProjection();
        // With row vectors, a depth d = (z * P22 + P32) / (z * P23 + P33) solves to z = (d * P33 -
        // P32) / (P22 - d * P23), so these four terms are enough.
        SetVector(this->variables[VarDepthParams], vector4(proj.m[2][2], proj.m[3][2], proj.m[2][3], proj.m[3][3]));
    }
}

//------------------------------------------------------------------------------
/**
    Flags outside 0..3 are a programming fault. A render path that lacks
    the pass is data: a message, and the active pass stays.
*/
void
PostEffectsServer::SetComposeFlags(int flags)
{
    const char* passName = ComposePassName(flags);
    z_assert(0 != passName);
    // Stored before the pass is looked up, so GetComposeFlags returns the request even when the
    // pass is missing.
    this->composeFlags = flags;
    if (0 == this->renderPath || this->sectionIndex < 0)
    {
        return;
    }
    zRpSection& section = this->renderPath->GetSection(this->sectionIndex);
    const int index = section.FindPassIndex(passName);
    if (index < 0)
    {
        z_printf("Invalid render path pass name: %s!\n", Core::QuotedText(passName).Get());
        return;
    }
    // The old pass is disabled before the new one is enabled: when both are the same pass, it ends
    // up enabled.
    if (this->composePassIndex >= 0 && this->composePassIndex < section.NumPasses())
    {
        section.GetPass(this->composePassIndex).SetEnabled(false);
    }
    section.GetPass(index).SetEnabled(true);
    this->composePassIndex = index;
}

zRpPass*
PostEffectsServer::GetCurComposePass() const
{
    if (0 == this->renderPath || this->sectionIndex < 0 || this->composePassIndex < 0)
    {
        return 0;
    }
    return &this->renderPath->GetSection(this->sectionIndex).GetPass(this->composePassIndex);
}
} // namespace PostEffects
