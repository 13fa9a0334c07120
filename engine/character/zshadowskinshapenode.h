#pragma once
//------------------------------------------------------------------------------
/**
    @class zShadowSkinShapeNode

    A transform node that casts the stencil shadow of a skinned mesh
    (kernel class "zshadowskinshapenode"). LoadResources gets a skinned
    shadow caster of its own from the shadow server, always for mesh group
    0; before each shadow is drawn the node's skin animator hands it the
    character's skeleton, which the caster skins the shadow mesh with.
    Nodes at the shadow server's distance or farther from the camera cast
    nothing.
*/
#include "engine/anim2/zskinanimator.h"
#include "engine/kernel/zref.h"
#include "engine/scene/ztransformnode.h"

class zSkinnedShadowCaster2;

class zShadowSkinShapeNode : public zTransformNode, public zCharSkeletonReceiver
{
public:
    zShadowSkinShapeNode();
    /// the transform commands, then always mesh and skin animator
    bool SaveCmds(zPersistServer* ps) override;
    /// false when the caster cannot be made or loaded; no caster is kept then
    bool LoadResources() override;
    void UnloadResources() override;
    bool HasShadow() const override { return true; }
    /// animates, then draws the caster's volume for the current shadow light
    bool RenderShadow(zSceneServer* sceneServer, zRenderContext* renderContext, const matrix44& modelMatrix) override;
    /// the skinned shadow mesh as a debug shape
    void RenderDebug(zSceneServer* sceneServer, zRenderContext* renderContext, const matrix44& modelMatrix) override;
    /// called by the skin animator: passed on to the caster
    void SetCharSkeleton(const zCharSkeleton* skeleton) override;

    /// the shadow mesh file
    void SetMesh(const char* name) { this->meshName = name ? name : ""; }
    const char* GetMesh() const { return this->meshName.Get(); }
    /// path of the skin animator, relative to this node
    void SetSkinAnimator(const char* path) { this->skinAnimatorPath = path ? path : ""; }
    const char* GetSkinAnimator() const { return this->skinAnimatorPath.Get(); }
    /// the loaded caster, or null
    zSkinnedShadowCaster2* GetShadowCaster() const { return this->shadowCaster.get_unsafe(); }

protected:
    ~zShadowSkinShapeNode() override;
    /// lets the skin animator hand over the render context's skeleton
    void Animate(zRenderContext* renderContext);

    zString meshName;
    zString skinAnimatorPath;
    zRef<zSkinnedShadowCaster2> shadowCaster;
};
