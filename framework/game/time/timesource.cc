//------------------------------------------------------------------------------
//  timesource.cc
//------------------------------------------------------------------------------
#include "framework/game/time/timesource.h"
#include "framework/posteffects/posteffectsserver.h"
#include "framework/vfx/vfxserver.h"
#include "framework/db2/reader.h"
#include "framework/db2/writer.h"
#include "framework/audio/audioserver.h"
#include "framework/graphics/server.h"
#include "engine/gui/zguiserver.h"

namespace Attr
{
const AttributeDefinition TimeSourceId("TimeSourceId", ReadOnly, "", NameForm);
const AttributeDefinition TimeSourceTime("TimeSourceTime", ReadWrite, 0.0f);
const AttributeDefinition TimeSourceFactor("TimeSourceFactor", ReadWrite, 1.0f);
} // namespace Attr

FoundationImplementClass(Game::TimeSource, Foundation::RefCounted)
FoundationImplementClass(Game::GameTimeSource, Game::TimeSource)
FoundationImplementClass(Game::SystemTimeSource, Game::TimeSource)
FoundationImplementClass(Game::InputTimeSource, Game::TimeSource)
FoundationImplementClass(Game::GuiTimeSource, Game::TimeSource)

namespace Game
{

// Until the first UpdateTime or OnLoad, a clock reports a frame time of 0.001 rather than 0.
TimeSource::TimeSource() :
    frameTime(0.001f),
    time(0.0),
    pauseCounter(0),
    timeFactor(1.0f)
{
}

TimeSource::~TimeSource() {}

void
TimeSource::OnActivate()
{
    // The time factor, the last frame time and the listeners survive activation; Reset leaves them
    // alone as well.
    this->time = 0.0;
    this->pauseCounter = 0;
}

void
TimeSource::OnDeactivate()
{
}

void
TimeSource::OnLoad(Db2::Reader* dbReader)
{
    z_assert(0 != dbReader);
    this->time = dbReader->GetFloat(Attr::TimeSourceTime);
    this->timeFactor = dbReader->GetFloat(Attr::TimeSourceFactor);
    // The pause count is not part of the saved row, so a clock saved while paused runs again after
    // loading.
    this->pauseCounter = 0;
    this->frameTime = 0.0;
}

void
TimeSource::OnSave(Db2::Writer* dbWriter)
{
    z_assert(0 != dbWriter);
    dbWriter->BeginRow();
    dbWriter->SetString(Attr::TimeSourceId, this->GetRtti()->GetName());
    // Single precision coarsens long times: near 100000 the step is 1/128, so 100000.003 comes
    // back as 100000.0.
    dbWriter->SetFloat(Attr::TimeSourceTime, (float)this->time);
    dbWriter->SetFloat(Attr::TimeSourceFactor, this->timeFactor);
    dbWriter->EndRow();
}

void
TimeSource::Reset()
{
    this->time = 0.0;
    this->pauseCounter = 0;
}

void
TimeSource::Pause()
{
    this->pauseCounter++;
}

void
TimeSource::Continue()
{
    // Pause, Pause, Continue leaves the counter at 1 and the clock still paused; a surplus
    // Continue changes nothing.
    if (this->pauseCounter > 0)
    {
        this->pauseCounter--;
    }
}

void
TimeSource::UpdateTime(double ft)
{
    // The frame time is kept unscaled and is recorded even while paused. With ft 0.02 and a factor
    // of 0.5 the time grows by 0.01, but GetFrameTime returns 0.02.
    this->frameTime = ft;
    if (0 == this->pauseCounter)
    {
        this->time += ft * this->timeFactor;
    }
}

void
TimeSource::AddListener(TimeListener* listener)
{
    z_assert(0 != listener);
    // The pointer is not owned, so a listener must be removed before it is destroyed. One added
    // twice is called twice per update.
    this->listeners.Append(listener);
}

void
TimeSource::RemoveListener(TimeListener* listener)
{
    // Removing a listener that was not added asserts.
    IndexT i = this->listeners.FindIndex(listener);
    z_assert(InvalidIndex != i);
    this->listeners.EraseIndex(i);
}

void
TimeSource::NotifyListeners()
{
    for (IndexT i = 0; i < this->listeners.Size(); i++)
    {
        this->listeners[i]->OnTimeUpdate(this->time, this->frameTime);
    }
}

//------------------------------------------------------------------------------
#define GameImplementTimeSource(type) \
    type* type::Singleton = 0; \
    type::type() { z_assert(0 == Singleton); Singleton = this; } \
    type::~type() { z_assert(Singleton); Singleton = 0; } \
    type* type::Instance() { z_assert(0 != Singleton); return Singleton; }

GameImplementTimeSource(GameTimeSource)
GameImplementTimeSource(SystemTimeSource)
GameImplementTimeSource(InputTimeSource)
GameImplementTimeSource(GuiTimeSource)

void
SystemTimeSource::UpdateTime(double ft)
{
    // The base update comes first so that the services below receive this frame's time, not the
    // previous one. A service that does not exist is skipped.
    TimeSource::UpdateTime(ft);
    if (Graphics::Server::HasInstance())
    {
        Graphics::Server::Instance()->SetTime(this->GetTime());
        Graphics::Server::Instance()->SetFrameTime(this->GetFrameTime());
    }
    if (Audio::AudioServer::HasInstance())
    {
        Audio::AudioServer::Instance()->SetTime(this->GetTime());
    }
    if (VFX::VfxServer::HasInstance())
    {
        VFX::VfxServer::Instance()->SetTime(this->GetTime());
    }
    if (PostEffects::PostEffectsServer::HasInstance())
    {
        PostEffects::PostEffectsServer::Instance()->SetTime(this->GetTime());
    }
    // Listeners run last, when the services above already hold the new time.
    this->NotifyListeners();
}

// With both overrides empty the counter stays at 0, so UpdateTime advances this clock on every
// call.
void GuiTimeSource::Pause() {}
void GuiTimeSource::Continue() {}

void
GuiTimeSource::UpdateTime(double ft)
{
    TimeSource::UpdateTime(ft);
    if (zGuiServer::HasInstance())
    {
        zGuiServer::Instance()->SetTime(this->GetTime());
    }
    this->NotifyListeners();
}

} // namespace Game
