#pragma once
//------------------------------------------------------------------------------
/**
    @class Graphics::LightEntity

    A light of the world: a light description and, while active, its own
    light node in the graphics pool ("lights/light<N>", a new name on every
    activation), which is the resource its render context binds. The level
    links it to the shape entities it reaches; those pass its render
    context on to the scene server as their light link.

    Point lights clip boxes by their range sphere, directional lights
    reach everything; a spot light is treated as a point light of its
    range (its cone lies within that sphere).
*/
#include "engine/gfx2/zlight.h"
#include "engine/kernel/zref.h"
#include "framework/graphics/entity.h"

class zLightNode;

namespace Graphics
{
class LightEntity : public Entity
{
    FoundationDeclareClass(LightEntity);
public:
    LightEntity();

    Type GetType() const override;
    /// creates the light node, then the base binds it
    void OnActivate() override;
    /// base, then releases the light node
    void OnDeactivate() override;
    /// the range sphere
    void RenderDebug() override;
    /// by light type: directional Inside, point and spot by their range sphere
    ClipStatus GetBoxClipStatus(const bbox3& box) override;
    bool TestLodVisibility() override;
    /// base, then the diffuse colour and the node matrix
    void UpdateRenderContextVariables() override;

    /// copies the description; a point light's transform becomes a scale by its range
    void SetLight(const zLight& l);
    const zLight& GetLight() const { return this->light; }
    /// factor on the diffuse colour, applied every frame
    void SetIntensity(float f) { this->intensity = f; }
    float GetIntensity() const { return this->intensity; }
    void SetLightNodeMatrix(const matrix44& m) { this->lightNodeMatrix = m; }
    /// pushes the description to the light node
    void UpdateLightNode();
    zLightNode* GetLightNode() const { return this->refLightNode.get_unsafe(); }

protected:
    ~LightEntity() override;

private:
    static int NodeCounter;
    zLight light;
    zRef<zLightNode> refLightNode;
    matrix44 lightNodeMatrix;
    float intensity;
};
} // namespace Graphics

FoundationRegisterClass(Graphics::LightEntity);
