#pragma once
//------------------------------------------------------------------------------
/**
    @class Vegetation::GrassAppServer

    The application's "Grass" slot: the world services' grass part. The
    grass renderer is made when the first environment entity whose
    resource declares grass layers is set up (a level without grass costs
    no offscreen targets), opened when the world starts (the vegetation
    manager's start), run every frame and closed with the game state.
*/
#include "framework/application/appserver.h"
#include "framework/managers/worldservices.h"

namespace Vegetation
{
class GrassRenderer;

class GrassAppServer : public Application::AppServer, public Managers::WorldServices
{
    FoundationDeclareClass(GrassAppServer);
public:
    GrassAppServer();
    bool Open() override;
    void Close() override;

    void SetupGrassForEntity(GfxEntity* entity) override;
    void OpenGrass() override;
    void CloseGrass() override;
    void UpdateGrass() override;
    /// the renderer while a world has grass; null otherwise
    GrassRenderer* GetRenderer() const;

protected:
    ~GrassAppServer() override;

private:
    Ptr<GrassRenderer> renderer;
    bool openRequested;
};
} // namespace Vegetation
