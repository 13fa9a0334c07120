#pragma once
//------------------------------------------------------------------------------
/**
    @class VFX::VfxAppServer

    The application's "Effects" slot: creates the visual-effects server at
    start-up; the game state opens it (with the effect table
    "data:tables/effects.xml" when there is one) on entering, calls its
    begin and end of scene around rendering and closes it on leaving.
*/
#include "framework/application/appserver.h"

namespace VFX
{
class VfxServer;

class VfxAppServer : public Application::AppServer
{
    FoundationDeclareClass(VfxAppServer);
public:
    VfxAppServer();
    bool Open() override;
    void Close() override;
    void BeginFrame() override;
    void EndFrame() override;

    VfxServer* GetVfxServer() const;

protected:
    ~VfxAppServer() override;

private:
    Ptr<VfxServer> vfxServer;
};
} // namespace VFX
