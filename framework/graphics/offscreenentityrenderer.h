#pragma once
//------------------------------------------------------------------------------
/**
    @class Graphics::OffscreenEntityRenderer

    Draws a private set of graphics entities and lights into its target,
    seen by a camera entity of its own. Entities and lights that live in no
    level are activated and deactivated by the renderer; those of a level
    are left to it. No level-of-detail or clip test is made: every visible
    entity is drawn.
*/
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/lightentity.h"
#include "framework/graphics/offscreenrendererbase.h"

namespace Graphics
{
class OffscreenEntityRenderer : public OffscreenRendererBase
{
    FoundationDeclareClass(OffscreenEntityRenderer);
public:
    OffscreenEntityRenderer();

    /// the base's target and a camera entity
    void Open() override;
    /// drops the camera, the lights and the entities (deactivated)
    void Close() override;
    void Render() override;

    /// the camera entity, after Open
    CameraEntity* GetCamera() const { return this->camera.get_unsafe(); }
    void AttachLight(LightEntity* light);
    void RemoveLight(LightEntity* light);
    void RemoveAllLights();
    /// activates an entity of no level when asked
    void AttachEntity(Entity* entity, bool activate);
    /// deactivates an entity of no level when asked
    void RemoveEntity(Entity* entity, bool deactivate);
    void RemoveAllEntities(bool deactivate);
    int GetNumLights() const { return (int)this->lightEntities.Size(); }
    int GetNumEntities() const { return (int)this->graphicsEntities.Size(); }

protected:
    ~OffscreenEntityRenderer() override;

private:
    void LinkEntities();
    void UnlinkEntities();

    Ptr<CameraEntity> camera;
    Util::Array<Ptr<LightEntity>> lightEntities;
    Util::Array<Ptr<Entity>> graphicsEntities;
};
} // namespace Graphics
FoundationRegisterClass(Graphics::OffscreenEntityRenderer);
