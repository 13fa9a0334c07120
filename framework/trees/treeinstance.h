#pragma once
//------------------------------------------------------------------------------
/**
    @class Vavezi2::TreeInstance

    One placed tree: its tree type, id, transform and box. Each frame in
    which its cluster is drawn it picks its level of detail by the viewer's
    distance, cross-fades over one second of the tree clock when the level
    changes while it stays in view (the new level at full strength after
    0.6667 s, the old one fading from 0.3334 s), and hands its render
    contexts to the scene server, or registers with the billboard renderer
    for the billboard level.

    A transform whose axes differ in length by 0.05 or more is refused with
    a message (trees scale uniformly only); Setup and SetTransform then
    return false and leave the tree where it was.
*/
#include "engine/mathlib/bbox3.h"
#include "engine/mathlib/matrix44.h"
#include "engine/scene/zrendercontext.h"
#include "foundation/core/refcounted.h"
#include "foundation/util/array.h"
#include "foundation/util/stringatom.h"

class zSceneNode;

namespace Vavezi2
{
class Tree;

class TreeInstance : public Core::RefCounted
{
    DeclareClass(TreeInstance);
public:
    /// seconds of a cross-fade, when the new level is full and when the old one starts fading
    static constexpr float TransitionTime = 1.0f;
    static constexpr float FadeInTime = 0.6667f;
    static constexpr float FadeOutStart = 0.3334f;

    TreeInstance();

    /// false (with a message) for a transform of non-uniform scale
    bool Setup(Tree* tree, const Util::StringAtom& id, const matrix44& transform);
    /// false (with a message, nothing changed) for a transform of non-uniform scale
    bool SetTransform(const matrix44& transform);
    void Discard();
    bool IsValid() const { return this->tree.isvalid(); }
    bool IsTransitionActive() const { return -1 != this->dstLodIndex; }
    Tree* GetTree() const { return this->tree.get_unsafe(); }
    const Util::StringAtom& GetId() const { return this->id; }
    const matrix44& GetTransform() const { return this->transform; }
    const bbox3& GetGlobalBox() const { return this->globalBox; }
    float GetScale() const { return this->scale; }

    /// the frame's work: level choice, cross-fade, render contexts or billboard
    void Render(const vector3& viewerPos, const Util::Array<zRenderContext*>& lightLinks);
    /// the billboard level's index (-1 when neither level is it), its fade, and the scale
    void GetBillboardState(int& lodIndex, float& fade, float& scaleOut) const;

    int GetCurLodIndex() const { return this->curLodIndex; }
    int GetDstLodIndex() const { return this->dstLodIndex; }
    float GetCurLodFade() const { return this->curLodFade; }
    float GetDstLodFade() const { return this->dstLodFade; }
    zRenderContext& GetCurRenderContext() { return this->curRenderContext; }
    zRenderContext& GetDstRenderContext() { return this->dstRenderContext; }

    /// the uniform scale of a transform (the length of its x axis); false
    /// when the y or z axis differs from it by 0.05 or more
    static bool UniformScale(const matrix44& m, float& scale);

protected:
    ~TreeInstance() override;

private:
    void SetLodIndex(int index, bool withTransition);
    void UpdateTransition();
    /// draws level index through the context, or registers the billboard
    void RenderLevel(int index, zRenderContext& ctx, float fade, const Util::Array<zRenderContext*>& lightLinks,
                     const vector4& pointOfInterest);
    void SetupRenderContext(zRenderContext& ctx, zSceneNode* sceneNode, const Util::Array<zRenderContext*>& lightLinks,
                            float fade, const vector4& pointOfInterest);

    Ptr<Tree> tree;
    Util::StringAtom id;
    matrix44 transform;
    matrix44 invTransform;
    bbox3 globalBox;
    double transitionStartTime;
    int curLodIndex;
    int dstLodIndex;
    zRenderContext curRenderContext;
    zRenderContext dstRenderContext;
    float curLodFade;
    float dstLodFade;
    int lastRenderFrame;
    float scale;
};
} // namespace Vavezi2
