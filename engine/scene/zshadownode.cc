//------------------------------------------------------------------------------
//  zshadownode.cc
//------------------------------------------------------------------------------
#include "engine/scene/zshadownode.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/shadow2/zshadowcaster2.h"
#include "engine/shadow2/zshadowserver2.h"

// Holds one shadow caster per node between LoadResources and UnloadResources and hands it to the
// shadow server when RenderShadow is called. Mesh name and group index are read only while
// loading, so a change made later shows after an unload and a new load. A failed load is reported
// as false, while having nothing to draw counts as success.
void zshadownode_cmds(zClass* cl);
zImplementClass("zshadownode", zShadowNode, "ztransformnode", zshadownode_cmds)

//------------------------------------------------------------------------------
zShadowNode::zShadowNode() :
    meshName(""),
    groupIndex(0)
{
}

//------------------------------------------------------------------------------
zShadowNode::~zShadowNode()
{
    if (this->shadowCaster.isvalid())
    {
        this->UnloadResources();
    }
}

//------------------------------------------------------------------------------
bool
zShadowNode::LoadResources()
{
    if (!zTransformNode::LoadResources())
    {
        return false;
    }
    // A second load keeps the caster already held and reports true; with neither a caster nor a
    // shadow server the result is false.
    if (this->shadowCaster.isvalid() || !zShadowServer2::HasInstance())
    {
        return this->shadowCaster.isvalid();
    }
    zShadowCaster2* caster = zShadowServer2::Instance()->LoadShadowCaster(zShadowServer2::StaticCaster,
                                                                          this->meshName, this->groupIndex,
                                                                          this->GetName());
    if (!caster)
    {
        return false;
    }
    this->shadowCaster = caster;
    return true;
}

//------------------------------------------------------------------------------
void
zShadowNode::UnloadResources()
{
    if (this->shadowCaster.isvalid())
    {
        // Gives back the node's reference before forgetting the pointer; the invalid ref then
        // makes a repeated unload, or the destructor, skip the release.
        this->shadowCaster->Release();
        this->shadowCaster.invalidate();
    }
    zTransformNode::UnloadResources();
}

//------------------------------------------------------------------------------
bool
zShadowNode::RenderShadow(zSceneServer*, zRenderContext*, const matrix44& modelMatrix)
{
    if (!this->shadowCaster.isvalid() || !zShadowServer2::HasInstance())
    {
        return true;
    }
    zShadowServer2* shadow = zShadowServer2::Instance();
    if (shadow->IsWithinShadowDistance(modelMatrix))
    {
        shadow->RenderShadowCaster(this->shadowCaster.get(), modelMatrix);
    }
    return true;
}
