#pragma once
//------------------------------------------------------------------------------
/**
    @class zAnimClipScheduler

    The playing state of every clip of one character by clip index: weight,
    fades in and out, loop counting, time factor and offset, and a layer.
    Update advances the fades once a frame and rebuilds the active clips in
    blending order (layer, then start time); later clips blend over earlier.
    Clip indices and weights from callers are checked: a bad one is ignored.
*/
#include <cstddef>
#include <vector>

class zAnimClipScheduler
{
public:
    enum LoopType
    {
        Clamp = 0,
        Repeat = 1,
    };
    enum FadeState
    {
        NoFade = 0,
        FadingIn = 1,
        FadingOut = 2,
    };

    class ClipState
    {
    public:
        float weight = 0.0f;
        /// clip lengths to play before fading out by itself; 0 plays forever
        float numLoops = 0.0f;
        /// length at time factor 1
        float duration = 0.0f;
        float fadeOutTime = 0.0f;
        float fadeInTime = 0.0f;
        float fadeStartTime = 0.0f;
        float fadeStartWeight = 0.0f;
        float fadeTargetWeight = 1.0f;
        /// when above 0 the clip's time stays here
        float fixedTime = 0.0f;
        float startTime = 0.0f;
        float timeFactor = 1.0f;
        /// added to the clip time when sampled
        float timeOffset = 0.0f;
        int animGroupIndex = 0;
        int layer = 0;
        int loopType = Repeat;
        int fadeState = NoFade;
        bool IsActive() const { return this->weight > 0.0f || FadingIn == this->fadeState; }
    };

    /// num fresh clips (layer 0)
    void BeginClips(int num);
    void EndClips() {}
    int GetNumClips() const { return (int)this->clips.size(); }
    bool IsValidClip(int i) const { return i >= 0 && i < this->GetNumClips(); }
    /// the given values, the others back to their defaults; the layer stays.
    /// false (nothing changed) for a bad index or a weight outside 0..1
    bool SetClip(int index, float weight, float numLoops, float duration, float fadeOutTime, float fadeInTime,
                 int animGroupIndex, int loopType);
    const ClipState& GetClip(int i) const { return this->clips[(size_t)i]; }
    /// a field setter; marks the scheduler changed (the layer does not)
    ClipState& EditClip(int i);
    void SetClipWeight(int i, float w);
    void SetClipLayer(int i, int layer) { this->clips[(size_t)i].layer = layer; }
    /// starts a fade from the current weight and marks the scheduler changed; false for a bad index
    bool StartFade(int clipIndex, float time, int fadeState, float targetWeight);
    /// advances the fades and rebuilds the active list
    void Update(float time);
    /// the clip's own time for a scheduler time
    float GetClipTime(int clipIndex, float time, bool ignoreFixedTime, bool applyTimeFactor) const;
    int GetNumActiveClips() const { return (int)this->activeClips.size(); }
    int GetActiveClipAt(int i) const { return this->activeClips[(size_t)i]; }
    void SetDirty(bool b) { this->dirty = b; }
    bool IsDirty() const { return this->dirty; }
    /// the changed flag as it stood when the last update began
    bool WasDirty() const { return this->wasDirty; }

private:
    static void BeginFade(ClipState& c, float time, int fadeState, float targetWeight);
    void AdvanceFade(int i, float time, int state);
    void InsertActive(int i);

    std::vector<ClipState> clips;
    std::vector<int> activeClips;
    bool wasDirty = true;
    bool dirty = true;
};
