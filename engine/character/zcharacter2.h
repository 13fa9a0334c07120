#pragma once
//------------------------------------------------------------------------------
/**
    @class zCharacter2

    One animated character: binds a skin animator (skeleton template and
    clip names) and an animation, owns a skeleton and a clip scheduler, and
    once a frame turns the scheduler's clip weights into joint poses.
    Evaluation is cached per frame id, so every node that draws the
    character in one frame shares one evaluation. Clips are mixed through
    scratch buffers shared by all characters (single-threaded); every
    evaluation starts them from the skeleton's rest pose, so a curve no
    clip animates takes the rest value, never another character's pose.
*/
#include <vector>
#include "engine/anim2/zanimation.h"
#include "engine/character/zanimclipscheduler.h"
#include "engine/character/zcharskeleton.h"
#include "engine/kernel/zref.h"
#include "engine/kernel/zrefcounted.h"

class zSkinAnimator;

class zCharacter2 : public zRefCounted
{
public:
    /// the most curves one character mixes: three per joint
    enum { MaxCurves = 3072 };

    zCharacter2();
    /// binds animator and animation, builds the skeleton and one clip per
    /// animation group; false when either is missing or the animation is not loaded
    bool Setup(zSkinAnimator* skinAnimator, zAnimation* animation);
    /// one clip per animation group, weight 0
    void SetupClips();
    /// mixes the active clips into the skeleton once per frame id (or again when forced)
    void EvaluateSkeleton(float time, int frameId, bool force);
    /// hotspot events of the active clips in [from, to), weighted by their clips
    int GetHotspots(double fromTime, double toTime, std::vector<zAnimation::HotspotEvent>& events);
    void SetAnimEnabled(bool b) { this->animEnabled = b; }
    /// this character's switch and the global one
    bool IsAnimEnabled() const { return this->animEnabled && GlobalAnimEnabled; }
    static void SetGlobalAnimEnabled(bool b) { GlobalAnimEnabled = b; }
    static bool IsGlobalAnimEnabled() { return GlobalAnimEnabled; }

    zCharSkeleton& GetSkeleton() { return this->charSkeleton; }
    zAnimClipScheduler& GetClipScheduler() { return this->clipScheduler; }
    zSkinAnimator* GetSkinAnimator() const;
    zAnimation* GetAnimation() const;
    /// evaluations done (not the cached answers)
    int GetNumEvaluations() const { return this->numEvaluations; }

private:
    ~zCharacter2() override;
    /// samples and mixes the active clips into the result buffer; true when any clip has weight
    bool MixClips(float time);
    /// the result buffer's translation, rotation and scale into the joints
    void ApplyKeys();
    /// the result buffer at rest pose, no curve flagged
    void ResetResult(int numCurves);
    /// samples one clip into a buffer with its flags; the number of curves sampled
    int SampleClip(int clipIndex, float time, vector4* values, int* flags, int numCurves);
    /// the curves the skeleton takes: three per joint, at most MaxCurves
    int GetNumSkeletonCurves() const;

    zRef<zSkinAnimator> skinAnimator;
    zRef<zAnimation> animation;
    zCharSkeleton charSkeleton;
    zAnimClipScheduler clipScheduler;
    bool animEnabled;
    bool firstEvaluation;
    int lastFrameId;
    int numEvaluations;
    static bool GlobalAnimEnabled;
};
