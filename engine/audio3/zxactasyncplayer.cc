//------------------------------------------------------------------------------
//  zxactasyncplayer.cc
//------------------------------------------------------------------------------
#include "engine/audio3/zxactasyncplayer.h"
#include <chrono>
#include <thread>
#include "engine/audio3/zxactbanks.h"

// Runs the mixer's streaming work on a thread of its own and starts one voice as soon as it is
// prepared. The setters fill in the mixer, sound bank, cue index and voice before the thread
// starts; DoWork loops until a stop is requested, then lets the voice fade out and clears the
// settings.
ImplementClass(zXACTAsyncPlayer, 'XASP', Threading::Thread);

//------------------------------------------------------------------------------
zXACTAsyncPlayer::zXACTAsyncPlayer() : mixer(0), soundBank(0), cueIndex(0), voice(-1) {}

//------------------------------------------------------------------------------
void
zXACTAsyncPlayer::SetMixer(zAudioMixer* m)
{
    z_assert(0 != m);
    // DoWork reads these members without a lock, so they may change only while the thread is not
    // running.
    z_assert(!this->IsRunning());
    this->mixer = m;
}

//------------------------------------------------------------------------------
void
zXACTAsyncPlayer::SetSoundBank(zXACTSoundBank* bank)
{
    z_assert(0 != bank);
    z_assert(!this->IsRunning());
    this->soundBank = bank;
}

//------------------------------------------------------------------------------
void
zXACTAsyncPlayer::SetCueIndex(int index)
{
    z_assert(!this->IsRunning());
    this->cueIndex = index;
}

//------------------------------------------------------------------------------
void
zXACTAsyncPlayer::SetVoice(zAudioMixer::VoiceId v)
{
    z_assert(!this->IsRunning());
    this->voice = v;
}

//------------------------------------------------------------------------------
void
zXACTAsyncPlayer::DoWork()
{
    z_assert(0 != this->mixer);
    z_assert(0 != this->soundBank);
    // the stop request is an auto-reset event: a look at it takes it
    bool stop = this->ThreadStopRequested();
    while (!stop)
    {
        // Comes before the state check, so a streaming voice that becomes prepared here can start
        // in the same round.
        this->mixer->DoWork();
        if (this->voice >= 0 && (this->mixer->GetState(this->voice) & zAudioMixer::Prepared))
        {
            this->mixer->Play(this->voice);
        }
        // 100 ms between works, looking for the stop request every 10 ms
        for (int i = 0; i < 10 && !stop; i++)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // Kept in the variable because the look consumes the request; a later look would no
            // longer see it.
            stop = this->ThreadStopRequested();
        }
    }
    if (this->voice >= 0)
    {
        // Not immediate: the voice fades over ReleaseFrames, 44100 / 20 = 2205 frames. It is
        // therefore not destroyed here but left to remove itself once stopped.
        this->mixer->Stop(this->voice, false);
        this->mixer->SetVoiceAutoRelease(this->voice);
    }
    // Every run needs fresh settings: without a new SetMixer and SetSoundBank the asserts at the
    // top trip.
    this->mixer = 0;
    this->soundBank = 0;
    this->cueIndex = 0;
    this->voice = -1;
}
