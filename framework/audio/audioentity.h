#pragma once
//------------------------------------------------------------------------------
/**
    @class Audio::AudioEntity

    A sound emitter of the world: one engine sound made from a cue (or
    wave) name, with its own transform, volume and audio variables. The
    audio server activates it when it is attached (the sound is made),
    moves its sound with it every audio frame, and deactivates it when it
    is removed (the sound is stopped and released).

    FadeOut lowers the sound's volume to silence over the given time, as
    the audio server's clock runs, and then stops it.
*/
#include "engine/audio3/zsound3.h"
#include "framework/foundation/refcounted.h"
#include "foundation/util/dictionary.h"

namespace Audio
{
class AudioEntity : public Foundation::RefCounted
{
    FoundationDeclareClass(AudioEntity);

public:
    AudioEntity();

    /// makes the sound; called by AudioServer::AttachAudioEntity
    virtual void OnActivate();
    /// stops and releases the sound; called by AudioServer::RemoveAudioEntity
    virtual void OnDeactivate();
    /// draws the emitter in the audio debug view
    virtual void RenderDebug();

    bool IsActive() const { return this->active; }
    /// starts the sound with the entity's volume, position and variables
    void Play();
    void Stop();
    void Pause();
    /// the sound plays and is not paused
    bool IsPlaying() const;
    /// moves the sound with the entity and carries a fade on; every audio frame
    void Update();
    void SetTransform(const matrix44& m);
    const matrix44& GetTransform() const { return this->transform; }
    /// the sound's volume becomes v times its volume after loading
    void SetVolume(float v);
    float GetVolume() const { return this->volume; }
    void SetCategory(int c);
    int GetCategory() const;
    void SetAudioVariable(const zString& name, float value);
    /// the cue or wave name; takes effect at the next activation
    void SetResourceName(const zString& name) { this->resourceName = name; }
    const zString& GetResourceName() const { return this->resourceName; }
    void SetAmbient(bool b) { this->ambient = b; }
    bool IsAmbient() const { return this->ambient; }
    void SetStreaming(bool b) { this->streaming = b; }
    bool IsStreaming() const { return this->streaming; }
    /// false makes it a wave sound
    void SetCue(bool b) { this->cue = b; }
    /// 0.05 s or less stops at once; longer fades to silence, then stops
    void FadeOut(double seconds);
    bool IsFading() const { return this->fading; }
    zSound3* GetSound() const { return this->sound; }

protected:
    ~AudioEntity() override;

private:
    /// the sound's transform: the entity's position without rotation
    void PlaceSound();

    Util::Dictionary<zString, float> audioVariables;
    bool active;
    bool ambient;
    bool streaming;
    zString resourceName;
    matrix44 transform;
    float volume;
    float baseVolume;
    zSound3* sound;
    bool playing;
    bool fading;
    double fadeStartTime;
    double fadeDuration;
    float fadeStartVolume;
    bool cue;
};
} // namespace Audio
