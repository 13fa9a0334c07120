#pragma once
//------------------------------------------------------------------------------
/**
    @class zXACTSound3
    @class zXACTWaveSound3

    zXACTSound3 plays one cue of a loaded sound bank; zXACTWaveSound3 plays
    one wave of a loaded wave bank directly. The "cue" and the "wave" are
    voices of the sound server's mixer. Kernel classes "zxactsound3" and
    "zxactwavesound3".
*/
#include <map>
#include <string>
#include "engine/audio3/zaudiomixer.h"
#include "engine/audio3/zsound3.h"

class zXACTSound3 : public zSound3
{
public:
    zXACTSound3();

    void Start() override;
    void Stop() override;
    void Update() override;
    bool IsPlaying() override;
    void Pause() override;
    float GetDuration() override;
    bool IsPaused() override;
    int GetLoopCount() override;
    void SetAudioVariable(const zString& name, float value) override;
    float GetAudioVariable(const zString& name) override;
    bool LoadResource() override;
    void UnloadResource() override;
    /// prepares the cue; false when it is unknown or at the instance limit
    virtual bool AquireCue();
    virtual void ReleaseCue();

    /// stops at once, without the release
    void StopImmediate();
    bool IsPrepared();
    bool IsPreparing();
    bool IsStopped();
    /// whether the prepared cue has an instance variable of that name
    bool CueHasVariable(const char* name) const;
    zAudioMixer::VoiceId GetCue() const { return this->cue; }

protected:
    ~zXACTSound3() override;

private:
    int GetCueState() const;
    void UpdateVolume();
    void UpdateAudioVariables();
    void UpdateCategory();
    void Update3D();
    /// sets an instance variable of the cue; CueInstanceVolume sets the voice's volume
    void SetCueVariable(const std::string& name, float value);

    bool playPending;
    bool durationKnown;
    bool loopCountKnown;
    bool categoryKnown;
    zAudioMixer::VoiceId cue;
    int loopCount;
    int duration;
    float cueVolume;
    std::map<std::string, float> cueVariables;
};

//------------------------------------------------------------------------------
class zXACTWaveSound3 : public zSound3
{
public:
    zXACTWaveSound3();

    void Start() override;
    void Stop() override;
    void Update() override;
    bool IsPlaying() override;
    void Pause() override;
    float GetDuration() override;
    bool LoadResource() override;
    void UnloadResource() override;
    virtual bool IsWavePaused();
    virtual bool AquireWave();
    virtual void ReleaseWave();

    bool IsWaveAvailable() const { return this->waveAvailable; }

protected:
    ~zXACTWaveSound3() override;

private:
    int GetWaveState() const;
    void Update3D();

    bool waveAvailable;
    bool durationKnown;
    unsigned duration;
    zAudioMixer::VoiceId wave;
};
