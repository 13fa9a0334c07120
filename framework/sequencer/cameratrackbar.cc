//------------------------------------------------------------------------------
//  cameratrackbar.cc
//------------------------------------------------------------------------------
#include "framework/sequencer/cameratrackbar.h"
#include "engine/util/zstream.h"
#include "framework/game/entity.h"
#include "framework/message/cameramessages.h"
#include "framework/sequencer/sequencermanager.h"
#include "framework/sequencer/track.h"
#include "framework/sequencer/tracksequencer.h"
#include "framework/sequencer/xmlattrparser.h"

// Drives the shared cut-scene camera from animated values while a camera bar runs. On each frame a
// bar looks for the first active camera bar of its sequence, and only if it finds itself does it
// take the camera, when free, and send pose and angle of view as two messages. The camera is held
// in the name of the sequence, not of the bar, and stopping, aborting or discarding a bar gives it
// back through ReleaseCamera.
FoundationImplementClass(Sequencer::CameraTrackBar, Sequencer::TrackBar)

namespace Sequencer
{
CameraTrackBar::CameraTrackBar() :
    scale(vector3(1.0f, 1.0f, 1.0f)),
    angleOfView(45.0f),
    firstUpdateDone(false)
{
}

CameraTrackBar::~CameraTrackBar()
{
}

bool
CameraTrackBar::ParseAttribute(zStream& stream, const zString& attrName)
{
    if (attrName == "cameratrans")
    {
        return XmlAttrParser::ParseAnimatedTransform(stream, this->translation, this->rotation, this->scale);
    }
    if (attrName == "angleofview")
    {
        return XmlAttrParser::ParseAnimatedFloat(stream, this->angleOfView, false);
    }
    return true;
}

/**
    The parent transform is not set to the sequence's transform here: the
    world transform applies the sequence's transform once by itself.
*/
bool
CameraTrackBar::ParseAttributes(zStream& stream)
{
    if (!this->ParseAttributeList(stream, true))
    {
        return false;
    }
    this->firstUpdateDone = false;
    return true;
}

// The manager must exist, which OnFrame checks before it calls this. When the manager has no
// camera for this sequence, nothing is sent.
void
CameraTrackBar::SendPose(float frame, bool curves)
{
    Managers::SequencerManager* mgr = Managers::SequencerManager::Instance();
    Game::Entity* camera = mgr->GetCutsceneCamera(this->GetSequencer());
    if (0 == camera)
    {
        return;
    }
    Ptr<Message::UpdateCameraTransform> pose = Message::UpdateCameraTransform::Create();
    pose->SetRotation(this->rotation.GetValue(frame));
    matrix44 local = XmlAttrParser::LocalMatrix(this->translation, this->rotation, this->scale, frame, curves);
    pose->SetCameraTransform(local * this->parentTransform * this->GetSequencerTransform());
    camera->SendSync(pose);
    Ptr<Message::SetCameraAngleOfView> aov = Message::SetCameraAngleOfView::Create();
    aov->SetAngleOfView(curves ? this->angleOfView.GetValue(frame) : this->angleOfView.GetStaticValue());
    camera->SendSync(aov);
}

void
CameraTrackBar::OnFrame(float frame)
{
    TrackSequencer* seq = this->GetSequencer();
    if (!seq || !Managers::SequencerManager::HasInstance())
    {
        this->firstUpdateDone = true;
        return;
    }
    // only the first running camera bar of the sequence drives the camera
    CameraTrackBar* leading = 0;
    // Tracks are searched in order, then the bars within each track, and a type derived from this
    // one counts too. With active camera bars on two tracks, the one on the earlier track leads
    // and the other sends nothing.
    for (const Ptr<Track>& t : seq->GetTracks())
    {
        for (const Ptr<TrackBar>& b : t->GetTrackBars())
        {
            if (b->IsActive() && b->IsA(CameraTrackBar::RTTI))
            {
                leading = (CameraTrackBar*)b.get();
                break;
            }
        }
        // The break above leaves only the inner loop; without this test a later track could
        // replace the leading bar.
        if (leading)
        {
            break;
        }
    }
    if (leading == this)
    {
        Managers::SequencerManager* mgr = Managers::SequencerManager::Instance();
        // A camera already in use is not taken again, whether this sequence or another one holds
        // it; SendPose then finds out whether this sequence may move it.
        if (!mgr->IsCutsceneCameraInUse())
        {
            mgr->AcquireCutsceneCamera(seq);
        }
        // A bar that does not use its curves sends a pose only while it is selected, with the
        // static angle of view.
        if (this->UsesCurves(this->firstUpdateDone))
        {
            this->SendPose(frame, true);
        }
        else if (mgr->IsTrackBarSelected(this->guid))
        {
            this->SendPose(frame, false);
        }
    }
    // Set last, because UsesCurves above needs the flag as it was before this frame.
    this->firstUpdateDone = true;
}

void
CameraTrackBar::ReleaseCamera()
{
    if (!Managers::SequencerManager::HasInstance())
    {
        return;
    }
    Managers::SequencerManager* mgr = Managers::SequencerManager::Instance();
    TrackSequencer* seq = this->GetSequencer();
    // Checking the holder keeps a bar from releasing a camera that another sequence has taken. It
    // also lets a Discard that follows OnStop pass without a second release.
    if (mgr->IsCutsceneCameraInUse() && mgr->HoldsCutsceneCamera(seq))
    {
        mgr->ReleaseCutsceneCamera(seq);
    }
}

void
CameraTrackBar::OnStop()
{
    this->ReleaseCamera();
    TrackBar::OnStop();
}

void
CameraTrackBar::OnAbort()
{
    this->OnStop();
    TrackBar::OnAbort();
}

void
CameraTrackBar::Discard()
{
    this->ReleaseCamera();
    TrackBar::Discard();
}
} // namespace Sequencer
