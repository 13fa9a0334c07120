#pragma once
//------------------------------------------------------------------------------
/**
    @class Graphics::OffscreenLevelRenderer

    Draws the graphics server's current level into its target, seen by a
    camera entity of its own (the minimap, render-to-texture views). While
    it renders, its camera stands in for the level's camera; the level gets
    its own camera back afterwards.
*/
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/offscreenrendererbase.h"

namespace Graphics
{
class OffscreenLevelRenderer : public OffscreenRendererBase
{
    FoundationDeclareClass(OffscreenLevelRenderer);
public:
    OffscreenLevelRenderer();

    /// the base's target and a camera entity of no level
    void Open() override;
    void Close() override;
    /// the current level through the renderer's camera
    void Render() override;
    /// the camera entity, after Open; the owner sets its description and transform
    CameraEntity* GetCamera() const { return this->camera.get_unsafe(); }

protected:
    ~OffscreenLevelRenderer() override;

private:
    Ptr<CameraEntity> camera;
};
} // namespace Graphics
FoundationRegisterClass(Graphics::OffscreenLevelRenderer);
