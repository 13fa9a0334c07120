#pragma once
//------------------------------------------------------------------------------
/**
    @class zXACTAsyncPlayer

    A worker thread that keeps one cue playing and the mixer working while
    the main thread is blocked in a long load. The sound server prepares
    the cue's voice and hands it over before Start; the player plays it once
    prepared, works the mixer every 100 ms, and stops the cue when asked to
    stop. The mixer is locked, so the two threads may both use it.
*/
#include "engine/audio3/zaudiomixer.h"
#include "foundation/threading/thread.h"

class zXACTSoundBank;

class zXACTAsyncPlayer : public Threading::Thread
{
    DeclareClass(zXACTAsyncPlayer);

public:
    zXACTAsyncPlayer();
    void SetMixer(zAudioMixer* m);
    void SetSoundBank(zXACTSoundBank* bank);
    void SetCueIndex(int index);
    /// the prepared voice of the cue, -1 when it could not be prepared
    void SetVoice(zAudioMixer::VoiceId v);

protected:
    void DoWork() override;

private:
    zAudioMixer* mixer;
    zXACTSoundBank* soundBank;
    int cueIndex;
    zAudioMixer::VoiceId voice;
};
