#pragma once
//------------------------------------------------------------------------------
/**
    @class zAudioServer3

    The engine's abstract audio server at "/sys/servers/audio": five sound
    categories with a master volume each, muting, the per-frame scene
    bracket and the sound operations, all with neutral defaults. The
    implementation is zXACTSoundServer3.

    A master volume is a request: writing it marks the category, and the
    implementation applies it at its next end of scene.
*/
#include "engine/kernel/zroot.h"
#include "engine/mathlib/matrix44.h"
#include "foundation/util/fixedarray.h"

class zSound3;

//------------------------------------------------------------------------------
/// the listener of the scene: rows of the transform are x, y (up), z and the position
class zListener3
{
public:
    zListener3() : velocity(0, 0, 0), rolloffFactor(1.0f), dopplerFactor(1.0f) {}
    matrix44 transform;
    /// world units per second
    vector3 velocity;
    /// carried along; the sound server does not read them
    float rolloffFactor;
    float dopplerFactor;
};

//------------------------------------------------------------------------------
class zAudioServer3 : public zRoot
{
public:
    enum Category
    {
        Effect = 0,
        Music,
        Speech,
        Ambient,
        UI,

        NumCategorys,
        InvalidCategory,
    };

    zAudioServer3();
    static zAudioServer3* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    virtual bool Open();
    virtual void Close();
    /// stops every sound instance that plays
    virtual void Reset();
    virtual bool BeginScene(double time);
    virtual bool IsInBeginScene() const;
    virtual void UpdateListener(const zListener3& l);
    virtual void StartSound(zSound3* s);
    virtual void UpdateSound(zSound3* s);
    virtual void StopSound(zSound3* s);
    virtual void PauseSound(zSound3* s);
    virtual void EndScene();
    /// plays a cue on a worker thread while the main thread is blocked in a load
    virtual void StartAsyncPlayback(const char* cueName);
    virtual void StopAsyncPlayback();
    virtual bool IsAsyncPlaybackRunning();
    /// updates every sound instance that plays
    virtual void UpdateAllSounds();
    virtual void StopSoundsOfCategory(Category c, bool immediate);
    virtual void PauseSoundsOfCategory(Category c, bool pause);
    /// a new sound resource, or null
    virtual zSound3* NewSound();

    bool IsOpen() const { return this->isOpen; }
    void SetMasterVolume(Category c, float volume);
    float GetMasterVolume(Category c) const;
    bool IsMasterVolumeDirty(Category c) const { return this->masterVolumeDirty[c]; }
    void Mute();
    void Unmute();
    bool IsMuted() const { return this->isMuted; }
    /// "Effect", "Music", "Speech", "Ambient", "UI"; fatal for anything else
    static zString CategoryToString(Category c);
    /// the category of an exact name; fatal for an unknown one
    static Category StringToCategory(const char* name);

protected:
    ~zAudioServer3() override;
    /// calls func for every resource of the sound instance pool, in pool order
    template<class FUNC> static void ForEachSound(FUNC func);

    static zAudioServer3* Singleton;
    bool isOpen;
    bool inBeginScene;
    Util::FixedArray<float> masterVolume;
    Util::FixedArray<bool> masterVolumeDirty;
    Util::FixedArray<float> savedMasterVolume;
    bool isMuted;
};

//------------------------------------------------------------------------------
#include "engine/resource/zresourceserver.h"

template<class FUNC>
void
zAudioServer3::ForEachSound(FUNC func)
{
    zRoot* pool = zResourceServer::Instance()->GetResourcePool(zResource::SoundInstance);
    zRoot* next = 0;
    for (zRoot* cur = pool ? pool->GetHead() : 0; cur; cur = next)
    {
        next = cur->GetSucc();
        func((zSound3*)cur);
    }
}
