#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::TimeSourcesServer

    The application's "Time" server: Open makes the system, game, input and
    GUI clocks and attaches them, in that order, to the time manager;
    Reset sets them back to 0 and Trigger steps them once.
*/
#include "framework/application/appserver.h"
#include "framework/game/time/timesource.h"

namespace Managers
{
class TimeSourcesServer : public Application::AppServer
{
    FoundationDeclareClass(TimeSourcesServer);
public:
    TimeSourcesServer();
    bool Open() override;
    void Close() override;
    void Reset() override;
    bool Trigger() override;

protected:
    ~TimeSourcesServer() override;

private:
    Ptr<Game::TimeSource> sources[4];
};
} // namespace Managers
