//------------------------------------------------------------------------------
//  zxactsound3.cc
//------------------------------------------------------------------------------
#include "engine/audio3/zxactsound3.h"
#include <cctype>
#include "engine/audio3/zxactsoundserver3.h"
#include "engine/kernel/zclasspackage.h"
#include "foundation/core/debug.h"

zImplementClass("zxactsound3", zXACTSound3, "zsound3", nullptr);
zImplementClass("zxactwavesound3", zXACTWaveSound3, "zsound3", nullptr);

namespace
{
zAudioMixer&
Mixer()
{
    return zXACTSoundServer3::Instance()->GetMixer();
}

/// "stream" in the name, in any case
bool
NamesStreaming(const zString& name)
{
    // Lowercased in a copy, so the file name itself keeps its case. "Music/StreamIntro" matches as
    // well as "music/stream_intro".
    zString lower(name);
    lower.ToLower();
    return 0 != strstr(lower.Get(), "stream");
}
} // namespace

//------------------------------------------------------------------------------
zXACTSound3::zXACTSound3() :
    playPending(false),
    durationKnown(false),
    loopCountKnown(false),
    categoryKnown(false),
    cue(-1),
    loopCount(0),
    duration(0),
    cueVolume(1.0f)
{
}

//------------------------------------------------------------------------------
zXACTSound3::~zXACTSound3()
{
    // Has to happen in this destructor: once the base class destructor runs, virtual calls no
    // longer reach this class's overrides.
    if (Unloaded != this->GetState())
    {
        this->Unload();
    }
}

//------------------------------------------------------------------------------
bool
zXACTSound3::LoadResource()
{
    // the cue is prepared when the sound starts
    this->SetState(Valid);
    return true;
}

//------------------------------------------------------------------------------
void
zXACTSound3::UnloadResource()
{
    this->ReleaseCue();
    this->SetState(Unloaded);
}

//------------------------------------------------------------------------------
int
zXACTSound3::GetCueState() const
{
    // Without a voice or a server the state is 0, so every state query built on it, from IsPlaying
    // to IsStopped, answers false.
    return (this->cue < 0 || !zXACTSoundServer3::HasInstance()) ? 0 : Mixer().GetState(this->cue);
}

//------------------------------------------------------------------------------
bool
zXACTSound3::AquireCue()
{
    // There are three outcomes. True with cue set means a voice is ready or preparing; true with
    // cue still -1 means the attempt failed but is worth repeating; false means giving up. Callers
    // store the result in playPending and must test cue separately. A held cue has to be released
    // before the call, or its voice would be lost.
    z_assert_as(this->cue < 0, "0 == this->cue");
    this->SetState(Valid);
    // The flag is only ever raised here, so a sound already marked as streaming stays so whatever
    // its name is.
    if (NamesStreaming(this->GetFilename()))
    {
        this->streaming = true;
    }
    zXACTSoundServer3* server = zXACTSoundServer3::Instance();
    zXACTSoundBank* bank = 0;
    int index = 0;
    if (!server->FindCue(this->GetFilename().Get(), bank, index))
    {
        this->SetState(Unloaded);
        return false;
    }
    zAudioMixer::VoiceId v = -1;
    int hr = bank->Prepare(index, v);
    if (hr >= 0)
    {
        const zXACTSoundBank::Cue& c = bank->GetCue(index);
        this->cue = v;
        this->cueVolume = c.volume;
        // The variables start afresh from the bank's values for each new voice. If the bank lists
        // a name twice, the later value wins.
        this->cueVariables.clear();
        for (const auto& var : c.variables)
        {
            this->cueVariables[var.first.Get()] = var.second;
        }
        // These values belong to the voice, so they are asked for again after each new one.
        this->categoryKnown = false;
        this->durationKnown = false;
        this->loopCountKnown = false;
        return true;
    }
    z_printf("WARNING zXACTSound3::AquireCue %s\n", zXACTSoundServer3::ResultText(hr));
    if (zXACTSoundServer3::E_OUTOFMEMORY_ == hr)
    {
        z_error("ERROR zXACTSound3:XACTENGINE_E_OUTOFMEMORY: Failed to load cue %s!\n", Core::QuotedText(this->GetFilename().Get()).Get());
    }
    // At the voice limit the sound gives up instead of waiting: playPending becomes false, and
    // another Start is needed to try again.
    if (zXACTSoundServer3::E_INSTANCELIMIT == hr)
    {
        this->SetState(Unloaded);
        return false;
    }
    // tried again at the next update
    return true;
}

//------------------------------------------------------------------------------
void
zXACTSound3::ReleaseCue()
{
    // The server can be gone before the sound is. Its voices cannot be reached then, and only the
    // id is forgotten.
    if (this->cue >= 0 && zXACTSoundServer3::HasInstance())
    {
        zAudioMixer& m = Mixer();
        // A voice that is still active is cut off at once, without a fade or tail, before it is
        // destroyed.
        if (!(m.GetState(this->cue) & zAudioMixer::Stopped))
        {
            m.Stop(this->cue, true);
        }
        m.DestroyVoice(this->cue);
    }
    this->cue = -1;
    this->SetState(Unloaded);
}

//------------------------------------------------------------------------------
void
zXACTSound3::Start()
{
    zAudioMixer& m = Mixer();
    if (this->cue >= 0)
    {
        int state = m.GetState(this->cue);
        // Nothing to do yet: playPending is left as it is, and Update calls Start again until the
        // voice is prepared.
        if (state & zAudioMixer::Preparing)
        {
            return;
        }
        if (state & zAudioMixer::Prepared)
        {
            // Variables go in before Play so that the voice starts with the right values, the
            // volume among them. The category follows after Play, because UpdateCategory ignores a
            // voice that is neither playing nor paused.
            this->UpdateAudioVariables();
            m.Play(this->cue);
            this->UpdateCategory();
            this->playPending = false;
            return;
        }
        if (state & zAudioMixer::Paused)
        {
            m.Pause(this->cue, false);
            return;
        }
        // What remains is a voice that is playing, stopping or stopped. It is given up and a fresh
        // one acquired below, so Start on a playing sound restarts it from the beginning.
        this->ReleaseCue();
    }
    this->playPending = this->AquireCue();
    // A streaming voice may still be preparing, so it is not played here. playPending stays true,
    // and Update leads back to the Prepared branch above. The same path repeats the attempt when
    // no voice could be had but AquireCue returned true.
    if (this->cue < 0 || this->streaming)
    {
        return;
    }
    this->UpdateAudioVariables();
    m.Play(this->cue);
    this->playPending = false;
    this->UpdateCategory();
    if (!this->ambient)
    {
        this->Update3D();
    }
}

//------------------------------------------------------------------------------
void
zXACTSound3::Update()
{
    if (this->cue >= 0)
    {
        // A voice that has run out is released here, not in Stop, so a normal stop can finish
        // first. This comes before the volume and 3D steps, which then see no cue.
        if (this->GetCueState() & zAudioMixer::Stopped)
        {
            this->ReleaseCue();
        }
        else if (!this->categoryKnown)
        {
            this->UpdateCategory();
        }
    }
    this->UpdateVolume();
    zXACTSoundServer3* server = zXACTSoundServer3::Instance();
    // A move of either the sound or the listener changes pan and pitch. IsPlaying is tested last,
    // and a sound that is paused or not started keeps transformDirty set until it plays.
    if ((this->transformDirty || server->IsListenerDirty()) && this->cue >= 0 && !this->ambient && this->IsPlaying())
    {
        this->Update3D();
    }
    // Last in the update, so a cue released above can be acquired again in the same call if a
    // start is still pending.
    if (this->playPending)
    {
        this->Start();
    }
}

//------------------------------------------------------------------------------
void
zXACTSound3::Stop()
{
    if (this->cue >= 0)
    {
        // Not immediate: the voice may pass through Stopping first. The id is kept until Update
        // sees Stopped, or until a new Start replaces the voice.
        Mixer().Stop(this->cue, false);
    }
}

//------------------------------------------------------------------------------
void
zXACTSound3::StopImmediate()
{
    if (this->cue >= 0)
    {
        Mixer().Stop(this->cue, true);
    }
}

//------------------------------------------------------------------------------
void
zXACTSound3::Pause()
{
    if (this->IsPlaying())
    {
        Mixer().Pause(this->cue, true);
    }
}

//------------------------------------------------------------------------------
bool
zXACTSound3::IsPlaying()
{
    int s = this->GetCueState();
    // The mixer can report Playing and Paused together, so a paused voice has to be excluded
    // explicitly.
    return (s & zAudioMixer::Playing) && !(s & zAudioMixer::Paused);
}

bool zXACTSound3::IsPaused() { return 0 != (this->GetCueState() & zAudioMixer::Paused); }
bool zXACTSound3::IsPrepared() { return 0 != (this->GetCueState() & zAudioMixer::Prepared); }
bool zXACTSound3::IsPreparing() { return 0 != (this->GetCueState() & zAudioMixer::Preparing); }
bool zXACTSound3::IsStopped()
{
    return 0 != (this->GetCueState() & (zAudioMixer::Stopping | zAudioMixer::Stopped));
}

//------------------------------------------------------------------------------
int
zXACTSound3::GetLoopCount()
{
    if (this->cue < 0)
    {
        this->playPending = this->AquireCue();
        // AquireCue can return true without a voice, so cue is tested here and not the result. -1
        // tells the caller that the count is not known.
        if (this->cue < 0)
        {
            return -1;
        }
    }
    if (!this->loopCountKnown)
    {
        this->loopCount = Mixer().GetVoiceLoopCount(this->cue);
        this->loopCountKnown = true;
    }
    return this->loopCount;
}

//------------------------------------------------------------------------------
float
zXACTSound3::GetDuration()
{
    if (this->cue < 0)
    {
        this->playPending = this->AquireCue();
        if (this->cue < 0)
        {
            return -1.0f;
        }
    }
    if (!this->durationKnown)
    {
        // Milliseconds, worked out in 64 bits because frames times 1000 passes the 32-bit range at
        // about 2.1 million frames. A voice of two and a half times SampleRate frames gives 2500.
        this->duration = (int)((int64_t)Mixer().GetVoiceFrames(this->cue) * 1000 / zAudioMixer::SampleRate);
        // A length of 0 is not remembered, so the mixer is asked again at the next call.
        this->durationKnown = this->duration > 0;
    }
    return (float)this->duration;
}

//------------------------------------------------------------------------------
bool
zXACTSound3::CueHasVariable(const char* name) const
{
    // With no cue the answer is false even if the map still holds the values of the last one, so
    // callers may use a true result as proof that a voice exists.
    return this->cue >= 0 && this->cueVariables.count(name) > 0;
}

//------------------------------------------------------------------------------
void
zXACTSound3::SetCueVariable(const std::string& name, float value)
{
    this->cueVariables[name] = value;
    if (name == "CueInstanceVolume")
    {
        // The instance volume is a percentage of the cue's own volume: a cue at 0.8 with the
        // variable at 50 plays at 0.4. Other variables are only stored in the map. A valid cue is
        // required, which the callers establish through CueHasVariable.
        Mixer().SetVoiceVolume(this->cue, this->cueVolume * value / 100.0f);
    }
}

//------------------------------------------------------------------------------
void
zXACTSound3::SetAudioVariable(const zString& name, float value)
{
    // The base class stores the value first; the next call then hands changed values on to the
    // cue, if there is one.
    zSound3::SetAudioVariable(name, value);
    this->UpdateAudioVariables();
}

//------------------------------------------------------------------------------
float
zXACTSound3::GetAudioVariable(const zString& varName)
{
    z_assert(this->HasAudioVariable(varName));
    // Only a warning: the value returned is the one set on the sound, whether or not the cue knows
    // the variable.
    if (this->cue >= 0 && !this->CueHasVariable(varName.Get()))
    {
        z_printf("zXACTSound3::GetAudioVariable() Warning cue '%s' hast no Variable named '%s'\n",
                 Core::QuotedText(this->GetFilename().Get()).Get(), Core::QuotedText(varName.Get()).Get());
    }
    return this->audioVariables[varName].value;
}

//------------------------------------------------------------------------------
void
zXACTSound3::UpdateVolume()
{
    if (!this->volumeDirty)
    {
        return;
    }
    z_assert(this->volume >= 0.f && this->volume <= 1.f);
    // Returning with volumeDirty still set keeps the change for later, when a cue exists.
    if (this->cue < 0)
    {
        return;
    }
    if (!this->CueHasVariable("CueInstanceVolume"))
    {
        z_printf("zXACTSound3: Warning variable CueInstanceVolume not found for cue '%s'\n",
                 Core::QuotedText(this->GetFilename().Get()).Get());
    }
    else
    {
        // The sound's volume of 0 to 1 becomes the variable's 0 to 100, so 0.25 is passed on as
        // 25.
        this->SetCueVariable("CueInstanceVolume", this->volume * 100.0f);
    }
    // Cleared after the warning too, so the message appears once per change of volume and not at
    // every update.
    this->volumeDirty = false;
}

//------------------------------------------------------------------------------
void
zXACTSound3::UpdateAudioVariables()
{
    if (this->cue < 0)
    {
        return;
    }
    for (IndexT i = 0; i < this->audioVariables.Size(); i++)
    {
        AudioVariable& v = this->audioVariables.ValueAtIndex(i);
        if (v.dirty)
        {
            const zString& name = this->audioVariables.KeyAtIndex(i);
            if (this->CueHasVariable(name.Get()))
            {
                this->SetCueVariable(name.Get(), v.value);
            }
            // Cleared even when the cue has no such variable, so the name is not looked up again
            // until its value changes.
            v.dirty = false;
        }
    }
}

//------------------------------------------------------------------------------
void
zXACTSound3::UpdateCategory()
{
    if (this->categoryKnown || this->cue < 0)
    {
        return;
    }
    int state = this->GetCueState();
    if (!(state & (zAudioMixer::Playing | zAudioMixer::Paused)))
    {
        return;
    }
    int x = Mixer().GetVoiceCategory(this->cue);
    // categoryKnown stays false here and in the return above, so Update asks again later.
    if (zAudioMixer::InvalidCategory == x)
    {
        return;
    }
    this->category = zXACTSoundServer3::Instance()->XactCategoryToCategory(x);
    z_assert(this->category >= 0 && this->category < zAudioServer3::NumCategorys);
    this->categoryKnown = true;
}

//------------------------------------------------------------------------------
void
zXACTSound3::Update3D()
{
    z_assert(this->cue >= 0);
    z_assert(!this->ambient);
    zXACTSoundServer3* server = zXACTSoundServer3::Instance();
    // Callers must hold a cue of a non-ambient sound, on a server with 3D support.
    z_assert(!server->HasNo3DSupport());
    zXACTSoundServer3::Emitter3D e = server->Calculate3D(this->transform, this->velocity);
    Mixer().SetVoicePan(this->cue, e.left, e.right);
    Mixer().SetVoicePitch(this->cue, e.doppler);
    // The bank decides which of these variables a cue has, and only those are set. The angle
    // arrives in radians and is stored in degrees, so 1.5708 becomes about 90.
    if (this->CueHasVariable("Distance")) this->SetCueVariable("Distance", e.distance);
    if (this->CueHasVariable("DopplerPitchScalar")) this->SetCueVariable("DopplerPitchScalar", e.doppler);
    if (this->CueHasVariable("OrientationAngle")) this->SetCueVariable("OrientationAngle", e.angle * 180.0f / 3.1415927f);
    this->transformDirty = false;
}

//------------------------------------------------------------------------------
zXACTWaveSound3::zXACTWaveSound3() : waveAvailable(true), durationKnown(false), duration(0), wave(-1) {}

//------------------------------------------------------------------------------
zXACTWaveSound3::~zXACTWaveSound3()
{
    if (Unloaded != this->GetState())
    {
        this->Unload();
    }
}

//------------------------------------------------------------------------------
bool
zXACTWaveSound3::LoadResource()
{
    this->SetState(Valid);
    return true;
}

//------------------------------------------------------------------------------
void
zXACTWaveSound3::UnloadResource()
{
    this->ReleaseWave();
}

//------------------------------------------------------------------------------
int
zXACTWaveSound3::GetWaveState() const
{
    return (this->wave < 0 || !zXACTSoundServer3::HasInstance()) ? 0 : Mixer().GetState(this->wave);
}

//------------------------------------------------------------------------------
bool
zXACTWaveSound3::AquireWave()
{
    // Unlike AquireCue, there is no "try again" result: true means that wave holds a voice, false
    // that it is still -1. An existing voice must be released first.
    z_assert_as(this->wave < 0, "0 == this->wave");
    zXACTSoundServer3* server = zXACTSoundServer3::Instance();
    zAudioMixer::VoiceId v = -1;
    if (!server->PrepareWave(this->GetFilename().Get(), v))
    {
        this->SetState(Unloaded);
        return false;
    }
    z_assert_as(v >= 0, "this->wave != 0");
    this->wave = v;
    this->SetState(Valid);
    // A fresh voice does not know the master volume of its category, and Update passes it on only
    // when it changes, so it is set here once.
    Mixer().SetVoiceVolume(v, server->GetMasterVolume((zAudioServer3::Category)this->category));
    return true;
}

//------------------------------------------------------------------------------
void
zXACTWaveSound3::ReleaseWave()
{
    if (this->wave >= 0 && zXACTSoundServer3::HasInstance())
    {
        zAudioMixer& m = Mixer();
        if (!(m.GetState(this->wave) & zAudioMixer::Stopped))
        {
            m.Stop(this->wave, true);
        }
        m.DestroyVoice(this->wave);
    }
    this->wave = -1;
    this->SetState(Unloaded);
}

//------------------------------------------------------------------------------
void
zXACTWaveSound3::Start()
{
    // Once the wave could not be acquired from here or from GetDuration, the flag stays false, and
    // later calls return at once instead of searching for it again.
    if (!this->waveAvailable)
    {
        return;
    }
    zAudioMixer& m = Mixer();
    if (this->wave >= 0)
    {
        int state = m.GetState(this->wave);
        if (state & zAudioMixer::Prepared)
        {
            m.Play(this->wave);
        }
        else if (state & zAudioMixer::Paused)
        {
            m.Pause(this->wave, false);
        }
        else if (state & zAudioMixer::Playing)
        {
            // from the start again: a fresh voice of the same wave
            this->ReleaseWave();
            if (this->AquireWave())
            {
                m.Play(this->wave);
            }
        }
        return;
    }
    this->waveAvailable = this->AquireWave();
    // A streaming wave is left to finish preparing; Update plays it as soon as it reports
    // Prepared.
    if (!this->waveAvailable || this->streaming)
    {
        return;
    }
    m.Play(this->wave);
    if (!this->ambient)
    {
        this->Update3D();
    }
}

//------------------------------------------------------------------------------
void
zXACTWaveSound3::Stop()
{
    if (this->wave >= 0)
    {
        // Immediate, unlike Stop of a cue sound. The voice is kept until ReleaseWave destroys it.
        Mixer().Stop(this->wave, true);
    }
}

//------------------------------------------------------------------------------
void
zXACTWaveSound3::Pause()
{
    if (this->IsPlaying())
    {
        Mixer().Pause(this->wave, true);
    }
}

//------------------------------------------------------------------------------
bool
zXACTWaveSound3::IsPlaying()
{
    int s = this->GetWaveState();
    return (s & zAudioMixer::Playing) && !(s & zAudioMixer::Paused);
}

//------------------------------------------------------------------------------
bool
zXACTWaveSound3::IsWavePaused()
{
    return 0 != (this->GetWaveState() & zAudioMixer::Paused);
}

//------------------------------------------------------------------------------
void
zXACTWaveSound3::Update()
{
    zXACTSoundServer3* server = zXACTSoundServer3::Instance();
    // The dirty flag is kept per category, so a change to another category's volume does not touch
    // this voice.
    if (this->wave >= 0 && server->IsMasterVolumeDirty((zAudioServer3::Category)this->category))
    {
        Mixer().SetVoiceVolume(this->wave, server->GetMasterVolume((zAudioServer3::Category)this->category));
    }
    if ((this->transformDirty || server->IsListenerDirty()) && this->wave >= 0 && !this->ambient && this->IsPlaying())
    {
        this->Update3D();
    }
    // This starts streaming waves whose preparation ended after Start had returned. Once played,
    // the voice is no longer in the Prepared state, so this does not restart it.
    if (this->wave >= 0 && (this->GetWaveState() & zAudioMixer::Prepared))
    {
        Mixer().Play(this->wave);
    }
}

//------------------------------------------------------------------------------
float
zXACTWaveSound3::GetDuration()
{
    if (this->wave < 0 && this->waveAvailable)
    {
        this->waveAvailable = this->AquireWave();
    }
    if (this->wave < 0)
    {
        return -1.0f;
    }
    // The length is read only from a voice that is prepared or playing. Until then the result is
    // the initial 0, which is distinct from the -1 for a missing wave, and the question is put
    // again at the next call.
    if (!this->durationKnown && (this->GetWaveState() & (zAudioMixer::Prepared | zAudioMixer::Playing)))
    {
        this->duration = (unsigned)((int64_t)Mixer().GetVoiceFrames(this->wave) * 1000 / zAudioMixer::SampleRate);
        this->durationKnown = true;
    }
    return (float)this->duration;
}

//------------------------------------------------------------------------------
void
zXACTWaveSound3::Update3D()
{
    z_assert(this->wave >= 0);
    z_assert(!this->ambient);
    zXACTSoundServer3* server = zXACTSoundServer3::Instance();
    z_assert(!server->HasNo3DSupport());
    zXACTSoundServer3::Emitter3D e = server->Calculate3D(this->transform, this->velocity);
    Mixer().SetVoicePan(this->wave, e.left, e.right);
    Mixer().SetVoicePitch(this->wave, e.doppler);
    // Clears only the sound's own flag; listener movement is tracked by the server and tested
    // separately in Update.
    this->transformDirty = false;
}
