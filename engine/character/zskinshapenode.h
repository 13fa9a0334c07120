#pragma once
//------------------------------------------------------------------------------
/**
    @class zSkinShapeNode

    A shape node whose mesh is skinned: the mesh is cut into fragments,
    each one mesh group with its joint palette (skeleton joint indices,
    position k is matrix k of the shader's palette, at most 72). Its skin
    animator (a node path relative to this node) evaluates the render
    context's character and hands the skeleton over before the fragments
    are drawn. Fragment and palette indices out of range are refused.
*/
#include <vector>
#include "engine/anim2/zskinanimator.h"
#include "engine/character/zcharskinrenderer.h"
#include "engine/scene/zshapenode.h"

class zSkinShapeNode : public zShapeNode, public zCharSkeletonReceiver
{
public:
    class Fragment
    {
    public:
        int groupIndex = 0;
        std::vector<int> jointPalette;
    };

    zSkinShapeNode();
    /// the shape commands, then the skin animator and the fragments
    bool SaveCmds(zPersistServer* ps) override;
    /// initialises the skin renderer with the mesh once
    bool ApplyGeometry(zSceneServer* sceneServer) override;
    /// animates through the skin animator, then draws every fragment
    bool RenderGeometry(zSceneServer* sceneServer, zRenderContext* renderContext) override;
    void SetCharSkeleton(const zCharSkeleton* skeleton) override { this->charSkeleton = skeleton; }
    const zCharSkeleton* GetCharSkeleton() const { return this->charSkeleton; }

    void SetSkinAnimator(const char* path) { this->skinAnimatorPath = path ? path : ""; }
    const char* GetSkinAnimator() const { return this->skinAnimatorPath.Get(); }
    /// num fresh fragments; false for a count that is not positive or past
    /// zPersistServer::MaxDataCount
    bool BeginFragments(int num);
    bool SetFragGroupIndex(int frag, int group);
    int GetNumFragments() const { return (int)this->fragments.size(); }
    const Fragment& GetFragmentAt(int i) const { return this->fragments[(size_t)i]; }
    /// a new palette of that size (at most 72)
    bool BeginJointPalette(int frag, int size);
    /// eight joint indices from the start position; positions past the palette are skipped
    bool SetJointIndices(int frag, int start, const int indices[8]);
    void EndJointPalette(int) {}
    void EndFragments() {}

protected:
    ~zSkinShapeNode() override;
    /// false with a message for a fragment index out of range
    bool CheckFragment(int frag) const;

    zString skinAnimatorPath;
    std::vector<Fragment> fragments;
    zCharSkinRenderer skinRenderer;
    const zCharSkeleton* charSkeleton;
};
