//------------------------------------------------------------------------------
//  zanimclipscheduler.cc
//------------------------------------------------------------------------------
#include "engine/character/zanimclipscheduler.h"
#include "foundation/core/debug.h"

//------------------------------------------------------------------------------
void
zAnimClipScheduler::BeginClips(int num)
{
    // A negative count gives an empty list, and clips from an earlier call lose all their state,
    // the layer included.
    this->clips.assign((size_t)(num > 0 ? num : 0), ClipState());
    this->activeClips.clear();
    // The active list names a clip at most once, so this capacity holds for any later Update or
    // StartFade.
    this->activeClips.reserve(this->clips.size());
    this->dirty = true;
}

//------------------------------------------------------------------------------
bool
zAnimClipScheduler::SetClip(int index, float weight, float numLoops, float duration, float fadeOutTime,
                            float fadeInTime, int animGroupIndex, int loopType)
{
    // Written as a negated range test so that a NaN weight fails too; both comparisons are false
    // for it.
    if (!this->IsValidClip(index) || !(weight >= 0.0f && weight <= 1.0f))
    {
        return false;
    }
    ClipState& c = this->clips[(size_t)index];
    // The layer is set apart through SetClipLayer, so it has to outlive the reset below. Start
    // time, time factor, offset and a running fade do not.
    int layer = c.layer;
    c = ClipState();
    c.layer = layer;
    c.weight = weight;
    c.numLoops = numLoops;
    c.duration = duration;
    c.fadeOutTime = fadeOutTime;
    c.fadeInTime = fadeInTime;
    c.animGroupIndex = animGroupIndex;
    c.loopType = loopType;
    this->dirty = true;
    return true;
}

//------------------------------------------------------------------------------
zAnimClipScheduler::ClipState&
zAnimClipScheduler::EditClip(int i)
{
    // The flag is raised before the caller writes through the reference, since the write itself
    // cannot be seen here. The index is not checked.
    this->dirty = true;
    return this->clips[(size_t)i];
}

//------------------------------------------------------------------------------
void
zAnimClipScheduler::SetClipWeight(int i, float w)
{
    this->clips[(size_t)i].weight = w;
    this->dirty = true;
}

//------------------------------------------------------------------------------
void
zAnimClipScheduler::BeginFade(ClipState& c, float time, int fadeState, float targetWeight)
{
    c.fadeStartTime = time;
    // Starting from the present weight keeps a reversed fade from jumping: a clip at 0.4 while
    // fading in fades out from 0.4, not from 1.
    c.fadeStartWeight = c.weight;
    c.fadeTargetWeight = targetWeight;
    c.fadeState = fadeState;
}

//------------------------------------------------------------------------------
bool
zAnimClipScheduler::StartFade(int clipIndex, float time, int fadeState, float targetWeight)
{
    if (!this->IsValidClip(clipIndex))
    {
        return false;
    }
    ClipState& c = this->clips[(size_t)clipIndex];
    BeginFade(c, time, fadeState, targetWeight);
    this->dirty = true;
    // Listing the clip now makes it visible before the next Update. It goes to the end regardless
    // of layer; Update rebuilds the list in blending order.
    if (c.IsActive())
    {
        bool listed = false;
        for (int a : this->activeClips)
        {
            listed = listed || (a == clipIndex);
        }
        if (!listed)
        {
            this->activeClips.push_back(clipIndex);
        }
    }
    return true;
}

//------------------------------------------------------------------------------
/**
    A clamped clip holds its last frame: at time factor f its scaled time
    stops at the duration, its unscaled time at duration / f.
*/
float
zAnimClipScheduler::GetClipTime(int clipIndex, float time, bool ignoreFixedTime, bool applyTimeFactor) const
{
    const ClipState& c = this->clips[(size_t)clipIndex];
    float t;
    if (c.fixedTime > 0.0f && !ignoreFixedTime)
    {
        t = c.fixedTime;
    }
    else
    {
        t = time - c.startTime;
        if (applyTimeFactor)
        {
            t *= c.timeFactor;
        }
    }
    // Only clamped time is limited. A repeating clip's time is returned unwrapped, and Update
    // relies on that to count several loops.
    if (Clamp == c.loopType)
    {
        // With duration 2 and time factor 2, scaled time stops at 2 and unscaled time at 1.
        float end = applyTimeFactor ? c.duration : c.duration / c.timeFactor;
        if (end <= t)
        {
            t = end;
        }
    }
    return t;
}

//------------------------------------------------------------------------------
void
zAnimClipScheduler::AdvanceFade(int i, float time, int state)
{
    ClipState& c = this->clips[(size_t)i];
    float elapsed = time - c.fadeStartTime;
    if (elapsed < 0.0f)
    {
        elapsed = 0.0f;
    }
    float length = (FadingOut == state) ? c.fadeOutTime : c.fadeInTime;
    // A fade counts as done with less than 0.02 left, or once it has run for the clip's whole
    // length. Passing this test also means length is at least 0.02, so the division below cannot
    // be by zero.
    if (length - elapsed < 0.02f || c.duration / c.timeFactor <= elapsed)
    {
        c.weight = c.fadeTargetWeight;
        c.fadeState = NoFade;
        this->dirty = true;
    }
    else if (elapsed > 0.0f)
    {
        // From 0.2 to 1 over 0.4, an elapsed 0.1 gives 0.2 + 0.8 / 0.4 * 0.1 = 0.4.
        c.weight = c.fadeStartWeight + (c.fadeTargetWeight - c.fadeStartWeight) / length * elapsed;
        this->dirty = true;
    }
}

//------------------------------------------------------------------------------
void
zAnimClipScheduler::InsertActive(int i)
{
    const ClipState& n = this->clips[(size_t)i];
    auto at = this->activeClips.begin();
    for (; at != this->activeClips.end(); ++at)
    {
        const ClipState& c = this->clips[(size_t)*at];
        // Strict comparisons put a clip behind those with equal layer and start time, so ties stay
        // in index order.
        if (c.layer > n.layer || (c.layer == n.layer && c.startTime > n.startTime))
        {
            break;
        }
    }
    this->activeClips.insert(at, i);
}

//------------------------------------------------------------------------------
void
zAnimClipScheduler::Update(float time)
{
    // Saved before clearing, because the fades below may raise the flag again.
    this->wasDirty = this->dirty;
    this->dirty = false;
    this->activeClips.clear();
    for (int i = 0; i < this->GetNumClips(); i++)
    {
        ClipState& c = this->clips[(size_t)i];
        int state = c.fadeState;
        if (!c.IsActive())
        {
            continue;
        }
        float length = c.duration / c.timeFactor;
        if (c.numLoops > 0.0f && length > 0.0f)
        {
            // the fade-out is timed to end with the last loop
            float fade = (c.fadeOutTime <= length) ? c.fadeOutTime : length;
            // Length 2, fade 0.5 and 3 loops: played reaches 3 at time 5.5, and the fade ends at
            // 6. Fixed time is ignored, so a held clip still counts its loops.
            float played = this->GetClipTime(i, time, true, false) / length + fade / length;
            // A clip already fading out is left alone; beginning again would restart its fade on
            // each update.
            if (FadingOut != state && c.numLoops <= played)
            {
                BeginFade(c, time, FadingOut, 0.0f);
                state = FadingOut;
                this->dirty = true;
            }
        }
        if (NoFade != state)
        {
            this->AdvanceFade(i, time, state);
        }
        // Tested again because the fade may just have taken the weight to 0, which drops the clip
        // from this frame's list.
        if (c.IsActive())
        {
            this->InsertActive(i);
        }
    }
}
