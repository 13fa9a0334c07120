//------------------------------------------------------------------------------
//  zcharacter2.cc
//------------------------------------------------------------------------------
#include "engine/character/zcharacter2.h"
#include "engine/anim2/zskinanimator.h"

// Works together with each character's own switch; EvaluateSkeleton does nothing unless both are
// on.
bool zCharacter2::GlobalAnimEnabled = true;

namespace
{
// scratch buffers shared by all characters; evaluation is single-threaded
vector4 SampleBuffer[2][zCharacter2::MaxCurves];
// Two sample sets let MixClips hold the first clip's samples while it samples the second. A flag
// of 1 marks a curve that the clip animates.
int SampleFlags[2][zCharacter2::MaxCurves];
vector4 ResultBuffer[zCharacter2::MaxCurves];
// Above 0 once any clip mixed so far animates the curve.
int ResultFlags[zCharacter2::MaxCurves];
} // namespace

//------------------------------------------------------------------------------
zCharacter2::zCharacter2() :
    animEnabled(true),
    firstEvaluation(true),
    lastFrameId(-1),
    numEvaluations(0)
{
}

//------------------------------------------------------------------------------
zCharacter2::~zCharacter2()
{
    // Gives back the reference that Setup took with AddRef.
    if (this->animation.isvalid())
    {
        this->animation->Release();
    }
}

zSkinAnimator* zCharacter2::GetSkinAnimator() const { return this->skinAnimator.isvalid() ? this->skinAnimator.get() : 0; }
zAnimation* zCharacter2::GetAnimation() const { return this->animation.isvalid() ? this->animation.get() : 0; }

//------------------------------------------------------------------------------
bool
zCharacter2::Setup(zSkinAnimator* skinAnim, zAnimation* anim)
{
    // Checked before anything is touched, so a refused call leaves an earlier binding as it was.
    if (!skinAnim || !anim || !anim->IsLoaded())
    {
        return false;
    }
    this->skinAnimator = skinAnim;
    if (this->animation.isvalid())
    {
        this->animation->Release();
    }
    // the character keeps the animation while it lives
    anim->AddRef();
    this->animation = anim;
    this->charSkeleton.Setup(&skinAnim->GetCharSkeletonTemplate());
    this->SetupClips();
    return true;
}

//------------------------------------------------------------------------------
void
zCharacter2::SetupClips()
{
    z_assert(this->animation.isvalid());
    zAnimation* anim = this->animation.get();
    int num = anim->GetNumGroups();
    // The list has to be sized first, since SetClip refuses an index beyond it. Clip i starts out
    // playing group i.
    this->clipScheduler.BeginClips(num);
    for (int i = 0; i < num; i++)
    {
        const zAnimation::Group& g = anim->GetGroupAt(i);
        // A fade of 5 frames at a key time of 0.04 lasts 0.2; the same length serves for fading in
        // and out. 50 such keys give a duration of 2. The zero loop count means no clip fades out
        // by itself.
        float fade = g.fadeInFrames * g.keyTime;
        this->clipScheduler.SetClip(i, 0.0f, 0.0f, (float)g.numKeys * g.keyTime, fade, fade, i, g.loopType);
    }
    this->clipScheduler.EndClips();
}

//------------------------------------------------------------------------------
int
zCharacter2::GetNumSkeletonCurves() const
{
    // The limit of 3072 curves covers 1024 joints. Joints past that get no keys from ApplyKeys,
    // and the scratch buffers are never overrun.
    int n = 3 * this->charSkeleton.GetNumJoints();
    return n < MaxCurves ? n : MaxCurves;
}

//------------------------------------------------------------------------------
void
zCharacter2::ResetResult(int numCurves)
{
    // Joint c / 3 owns three curves in the order translation, rotation, scale, the same order
    // ApplyKeys reads. The bound admits whole triples only.
    for (int c = 0; c + 2 < numCurves; c += 3)
    {
        const zCharJointTemplate* t = this->charSkeleton.GetJointAt(c / 3).GetTemplate();
        ResultBuffer[c].set(t->poseTranslate.x, t->poseTranslate.y, t->poseTranslate.z, 0.0f);
        ResultBuffer[c + 1].set(t->poseRotate.x, t->poseRotate.y, t->poseRotate.z, t->poseRotate.w);
        ResultBuffer[c + 2].set(t->poseScale.x, t->poseScale.y, t->poseScale.z, 0.0f);
        ResultFlags[c] = ResultFlags[c + 1] = ResultFlags[c + 2] = 0;
    }
}

//------------------------------------------------------------------------------
/**
    Samples at most the curves the skeleton takes, and never past the
    clip's group: a group with fewer curves leaves the rest unflagged, a
    group that cannot be sampled flags nothing.
*/
int
zCharacter2::SampleClip(int clipIndex, float time, vector4* values, int* flags, int numCurves)
{
    zAnimation* anim = this->animation.get();
    const zAnimClipScheduler::ClipState& clip = this->clipScheduler.GetClip(clipIndex);
    // The offset is added after clamping, so it shifts even the held end time of a clamped clip.
    float t = this->clipScheduler.GetClipTime(clipIndex, time, false, true) + clip.timeOffset;
    int n = 0;
    if (clip.animGroupIndex >= 0 && clip.animGroupIndex < anim->GetNumGroups())
    {
        const zAnimation::Group& g = anim->GetGroupAt(clip.animGroupIndex);
        n = (int)g.curves.size() < numCurves ? (int)g.curves.size() : numCurves;
        // Failed sampling is treated like a group without curves, so the caller never uses values
        // that were not written.
        if (n <= 0 || g.numKeys <= 0 || !anim->SampleCurves(t, clip.animGroupIndex, 0, n, values))
        {
            n = 0;
        }
        for (int c = 0; c < n; c++)
        {
            flags[c] = g.curves[(size_t)c].isAnimated ? 1 : 0;
        }
    }
    // The buffers are reused between clips and characters; a flag left over from an earlier sample
    // would mix in a stale value.
    for (int c = n; c < numCurves; c++)
    {
        flags[c] = 0;
    }
    return n;
}

//------------------------------------------------------------------------------
bool
zCharacter2::MixClips(float time)
{
    int numCurves = this->GetNumSkeletonCurves();
    // Done before any sampling, so curves that no clip writes already hold the rest pose.
    this->ResetResult(numCurves);
    int count = this->clipScheduler.GetNumActiveClips();
    if (0 == count)
    {
        return false;
    }
    // A lone clip is copied at full strength whatever its weight, and without looking at the
    // flags. At weight 0, as when a fade-in has just begun, the result is false and the joints
    // keep their former pose.
    if (1 == count)
    {
        int clipIndex = this->clipScheduler.GetActiveClipAt(0);
        int n = this->SampleClip(clipIndex, time, SampleBuffer[0], SampleFlags[0], numCurves);
        for (int c = 0; c < n; c++)
        {
            ResultBuffer[c] = SampleBuffer[0][c];
        }
        return n > 0 && this->clipScheduler.GetClip(clipIndex).weight > 0.0f;
    }
    zAnimation* anim = this->animation.get();
    bool anyWeight = false;
    for (int k = 0; k < count; k++)
    {
        // Alternating buffers keep the first clip's samples intact while the second is sampled.
        int p = k % 2;
        int clipIndex = this->clipScheduler.GetActiveClipAt(k);
        const zAnimClipScheduler::ClipState& clip = this->clipScheduler.GetClip(clipIndex);
        int n = this->SampleClip(clipIndex, time, SampleBuffer[p], SampleFlags[p], numCurves);
        // The first clip is only sampled here, as there is nothing below it to mix with. Its
        // weight counts for the return value but not for the blend.
        if (k >= 1)
        {
            // The second clip mixes with the first one's samples, later clips with the result so
            // far. Reading and writing the result in place works because each curve depends only
            // on its own index.
            const vector4* prev = (1 == k) ? SampleBuffer[1 - p] : ResultBuffer;
            const int* prevFlags = (1 == k) ? SampleFlags[1 - p] : ResultFlags;
            const vector4* cur = SampleBuffer[p];
            const int* curFlags = SampleFlags[p];
            float w = clip.weight;
            for (int c = 0; c < numCurves; c++)
            {
                int pf = prevFlags[c];
                int cf = curFlags[c];
                // Stored before the early continue so that the next clip sees the sum: flags 1 and
                // 0 leave 1, and a third clip then blends with that curve.
                ResultFlags[c] = pf + cf;
                if (pf <= 0 && cf <= 0)
                {
                    continue;  // stays at rest
                }
                if (pf <= 0)
                {
                    // With nothing animated below, the curve is taken whole; a clip at weight 0.3
                    // does not blend towards the rest pose.
                    ResultBuffer[c] = cur[c];
                }
                else if (cf <= 0)
                {
                    ResultBuffer[c] = prev[c];
                }
                else if (c < n && zAnimation::Quat == anim->GetGroupAt(clip.animGroupIndex).curves[(size_t)c].ipolType)
                {
                    // Rotations are interpolated as quaternions, because a component-wise mix
                    // would not keep unit length.
                    quaternion q;
                    q.slerp(quaternion(prev[c].x, prev[c].y, prev[c].z, prev[c].w),
                            quaternion(cur[c].x, cur[c].y, cur[c].z, cur[c].w), w);
                    ResultBuffer[c].set(q.x, q.y, q.z, q.w);
                }
                else
                {
                    // The weight is the share of the later clip: 2 below, 6 above and weight 0.25
                    // give 3.
                    ResultBuffer[c] = prev[c] + (cur[c] - prev[c]) * w;
                }
            }
        }
        anyWeight = anyWeight || clip.weight > 0.0f;
    }
    return anyWeight;
}

//------------------------------------------------------------------------------
void
zCharacter2::ApplyKeys()
{
    int numCurves = this->GetNumSkeletonCurves();
    for (int j = 0; 3 * j + 2 < numCurves; j++)
    {
        zCharJoint& joint = this->charSkeleton.GetJointAt(j);
        const vector4& t = ResultBuffer[3 * j];
        const vector4& r = ResultBuffer[3 * j + 1];
        const vector4& s = ResultBuffer[3 * j + 2];
        joint.SetTranslate(vector3(t.x, t.y, t.z));
        joint.SetRotate(quaternion(r.x, r.y, r.z, r.w));
        joint.SetScale(vector3(s.x, s.y, s.z));
    }
}

//------------------------------------------------------------------------------
void
zCharacter2::EvaluateSkeleton(float time, int frameId, bool force)
{
    if (!this->IsAnimEnabled() || !this->animation.isvalid())
    {
        return;
    }
    // A repeated call in one frame returns here unless a clip was changed in between, for example
    // by StartFade. The first evaluation always goes through, whatever the frame id.
    if (!force && frameId == this->lastFrameId && !this->clipScheduler.IsDirty() && !this->firstEvaluation)
    {
        return;
    }
    this->numEvaluations++;
    // Has to run before mixing, as it sets this frame's weights and the order in which MixClips
    // walks the clips.
    this->clipScheduler.Update(time);
    if (this->clipScheduler.GetNumActiveClips() > 0)
    {
        if (this->MixClips(time))
        {
            this->ApplyKeys();
        }
    }
    else if (this->firstEvaluation && this->clipScheduler.GetNumClips() > 0)
    {
        // nothing plays yet: take the pose of clip 0 at its start
        this->clipScheduler.SetClipWeight(0, 1.0f);
        // Another update is needed to bring clip 0, which now has weight, into the active list
        // that MixClips reads.
        this->clipScheduler.Update(time);
        if (this->MixClips(0.0f))
        {
            this->ApplyKeys();
        }
        // With several clips the borrowed weight is taken back, so clip 0 does not go on playing.
        // A single clip keeps weight 1 and plays on.
        if (this->clipScheduler.GetNumClips() > 1)
        {
            this->clipScheduler.SetClipWeight(0, 0.0f);
        }
    }
    // Runs even when no keys were applied, using whatever the joints hold.
    this->charSkeleton.Evaluate();
    this->firstEvaluation = false;
    // the fades this update advanced are in the pose; only later changes count
    this->clipScheduler.SetDirty(false);
    // A forced evaluation does not claim the frame, so the next unforced call with a new frame id
    // still evaluates.
    if (!force)
    {
        this->lastFrameId = frameId;
    }
}

//------------------------------------------------------------------------------
int
zCharacter2::GetHotspots(double fromTime, double toTime, std::vector<zAnimation::HotspotEvent>& events)
{
    if (!this->animation.isvalid())
    {
        return 0;
    }
    zAnimation* anim = this->animation.get();
    int sum = 0;
    // Uses the active list as it stands, so weights and membership are those of the latest update
    // or later changes.
    for (int k = 0; k < this->clipScheduler.GetNumActiveClips(); k++)
    {
        int clipIndex = this->clipScheduler.GetActiveClipAt(k);
        const zAnimClipScheduler::ClipState& clip = this->clipScheduler.GetClip(clipIndex);
        if (clip.animGroupIndex < 0 || clip.animGroupIndex >= anim->GetNumGroups())
        {
            continue;
        }
        // Both ends go through the same clamping as sampling. Once a clamped clip has passed its
        // end, the two times are equal and the interval is empty.
        double t0 = this->clipScheduler.GetClipTime(clipIndex, (float)fromTime, false, true);
        double t1 = this->clipScheduler.GetClipTime(clipIndex, (float)toTime, false, true);
        // The caller's list may already hold events. Remembering its size limits the weighting
        // below to those this clip appended.
        size_t first = events.size();
        sum += anim->GetGroupAt(clip.animGroupIndex).GetHotspots(clip.timeOffset + t0, clip.timeOffset + t1, events);
        for (size_t i = first; i < events.size(); i++)
        {
            events[i].weight = clip.weight;
        }
    }
    return sum;
}
