#pragma once
//------------------------------------------------------------------------------
/**
    @class Audio::AudioServer

    The framework's entry to sound, over the engine's sound server: opens
    audio with the assign "audio", loads the global settings and banks,
    keeps the audio entities and the listener, plays one-shot effects by
    cue name, and brackets each audio frame (BeginScene, EndScene) in
    which entities follow their positions, finished effects are dropped
    and the listener reaches the engine.

    The text of a failed Open is the locale server's text of
    "AudioServerOpenError" (the key itself while no locale server runs);
    tests may set another function.
*/
#include "engine/audio3/zxactsoundserver3.h"
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"
#include "foundation/util/dictionary.h"
#include "framework/audio/audioentity.h"
#include "framework/audio/listener.h"

namespace Audio
{
class AudioServer : public Foundation::RefCounted
{
    FoundationDeclareClass(AudioServer);

public:
    /// one-shot sounds held from one frame to the next at most
    enum { MaxSoundEffects = 200 };
    typedef zString (*LocaleTextFunction)(const char* key);

    AudioServer();
    static AudioServer* Instance();
    static bool HasInstance() { return 0 != Singleton; }
    /// the engine audio server's scene bracket
    virtual bool IsInBeginScene() const;

    /// false when no file is at the path
    bool LoadGlobalSettings(const zString& path);
    /// opens the engine audio server; no audio device is fatal
    bool Open();
    void Close();
    bool IsOpen() const { return this->isOpen; }
    /// the bank, or null when no file is at the path or the file is refused
    zXACTWaveBank* LoadWaveBank(const zString& path, bool streaming);
    zXACTSoundBank* LoadSoundBank(const zString& path);
    void UnloadWaveBank(const zString& path);
    void UnloadSoundBank(const zString& path);
    void UnloadAllBanks();

    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }
    void BeginScene();
    void EndScene();
    void RenderDebug();
    void SetDebugRender(bool b) { this->debugRender = b; }

    Ptr<AudioEntity> CreateAudioEntity();
    /// gives it the global variables, activates it and lists it
    void AttachAudioEntity(AudioEntity* e);
    void RemoveAudioEntity(AudioEntity* e);
    int GetNumAudioEntities() const { return this->audioEntities.Size(); }
    AudioEntity* GetAudioEntityAt(int i) const { return this->audioEntities[i]; }
    /// a new cue (or wave) sound, neither loaded nor started; the caller holds one reference
    zSound3* CreateSound(const zString& name, bool cue);

    void SetListener(Listener* l) { this->listener = l; }
    Listener* GetListener() const { return this->listener.isvalid() ? this->listener.get() : 0; }

    /// a positioned one-shot effect
    void PlaySoundEffect(const zString& fxName, const vector3& position, const vector3& velocity, float volume);
    /// a one-shot effect that is not positioned
    void PlaySoundEffect(const zString& fxName, float volume);
    bool HasSoundEffect(const zString& name) const;
    void StopSoundEffect(const zString& name);
    void StopAllSoundEffects();
    void PauseEffects();
    void ResumeEffects();
    int GetNumSoundEffects() const { return this->soundEffects.Size(); }
    zSound3* GetSoundEffectAt(int i) const { return this->soundEffects[i]; }

    /// sets a global variable on every held effect and active entity
    void SetAudioVariable(const zString& name, float value);
    bool HasSound(const zString& name, bool cue) const;
    static void SetLocaleTextFunction(LocaleTextFunction f) { localeText = f; }

protected:
    ~AudioServer() override;

private:
    void StartEffect(zSound3* sound);
    /// takes a held effect out of the list and the object tree and releases it
    void DropEffect(int index);

    static AudioServer* Singleton;
    static LocaleTextFunction localeText;
    Util::Dictionary<zString, float> audioVariables;
    bool isOpen;
    bool debugRender;
    double time;
    Ptr<Listener> defaultListener;
    Ptr<Listener> listener;
    Util::Array<Ptr<AudioEntity>> audioEntities;
    Util::Array<zSound3*> soundEffects;
};
} // namespace Audio
