#pragma once
//------------------------------------------------------------------------------
/**
    @class zSound3

    A sound: an engine resource of the type sound instance whose file name
    is the cue or wave name. Callers set its settings (volume, transform,
    velocity, ambient, streaming, category) and mark what changed; the
    audio server starts, updates, stops and pauses it.

    zSoundResource is the other resource class of the family (type sound
    resource); it has no behaviour.
*/
#include "engine/audio3/zaudioserver3.h"
#include "engine/resource/zresource.h"
#include "foundation/util/dictionary.h"

class zSound3 : public zResource
{
public:
    struct AudioVariable
    {
        AudioVariable() : value(0.0f), dirty(false) {}
        float value;
        bool dirty;
    };

    zSound3();

    virtual void Start();
    virtual void Stop();
    virtual void Update();
    /// playing and not paused
    virtual bool IsPlaying();
    virtual void Pause();
    /// milliseconds, -1 when unknown
    virtual float GetDuration();
    virtual bool IsPaused();
    /// 255 loops without end
    virtual int GetLoopCount();
    /// stores the value and marks it
    virtual void SetAudioVariable(const zString& name, float value);
    virtual float GetAudioVariable(const zString& name);
    virtual bool HasAudioVariable(const zString& name);

    void SetAmbient(bool b) { this->ambient = b; }
    bool GetAmbient() const { return this->ambient; }
    void SetStreaming(bool b) { this->streaming = b; }
    bool GetStreaming() const { return this->streaming; }
    /// 0 to 1; marks the volume
    void SetVolume(float v)
    {
        this->volume = v;
        this->volumeDirty = true;
    }
    float GetVolume() const { return this->volume; }
    /// marks the transform
    void SetTransform(const matrix44& m)
    {
        this->transform = m;
        this->transformDirty = true;
    }
    const matrix44& GetTransform() const { return this->transform; }
    void SetVelocity(const vector3& v)
    {
        this->velocity = v;
        this->transformDirty = true;
    }
    const vector3& GetVelocity() const { return this->velocity; }
    void SetCategory(int c);
    int GetCategory() const { return this->category; }
    void SetVolumeDirty(bool b) { this->volumeDirty = b; }
    bool IsVolumeDirty() const { return this->volumeDirty; }
    void SetTransformDirty(bool b) { this->transformDirty = b; }
    bool IsTransformDirty() const { return this->transformDirty; }

protected:
    ~zSound3() override;

    Util::Dictionary<zString, AudioVariable> audioVariables;
    bool ambient;
    bool streaming;
    float volume;
    matrix44 transform;
    vector3 velocity;
    int category;
    bool volumeDirty;
    bool transformDirty;
};

//------------------------------------------------------------------------------
class zSoundResource : public zResource
{
};
