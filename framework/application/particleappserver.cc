//------------------------------------------------------------------------------
//  particleappserver.cc
//------------------------------------------------------------------------------
#include "framework/application/particleappserver.h"
#include "engine/particle/zparticleserver2.h"

namespace Application
{
// Ties the engine's particle server to the open and close of an application slot; a program
// without a particle server still opens and closes the slot.
FoundationImplementClass(Application::ParticleAppServer, Application::AppServer);
ApplicationRegisterServer("Particles", Application::ParticleAppServer, true);

//------------------------------------------------------------------------------
bool
ParticleAppServer::Open()
{
    // HasInstance comes first because Instance needs an existing server. One that is already open
    // is left as it is.
    if (zParticleServer2::HasInstance() && !zParticleServer2::Instance()->IsOpen())
    {
        zParticleServer2::Instance()->Open();
    }
    return AppServer::Open();
}

//------------------------------------------------------------------------------
void
ParticleAppServer::Close()
{
    // Closes the server whoever opened it.
    if (zParticleServer2::HasInstance() && zParticleServer2::Instance()->IsOpen())
    {
        zParticleServer2::Instance()->Close();
    }
    AppServer::Close();
}
} // namespace Application
