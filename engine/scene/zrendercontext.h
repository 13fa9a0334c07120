#pragma once
//------------------------------------------------------------------------------
/**
    @class zRenderContext

    The per-instance half of the scene graph: where one shown instance of a
    shared scene-node hierarchy is, its variables, light links, shader
    overrides and visibility flags. A plain value embedded in its owner,
    refreshed by the owner every frame before it is attached to the scene
    server.
*/
#include <vector>
#include "engine/gfx2/zshaderparams.h"
#include "engine/kernel/zref.h"
#include "engine/mathlib/bbox3.h"
#include "engine/mathlib/matrix44.h"
#include "engine/variable/zvariablecontext.h"

class zSceneNode;
class zInstanceBuffer;

class zRenderContext
{
public:
    enum Flag
    {
        ShapeVisible = (1 << 0),
        ShadowVisible = (1 << 1),
        /// set by the occlusion pass, cleared by each Attach
        Occluded = (1 << 2),
        CastShadows = (1 << 3),
        DoOcclusionQuery = (1 << 4),
    };

    zRenderContext();
    ~zRenderContext();

    void SetFrameId(int id) { this->frameId = id; }
    int GetFrameId() const { return this->frameId; }
    bool GetFlag(Flag f) const { return 0 != (this->flags & f); }
    void SetFlag(Flag f, bool on);
    int GetFlags() const { return this->flags; }
    void SetTransform(const matrix44& m) { this->transform = m; }
    const matrix44& GetTransform() const { return this->transform; }
    void SetGlobalBox(const bbox3& b) { this->globalBox = b; }
    const bbox3& GetGlobalBox() const { return this->globalBox; }
    /// the root of the instantiated hierarchy; must not be null
    void SetRootNode(zSceneNode* node);
    /// fatal when no root node is set (or it died)
    zSceneNode* GetRootNode() const { return this->rootNode.get(); }
    bool HasRootNode() const { return this->rootNode.isvalid(); }
    void ClearLinks() { this->links.clear(); }
    /// links a light's context; must not be null
    void AddLink(zRenderContext* link);
    int GetNumLinks() const { return (int)this->links.size(); }
    zRenderContext* GetLinkAt(int index) const;
    /// the variable with the handle, or null
    zVariable* GetVariable(zVariable::Handle h) const { return this->variables.GetVariable(h); }
    /// adds or overwrites the variable of the same handle
    void SetVariable(const zVariable& var) { this->variables.SetVariable(var); }
    zVariableContext& GetVariableContext() { return this->variables; }
    /// per-instance shader arguments, read and written in place
    zShaderParams& GetShaderOverrides() { return this->shaderOverrides; }
    /// shader bucket for this instance's shapes; -1 for each node's own
    int& ShaderBucketOverride() { return this->shaderBucketOverride; }
    /// when set, shapes draw instanced from this buffer (owned by the owner)
    void SetInstanceBuffer(zInstanceBuffer* b) { this->instanceBuffer = b; }
    zInstanceBuffer* GetInstanceBuffer() const { return this->instanceBuffer; }
    void SetSceneGroupIndex(int i) { this->sceneGroupIndex = i; }
    int GetSceneGroupIndex() const { return this->sceneGroupIndex; }
    void SetSceneLightIndex(int i) { this->sceneLightIndex = i; }
    int GetSceneLightIndex() const { return this->sceneLightIndex; }
    /// factor on a light's shadow intensity
    void SetShadowIntensity(float f) { this->shadowIntensity = f; }
    float GetShadowIntensity() const { return this->shadowIntensity; }
    /// the graphics frame from which the occlusion pass asks about this
    /// instance again; before it, the instance counts as seen
    void SetOcclusionRecheckFrame(int frame) { this->occlusionRecheckFrame = frame; }
    int GetOcclusionRecheckFrame() const { return this->occlusionRecheckFrame; }

private:
    zRenderContext(const zRenderContext&) = delete;
    zRenderContext& operator=(const zRenderContext&) = delete;

    zVariableContext variables;
    int frameId;
    int flags;
    int sceneGroupIndex;
    int sceneLightIndex;
    matrix44 transform;
    bbox3 globalBox;
    zRef<zSceneNode> rootNode;
    float secondFactor;
    float shadowIntensity;
    std::vector<zRenderContext*> links;
    zShaderParams shaderOverrides;
    int shaderBucketOverride;
    zInstanceBuffer* instanceBuffer;
    int occlusionRecheckFrame;
};
