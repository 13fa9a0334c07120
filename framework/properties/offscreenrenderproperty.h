#pragma once
//------------------------------------------------------------------------------
/**
    @class Properties::OffscreenRenderProperty
    Renders the current graphics level, seen from the entity's transform,
    into a named render target at most once per "RenderTargetUpdateTime"
    seconds of system time (every frame whose time advanced with 0), for
    screens and mirrors in the world that show the texture. Its renderer
    has a name of its own unless "RenderTargetName" gives one. A width or
    height that is not positive is reported and the default used. Active
    in the live pool only; without a graphics server it renders nothing.

    @class Properties::PostEffectProperty
    Names a post effect in a blueprint; it behaves as the base property.
*/
#include "framework/attr/attributedefinition.h"
#include "framework/game/property.h"

namespace Attr
{
extern const AttributeDefinition RenderTargetSection;
extern const AttributeDefinition RenderTargetName;
extern const AttributeDefinition RenderTargetWidth;
extern const AttributeDefinition RenderTargetHeight;
extern const AttributeDefinition RenderTargetUpdateTime;
} // namespace Attr

namespace Graphics
{
class OffscreenLevelRenderer;
}

namespace Properties
{
class OffscreenRenderProperty : public Game::Property
{
    FoundationDeclareClass(OffscreenRenderProperty);
public:
    OffscreenRenderProperty();

    /// live pool only
    int GetActiveEntityPools() const override;
    void SetupCategoryAttrs() override;
    /// the render callback
    void SetupCallbacks() override;
    /// creates and opens the renderer
    void OnActivate() override;
    /// closes and drops it
    void OnDeactivate() override;
    /// renders when the interval has passed
    void OnRender() override;

    Graphics::OffscreenLevelRenderer* GetRenderer() const { return this->renderer.get_unsafe(); }
    /// renderings so far
    int GetNumRenders() const { return this->numRenders; }

protected:
    ~OffscreenRenderProperty() override;

private:
    Ptr<Graphics::OffscreenLevelRenderer> renderer;
    double updateInterval;
    double lastRenderTime;
    int numRenders;
};

//------------------------------------------------------------------------------
class PostEffectProperty : public Game::Property
{
    FoundationDeclareClass(PostEffectProperty);
};
} // namespace Properties

FoundationRegisterClass(Properties::OffscreenRenderProperty);
FoundationRegisterClass(Properties::PostEffectProperty);
