#pragma once
//------------------------------------------------------------------------------
/**
    @class zShadowNode

    A transform node that casts the stencil shadow of one group of a rigid
    mesh. LoadResources gets a static shadow caster of its own from the
    shadow server; the scene server's shadow pass calls RenderShadow once
    per shadow light. Nodes at the shadow server's distance or farther
    from the camera cast nothing.
*/
#include "engine/kernel/zref.h"
#include "engine/scene/ztransformnode.h"

class zShadowCaster2;

class zShadowNode : public zTransformNode
{
public:
    zShadowNode();
    /// the transform commands, then always mesh and group index
    bool SaveCmds(zPersistServer* ps) override;
    /// false when the caster cannot be made or loaded; no caster is kept then
    bool LoadResources() override;
    void UnloadResources() override;
    bool HasShadow() const override { return true; }
    /// draws the caster's volume for the current shadow light; nothing without a caster
    bool RenderShadow(zSceneServer* sceneServer, zRenderContext* renderContext, const matrix44& modelMatrix) override;

    /// the shadow mesh file
    void SetMesh(const char* name) { this->meshName = name ? name : ""; }
    const char* GetMesh() const { return this->meshName.Get(); }
    void SetGroupIndex(int i) { this->groupIndex = i; }
    int GetGroupIndex() const { return this->groupIndex; }
    /// the loaded caster, or null
    zShadowCaster2* GetShadowCaster() const { return this->shadowCaster.get_unsafe(); }

protected:
    ~zShadowNode() override;

    zString meshName;
    int groupIndex;
    zRef<zShadowCaster2> shadowCaster;
};
