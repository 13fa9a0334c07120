//------------------------------------------------------------------------------
//  zshadowskinshapenode.cc
//------------------------------------------------------------------------------
#include "engine/character/zshadowskinshapenode.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/shadow2/zshadowserver2.h"
#include "engine/shadow2/zskinnedshadowcaster2.h"

// Draws the stencil shadow of a skinned mesh through a caster obtained from the shadow server.
// LoadResources fetches the caster and UnloadResources gives it back; in between, RenderShadow and
// RenderDebug both call Animate first, which passes this node to the skin animator as receiver.
// The skeleton comes back through SetCharSkeleton and goes straight to the caster, so the caster
// is posed before it is drawn. Without a caster the render methods do nothing.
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
    // A virtual call made in a destructor resolves to this class, so this runs the UnloadResources
    // below and releases a caster that is still held.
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
        // A second call while a caster is held returns true and loads nothing new; with no caster
        // and no shadow server the result is false.
        return this->shadowCaster.isvalid();
    }
    zShadowCaster2* caster = zShadowServer2::Instance()->LoadShadowCaster(zShadowServer2::SkinnedCaster,
                                                                          this->meshName, 0, this->GetName());
    zSkinnedShadowCaster2* skinned = dynamic_cast<zSkinnedShadowCaster2*>(caster);
    if (!skinned)
    {
        // The cast gives null both for a failed load and for a caster of another type. In the
        // second case the caster exists and has to be released here, because no member keeps it.
        if (caster) caster->Release();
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
    // A null skeleton is ignored, so the caster keeps whatever it was given before.
    if (skeleton && this->shadowCaster.isvalid())
    {
        this->shadowCaster->SetCharSkeleton(skeleton);
    }
}

//------------------------------------------------------------------------------
void
zShadowSkinShapeNode::Animate(zRenderContext* renderContext)
{
    zSkinAnimator::AnimateThrough(this->skinAnimatorPath, this, renderContext);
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
    zShadowServer2* shadow = zShadowServer2::Instance();
    // The distance test comes before Animate so that a distant node does not pay for evaluating
    // its skeleton.
    if (shadow->IsWithinShadowDistance(modelMatrix))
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
