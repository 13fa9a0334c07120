//------------------------------------------------------------------------------
//  cameramessages.cc
//------------------------------------------------------------------------------
#include "framework/message/cameramessages.h"
#include "engine/gfx2/zgfxserver2.h"
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/server.h"
#include "framework/util/gfxlevel.h"
#include "framework/graphics/level.h"

namespace Message
{
// Each message needs this pair: the class implementation with Msg as its base, and the message id.
// They match the two declaring macros in the header, so a new message has to be added in both
// places.
FoundationImplementClass(Message::CameraOrbit, Message::Msg);
MessageImplementId(CameraOrbit);
FoundationImplementClass(Message::CameraReset, Message::Msg);
MessageImplementId(CameraReset);
FoundationImplementClass(Message::CameraDistance, Message::Msg);
MessageImplementId(CameraDistance);
FoundationImplementClass(Message::CutsceneControl, Message::Msg);
MessageImplementId(CutsceneControl);
FoundationImplementClass(Message::UpdateCameraTransform, Message::Msg);
MessageImplementId(UpdateCameraTransform);
FoundationImplementClass(Message::MayaCameraInputState, Message::Msg);
MessageImplementId(MayaCameraInputState);
FoundationImplementClass(Message::SetMayaCameraViewerDistance, Message::Msg);
MessageImplementId(SetMayaCameraViewerDistance);
FoundationImplementClass(Message::SetCameraAngleOfView, Message::Msg);
MessageImplementId(SetCameraAngleOfView);
FoundationImplementClass(Message::AnimPlay, Message::Msg);
MessageImplementId(AnimPlay);
FoundationImplementClass(Message::AnimStop, Message::Msg);
MessageImplementId(AnimStop);
FoundationImplementClass(Message::AnimRewind, Message::Msg);
MessageImplementId(AnimRewind);
FoundationImplementClass(Message::AnimUpdate, Message::Msg);
MessageImplementId(AnimUpdate);
FoundationImplementClass(Message::SequencerPlay, Message::Msg);
MessageImplementId(SequencerPlay);
FoundationImplementClass(Message::SequencerStop, Message::Msg);
MessageImplementId(SequencerStop);
FoundationImplementClass(Message::SequencerAbort, Message::Msg);
MessageImplementId(SequencerAbort);
FoundationImplementClass(Message::EndWaitingSequence, Message::Msg);
MessageImplementId(EndWaitingSequence);
FoundationImplementClass(Message::SequencerIsPlaying, Message::Msg);
MessageImplementId(SequencerIsPlaying);
FoundationImplementClass(Message::SequencerHasEnded, Message::Msg);
MessageImplementId(SequencerHasEnded);
FoundationImplementClass(Message::SequencerStatus, Message::Msg);
MessageImplementId(SequencerStatus);

//------------------------------------------------------------------------------
float
SetCameraAngleOfView::EffectiveAngleOfView(float degrees, int width, int height)
{
    // Both sizes must be positive: the height divides here, and the aspect made from the width may
    // divide below.
    z_assert(width > 0);
    z_assert(height > 0);
    const float aspect = float(width) / float(height);
    float angle = degrees;
    // For 60 degrees, 1920 x 1080 has aspect 1.7778 and gives 60 * 1.3333334 / 1.7778 = 45
    // degrees, about 0.785 radians. 1024 x 768 keeps 60 degrees, about 1.047 radians. An aspect of
    // exactly 1.5 is not narrowed, while 1.6 already gives 50 degrees. The angle itself is scaled,
    // not its tangent.
    if (aspect > 1.5f)
    {
        angle = angle * 1.3333334f / aspect;
    }
    return angle * 3.1415927f / 180.0f;
}

//------------------------------------------------------------------------------
bool
SetCameraAngleOfView::ApplyToCamera() const
{
    // Without a level or a camera nothing is changed, and false tells the caller that the angle
    // was not applied.
    Graphics::Level* level = Util::GfxLevel::Get();
    Graphics::CameraEntity* camera = level ? level->GetCamera() : 0;
    if (0 == camera)
    {
        return false;
    }
    // the render server's display mode, as the camera's own aspect ratio
    const zDisplayMode2 mode = zGfxServer2::HasInstance() ? zGfxServer2::Instance()->GetDisplayMode()
                                                          : Graphics::Server::Instance()->GetDisplayMode();
    // Starting from the camera's present description keeps its other settings. The angle is
    // computed from the message's own value, not the camera's current one, so applying the message
    // twice does not narrow it twice. After a change of display size it has to be applied again.
    zCamera2 desc = camera->GetCameraDesc();
    // the camera takes degrees
    desc.SetAngleOfView(EffectiveAngleOfView(this->angleOfView, mode.GetWidth(), mode.GetHeight()) * 180.0f / 3.1415927f);
    // The edited description reaches the camera only through this call.
    camera->SetCamera(desc);
    return true;
}
} // namespace Message
