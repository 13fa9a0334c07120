//------------------------------------------------------------------------------
//  zshadownode.cc
//------------------------------------------------------------------------------
#include "engine/scene/zshadownode.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/shadow2/zshadowcaster2.h"
#include "engine/shadow2/zshadowserver2.h"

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
    if (this->shadowCaster.isvalid() || !zShadowServer2::HasInstance())
    {
        return this->shadowCaster.isvalid();
    }
    zShadowCaster2* caster = zShadowServer2::Instance()->NewShadowCaster(zShadowServer2::StaticCaster, "");
    if (!caster || caster->IsLoaded())
    {
        // a fresh caster is expected; a shared loaded one is not ours to configure
        z_printf("zShadowNode: no fresh shadow caster for '%s'\n", this->GetName());
        if (caster) caster->Release();
        return false;
    }
    caster->SetMeshGroupIndex(this->groupIndex);
    caster->SetFilename(this->meshName);
    if (!caster->Load())
    {
        z_printf("zShadowNode: could not load shadow mesh '%s' of '%s'\n", this->meshName.Get(), this->GetName());
        caster->Release();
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
    const vector3 camera = zGfxServer2::Instance()->GetTransform(zGfxServer2::InvView).pos_component();
    const float dist = (camera - modelMatrix.pos_component()).len();
    zShadowServer2* shadow = zShadowServer2::Instance();
    if (shadow->GetMaxShadowDistance() > dist)
    {
        shadow->RenderShadowCaster(this->shadowCaster.get(), modelMatrix);
    }
    return true;
}
