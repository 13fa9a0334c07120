#pragma once
//------------------------------------------------------------------------------
/**
    @class Application::ParticleAppServer
    The application's "Particles" slot: the game state opens the engine's
    particle server when it enters and closes it when it leaves.
*/
#include "framework/application/appserver.h"

namespace Application
{
class ParticleAppServer : public AppServer
{
    FoundationDeclareClass(ParticleAppServer);
public:
    bool Open() override;
    void Close() override;
};
} // namespace Application
