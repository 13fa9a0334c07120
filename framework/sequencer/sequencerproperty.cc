//------------------------------------------------------------------------------
//  sequencerproperty.cc
//------------------------------------------------------------------------------
#include "framework/sequencer/sequencerproperty.h"
#include <cmath>
#include "engine/gfx2/zgfxserver2.h"
#include "engine/mathlib/polar2.h"
#include "engine/mathlib/transform44.h"
#include "framework/attr/attributes.h"
#include "framework/game/entity.h"
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/server.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/focusmanager.h"
#include "framework/message/cameramessages.h"
#include "framework/message/entitymessages.h"
#include "framework/sequencer/sequencermanager.h"
#include "framework/sequencer/tracksequencer.h"

// Ties a sequence and the cut-scene camera to game entities. SequencerProperty makes a sequence
// from the entity's file name attribute in OnStart(), hands it to the manager that updates it,
// steers it by messages and takes it back in OnDeactivate(). SequencerCameraProperty places the
// graphics camera in OnRender(), either at the entity's transform or where its mouse-driven camera
// control looks from; controlActive chooses between the two. Messages that set a transform clear
// that flag, and viewer input sets it.
FoundationImplementClass(Properties::SequencerProperty, Game::Property)
FoundationImplementClass(Properties::SequencerCameraProperty, Properties::CameraProperty)

namespace Properties
{
using Sequencer::TrackSequencer;

SequencerProperty::SequencerProperty()
{
}

SequencerProperty::~SequencerProperty()
{
}

// OnStart() reads all three attributes. The playing state and the frame are also written by
// OnSave(), so an in-game sequence can go on after a load.
void
SequencerProperty::SetupCategoryAttrs()
{
    Game::Property::SetupCategoryAttrs();
    Managers::CategoryManager* cm = Managers::CategoryManager::Instance();
    cm->AddCategoryAttr(Attr::SequencerFileName);
    cm->AddCategoryAttr(Attr::SequenceIsPlaying);
    cm->AddCategoryAttr(Attr::CurrentSeqFrame);
}

// These two callbacks are what moves an in-game sequence between the manager's active and inactive
// pools; one left in the inactive pool gets no updates.
void
SequencerProperty::SetupCallbacks()
{
    this->GetEntity()->RegisterPropertyCallback(this, Game::Entity::LoseActivity);
    this->GetEntity()->RegisterPropertyCallback(this, Game::Entity::GainActivity);
}

// Each id listed here has its branch in HandleMessage(), and a new message needs both. An id that
// is already accepted is not registered a second time.
void
SequencerProperty::SetupAcceptedMessages()
{
    const Message::Id* ids[] = { &Message::SequencerPlay::Id, &Message::SequencerStop::Id,
                                 &Message::SequencerIsPlaying::Id, &Message::SequencerHasEnded::Id,
                                 &Message::SequencerAbort::Id, &Message::EndWaitingSequence::Id,
                                 &Message::AttributesUpdated::Id, &Message::SetTransform::Id };
    for (const Message::Id* id : ids)
    {
        if (!this->AcceptsMessage(*id))
        {
            this->RegisterMessage(*id);
        }
    }
    Game::Property::SetupAcceptedMessages();
}

//------------------------------------------------------------------------------
void
SequencerProperty::OnStart()
{
    Game::Property::OnStart();
    Game::Entity* e = this->GetEntity();
    zString name = e->HasAttr(Attr::SequencerFileName) ? e->GetString(Attr::SequencerFileName) : zString();
    Ptr<TrackSequencer> s = TrackSequencer::Create();
    // On failure the local pointer is simply dropped and the member stays null. The other methods
    // therefore test it before use, and the entity goes on without a sequence.
    if (!s->SetupFromFile(name))
    {
        // the sequencer said why; the entity plays nothing
        return;
    }
    if (!Managers::SequencerManager::HasInstance())
    {
        z_printf("SequencerProperty: no sequencer manager; the sequence '%s' does not play\n", Core::QuotedText(name.Get()).Get());
        s->Discard();
        return;
    }
    // Set only after both checks, so a valid member means a sequence that was set up and handed to
    // the manager.
    this->sequencer = s;
    Managers::SequencerManager* mgr = Managers::SequencerManager::Instance();
    // The type from the sequence decides the pool. A cut-scene does not take up the saved frame;
    // only an in-game sequence does.
    if (TrackSequencer::CUTSCENE == s->GetType())
    {
        mgr->AddCutscene(s);
    }
    else
    {
        mgr->AddSequencer(s);
        // a saved frame outside the sequence is brought into it
        float frame = e->HasAttr(Attr::CurrentSeqFrame) ? e->GetFloat(Attr::CurrentSeqFrame) : 0.0f;
        // NaN answers false to every comparison and would slip through both range checks, so it is
        // caught by isfinite(). With a length of 100, a saved -5, NaN or infinity becomes 0, 250
        // becomes 100 and 60 stays 60.
        if (!std::isfinite(frame) || frame < 0.0f)
        {
            frame = 0.0f;
        }
        if (frame > (float)s->GetPlayLength())
        {
            frame = (float)s->GetPlayLength();
        }
        s->SetPlaybackPosition(frame);
    }
    // The sequence gets the entity's place before it may start, so its first update already works
    // from there.
    s->SetTransform(e->GetTransform());
    // Comes after the position is set, so playing starts from the saved frame. An in-game sequence
    // still waits in the inactive pool and does not advance until its entity gains activity.
    if (e->HasAttr(Attr::SequenceIsPlaying) && e->GetBool(Attr::SequenceIsPlaying))
    {
        s->Play();
    }
}

void
SequencerProperty::OnSave()
{
    // Only in-game sequences are stored. For a cut-scene the attributes keep the values they had,
    // so its playing flag still says whether it starts with the level.
    if (this->sequencer.isvalid() && TrackSequencer::INGAME == this->sequencer->GetType())
    {
        Game::Entity* e = this->GetEntity();
        e->SetFloat(Attr::CurrentSeqFrame, this->sequencer->GetPlaybackPosition());
        e->SetBool(Attr::SequenceIsPlaying, TrackSequencer::PLAYING == this->sequencer->GetState());
    }
    Game::Property::OnSave();
}

void
SequencerProperty::OnDeactivate()
{
    if (this->sequencer.isvalid())
    {
        if (Managers::SequencerManager::HasInstance())
        {
            Managers::SequencerManager* mgr = Managers::SequencerManager::Instance();
            // RemoveSequencer() and RemoveCutscene() assert when the sequence is not in a pool,
            // hence the searches first. Both also give back the cut-scene camera if this sequence
            // holds it.
            if (TrackSequencer::INGAME == this->sequencer->GetType())
            {
                // the manager may have dropped it already (it was deactivated first)
                if ((InvalidIndex != mgr->GetActivePool().FindIndex(this->sequencer)) ||
                    (InvalidIndex != mgr->GetInactivePool().FindIndex(this->sequencer)))
                {
                    mgr->RemoveSequencer(this->sequencer);
                }
            }
            else if (InvalidIndex != mgr->GetCutscenePool().FindIndex(this->sequencer))
            {
                mgr->RemoveCutscene(this->sequencer);
            }
        }
        // RemoveCutscene() does not discard, so it happens here. An in-game sequence was already
        // discarded by the manager, and Stop() and Discard() have to accept that.
        this->sequencer->Stop();
        this->sequencer->Discard();
        this->sequencer = 0;
    }
    Game::Property::OnDeactivate();
}

// Cut-scenes are left out: they run on when their entity loses activity, because the manager
// updates their pool regardless.
void
SequencerProperty::OnLoseActivity()
{
    if (this->sequencer.isvalid() && TrackSequencer::INGAME == this->sequencer->GetType() &&
        Managers::SequencerManager::HasInstance())
    {
        Managers::SequencerManager::Instance()->OnSequencerLostActivity(this->sequencer);
    }
}

void
SequencerProperty::OnGainActivity()
{
    if (this->sequencer.isvalid() && TrackSequencer::INGAME == this->sequencer->GetType() &&
        Managers::SequencerManager::HasInstance())
    {
        Managers::SequencerManager::Instance()->OnSequencerGainedActivity(this->sequencer);
    }
}

//------------------------------------------------------------------------------
bool
SequencerProperty::HasEnded() const
{
    // An entity without a sequence, for instance because its file did not load, never reports an
    // end.
    if (!this->sequencer.isvalid())
    {
        return false;
    }
    const TrackSequencer* s = this->sequencer;
    // An in-game sequence that has run through is back at frame 0, so its position no longer shows
    // the end and the sequence's own mark is asked instead.
    if (TrackSequencer::INGAME == s->GetType() && s->HasPlayedToEnd())
    {
        return true;
    }
    // Reaching the last frame is not enough; the sequence must also have ceased to play. With a
    // length of 100, a cut-scene at 100 that still plays gives false and one that no longer plays
    // gives true. A sequence stopped at 30 has not ended.
    return ((float)s->GetPlayLength() <= s->GetPlaybackPosition()) && (TrackSequencer::PLAYING != s->GetState());
}

void
SequencerProperty::HandleMessage(Message::Msg* msg)
{
    z_assert(msg);
    // May be null, since an entity whose sequence did not load still receives messages. Commands
    // then do nothing and the two questions are answered with false.
    TrackSequencer* s = this->sequencer.get_unsafe();
    if (msg->CheckId(Message::SequencerPlay::Id))
    {
        if (s)
        {
            s->Play();
        }
    }
    else if (msg->CheckId(Message::SequencerStop::Id))
    {
        if (s)
        {
            s->Stop();
        }
    }
    else if (msg->CheckId(Message::SequencerIsPlaying::Id))
    {
        static_cast<Message::SequencerIsPlaying*>(msg)->SetPlaying(s && (TrackSequencer::PLAYING == s->GetState()));
    }
    else if (msg->CheckId(Message::SequencerHasEnded::Id))
    {
        bool ended = this->HasEnded();
        static_cast<Message::SequencerHasEnded*>(msg)->SetEnded(ended);
        // an in-game sequence that played to its end already stands stopped at frame 0
        if (ended && !(TrackSequencer::INGAME == s->GetType() && s->HasPlayedToEnd()))
        {
            s->Stop();
        }
    }
    else if (msg->CheckId(Message::SequencerAbort::Id))
    {
        if (s)
        {
            s->Abort();
        }
    }
    else if (msg->CheckId(Message::EndWaitingSequence::Id))
    {
        if (s)
        {
            // The waiting is ended first and the sequence stopped after it, both within the one
            // message.
            s->EndWaiting();
            s->Stop();
        }
    }
    else if (msg->CheckId(Message::SetTransform::Id))
    {
        // Only the entity is moved here. The sequence takes over the entity's transform with
        // AttributesUpdated below.
        this->GetEntity()->SetTransform(static_cast<Message::SetTransform*>(msg)->GetMatrix(), false);
    }
    else if (msg->CheckId(Message::AttributesUpdated::Id))
    {
        if (s)
        {
            s->SetTransform(this->GetEntity()->GetTransform());
        }
    }
    else
    {
        // Messages handled above do not reach the base class; only the others are passed on.
        Game::Property::HandleMessage(msg);
    }
}

//------------------------------------------------------------------------------
SequencerCameraProperty::SequencerCameraProperty() :
    controlActive(false)
{
}

SequencerCameraProperty::~SequencerCameraProperty()
{
}

// As in SequencerProperty, each id has its branch in HandleMessage(), and ids already accepted are
// skipped.
void
SequencerCameraProperty::SetupAcceptedMessages()
{
    const Message::Id* ids[] = { &Message::UpdateTransform::Id, &Message::SequencerStatus::Id,
                                 &Message::MayaCameraInputState::Id, &Message::UpdateCameraTransform::Id,
                                 &Message::SetMayaCameraViewerDistance::Id, &Message::SetCameraAngleOfView::Id };
    for (const Message::Id* id : ids)
    {
        if (!this->AcceptsMessage(*id))
        {
            this->RegisterMessage(*id);
        }
    }
    CameraProperty::SetupAcceptedMessages();
}

// Sets the control to look from the entity's position along the stored rotation. The view
// direction is -z turned by the Euler angles, and the point of interest lies one unit ahead:
// without rotation, an eye at (0, 2, 5) looks at (0, 2, 4). Reset() makes the control take up
// these defaults.
void
SequencerCameraProperty::AimControl()
{
    vector3 eye = this->GetEntity()->GetTransform().pos_component();
    transform44 t;
    t.seteuler(this->eulerRotation);
    vector3 dir = t.getmatrix().transform_coord(vector3(0.0f, 0.0f, -1.0f));
    this->cameraControl.SetDefaultEyePos(eye);
    this->cameraControl.SetDefaultCenterOfInterest(eye + dir);
    this->cameraControl.Reset();
}

void
SequencerCameraProperty::OnActivate()
{
    CameraProperty::OnActivate();
    // The camera does not claim the focus by being activated; it gets it when a sequence acquires
    // it from the manager.
    this->GetEntity()->SetBool(Attr::CameraFocus, false);
    this->controlActive = false;
    this->AimControl();
}

void
SequencerCameraProperty::HandleMessage(Message::Msg* msg)
{
    z_assert(msg);
    if (msg->CheckId(Message::UpdateTransform::Id))
    {
        // A transform set from outside takes the view back from the control, and OnRender() shows
        // the entity's own transform again.
        this->controlActive = false;
    }
    else if (msg->CheckId(Message::UpdateCameraTransform::Id))
    {
        Message::UpdateCameraTransform* m = static_cast<Message::UpdateCameraTransform*>(msg);
        // The order matters: AimControl() uses the stored rotation and reads the position back
        // from the entity, so both must be up to date first. The update is therefore sent
        // synchronously. This property accepts it too, which switches the control off.
        this->eulerRotation = m->GetRotation();
        Ptr<Message::UpdateTransform> update = Message::UpdateTransform::Create();
        update->SetMatrix(m->GetCameraTransform());
        this->GetEntity()->SendSync(update);
        this->AimControl();
    }
    else if (msg->CheckId(Message::SetCameraAngleOfView::Id))
    {
        Message::SetCameraAngleOfView* m = static_cast<Message::SetCameraAngleOfView*>(msg);
        // a program without a display mode has nothing to narrow for
        bool hasMode = zGfxServer2::HasInstance() || Graphics::Server::HasInstance();
        if (hasMode)
        {
            // The graphics server's mode comes first. hasMode guarantees that the other server
            // exists when this one does not.
            zDisplayMode2 mode = zGfxServer2::HasInstance() ? zGfxServer2::Instance()->GetDisplayMode()
                                                            : Graphics::Server::Instance()->GetDisplayMode();
            // A mode with no width or height, such as 0 by 0, leaves the camera's angle of view as
            // it is.
            if (mode.GetWidth() > 0 && mode.GetHeight() > 0)
            {
                m->ApplyToCamera();
            }
        }
    }
    else if (msg->CheckId(Message::SetMayaCameraViewerDistance::Id))
    {
        // The control is updated at once and takes over the view, so the new distance shows with
        // the next rendering even without mouse movement.
        this->cameraControl.SetRequestedDistance(static_cast<Message::SetMayaCameraViewerDistance*>(msg)->GetViewerDistance());
        this->cameraControl.Update();
        this->controlActive = true;
    }
    else if (msg->CheckId(Message::MayaCameraInputState::Id))
    {
        Message::MayaCameraInputState* m = static_cast<Message::MayaCameraInputState*>(msg);
        this->cameraControl.SetOrbitButton(m->GetOrbit());
        this->cameraControl.SetPanButton(m->GetPan());
        this->cameraControl.SetZoomButton(m->GetDolly());
        this->cameraControl.SetMouseMovement(m->GetMouseX(), m->GetMouseY());
        this->cameraControl.SetZoomInStepButton(m->GetDollyIn());
        this->cameraControl.SetZoomOutStepButton(m->GetDollyOut());
        this->cameraControl.SetModeToggleButton(m->GetToggleMode());
        // Button states are passed on with each message, but the control takes over only on mouse
        // movement or a mode toggle. Holding the orbit button with the mouse still leaves the view
        // where the sequence put it.
        if ((0.0f != m->GetMouseX()) || (0.0f != m->GetMouseY()) || m->GetToggleMode())
        {
            this->cameraControl.Update();
            this->controlActive = true;
        }
        if (m->GetReset())
        {
            // Returns to the eye and point of interest last set by AimControl(). The control keeps
            // the view if it had it.
            this->cameraControl.Reset();
        }
    }
    else if (msg->CheckId(Message::SequencerStatus::Id))
    {
        // no effect on the camera
    }
    else
    {
        CameraProperty::HandleMessage(msg);
    }
}

void
SequencerCameraProperty::OnRender()
{
    // Only the entity with the camera focus may move the shared graphics camera; the others would
    // overwrite its transform.
    if (!this->IsCameraFocusEntity())
    {
        return;
    }
    Graphics::CameraEntity* camera = GetGraphicsCamera();
    if (0 == camera)
    {
        return;
    }
    if (this->controlActive)
    {
        // the control's view around the entity's position
        matrix44 t;
        t.set_translation(this->GetEntity()->GetTransform().pos_component());
        matrix44 view = this->cameraControl.GetViewMatrix();
        // Taking away the point of interest leaves the control's offset from it, which is then
        // added to the entity's position, so the view turns around the entity. With the entity at
        // (10, 0, 0), the point of interest at (10, 0, -1) and the control's eye at (10, 0, 4),
        // the offset is (0, 0, 5) and the camera stands at (10, 0, 5).
        view.set_translation(view.pos_component() - this->cameraControl.GetCenterOfInterest());
        camera->SetTransform(view * t);
    }
    else
    {
        camera->SetTransform(this->GetEntity()->GetTransform());
    }
    // Called last, so the base class works with the camera already in its place for this frame.
    CameraProperty::OnRender();
}
} // namespace Properties
