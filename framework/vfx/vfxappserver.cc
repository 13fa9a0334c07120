//------------------------------------------------------------------------------
//  vfxappserver.cc
//------------------------------------------------------------------------------
#include "framework/vfx/vfxappserver.h"
#include "engine/kernel/zfileserver2.h"
#include "framework/vfx/vfxserver.h"

namespace VFX
{
FoundationImplementClass(VFX::VfxAppServer, Application::AppServer);
ApplicationRegisterServer("Effects", VFX::VfxAppServer, true);

namespace
{
const char* const EffectTable = "data:tables/effects.xml";
}

VfxAppServer::VfxAppServer()
{
    // Made with the application server rather than in Open, so GetVfxServer has something to
    // return before the first Open.
    this->vfxServer = VfxServer::Create();
}

VfxAppServer::~VfxAppServer()
{
    if (this->isOpen)
    {
        // Has to come before the pointer is cleared, since Close works through vfxServer.
        this->Close();
    }
    this->vfxServer = 0;
}

VfxServer*
VfxAppServer::GetVfxServer() const
{
    return this->vfxServer.get_unsafe();
}

bool
VfxAppServer::Open()
{
    this->vfxServer->Open();
    // without the table the game state has warned; the server runs without a bank
    if (zFileServer2::HasInstance() && zFileServer2::Instance()->FileExists(EffectTable))
    {
        // The result is not passed on: a table that cannot be read does not keep this server from
        // opening.
        this->vfxServer->OpenEffectBank(EffectTable);
    }
    return AppServer::Open();
}

void
VfxAppServer::Close()
{
    // VfxServer::Close asserts that it is open, so a server closed elsewhere is skipped.
    if (this->vfxServer->IsOpen())
    {
        this->vfxServer->Close();
    }
    AppServer::Close();
}

void
VfxAppServer::BeginFrame()
{
    // Frames may come while the server is closed; they then do nothing.
    if (this->vfxServer->IsOpen())
    {
        this->vfxServer->BeginScene();
    }
}

void
VfxAppServer::EndFrame()
{
    if (this->vfxServer->IsOpen())
    {
        // Updates the running effects and drops the finished ones, once per frame.
        this->vfxServer->EndScene();
    }
}
} // namespace VFX
