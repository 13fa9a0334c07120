#pragma once
//------------------------------------------------------------------------------
/**
    @class Sequencer::CameraShakeTrackBar

    Shakes the camera once each time the bar starts: a new shake effect of
    the visual-effects server at the bar's static transform ("shaketrans":
    "tx".."sz", rotations taken as radians) × parent transform × the
    sequence's transform, with "startdelay" (seconds), "range",
    "intensity" and the window's length (endFrame - startFrame frames; one
    frame when both are equal) as its duration. The server runs the
    shake to its end; stopping the bar does not shorten it. The marker
    ("dummies/dummy_camera", scale 0.4) shows only while editing.
*/
#include "framework/sequencer/trackbar.h"

namespace Graphics { class Entity; }

namespace Sequencer
{
class CameraShakeTrackBar : public TrackBar
{
    FoundationDeclareClass(CameraShakeTrackBar);
public:
    CameraShakeTrackBar();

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
    /// the marker itself
    Graphics::Entity* GetMarker() const { return this->graphicsEntity.get_unsafe(); }
    double GetStartDelay() const { return this->startDelay; }
    /// seconds
    double GetDuration() const { return this->duration; }
    float GetRange() const { return this->range; }
    float GetIntensity() const { return this->intensity; }

    vector3 translation;
    vector3 scale;
    vector3 rotation;

protected:
    ~CameraShakeTrackBar() override;
    bool ParseAttribute(zStream& stream, const zString& attrName) override;

private:
    /// the window's length in seconds
    double WindowDuration() const;

    double startDelay;
    double duration;
    float range;
    float intensity;
    bool firstUpdateDone;
    Ptr<Graphics::Entity> graphicsEntity;
    zString dummyResource;
};
} // namespace Sequencer
FoundationRegisterClass(Sequencer::CameraShakeTrackBar)
