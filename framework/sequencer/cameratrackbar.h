#pragma once
//------------------------------------------------------------------------------
/**
    @class Sequencer::CameraTrackBar

    Moves the sequencer manager's cut-scene camera while it is its track's
    running bar and the first running camera bar of its sequence: it takes
    the camera for its sequence (when free), and every frame sends it the
    world transform (local "cameratrans" × parent transform × the
    sequence's transform) with UpdateCameraTransform and the angle of view
    ("angleofview", degrees, 45 by default) with SetCameraAngleOfView. It
    gives the camera back when it stops. A sequence that cannot have the
    camera (another holds it, or the level has none) moves nothing.
*/
#include "framework/sequencer/animatedparameter.h"
#include "framework/sequencer/trackbar.h"

namespace Sequencer
{
class CameraTrackBar : public TrackBar
{
    FoundationDeclareClass(CameraTrackBar);
public:
    CameraTrackBar();

    void OnFrame(float frame) override;
    void OnStop() override;
    bool ParseAttributes(zStream& stream) override;
    void OnAbort() override;
    void Discard() override;

    AnimatedVector3 translation;
    AnimatedVector3 rotation;
    AnimatedVector3 scale;
    AnimatedFloat angleOfView;

protected:
    ~CameraTrackBar() override;
    bool ParseAttribute(zStream& stream, const zString& attrName) override;

private:
    /// sends the pose to the camera
    void SendPose(float frame, bool curves);
    void ReleaseCamera();

    bool firstUpdateDone;
};
} // namespace Sequencer
FoundationRegisterClass(Sequencer::CameraTrackBar)
