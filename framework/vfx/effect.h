#pragma once
//------------------------------------------------------------------------------
/**
    @class VFX::Effect

    A timed visual effect: started by the effects server, it waits out its
    start delay (less its hot spot), plays for its duration (0: until
    stopped) and is finished for good. It may follow an entity (its
    transform is then relative to the entity's) and may run on its own
    clock; without one it reads the effects server's clock.

    @class VFX::GraphicsEffect

    Shows a graphics resource while it plays: a graphics entity in the
    current graphics level, turned towards a look-at target when asked.
    On Stop, live particles are left to die out before the entity leaves.

    @class VFX::ShakeEffect

    Makes the camera shake near it; its intensity fades linearly to 0
    over its duration.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/util/zstring.h"
#include "framework/foundation/refcounted.h"

namespace Game
{
class Entity;
class TimeSource;
}
namespace Graphics
{
class Entity;
}

namespace VFX
{
class Effect : public Foundation::RefCounted
{
    FoundationDeclareClass(Effect);
public:
    Effect();

    /// the world transform: relative to an activated entity, else as set
    virtual matrix44 GetTransform() const;
    /// waiting with a start delay, else playing at once; once only
    virtual void Start();
    virtual void Play();
    /// finished for good; any state, any number of times
    virtual void Stop();
    /// once per frame while not finished
    virtual void Update();

    /// the own clock's time, else the effects server's
    double GetTime() const;

    bool IsWaiting() const { return this->waiting; }
    bool IsPlaying() const { return this->playing; }
    bool IsFinished() const { return this->finished; }

    void SetName(const zString& n) { this->name = n; }
    const zString& GetName() const { return this->name; }
    void SetEntity(Game::Entity* e);
    Game::Entity* GetEntity() const;
    void SetTimeSource(Game::TimeSource* t);
    Game::TimeSource* GetTimeSource() const;
    void SetTransform(const matrix44& m) { this->transform = m; }
    const matrix44& GetLocalTransform() const { return this->transform; }
    void SetStartDelay(double d) { this->startDelay = d; }
    double GetStartDelay() const { return this->startDelay; }
    void SetDuration(double d) { this->duration = d; }
    double GetDuration() const { return this->duration; }
    void SetHotspotTime(double t) { this->hotspotTime = t; }
    double GetHotspotTime() const { return this->hotspotTime; }
    double GetStartTime() const { return this->startTime; }
    double GetPlayTime() const { return this->playTime; }

protected:
    ~Effect() override;
    /// the entity's transform when it is set and activated
    bool GetEntityTransform(matrix44& out) const;

    zString name;
    Ptr<Game::Entity> entity;
    Ptr<Game::TimeSource> timeSource;
    matrix44 transform;
    double startDelay;
    double duration;
    double startTime;
    double playTime;
    double hotspotTime;
    bool waiting;
    bool playing;
    bool finished;
};

//------------------------------------------------------------------------------
class GraphicsEffect : public Effect
{
    FoundationDeclareClass(GraphicsEffect);
public:
    GraphicsEffect();

    matrix44 GetTransform() const override;
    void Play() override;
    void Stop() override;
    void Update() override;

    void SetResourceName(const zString& s) { this->resourceName = s; }
    const zString& GetResourceName() const { return this->resourceName; }
    void SetLookAtTarget(bool b) { this->lookAtTarget = b; }
    bool GetLookAtTarget() const { return this->lookAtTarget; }
    vector3& TargetPosition() { return this->targetPosition; }
    Graphics::Entity* GetGraphicsEntity() const;

protected:
    ~GraphicsEffect() override;
    /// turns m to look from its position at the target (up (0,1,0))
    void LookAt(matrix44& m) const;

    bool lookAtTarget;
    vector3 targetPosition;
    zString resourceName;
    Ptr<Graphics::Entity> graphicsEntity;
};

//------------------------------------------------------------------------------
class ShakeEffect : public Effect
{
    FoundationDeclareClass(ShakeEffect);
public:
    ShakeEffect();

    void Play() override;
    void Update() override;

    void SetRange(float r) { this->range = r; }
    float GetRange() const { return this->range; }
    void SetIntensity(float i) { this->intensity = i; }
    float GetIntensity() const { return this->intensity; }
    float GetCurrentIntensity() const { return this->currentIntensity; }

protected:
    ~ShakeEffect() override;

    float range;
    float intensity;
    float currentIntensity;
};
} // namespace VFX

FoundationRegisterClass(VFX::Effect);
FoundationRegisterClass(VFX::GraphicsEffect);
FoundationRegisterClass(VFX::ShakeEffect);
