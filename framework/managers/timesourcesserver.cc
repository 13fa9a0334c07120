//------------------------------------------------------------------------------
//  timesourcesserver.cc
//------------------------------------------------------------------------------
#include "framework/managers/timesourcesserver.h"
#include "framework/managers/timemanager.h"

FoundationImplementClass(Managers::TimeSourcesServer, Application::AppServer)
// fallbacks: a program may bring its own
ApplicationRegisterServer("Time", Managers::TimeSourcesServer, true)
ApplicationRegisterServer("Managers::TimeManager", Managers::TimeManager, true)

namespace Managers
{

TimeSourcesServer::TimeSourcesServer() {}
TimeSourcesServer::~TimeSourcesServer() {}

bool
TimeSourcesServer::Open()
{
    // The time manager must exist before this server opens; otherwise no clocks are made, yet Open
    // still goes on to the base class. Clocks are attached only here, so once the manager's
    // OnDeactivate has removed them they return with the next Open.
    if (TimeManager::HasInstance())
    {
        this->sources[0] = Game::SystemTimeSource::Create();
        this->sources[1] = Game::GameTimeSource::Create();
        this->sources[2] = Game::InputTimeSource::Create();
        this->sources[3] = Game::GuiTimeSource::Create();
        for (const Ptr<Game::TimeSource>& s : this->sources)
        {
            TimeManager::Instance()->AttachTimeSource(s);
        }
    }
    return AppServer::Open();
}

void
TimeSourcesServer::Close()
{
    // Gives up this server's references only. A clock that is still attached lives on in the time
    // manager until it is removed there.
    for (Ptr<Game::TimeSource>& s : this->sources)
    {
        s = 0;
    }
    AppServer::Close();
}

void
TimeSourcesServer::Reset()
{
    if (TimeManager::HasInstance())
    {
        TimeManager::Instance()->ResetTimeSources();
    }
}

bool
TimeSourcesServer::Trigger()
{
    if (TimeManager::HasInstance())
    {
        TimeManager::Instance()->UpdateTimeSources();
    }
    // True even without a time manager, when no clock is stepped.
    return true;
}

} // namespace Managers
