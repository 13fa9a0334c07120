//------------------------------------------------------------------------------
//  zsceneserver.cc
//------------------------------------------------------------------------------
#include "engine/scene/zsceneserver.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/zscenenode.h"
#include <cstring>

zImplementClass("zsceneserver", zSceneServer, "zroot",
                [](zClass* cl) { cl->SetSingleInstance(&zSceneServer::HasInstance); })

zSceneServer* zSceneServer::Singleton = 0;

//------------------------------------------------------------------------------
zSceneServer::zSceneServer() :
    stackDepth(0)
{
    z_assert(0 == Singleton);
    Singleton = this;
    memset(this->groupStack, 0, sizeof(this->groupStack));
}

//------------------------------------------------------------------------------
zSceneServer::~zSceneServer()
{
    z_assert(Singleton);
    Singleton = 0;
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
    memset(this->groupStack, 0, sizeof(this->groupStack));
    this->groupArray.clear();
    this->rootArray.clear();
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
zSceneServer::FindShaderBucket(const char*)
{
    return -1;
}
