//------------------------------------------------------------------------------
//  zshadowskinshapenode.cc
//------------------------------------------------------------------------------
#include "engine/character/zshadowskinshapenode.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/shadow2/zshadowserver2.h"
#include "engine/shadow2/zskinnedshadowcaster2.h"

void zshadowskinshapenode_cmds(zClass* cl);
zImplementClass("zshadowskinshapenode", zShadowSkinShapeNode, "ztransformnode", zshadowskinshapenode_cmds)

//------------------------------------------------------------------------------
zShadowSkinShapeNode::zShadowSkinShapeNode() :
    meshName(""),
    skinAnimatorPath("")
{
}

//------------------------------------------------------------------------------
zShadowSkinShapeNode::~zShadowSkinShapeNode()
{
    if (this->shadowCaster.isvalid())
    {
        this->UnloadResources();
    }
}

//------------------------------------------------------------------------------
bool
zShadowSkinShapeNode::LoadResources()
{
    if (!zTransformNode::LoadResources())
    {
        return false;
    }
    if (this->shadowCaster.isvalid() || !zShadowServer2::HasInstance())
    {
        return this->shadowCaster.isvalid();
    }
    zShadowCaster2* caster = zShadowServer2::Instance()->NewShadowCaster(zShadowServer2::SkinnedCaster, "");
    zSkinnedShadowCaster2* skinned = dynamic_cast<zSkinnedShadowCaster2*>(caster);
    if (!skinned || skinned->IsLoaded())
    {
        // a fresh caster is expected; a shared loaded one is not ours to configure
        z_printf("zShadowSkinShapeNode: no fresh skinned shadow caster for '%s'\n", this->GetName());
        if (caster) caster->Release();
        return false;
    }
    skinned->SetMeshGroupIndex(0);
    skinned->SetFilename(this->meshName);
    if (!skinned->Load())
    {
        z_printf("zShadowSkinShapeNode: could not load shadow mesh '%s' of '%s'\n", this->meshName.Get(),
                 this->GetName());
        skinned->Release();
        return false;
    }
    this->shadowCaster = skinned;
    return true;
}

//------------------------------------------------------------------------------
void
zShadowSkinShapeNode::UnloadResources()
{
    if (this->shadowCaster.isvalid())
    {
        this->shadowCaster->Release();
        this->shadowCaster.invalidate();
    }
    zTransformNode::UnloadResources();
}

//------------------------------------------------------------------------------
void
zShadowSkinShapeNode::SetCharSkeleton(const zCharSkeleton* skeleton)
{
    if (skeleton && this->shadowCaster.isvalid())
    {
        this->shadowCaster->SetCharSkeleton(skeleton);
    }
}

//------------------------------------------------------------------------------
void
zShadowSkinShapeNode::Animate(zRenderContext* renderContext)
{
    if (this->skinAnimatorPath.IsEmpty())
    {
        return;
    }
    zKernelServer* ks = zKernelServer::Instance();
    ks->PushCwd(this);
    zSkinAnimator* animator = dynamic_cast<zSkinAnimator*>(ks->Lookup(this->skinAnimatorPath.Get()));
    ks->PopCwd();
    if (animator)
    {
        animator->Animate(this, renderContext);
    }
}

//------------------------------------------------------------------------------
bool
zShadowSkinShapeNode::RenderShadow(zSceneServer*, zRenderContext* renderContext, const matrix44& modelMatrix)
{
    z_assert(renderContext);
    if (!this->shadowCaster.isvalid() || !zShadowServer2::HasInstance())
    {
        return true;
    }
    const vector3 camera = zGfxServer2::Instance()->GetTransform(zGfxServer2::InvView).pos_component();
    const float dist = (camera - modelMatrix.pos_component()).len();
    zShadowServer2* shadow = zShadowServer2::Instance();
    if (shadow->GetMaxShadowDistance() > dist)
    {
        this->Animate(renderContext);
        shadow->RenderShadowCaster(this->shadowCaster.get(), modelMatrix);
    }
    return true;
}

//------------------------------------------------------------------------------
void
zShadowSkinShapeNode::RenderDebug(zSceneServer*, zRenderContext* renderContext, const matrix44& modelMatrix)
{
    z_assert(renderContext);
    if (!this->shadowCaster.isvalid())
    {
        return;
    }
    this->Animate(renderContext);
    this->shadowCaster->RenderDebug(modelMatrix);
}
