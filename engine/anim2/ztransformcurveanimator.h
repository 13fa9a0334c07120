#pragma once
//------------------------------------------------------------------------------
/**
    @class zTransformCurveAnimator

    Drives a transform node from one group of an animation file: curve 0
    the position, curve 1 the rotation (a quaternion), curve 2 the scale.
    The file name is also the resource name, so animators naming the same
    file share one loaded animation. A missing animation, an empty name or
    a group without three curves leaves the node as it is.
*/
#include "engine/kernel/zref.h"
#include "engine/scene/zscenenode.h"
#include "engine/util/zstring.h"

class zAnimation;

class zTransformCurveAnimator : public zAnimator
{
public:
    zTransformCurveAnimator();
    /// the animator commands, then "setanimation" and "setanimationgroup"
    bool SaveCmds(zPersistServer* ps) override;
    /// loads the animation (a failure is printed); always true
    bool LoadResources() override;
    void UnloadResources() override;
    int GetAnimatorType() const override { return Transform; }
    void Animate(zSceneNode* sceneNode, zRenderContext* renderContext) override;

    /// releases the current animation; the next LoadResources loads the new one
    void SetAnimation(const char* name);
    const char* GetAnimation() const { return this->animationName.Get(); }
    void SetAnimationGroup(int g) { this->animationGroup = g; }
    int GetAnimationGroup() const { return this->animationGroup; }

private:
    ~zTransformCurveAnimator() override;
    bool LoadAnimation();
    void UnloadAnimation();

    zString animationName;
    int animationGroup;
    zRef<zAnimation> refAnimation;
};
