//------------------------------------------------------------------------------
//  effect.cc
//------------------------------------------------------------------------------
#include "framework/vfx/effect.h"
#include "framework/game/entity.h"
#include "framework/game/time/timesource.h"
#include "framework/graphics/entity.h"
#include "framework/graphics/level.h"
#include "framework/graphics/server.h"
#include "framework/util/particleshapenodehelper.h"
#include "framework/vfx/vfxserver.h"

namespace VFX
{
FoundationImplementClass(VFX::Effect, Foundation::RefCounted);
FoundationImplementClass(VFX::GraphicsEffect, VFX::Effect);
FoundationImplementClass(VFX::ShakeEffect, VFX::Effect);

//------------------------------------------------------------------------------
Effect::Effect() :
    startDelay(0.0),
    duration(0.0),
    startTime(0.0),
    playTime(0.0),
    hotspotTime(0.0),
    waiting(false),
    playing(false),
    finished(false)
{
}

Effect::~Effect()
{
    if (!this->finished)
    {
        // Named with its class because a virtual call in a destructor no longer reaches a derived
        // class; derived classes with something to release do so in their own destructors.
        Effect::Stop();
    }
}

void Effect::SetEntity(Game::Entity* e) { this->entity = e; }
Game::Entity* Effect::GetEntity() const { return this->entity.get_unsafe(); }
void Effect::SetTimeSource(Game::TimeSource* t) { this->timeSource = t; }
Game::TimeSource* Effect::GetTimeSource() const { return this->timeSource.get_unsafe(); }

double
Effect::GetTime() const
{
    // Start and play times are taken from this clock and later compared with it, so changing the
    // time source of a started effect would mix two clocks.
    if (this->timeSource.isvalid())
    {
        return this->timeSource->GetTime();
    }
    return VfxServer::Instance()->GetTime();
}

bool
Effect::GetEntityTransform(matrix44& out) const
{
    // An entity that is set but not active counts as having no transform; out is then left
    // untouched.
    if (this->entity.isvalid() && this->entity->IsActive())
    {
        out = this->entity->GetTransform();
        return true;
    }
    return false;
}

matrix44
Effect::GetTransform() const
{
    matrix44 e;
    if (this->GetEntityTransform(e))
    {
        // The own transform comes first, then the entity's: it is an offset in the entity's space.
        return this->transform * e;
    }
    return this->transform;
}

void
Effect::Start()
{
    // Stop sets finished and nothing resets it, so an effect cannot be started a second time; a
    // repeat needs a new one.
    z_assert_as(!this->IsWaiting() && !this->IsPlaying() && !this->IsFinished(),
                "!this->IsWaiting() && !this->IsPlaying() && !this->IsFinished()");
    this->startTime = this->GetTime();
    // Without a start delay the effect plays at once and the hot spot has no influence.
    if (this->startDelay > 0.0)
    {
        this->waiting = true;
    }
    else
    {
        this->Play();
    }
}

void
Effect::Play()
{
    z_assert_as(!this->IsPlaying() && !this->IsFinished(), "!this->IsPlaying() && !this->IsFinished()");
    this->waiting = false;
    this->playing = true;
    // The duration counts from here, not from Start, so time spent waiting does not shorten the
    // effect.
    this->playTime = this->GetTime();
}

void
Effect::Stop()
{
    this->waiting = false;
    this->playing = false;
    this->finished = true;
}

void
Effect::Update()
{
    z_assert_as(!this->IsFinished(), "!this->IsFinished()");
    double t = this->GetTime();
    // Tested before the waiting state: an effect whose entity has become inactive ends without
    // playing, as Stop clears both flags tested below.
    if (this->entity.isvalid() && !this->entity->IsActive())
    {
        this->Stop();
    }
    if (this->waiting)
    {
        double d = t - this->startTime;
        // A delay of 2 with a hot spot of 0.5 plays once more than 1.5 s have passed. A hot spot
        // longer than the delay plays at the first update. A negative d means the clock was set
        // back; the effect then plays instead of waiting for it to catch up.
        if ((d < 0.0) || (d > (this->startDelay - this->hotspotTime)))
        {
            // Virtual, so a derived class sets up its part here too, whether or not there was a
            // delay.
            this->Play();
        }
    }
    // A duration of 0 skips the test and the effect runs until it is stopped. An effect that has
    // just begun above has a fresh playTime.
    if (this->playing && (0.0 != this->duration) && ((t - this->playTime) > this->duration))
    {
        this->Stop();
        z_printf("efx ende\n");
    }
}

//------------------------------------------------------------------------------
GraphicsEffect::GraphicsEffect() :
    lookAtTarget(false)
{
}

GraphicsEffect::~GraphicsEffect()
{
    if (!this->finished)
    {
        // Has to run here, while graphicsEntity still exists, to take the entity out of the level.
        // It sets finished, so the base destructor does not stop again.
        GraphicsEffect::Stop();
    }
}

Graphics::Entity*
GraphicsEffect::GetGraphicsEntity() const
{
    return this->graphicsEntity.get_unsafe();
}

void
GraphicsEffect::LookAt(matrix44& m) const
{
    // Keeps the position of m and changes its rotation.
    m.lookatRh(this->targetPosition, vector3(0.0f, 1.0f, 0.0f));
}

matrix44
GraphicsEffect::GetTransform() const
{
    if (this->entity.isvalid())
    {
        matrix44 e;
        if (!this->GetEntityTransform(e))
        {
            // Unlike the base class, an effect bound to an inactive entity does not fall back on
            // its own transform.
            return matrix44();
        }
        if (this->lookAtTarget)
        {
            // Turns the copy of the entity's transform, so the own offset is then applied in the
            // turned frame.
            this->LookAt(e);
        }
        return this->transform * e;
    }
    matrix44 m = this->transform;
    if (this->lookAtTarget)
    {
        this->LookAt(m);
    }
    return m;
}

void
GraphicsEffect::Play()
{
    z_assert_as(this->GetResourceName().IsValid(), "this->GetResourceName().IsValid()");
    // Sets the flags and playTime first; it also asserts that the effect is not playing yet,
    // before a graphics entity is made.
    Effect::Play();
    matrix44 m = this->transform;
    matrix44 e;
    if (this->GetEntityTransform(e))
    {
        m = m * e;
    }
    if (this->lookAtTarget)
    {
        vector3 d = m.pos_component() - this->targetPosition;
        if (d.len() <= 1e-7f)
        {
            // a target at the effect's own place gives no direction
            this->lookAtTarget = false;
        }
    }
    // Fetched only now because the check above may have switched the look-at off.
    m = this->GetTransform();
    this->graphicsEntity = Graphics::Entity::Create();
    this->graphicsEntity->SetResourceName(this->resourceName);
    this->graphicsEntity->SetTransform(m);
    // Without a graphics server or level the effect still runs its time, with an entity that is
    // attached nowhere.
    if (Graphics::Server::HasInstance() && Graphics::Server::Instance()->GetLevel())
    {
        Graphics::Server::Instance()->GetLevel()->AttachEntity(this->graphicsEntity.get());
    }
}

void
GraphicsEffect::Update()
{
    // May call Play or Stop through the virtual table, so graphicsEntity can appear or vanish
    // here; both are tested afterwards.
    Effect::Update();
    if (this->playing && this->graphicsEntity.isvalid())
    {
        this->graphicsEntity->SetTransform(this->GetTransform());
    }
}

void
GraphicsEffect::Stop()
{
    Graphics::Level* level = Graphics::Server::HasInstance() ? Graphics::Server::Instance()->GetLevel() : 0;
    // An entity that was never attached or has already left the level needs no removal. After the
    // first Stop the pointer is null, so a further call does nothing here.
    if (this->graphicsEntity.isvalid() && level && this->graphicsEntity->IsActive())
    {
        Util::ParticleShapeNodeHelper helper;
        helper.SetGraphicsEntity(this->graphicsEntity.get());
        helper.Setup();
        // Decides how the entity leaves: with an age above 0 it stays that long, otherwise it goes
        // at once.
        double lifeTime = helper.GetMaxParticleAge();
        if (lifeTime > 0.0)
        {
            // live particles fade out before the entity leaves
            helper.StopEmitters();
            level->RemoveEntityDelayed(this->graphicsEntity.get(), lifeTime);
        }
        else
        {
            level->RemoveEntity(this->graphicsEntity.get());
        }
    }
    this->graphicsEntity = 0;
    Effect::Stop();
}

//------------------------------------------------------------------------------
ShakeEffect::ShakeEffect() :
    range(1.0f),
    intensity(1.0f),
    currentIntensity(0.0f)
{
}

ShakeEffect::~ShakeEffect()
{
}

void
ShakeEffect::Play()
{
    Effect::Play();
    // Gives full strength from the first moment, as the intensity may be read before the next
    // Update.
    this->currentIntensity = this->intensity;
}

void
ShakeEffect::Update()
{
    // Runs first because it may begin or end the effect; the fade below applies to a playing one.
    Effect::Update();
    if (!this->playing)
    {
        return;
    }
    double e = this->GetTime() - this->playTime;
    if (0.0 == this->duration)
    {
        this->currentIntensity = this->intensity;
    }
    else if (e <= this->duration)
    {
        double f = e / this->duration;
        // A clock set back makes e negative; the clamp then holds full intensity instead of
        // exceeding it.
        f = (f < 0.0) ? 0.0 : ((f > 1.0) ? 1.0 : f);
        // Intensity 0.8 and duration 2, 0.5 s after the start: f is 0.25 and the result 0.6.
        this->currentIntensity = (float)((1.0 - f) * this->intensity);
    }
}
} // namespace VFX
