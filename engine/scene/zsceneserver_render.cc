//------------------------------------------------------------------------------
//  zsceneserver_render.cc
//  Opening, and rendering a section of the render path: passes, unlit and
//  lit phases, the shadow pass, presenting.
//------------------------------------------------------------------------------
#include "engine/gfx2/zfogserver.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zocclusionquery.h"
#include "engine/gfx2/zrenderpath2.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/resource/zresourceserver.h"
#include "engine/scene/zlightnode.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/zsceneserver.h"
#include "engine/scene/zshapenode.h"
#include "engine/shadow2/zshadowserver2.h"

//------------------------------------------------------------------------------
zSceneServer::~zSceneServer()
{
    // The server must not be destroyed between the begin and the end of a scene.
    z_assert(!this->inBeginScene);
    if (this->isOpen)
    {
        this->Close();
    }
    // Close() only closes the render path and keeps the object for another Open(), so it is
    // deleted here, after Close() has used it.
    delete this->renderPath;
    z_assert(Singleton);
    Singleton = 0;
}

//------------------------------------------------------------------------------
bool
zSceneServer::Open()
{
    z_assert(!this->isOpen);
    if (!this->renderPath)
    {
        this->renderPath = new zRenderPath2;
    }
    // The XML is parsed first because the shader path needed for the "shaders" assign comes out of
    // it. The display and the shadow server are then opened before the render path itself.
    this->renderPath->SetFilename(this->renderPathFilename);
    if (!this->renderPath->OpenXml())
    {
        z_error("zSceneServer could not open render path file '%s'!", Core::QuotedText(this->renderPathFilename.Get()).Get());
        // A failure here leaves the display untouched and isOpen false, and the render path object
        // is kept, so Open() can be called again.
        return false;
    }
    zFileServer2::Instance()->SetAssign("shaders", this->renderPath->GetShaderPath().Get());
    zGfxServer2* gfx = zGfxServer2::Instance();
    bool displayOpened = gfx->OpenDisplay();
    z_assert(displayOpened);
    if (zShadowServer2::HasInstance())
    {
        zShadowServer2::Instance()->Open();
    }
    bool renderPathOpened = this->renderPath->Open();
    z_assert(renderPathOpened);
    this->renderPath->CloseXml();
    // The section name is checked now, so a wrong name is reported on opening and not only at the
    // first frame.
    if (-1 == this->renderPath->FindSectionIndex(this->renderSection))
    {
        z_error("zSceneServer: render path file '%s' has no section '%s'!", Core::QuotedText(this->renderPathFilename.Get()).Get(),
                Core::QuotedText(this->renderSection.Get()).Get());
    }
    this->occlusionQuery = gfx->NewOcclusionQuery();
    this->isOpen = true;
    return true;
}

//------------------------------------------------------------------------------
void
zSceneServer::Close()
{
    z_assert(this->isOpen);
    z_assert(this->occlusionQuery);
    // The query was made by the graphics server, so it is released while the display is still
    // open. The rest closes in the reverse order of Open().
    this->occlusionQuery->Release();
    this->occlusionQuery = 0;
    this->renderPath->Close();
    // The shadow server is optional and may have been closed elsewhere, so both conditions are
    // checked.
    if (zShadowServer2::HasInstance() && zShadowServer2::Instance()->IsOpen())
    {
        zShadowServer2::Instance()->Close();
    }
    zGfxServer2::Instance()->CloseDisplay();
    this->isOpen = false;
}

//------------------------------------------------------------------------------
void
zSceneServer::RenderScene()
{
    // The light regions must be ready before the section runs, because its passes read them.
    // Sorting matters to RenderSequences(), which saves shader and geometry changes, and forms
    // larger batches, when groups of one node lie next to each other.
    this->DistributeGroups();
    this->LoadNodeResources();
    this->ComputeLightRegions();
    this->SortBuckets();
    z_assert(this->renderPath);
    int sectionIndex = this->renderPath->FindSectionIndex(this->renderSection);
    if (-1 == sectionIndex)
    {
        z_error("zSceneServer: render path file '%s' has no section '%s'!", Core::QuotedText(this->renderPathFilename.Get()).Get(),
                Core::QuotedText(this->renderSection.Get()).Get());
    }
    this->RenderSection(sectionIndex);
}

//------------------------------------------------------------------------------
void
zSceneServer::RenderSection(int sectionIndex)
{
    // A missing fog server is a normal case; the null pointer simply skips the fog calls.
    zFogServer* fog = zFogServer::HasInstance() ? zFogServer::Instance() : 0;
    if (fog)
    {
        fog->SetFogParams();
    }
    zRpSection& section = this->renderPath->GetSection(sectionIndex);
    int numPasses = section.Begin();
    for (int i = 0; i < numPasses; i++)
    {
        zRpPass& pass = section.GetPass(i);
        // Disabled passes, and GUI passes while the GUI is off, are skipped before anything of
        // theirs begins.
        if (!pass.GetEnabled() || (pass.GetDrawGui() && !this->guiEnabled))
        {
            continue;
        }
        // The shadow technique is tested first, so a pass that also asks for occlusion queries is
        // treated as a shadow pass. Passes run in section order, which means that Occluded flags
        // set by a query pass affect only the passes after it.
        if (zRpPass::NoShadows != pass.GetShadowTechnique())
        {
            this->SelectShadowLights();
            this->RenderShadowPass(pass);
        }
        else if (pass.GetOcclusionQuery())
        {
            // the queries test against the depth of the target being drawn
            pass.BeginRenderTarget();
            this->RunOcclusionQueries();
            pass.EndRenderTarget();
        }
        else
        {
            int numPhases = pass.Begin();
            for (int p = 0; p < numPhases; p++)
            {
                zRpPhase& phase = pass.GetPhase(p);
                // Only the Shader light mode is drawn once per light; any other mode is drawn a
                // single time without lights.
                if (zRpPhase::Shader == phase.GetLightMode())
                {
                    this->RenderPhaseLit(phase);
                }
                else
                {
                    this->RenderPhaseUnlit(phase);
                }
            }
            pass.End();
        }
    }
    section.End();
}

//------------------------------------------------------------------------------
void
zSceneServer::DrawShapeGroup(const Group& group)
{
    zGfxServer2* gfx = zGfxServer2::Instance();
    bool scissor = group.sceneNode->HasScissorRect();
    // In a lit phase the active rectangle is the light's. It is saved and put back so that the
    // next shape is still confined to the light and not to this node's own rectangle.
    rectangle previous;
    if (scissor)
    {
        previous = gfx->GetScissorRect();
        group.sceneNode->ApplyScissorRect();
    }
    group.sceneNode->RenderGeometry(this, group.renderContext);
    if (scissor)
    {
        gfx->SetScissorRect(previous);
    }
}

//------------------------------------------------------------------------------
/**
    A run of groups of one node applies the node's shader and geometry once;
    every group sets its model transform, its fog and, where the sequence
    asks, its per-instance shader values.
*/
void
zSceneServer::ApplyShapeGroup(const Group& group, zSceneNode* prev, zRpSequence& sequence, zFogServer* fog)
{
    zShader2* shader = sequence.GetShader();
    // prev is the node drawn last in the current shader pass, or null at its start, which forces
    // the shader and geometry to be applied.
    if (group.sceneNode != prev)
    {
        group.sceneNode->ApplyShader(this, shader);
        group.sceneNode->ApplyGeometry(this);
    }
    // The transform is set even when the node repeats, since groups that share a node can stand in
    // different places.
    zGfxServer2::Instance()->SetTransform(zGfxServer2::Model, group.modelTransform);
    if (fog)
    {
        fog->SetDirFogParams();
    }
    if (sequence.GetShaderUpdatesEnabled())
    {
        group.sceneNode->RenderShader(this, shader, group.renderContext);
    }
}

//------------------------------------------------------------------------------
void
zSceneServer::RenderPhaseUnlit(zRpPhase& phase)
{
    zGfxServer2* gfx = zGfxServer2::Instance();
    zFogServer* fog = zFogServer::HasInstance() ? zFogServer::Instance() : 0;
    gfx->SetLightingMode(0);
    // The null light selects variant 0 and switches off link checks, light counting and blend
    // changes in RenderSequences().
    this->RenderSequences(phase, phase.Begin(), 0, fog);
    phase.End();
}

//------------------------------------------------------------------------------
/**
    Every light of the frame draws the phase once more, confined to its
    rectangle. The light counts start again for each lit phase, so the
    first light of every phase replaces and only the further ones add.
*/
void
zSceneServer::RenderPhaseLit(zRpPhase& phase)
{
    zGfxServer2* gfx = zGfxServer2::Instance();
    zFogServer* fog = zFogServer::HasInstance() ? zFogServer::Instance() : 0;
    gfx->SetLightingMode(1);
    // These counts decide in ApplyLightBlend() whether a group's drawing replaces or adds, so a
    // count left from an earlier lit phase would make the first light add.
    for (Group& group : this->groupArray)
    {
        group.numLights = 0;
    }
    for (const LightInfo& info : this->lightArray)
    {
        gfx->ClearLights();
        Group& lg = this->groupArray[info.groupIndex];
        z_assert(lg.sceneNode->HasLight());
        // An occluded light is skipped before phase.Begin(), so when every light is occluded, or
        // there are none, the phase is never begun.
        if (lg.renderContext->GetFlag(zRenderContext::Occluded))
        {
            continue;
        }
        lg.sceneNode->ApplyLight(this, lg.renderContext, lg.modelTransform, info.shadowMask);
        // The phase is begun and ended once per light, and its sequences are run in full each
        // time.
        int numSequences = phase.Begin();
        this->ApplyLightScissorRect(info);
        this->ApplyLightClipPlanes(info);
        this->RenderSequences(phase, numSequences, &lg, fog);
        phase.End();
    }
    // Without this reset the passes that follow would be cut to the last light's rectangle and
    // planes.
    this->ResetScissorsAndClipPlanes();
}

//------------------------------------------------------------------------------
/**
    Draws the shape buckets of a phase's sequences: unlit without a light
    group, else once more for that light (its variant, its links, counting
    the lights each group has had). Batchable groups of one node go out in
    one call; whether a group is batchable does not depend on the pass, so
    every pass computes its depth the same way.
*/
void
zSceneServer::RenderSequences(zRpPhase& phase, int numSequences, Group* light, zFogServer* fog)
{
    for (int s = 0; s < numSequences; s++)
    {
        zRpSequence& seq = phase.GetSequence(s);
        int bucketIndex = seq.GetShaderBucketIndex();
        z_assert(bucketIndex >= 0);
        const std::vector<int>& bucket = this->shapeBucket[bucketIndex];
        // An empty bucket is skipped before seq.Begin(), which keeps Begin and End paired.
        if (bucket.empty())
        {
            continue;
        }
        // Begin() receives the variant, and the technique name is read after it. A technique named
        // "tLit" is batched only if the shader also has "tLit_Batched"; a null name is treated as
        // empty text.
        int numShaderPasses = seq.Begin(light ? this->LightVariant(*light) : 0);
        const char* technique = seq.GetShader()->GetTechnique();
        const bool batchedTechnique =
            seq.GetShader()->HasTechnique((zString(technique ? technique : "") + "_Batched").Get());
        for (int sp = 0; sp < numShaderPasses; sp++)
        {
            seq.BeginPass(sp);
            // Starting from null makes every shader pass apply its first node again, even if the
            // pass before ended with the same one.
            zSceneNode* prev = 0;
            for (int index : bucket)
            {
                Group& group = this->groupArray[index];
                z_assert(group.renderContext->GetFlag(zRenderContext::ShapeVisible));
                // Occluded shapes are dropped in both modes, while links are only checked when
                // there is a light and obeyLightLinks is on.
                if (group.renderContext->GetFlag(zRenderContext::Occluded) ||
                    (light && this->obeyLightLinks && !this->IsLinkedToLight(group, *light)))
                {
                    continue;
                }
                if (batchedTechnique && this->IsBatchable(group, seq.GetShader()))
                {
                    if (!this->batchGroups.empty())
                    {
                        const Group& first = this->groupArray[this->batchGroups.front()];
                        // A batch shares one node and one blend state. Groups with 1 and 3 lights
                        // so far can go together because both add, but a group with 0 needs the
                        // first-light blend and starts a new batch.
                        if (first.sceneNode != group.sceneNode || (0 == first.numLights) != (0 == group.numLights))
                        {
                            prev = this->DrawBatch(prev, seq, light, fog);
                        }
                    }
                    // The group is only queued here; prev stays as it is until the batch is really
                    // drawn.
                    this->batchGroups.push_back(index);
                    continue;
                }
                // The waiting batch goes out first, which keeps the bucket's order and lets prev
                // name the node whose shader and geometry are now set.
                prev = this->DrawBatch(prev, seq, light, fog);
                this->ApplyShapeGroup(group, prev, seq, fog);
                if (light)
                {
                    // RenderLight() runs after the shape's shader and model transform are set and
                    // before the draw call.
                    light->sceneNode->RenderLight(this, light->renderContext, light->modelTransform);
                    this->DrawLitShapeGroup(group, seq);
                }
                else
                {
                    this->DrawShapeGroup(group);
                }
                prev = group.sceneNode;
            }
            // Groups still queued must be drawn before EndPass(). The queue is a member, so
            // leftovers would otherwise turn up in the next pass under another shader state.
            this->DrawBatch(prev, seq, light, fog);
            seq.EndPass();
        }
        seq.End();
    }
}

//------------------------------------------------------------------------------
bool
zSceneServer::IsBatchable(const Group& group, zShader2* shader) const
{
    const matrix44& m = group.modelTransform;
    // The class must match exactly; a derived node may draw differently and is sent out singly.
    // The last matrix column must be (0, 0, 0, 1), so a transform with a projective part is never
    // batched.
    if (group.sceneNode->GetClass() != this->shapeNodeClass ||
        !((zShapeNode*)group.sceneNode)->CanDrawBatched(group.renderContext) || 0.0f != m.m[0][3] ||
        0.0f != m.m[1][3] || 0.0f != m.m[2][3] || 1.0f != m.m[3][3])
    {
        return false;
    }
    const zShaderParams& overrides = group.renderContext->GetShaderOverrides();
    for (int i = 0; i < overrides.GetNumValidParams(); i++)
    {
        // A batch takes its shader values from its first group, so an override that this shader
        // reads rules the group out. Overrides the shader does not use are harmless.
        if (shader->IsParameterUsed(overrides.GetParamByIndex(i)))
        {
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
zSceneNode*
zSceneServer::DrawBatch(zSceneNode* prev, zRpSequence& sequence, Group* light, zFogServer* fog)
{
    // With nothing queued prev is returned unchanged, so callers can flush at any point without a
    // test of their own.
    if (this->batchGroups.empty())
    {
        return prev;
    }
    // This refers to the entry in groupArray and not to the queue, so it is still valid for the
    // return value after batchGroups is cleared.
    Group& first = this->groupArray[this->batchGroups.front()];
    // the groups differ only in their transforms: the first one's shader values serve all
    this->ApplyShapeGroup(first, prev, sequence, fog);
    this->batchModels.clear();
    for (int index : this->batchGroups)
    {
        this->batchModels.push_back(this->groupArray[index].modelTransform);
    }
    if (light)
    {
        light->sceneNode->RenderLight(this, light->renderContext, light->modelTransform);
        // One blend state covers the whole batch, which is correct because RenderSequences() never
        // mixes groups with and without earlier lights. The counts go up only afterwards.
        this->ApplyLightBlend(first, sequence);
        for (int index : this->batchGroups)
        {
            this->groupArray[index].numLights++;
        }
    }
    zGfxServer2::Instance()->DrawIndexedBatched(zGfxServer2::TriangleList, this->batchModels.data(),
                                                (int)this->batchModels.size());
    // The queue must be empty on return, or the same groups would be drawn again at the next
    // flush.
    this->batchGroups.clear();
    return first.sceneNode;
}

//------------------------------------------------------------------------------
void
zSceneServer::ApplyLightBlend(Group& group, zRpSequence& sequence)
{
    zShader2* shader = sequence.GetShader();
    // A count of 0 means this is the group's first light in the phase, and the sequence decides
    // whether blending is on. For every further light blending is forced on, so that it adds to
    // what is there.
    if (0 == group.numLights)
    {
        shader->SetBool(zShaderState::AlphaBlendEnable, sequence.GetFirstLightAlphaEnabled());
        shader->SetInt(zShaderState::AlphaDstBlend, 6);
    }
    else
    {
        shader->SetBool(zShaderState::AlphaBlendEnable, true);
        shader->SetInt(zShaderState::AlphaDstBlend, 2);
    }
    // The shader pass has already begun, so the changed states reach the device only through this
    // commit.
    shader->CommitChanges();
}

//------------------------------------------------------------------------------
void
zSceneServer::DrawLitShapeGroup(Group& group, zRpSequence& sequence)
{
    this->ApplyLightBlend(group, sequence);
    // The count must go up after the blend is chosen; the other way round, the first light would
    // be blended like a further one.
    group.numLights++;
    this->DrawShapeGroup(group);
}

//------------------------------------------------------------------------------
void
zSceneServer::RenderShadowPass(zRpPass& pass)
{
    zGfxServer2* gfx = zGfxServer2::Instance();
    // Without the multi-light technique only the first entry of shadowLightArray casts shadows,
    // even if up to MaxShadowLights were chosen.
    int maxLights = 1;
    bool multiLight = (zRpPass::MultiLight == pass.GetShadowTechnique());
    if (multiLight)
    {
        maxLights = MaxShadowLights;
        zTexture2* renderTarget = (zTexture2*)zResourceServer::Instance()->FindResource(
            pass.GetRenderTargetName().Get(), zResource::Texture);
        z_assert(renderTarget);
        gfx->SetRenderTarget(renderTarget);
    }
    else
    {
        // the volumes mark the stencil of the target the section draws into
        pass.BeginRenderTarget();
    }
    gfx->SetLightingMode(0);
    gfx->SetHint(zGfxServer2::MvpOnly, true);
    // The shadow projection replaces the normal one for the whole pass. No path returns early, so
    // the pop at the end always matches this push.
    gfx->PushTransform(zGfxServer2::Projection, gfx->GetTransform(zGfxServer2::ShadowProjection));
    if (multiLight)
    {
        // The clear happens even when no light or caster follows, so the target never keeps the
        // shadows of an earlier frame.
        gfx->Clear(zGfxServer2::ColorBuffer, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    }
    int count = (int)this->shadowLightArray.size();
    count = (count < maxLights) ? count : maxLights;
    zShadowServer2* shadowServer = zShadowServer2::HasInstance() ? zShadowServer2::Instance() : 0;
    // BeginScene() stands last in the condition: it is called only when there is something to
    // draw, and EndScene() is reached only if it succeeded.
    if (shadowServer && !this->shadowLightArray.empty() && !this->shadowArray.empty() && shadowServer->BeginScene())
    {
        for (int i = 0; i < count; i++)
        {
            const LightInfo& info = this->shadowLightArray[i];
            Group& lg = this->groupArray[info.groupIndex];
            // The choice of shadow lights can be older than the latest occlusion pass, so the flag
            // is checked again here.
            if (lg.renderContext->GetFlag(zRenderContext::Occluded))
            {
                continue;
            }
            zLightNode* lightNode = this->LightNodeOf(info);
            z_assert(lightNode->GetCastShadows());
            const zLight& light = lightNode->ApplyLight(this, lg.renderContext, lg.modelTransform, info.shadowMask);
            lightNode->RenderLight(this, lg.renderContext, lg.modelTransform);
            shadowServer->BeginLight(light);
            // The volumes are drawn only inside the light's screen rectangle, the same one its lit
            // phases use.
            this->ApplyLightScissorRect(info);
            for (int index : this->shadowArray)
            {
                const Group& group = this->groupArray[index];
                z_assert(group.renderContext->GetFlag(zRenderContext::ShadowVisible));
                // The link test follows the same rule as in RenderSequences(), so an object casts
                // no shadow from a light that does not light it.
                if (!group.renderContext->GetFlag(zRenderContext::Occluded) &&
                    (!this->obeyLightLinks || this->IsLinkedToLight(group, lg)))
                {
                    group.sceneNode->RenderShadow(this, group.renderContext, group.modelTransform);
                }
            }
            shadowServer->EndLight();
            if (multiLight)
            {
                // Each light is written into the shared target before the next one begins. The
                // mask carries its intensity in a channel of its own, so up to four lights can be
                // told apart there.
                this->AccumulateShadowLight(pass, info.shadowMask);
            }
        }
        shadowServer->EndScene();
    }
    if (multiLight)
    {
        // The two branches undo what was set at the top: the multi-light path set its target
        // directly, while the other went through the pass.
        gfx->SetRenderTarget(0);
    }
    else
    {
        pass.EndRenderTarget();
    }
    gfx->PopTransform(zGfxServer2::Projection);
    gfx->SetHint(zGfxServer2::MvpOnly, false);
}

//------------------------------------------------------------------------------
void
zSceneServer::AccumulateShadowLight(zRpPass& pass, const vector4& shadowMask)
{
    zShader2* shader = pass.GetShader();
    // A pass without a shader accumulates nothing, and its target stays as cleared.
    if (!shader)
    {
        return;
    }
    shader->SetVector4(zShaderState::ShadowIndex, shadowMask);
    zGfxServer2::Instance()->SetShader(shader);
    shader->Begin(true);
    shader->BeginPass(0);
    pass.DrawFullscreenQuad();
    shader->EndPass();
    shader->End();
}

//------------------------------------------------------------------------------
void
zSceneServer::PresentScene()
{
    zGfxServer2* gfx = zGfxServer2::Instance();
    // The debug shapes are drawn after all passes, on top of the picture, and still before
    // EndScene(). Any mode other than DebugOff brings them up, including DebugNoShapes.
    if (DebugOff != this->renderDebug)
    {
        this->DrawLightRectangles();
        this->DrawNodeDebug();
    }
    gfx->FrameHook();
    gfx->DrawTextBuffer();
    // The order is fixed: drawing ends with EndScene(), then the picture is presented, and
    // EndFrame() comes last.
    gfx->EndScene();
    gfx->PresentScene();
    gfx->EndFrame();
}
