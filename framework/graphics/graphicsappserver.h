#pragma once
//------------------------------------------------------------------------------
/**
    @class Graphics::GraphicsAppServer

    The application's "Graphics" slot: the graphics server, configured from
    the application's display mode and options ("-renderpath",
    "-featureset", "-d3dstats", "-lowtex", "-miptest"), and the graphics
    part of the world services, through which the world managers build the
    level's cell tree and its environment entities:

        SetGraphicsLevel        a new level with a quad cell tree (null: none)
        SetupLevelResources     the resource manager's BeginLevel
        CreateGraphicsEntities  one entity for the resource, one light entity
                                per light node in it
        Attach/RemoveGraphicsEntity  into and out of the current level
        GetRootCellLights       the light entities of the root cell
        AttachVisibility...     the level's visibility boxes and clusters
        ...PostEffect(s)...     the post-effects server (PostEffects::
                                PostEffectsServer) with its regions, global
                                light, sky and point of interest

    Until the camera property exists, the level camera stands at the
    camera-focus entity's position and looks at the world's origin.
*/
#include "engine/gfx2/zdisplaymode2.h"
#include "framework/application/appserver.h"
#include "framework/managers/worldservices.h"

namespace Graphics
{
class Server;

class GraphicsAppServer : public Application::AppServer
{
    FoundationDeclareClass(GraphicsAppServer);
public:
    GraphicsAppServer();

    void Configure(Application::App* app) override;
    bool Open() override;
    void Close() override;
    bool Trigger() override;
    bool BeginRender() override;
    void Render() override;
    void RenderDebug() override;
    void EndRender() override;

    /// the world services' graphics part over the graphics server
    class WorldGraphics : public Managers::WorldServices
    {
    public:
        void SetGraphicsLevel(const bbox3* box, int cellTreeDepth) override;
        void SetupLevelResources(const zString& levelName, bool fatLevel) override;
        Util::Array<Ptr<GfxEntity>> CreateGraphicsEntities(const zString& resource, const matrix44& transform) override;
        void AttachGraphicsEntity(GfxEntity* entity) override;
        void RemoveGraphicsEntity(GfxEntity* entity) override;
        Util::Array<Ptr<GfxEntity>> GetRootCellLights() override;
        void BeginAttachVisibilityBoxes() override;
        void AttachVisibilityBox(const matrix44& transform) override;
        void EndAttachVisibilityBoxes() override;
        void BeginAttachVisibilityClusters() override;
        void AttachVisibilityCluster(const Util::Array<matrix44>& boxes,
                                     const Util::Array<Ptr<GfxEntity>>& entities) override;
        void EndAttachVisibilityClusters() override;

        /// the post-effects server, made and opened here
        void OpenPostEffects() override;
        void ClosePostEffects() override;
        void UpdatePostEffects() override;
        void SetPostEffectsGlobalLight(GfxEntity* light) override;
        void SetPostEffectsSky(const Util::Array<Ptr<GfxEntity>>& sky) override;
        void SetPostEffectsPosition(const vector3& position) override;
        /// a region the server can hold while it is open
        Ptr<PostEffect> CreatePostEffect() override;
        void AttachPostEffect(PostEffect* effect) override;
        void RemovePostEffect(PostEffect* effect) override;

    private:
        Ptr<Foundation::RefCounted> postEffects;
    };

    /// places the level camera at the camera-focus entity, looking at the
    /// origin, unless that entity has a camera property to drive it
    static void FollowCameraFocus();

protected:
    ~GraphicsAppServer() override;

private:
    Ptr<Server> server;
    WorldGraphics worldGraphics;
    zDisplayMode2 displayMode;
    zString renderPath;
    zString featureSet;
    bool d3dStats;
    bool lowTextures;
    bool mipTest;
};
} // namespace Graphics
