#pragma once
//------------------------------------------------------------------------------
/**
    @class HvSoundServices

    What the in-game interface needs of the sound manager: cues by name in
    category 0 (effects) or 1 (music). Without an implementation nothing
    sounds.
*/
#include "engine/util/zstring.h"
#include "game/services/hvserviceslot.h"

class HvSoundServices : public HvServiceSlot<HvSoundServices>
{
public:
    static const int EffectCategory = 0;
    static const int MusicCategory = 1;

    virtual void PlaySound(const zString& name, int category) = 0;
    virtual void StopSound(const zString& name, int category) = 0;
    virtual bool IsPlaying(const zString& name, int category) const = 0;
    /// pauses a playing cue, or resumes (starts) it
    virtual void PauseSound(const zString& name, int category, bool pause) = 0;
    /// stops every kept cue of the effect category
    virtual void StopAllEffects() = 0;
    /// pauses every playing cue of every category
    virtual void PauseAllSounds() = 0;
    /// resumes every paused cue
    virtual void ResumeAllSounds() = 0;
    /// stops the end-of-match jingle at once and forgets it
    virtual void StopJingle() {}

    /// plays an effect when a sound manager exists
    static void Effect(const char* name)
    {
        if (HasInstance())
        {
            Instance()->PlaySound(name, EffectCategory);
        }
    }
};
