#pragma once
//------------------------------------------------------------------------------
/**
    @class Sequencer::PointLightTrackBar

    A point light in the graphics level, lit from the bar's start to its
    stop. Every frame it takes its animated colour ("color", red, green,
    blue and alpha on a 0..255 scale) times "intensity" as diffuse and
    specular colour, "range" (10), "shadow", "shadowintensity" and its
    place ("lighttrans") as local × parent transform × the sequence's
    transform, the same place its marker takes. "flicker" lets the light
    flicker on the game time ("flickerfrequency", "flickerintensity",
    "flickerposition"). The marker ("dummies/dummy_point_light", scale
    0.2) shows while editing unless "enableGraphicDummy" is false; moved
    in the level editor, it carries the light along.
*/
#include "engine/gfx2/zlight.h"
#include "framework/sequencer/animatedparameter.h"
#include "framework/sequencer/trackbar.h"
#include "framework/util/lightflickerutil.h"

namespace Graphics
{
class Entity;
class LightEntity;
}

namespace Sequencer
{
class PointLightTrackBar : public TrackBar
{
    FoundationDeclareClass(PointLightTrackBar);
public:
    PointLightTrackBar();

    void OnFrame(float frame) override;
    void OnEditorFrame(float frame) override;
    void OnStart() override;
    void OnStop() override;
    bool ParseAttributes(zStream& stream) override;
    void OnAbort() override;
    void Discard() override;
    void OnSequencerTransform() override;

    /// the marker while editing, else null
    Graphics::Entity* GetGraphicsEntity() const;
    Graphics::Entity* GetMarker() const { return this->graphicsEntity.get_unsafe(); }
    Graphics::LightEntity* GetLightEntity() const { return this->lightEntity.get_unsafe(); }
    const zLight& GetLight() const { return this->light; }
    const Util::LightFlickerUtil& GetFlicker() const { return this->flickerUtil; }

    AnimatedVector3 translation;
    AnimatedVector3 scale;
    AnimatedVector3 rotation;

protected:
    ~PointLightTrackBar() override;
    bool ParseAttribute(zStream& stream, const zString& attrName) override;

private:
    /// the light description at the frame (or the static values) to the light entity
    void UpdateLight(float frame, bool curves);
    void UpdateFlicker(float frame, bool curves);
    /// the marker matrix × parent × the sequence's transform
    matrix44 MarkerTransform(float frame, bool curves) const;

    Ptr<Graphics::LightEntity> lightEntity;
    zLight light;
    Util::LightFlickerUtil flickerUtil;
    int lightType;
    AnimatedVector4 color;
    AnimatedFloat intensity;
    AnimatedFloat range;
    bool castShadows;
    AnimatedFloat shadowIntensity;
    bool flicker;
    AnimatedFloat flickerFrequency;
    AnimatedFloat flickerIntensity;
    AnimatedFloat flickerPosition;
    bool forceVisible;
    bool firstUpdateDone;
    bool enableGraphicDummy;
    Ptr<Graphics::Entity> graphicsEntity;
    zString dummyResource;
};
} // namespace Sequencer
FoundationRegisterClass(Sequencer::PointLightTrackBar)
