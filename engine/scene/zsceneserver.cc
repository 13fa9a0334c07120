//------------------------------------------------------------------------------
//  zsceneserver.cc
//  Frame bracket, groups, distribution into buckets and their sorting.
//------------------------------------------------------------------------------
#include "engine/scene/zsceneserver.h"
#include <algorithm>
#include <cstring>
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zrenderpath2.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/particle/zparticleserver2.h"
#include "engine/scene/zlightnode.h"
#include "engine/scene/zmaterialnode.h"
#include "engine/scene/zshapenode.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/zscenenode.h"

void zsceneserver_cmds(zClass* cl);
zImplementClass("zsceneserver", zSceneServer, "zroot", [](zClass* cl) {
    cl->SetSingleInstance(&zSceneServer::HasInstance);
    zsceneserver_cmds(cl);
})

zSceneServer* zSceneServer::Singleton = 0;

//------------------------------------------------------------------------------
zSceneServer::zSceneServer() :
    lightNodeClass(0),
    shapeNodeClass(0),
    isOpen(false),
    inBeginScene(false),
    obeyLightLinks(false),
    clipPlaneFencing(true),
    occlusionCulling(true),
    guiEnabled(true),
    perfGuiEnabled(false),
    renderMaterialComplexity(false),
    renderDebug(DebugOff),
    stackDepth(0),
    drawOrder(0),
    renderPath(0),
    renderSection("default"),
    occlusionQuery(0)
{
    z_assert(0 == Singleton);
    Singleton = this;
    this->lightNodeClass = zKernelServer::Instance()->FindClass("zlightnode");
    this->shapeNodeClass = zKernelServer::Instance()->FindClass("zshapenode");
    memset(this->groupStack, 0, sizeof(this->groupStack));
    for (std::vector<int>& bucket : this->shapeBucket)
    {
        bucket.reserve(64);
    }
}

//------------------------------------------------------------------------------
zSceneServer*
zSceneServer::Instance()
{
    z_assert(Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
void
zSceneServer::BeginGroups()
{
    this->stackDepth = 0;
    this->drawOrder = 0;
    memset(this->groupStack, 0, sizeof(this->groupStack));
    this->groupArray.clear();
    this->rootArray.clear();
}

//------------------------------------------------------------------------------
bool
zSceneServer::BeginScene(const matrix44& viewer)
{
    z_assert(this->isOpen);
    z_assert(!this->inBeginScene);
    this->BeginGroups();
    matrix44 view = viewer;
    view.invert_simple();
    zGfxServer2* gfx = zGfxServer2::Instance();
    gfx->SetTransform(zGfxServer2::View, view);
    this->inBeginScene = gfx->BeginFrame();
    if (this->inBeginScene)
    {
        gfx->BeginScene();
        // particle nodes write their vertices while they are attached
        if (zParticleServer2::HasInstance())
        {
            zParticleServer2::Instance()->BeginScene();
        }
    }
    return this->inBeginScene;
}

//------------------------------------------------------------------------------
void
zSceneServer::Attach(zRenderContext* renderContext)
{
    z_assert(renderContext);
    zSceneNode* rootNode = renderContext->GetRootNode();
    z_assert(rootNode);
    this->rootArray.push_back((int)this->groupArray.size());
    renderContext->SetFlag(zRenderContext::Occluded, false);
    rootNode->Attach(this, renderContext);
    if (this->rootArray.back() == (int)this->groupArray.size())
    {
        // the hierarchy made no group (inactive root): no entry is left
        // that would name the next context's first group
        this->rootArray.pop_back();
    }
}

//------------------------------------------------------------------------------
void
zSceneServer::EndScene()
{
    z_assert(0 == this->stackDepth);
    this->inBeginScene = false;
    if (zParticleServer2::HasInstance())
    {
        zParticleServer2::Instance()->EndScene();
    }
}

//------------------------------------------------------------------------------
bool
zSceneServer::BeginGroup(zSceneNode* sceneNode, zRenderContext* renderContext)
{
    z_assert(sceneNode);
    z_assert(renderContext);
    z_assert(this->stackDepth < MaxHierarchyDepth);
    Group group;
    group.renderContext = renderContext;
    group.sceneNode = sceneNode;
    group.drawOrder = this->drawOrder;
    if (this->stackDepth > 0)
    {
        group.parentIndex = this->groupStack[this->stackDepth - 1];
        group.rootIndex = this->rootArray.empty() ? -1 : this->rootArray.back();
    }
    int index = (int)this->groupArray.size();
    renderContext->SetSceneGroupIndex(index);
    this->groupArray.push_back(group);
    this->groupStack[this->stackDepth++] = index;
    matrix44 parent = (group.parentIndex < 0) ? renderContext->GetTransform()
                                              : this->groupArray[group.parentIndex].modelTransform;
    return sceneNode->RenderTransform(this, renderContext, parent);
}

//------------------------------------------------------------------------------
void
zSceneServer::EndGroup()
{
    z_assert(this->stackDepth > 0);
    this->stackDepth--;
}

//------------------------------------------------------------------------------
void
zSceneServer::SetModelTransform(const matrix44& m)
{
    z_assert(!this->groupArray.empty());
    this->groupArray.back().modelTransform = m;
}

//------------------------------------------------------------------------------
int
zSceneServer::FindShaderBucket(const char* name)
{
    if (!this->renderPath)
    {
        return -1;
    }
    int index = this->renderPath->FindShaderIndex(name);
    return (-1 == index) ? -1 : this->renderPath->GetShader(index).GetBucketIndex();
}

//------------------------------------------------------------------------------
void
zSceneServer::DistributeGroups()
{
    for (std::vector<int>& bucket : this->shapeBucket)
    {
        bucket.clear();
    }
    this->lightArray.clear();
    this->shadowLightArray.clear();
    this->shadowArray.clear();
    for (int i = 0; i < (int)this->groupArray.size(); i++)
    {
        Group& group = this->groupArray[i];
        z_assert(group.sceneNode);
        zRenderContext* ctx = group.renderContext;
        if (group.sceneNode->HasGeometry() && ctx->GetFlag(zRenderContext::ShapeVisible))
        {
            int bucketIndex = ctx->ShaderBucketOverride();
            if (-1 == bucketIndex && group.sceneNode->HasShader())
            {
                bucketIndex = ((zMaterialNode*)group.sceneNode)->GetShaderBucket();
            }
            if (-1 != bucketIndex)
            {
                z_assert((bucketIndex >= 0) && (bucketIndex < NumBuckets));
                this->shapeBucket[bucketIndex].push_back(i);
                group.meshKey =
                    group.sceneNode->IsA(this->shapeNodeClass) ? ((zShapeNode*)group.sceneNode)->GetLoadedMesh() : 0;
                if (-1 != group.rootIndex)
                {
                    this->groupArray[group.rootIndex].numShapes++;
                }
            }
        }
        if (group.sceneNode->HasLight())
        {
            z_assert(group.sceneNode->IsA(this->lightNodeClass));
            ctx->SetSceneLightIndex((int)this->lightArray.size());
            LightInfo info;
            info.groupIndex = i;
            this->lightArray.push_back(info);
        }
        if (group.sceneNode->HasShadow() && ctx->GetFlag(zRenderContext::ShadowVisible))
        {
            this->shadowArray.push_back(i);
        }
    }
}

//------------------------------------------------------------------------------
void
zSceneServer::LoadNodeResources()
{
    for (Group& group : this->groupArray)
    {
        if (!group.sceneNode->AreResourcesValid())
        {
            group.sceneNode->LoadResources();
        }
    }
}

//------------------------------------------------------------------------------
/**
    Lower draw order first, then lower render priority; nodes of one mesh together, so that the
    mesh is bound once; the groups of one node together; within a node the
    farther instance first. The order is strict, as std::sort needs it.
*/
void
zSceneServer::SortBuckets()
{
    vector3 viewerPos = zGfxServer2::Instance()->GetTransform(zGfxServer2::InvView).pos_component();
    const std::vector<Group>& groups = this->groupArray;
    // squared viewer distance; a strict order also for broken (NaN) positions
    auto dist2 = [&](const Group& g) {
        vector3 d = viewerPos - g.modelTransform.pos_component();
        float r = d % d;
        return (r == r) ? r : 0.0f;
    };
    auto less = [&](int ia, int ib) {
        const Group& a = groups[ia];
        const Group& b = groups[ib];
        if (a.drawOrder != b.drawOrder)
        {
            return a.drawOrder < b.drawOrder;
        }
        int pa = a.sceneNode->GetRenderPri();
        int pb = b.sceneNode->GetRenderPri();
        if (pa != pb)
        {
            return pa < pb;
        }
        if (a.meshKey != b.meshKey)
        {
            return a.meshKey < b.meshKey;
        }
        if (a.sceneNode != b.sceneNode)
        {
            return a.sceneNode < b.sceneNode;
        }
        return dist2(a) > dist2(b);
    };
    for (std::vector<int>& bucket : this->shapeBucket)
    {
        if (bucket.size() > 1)
        {
            std::sort(bucket.begin(), bucket.end(), less);
        }
    }
}
