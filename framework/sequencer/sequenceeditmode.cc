//------------------------------------------------------------------------------
//  sequenceeditmode.cc
//  The sequencer manager's editing mode: its step, keys, placement drags,
//  editor camera, notifications and overlay.
//------------------------------------------------------------------------------
#include "engine/gfx2/zfont2.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/mathlib/transform44.h"
#include "engine/misc/zcaptureserver.h"
#include "framework/game/entity.h"
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/entity.h"
#include "framework/graphics/level.h"
#include "framework/input2/inputserver.h"
#include "framework/input2/key.h"
#include "framework/input2/keyboard.h"
#include "framework/input2/mouse.h"
#include "framework/leveleditor/animationpath.h"
#include "framework/leveleditor/animpatheditor.h"
#include "framework/leveleditor/placementutil.h"
#include "framework/managers/debugmanager.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/focusmanager.h"
#include "framework/message/cameramessages.h"
#include "framework/remote/remotenotify.h"
#include "framework/sequencer/camerashaketrackbar.h"
#include "framework/sequencer/cameratrackbar.h"
#include "framework/sequencer/charactertrackbar.h"
#include "framework/sequencer/graphicsobjecttrackbar.h"
#include "framework/sequencer/playsoundtrackbar.h"
#include "framework/sequencer/pointlighttrackbar.h"
#include "framework/sequencer/sequencermanager.h"
#include "framework/sequencer/tracksequencer.h"
#include "framework/sequencer/transformtrackbar.h"
#include "framework/util/gfxlevel.h"
#include <cmath>

namespace Managers
{
namespace
{
namespace Key = Input2::Key;
namespace MouseButton = Input2::MouseButton;

// key bindings
const Key::Code PlayKey = Key::Space;
const Key::Code LoopModifier = Key::Control;
const Key::Code StopKey = Key::Back;
const Key::Code KeyTransformsKey = Key::S_Key;
const Key::Code ScrubKey = Key::K_Key;
const Key::Code ScrubKeyAlt = Key::D_Key;
const MouseButton::Code ScrubButton = MouseButton::LeftButton;
const Key::Code CameraResetKey = Key::NumPad0;
const MouseButton::Code PanButton = MouseButton::MiddleButton;
const MouseButton::Code DollyButton = MouseButton::RightButton;
// The left button also scrubs; UpdateEditMode leaves the camera step out while a scrub key is
// held, so one drag does not do both.
const MouseButton::Code OrbitButton = MouseButton::LeftButton;
const Key::Code NextTrackBarKey = Key::Tab;
const Key::Code NextTrackBarModifier = Key::Control;
const Key::Code NextKey = Key::Right;
const Key::Code PreviousFrameKey = Key::Left;
const Key::Code CameraModeKey = Key::F9;
const Key::Code FocusKey = Key::F_Key;
const Key::Code MuteKey = Key::M_Key;
const Key::Code MuteTrackModifier = Key::Control;
const Key::Code StepModifier = Key::Control;
// The same key as PreviousFrameKey; whether StepModifier is held decides which command goes out.
const Key::Code PreviousKeyKey = Key::Left;
const Key::Code TrackBarBeginningKey = Key::Home;
const Key::Code TrackBarEndKey = Key::End;
const Key::Code EditModeModifier = Key::Control;
const Key::Code EditModeKey = Key::E_Key;
const Key::Code CancelKey = Key::Escape;
const Key::Code UndoKey = Key::Z_Key;
const Key::Code RedoKey = Key::Y_Key;
const Key::Code CaptureKey = Key::NumPad5;

const int EditDebugFlag = 0x200;

bool
IsCameraBar(const Ptr<Sequencer::TrackBar>& bar)
{
    // The class name must match exactly, so a bar of a derived class does not count. A null bar,
    // as a failed lookup gives, is simply no camera bar.
    return bar.isvalid() && (bar->GetClassName() == "Sequencer::CameraTrackBar");
}

/// the level camera's transform, or null without one
Graphics::CameraEntity*
LevelCamera()
{
    Graphics::Level* level = Util::GfxLevel::Get();
    return level ? level->GetCamera() : 0;
}

void
SetDebugFlag(bool on)
{
    if (DebugManager::HasInstance())
    {
        DebugManager::Instance()->SetFlags(EditDebugFlag, on);
    }
}
} // namespace

//------------------------------------------------------------------------------
void
SequencerManager::SetEditorView(LevelEditor::EditorView* view)
{
    // Both tools must work in the same view, so they are set together.
    this->placementUtil->SetView(view);
    this->animPathEditor->SetView(view);
}

Graphics::Entity*
SequencerManager::GetTrackBarEntity(const Ptr<Sequencer::TrackBar>& bar)
{
    using namespace Sequencer;
    // Null covers both a missing bar and a bar without an entity at the moment, so the callers
    // test the answer before they use it.
    if (!bar.isvalid())
    {
        return 0;
    }
    const zString& name = bar->GetClassName();
    if (name == "Sequencer::GraphicsObjectTrackBar")
    {
        return static_cast<GraphicsObjectTrackBar*>(bar.get())->GetGraphicsEntity();
    }
    // The cast goes to the base class CharacterBaseTrackBar, so its RTTI is tested beside the
    // name.
    if ((name == "Sequencer::CharacterTrackBar") && bar->IsA(CharacterBaseTrackBar::RTTI))
    {
        return (Graphics::Entity*)static_cast<CharacterBaseTrackBar*>(bar.get())->GetGraphicsEntity();
    }
    if (name == "Sequencer::TransformTrackBar")
    {
        return static_cast<TransformTrackBar*>(bar.get())->GetGraphicsEntity();
    }
    if (name == "Sequencer::PlaySoundTrackBar")
    {
        return static_cast<PlaySoundTrackBar*>(bar.get())->GetGraphicsEntity();
    }
    if (name == "Sequencer::PointLightTrackBar")
    {
        return static_cast<PointLightTrackBar*>(bar.get())->GetGraphicsEntity();
    }
    if (name == "Sequencer::CameraShakeTrackBar")
    {
        return static_cast<CameraShakeTrackBar*>(bar.get())->GetGraphicsEntity();
    }
    // Camera bars end here as well: they have no entity of their own, and SendTransformKeys takes
    // the level camera for them instead.
    return 0;
}

//------------------------------------------------------------------------------
void
SequencerManager::UpdateEditMode()
{
    // Each call runs one state, and a switch takes effect with the next call. Control+E in EditOff
    // only sets EditEntering; the second call does the setup and sets Editing; the third is the
    // first to run the tools. Leaving goes the same way, through EditLeaving back to EditOff.
    switch (this->editMode)
    {
        case EditOff:
        {
            if (!Input2::InputServer::HasInstance())
            {
                return;
            }
            const Ptr<Input2::Keyboard>& k = Input2::InputServer::Instance()->GetKeyboard();
            // Fires when E comes up while Control is still down; if Control is let go first, the
            // mode stays as it is.
            if (k.isvalid() && k->KeyPressed(EditModeModifier) && k->KeyWentUp(EditModeKey))
            {
                this->editMode = EditEntering;
            }
            break;
        }
        case EditEntering:
            // A cutscene may have started since the key was hit. The test comes before any setup,
            // so falling back to EditOff leaves nothing to undo.
            if (this->cutscenePlaying || !Input2::InputServer::HasInstance())
            {
                this->editMode = EditOff;
                return;
            }
            // The handlers, the sleeping triggers and the debug flag set up from here on are taken
            // back in EditLeaving; a further step that changes state outside this class needs its
            // counterpart there.
            this->placementUtil->AttachHandlers();
            if (FocusManager::HasInstance() && this->cutsceneCamera.isvalid() &&
                (FocusManager::Instance()->GetFocusEntity() != this->cutsceneCamera.get()))
            {
                FocusManager::Instance()->SetFocusEntity(this->cutsceneCamera.get());
            }
            this->DisableTriggers();
            SetDebugFlag(true);
            this->editMode = Editing;
            break;
        case Editing:
            // Setting EditLeaving does not end this case: the tools below run one last time, and
            // the clean-up follows with the next call.
            if (this->cutscenePlaying ||
                (this->keyboard->KeyPressed(EditModeModifier) && this->keyboard->KeyWentUp(EditModeKey)))
            {
                this->editMode = EditLeaving;
            }
            // Tested on every step and not just on entering, so a capture that was lost in between
            // is taken again.
            if (!this->keyboard->HasCapture())
            {
                this->keyboard->BeginCapture();
            }
            if (!this->mouse->HasCapture())
            {
                this->mouse->BeginCapture();
            }
            this->UpdateEditorTools();
            this->HandleEditorKeys();
            this->UpdateTransformEditing();
            // The camera comes last and gets the mouse only if no one else uses it: no input
            // consumed by the placement tool, no path being edited, no scrub key held, no
            // transform edit open. The test must follow UpdateTransformEditing, where the
            // placement tool handles its input and the transform state moves on.
            if (!this->placementUtil->inputConsumed &&
                (LevelEditor::AnimPathEditor::Idle == this->animPathEditor->GetEditState()) &&
                !this->keyboard->KeyPressed(ScrubKey) && !this->keyboard->KeyPressed(ScrubKeyAlt) &&
                (TransformIdle == this->transformEditState))
            {
                this->UpdateEditorCamera();
            }
            break;
        case EditLeaving:
            this->placementUtil->RemoveHandlers();
            this->RestoreTriggers();
            // An open drag is only marked here. The TransformCancelled step itself runs when
            // UpdateTransformEditing is next called, so the drag is not carried over into the next
            // editing session and sends no keys.
            if (TransformIdle != this->transformEditState)
            {
                this->transformEditState = TransformCancelled;
            }
            SetDebugFlag(false);
            this->editMode = EditOff;
            break;
    }
}

void
SequencerManager::UpdateEditorTools()
{
    if (this->keyboard->KeyWentUp(CaptureKey) && zCaptureServer::HasInstance())
    {
        zCaptureServer::Instance()->Toggle();
    }
    // Comes before UpdateTransformEditing, which looks at the path editor's state: a path edit
    // started by this call holds the placement tool back in the same step.
    this->animPathEditor->HandleInput();
}

void
SequencerManager::DisableTriggers()
{
    if (!EntityManager::HasInstance())
    {
        return;
    }
    EntityManager* entities = EntityManager::Instance();
    // Held by value, so that converting entities inside the loop cannot change the list being
    // walked.
    const Util::Array<Ptr<Game::Entity>> active = entities->GetEntities();
    for (const Ptr<Game::Entity>& e : active)
    {
        // Only triggers that are active and in the live pool are put to sleep and noted. One that
        // was already asleep is not in the list, so RestoreTriggers will not wake it by mistake.
        if (e.isvalid() && e->IsActive() && (e->GetCategory() == "Trigger") &&
            (Game::Entity::LivePool == e->GetEntityPool()))
        {
            // The entity the conversion answers is kept, not e, because that is the one to be
            // brought back later.
            this->disabledTriggers.Append(entities->ConvertEntityToSleeping(e.get()));
        }
    }
}

void
SequencerManager::RestoreTriggers()
{
    if (EntityManager::HasInstance())
    {
        for (const Ptr<Game::Entity>& e : this->disabledTriggers)
        {
            // A trigger that has left the sleeping pool in the meantime is not converted a second
            // time.
            if (Game::Entity::SleepingPool == e->GetEntityPool())
            {
                EntityManager::Instance()->ConvertEntityToLive(e.get());
            }
        }
    }
    // Cleared even without an entity manager, so the references are dropped and the next session
    // starts with an empty list.
    this->disabledTriggers.Clear();
}

//------------------------------------------------------------------------------
void
SequencerManager::SendPlaybackCommand(const char* text)
{
    // Nothing is played or moved here: the command goes out as a notification, and the playback
    // position of the edited sequence is left alone.
    Remote::Notify::Post(Remote::Notify::Playback(text));
}

void
SequencerManager::SendScrubCommand(float x, float y)
{
    Remote::Notify::Post(Remote::Notify::Scrub(x, y));
}

void
SequencerManager::SendTrackEditCommand(const char* text)
{
    Remote::Notify::Post(Remote::Notify::TrackEdit(text));
}

void
SequencerManager::HandleEditorKeys()
{
    // The tests are separate ifs, not a chain, so one step can send several commands. Where two
    // commands share a key, opposite tests of the modifier keep them apart; a new binding on a
    // used key needs the same.
    const Input2::Keyboard* k = this->keyboard.get();
    if (k->KeyPressed(LoopModifier) && k->KeyWentDown(PlayKey))
    {
        this->SendPlaybackCommand("playloop");
    }
    if (!k->KeyPressed(LoopModifier) && k->KeyWentDown(PlayKey))
    {
        this->SendPlaybackCommand("play");
    }
    if (k->KeyWentDown(StopKey))
    {
        this->SendPlaybackCommand("stop");
    }
    if (k->KeyWentDown(KeyTransformsKey))
    {
        // Asks for a key at the frame (staticValue false), unlike the end of a gizmo drag, which
        // sends a static value.
        this->SendTransformKeys(this->keyAllTrackBars, false);
    }
    // Sent on each step while key and button are both held, so the receiver gets a run of small
    // movements, not one total.
    if ((k->KeyPressed(ScrubKey) || k->KeyPressed(ScrubKeyAlt)) && this->mouse->ButtonPressed(ScrubButton))
    {
        const vector2& m = this->mouse->GetMovement();
        this->SendScrubCommand(m.x, m.y);
    }
    if (!k->KeyPressed(StepModifier) && k->KeyWentDown(NextKey))
    {
        this->SendPlaybackCommand("nextframe");
    }
    if (!k->KeyPressed(StepModifier) && k->KeyWentDown(PreviousFrameKey))
    {
        this->SendPlaybackCommand("previousframe");
    }
    if (k->KeyPressed(StepModifier) && k->KeyWentDown(NextKey))
    {
        this->SendPlaybackCommand("nextkey");
    }
    // If Left and Right go down in the same step with Control held, Right wins and only "nextkey"
    // is sent.
    if (k->KeyPressed(StepModifier) && !k->KeyWentDown(NextKey) && k->KeyWentDown(PreviousKeyKey))
    {
        this->SendPlaybackCommand("previouskey");
    }
    if (k->KeyWentDown(TrackBarBeginningKey))
    {
        this->SendPlaybackCommand("trackbarbeginning");
    }
    // Home wins over End in the same way.
    if (!k->KeyWentDown(TrackBarBeginningKey) && k->KeyWentDown(TrackBarEndKey))
    {
        this->SendPlaybackCommand("trackbarend");
    }
    if (k->KeyPressed(NextTrackBarModifier) && k->KeyWentDown(NextTrackBarKey))
    {
        this->SendTrackEditCommand("selectnexttrackbar");
    }
    if (k->KeyWentDown(MuteKey) && k->KeyPressed(MuteTrackModifier))
    {
        this->SendTrackEditCommand("mutetrack");
    }
    if (k->KeyWentDown(MuteKey) && !k->KeyPressed(MuteTrackModifier))
    {
        this->SendTrackEditCommand("mutetrackbar");
    }
    // Undo and redo go by the key coming up and test no modifier, so Z alone works as well as
    // Control+Z.
    if (k->KeyWentUp(UndoKey))
    {
        this->SendTrackEditCommand("undo");
    }
    if (k->KeyWentUp(RedoKey))
    {
        this->SendTrackEditCommand("redo");
    }
}

//------------------------------------------------------------------------------
void
SequencerManager::SelectedEntities(Util::Array<Graphics::Entity*>& entities, Util::Array<Ptr<Sequencer::TrackBar>>& bars)
{
    // Fills two parallel arrays: bars[i] is the bar of entities[i], and a bar without an entity is
    // left out of both. It appends, so callers pass empty arrays. The order matters too, as the
    // placement tool's transforms are matched to the entities by index.
    const Util::Array<Ptr<Sequencer::TrackBar>> found = this->editedSequencer->FindTrackBars(this->trackBarSelectionList);
    for (const Ptr<Sequencer::TrackBar>& b : found)
    {
        if (Graphics::Entity* e = this->GetTrackBarEntity(b))
        {
            entities.Append(e);
            bars.Append(b);
        }
    }
}

void
SequencerManager::UpdateTransformEditing()
{
    // While a path is edited the transform state stands still and the placement tool gets no
    // input.
    if (LevelEditor::AnimPathEditor::Idle != this->animPathEditor->GetEditState())
    {
        return;
    }
    this->placementUtil->HandleInput();
    Util::Array<Graphics::Entity*> entities;
    Util::Array<Ptr<Sequencer::TrackBar>> bars;
    switch (this->transformEditState)
    {
        case TransformIdle:
            if (this->trackBarSelectionList.IsEmpty())
            {
                this->placementUtil->ClearTransforms();
            }
            else if (this->placementUtil->inputConsumed)
            {
                // W, E and R consume their key too, but only a gizmo drag moves
                // anything: a tool switch sends no key
                if (this->placementUtil->IsDragging())
                {
                    // This step moves nothing yet; the entities first take the tool's transforms
                    // with the next call.
                    this->transformEditState = TransformDragging;
                }
            }
            else
            {
                // In idle the data flows from the scene to the tool: the entities' present
                // transforms are handed over on each such step, so the gizmo follows them.
                // TransformDragging turns the flow round and writes the tool's transforms to the
                // entities.
                this->SelectedEntities(entities, bars);
                Util::Array<matrix44> m;
                for (Graphics::Entity* e : entities)
                {
                    m.Append(e->GetTransform());
                }
                this->placementUtil->SetTransforms(m);
            }
            break;
        case TransformDragging:
        {
            if (this->keyboard->KeyWentUp(CancelKey))
            {
                this->transformEditState = TransformCancelled;
            }
            // Once the tool no longer consumes input, the drag is over. The new state is acted on
            // by the next call; the transforms below are still applied, so the last tool position
            // reaches the entities before TransformFinished reads them for the keys.
            if (!this->placementUtil->inputConsumed)
            {
                this->transformEditState = TransformFinished;
            }
            this->SelectedEntities(entities, bars);
            const Util::Array<matrix44>& m = this->placementUtil->GetTransforms();
            for (IndexT i = 0; i < entities.Size(); i++)
            {
                // Shown even if the bar is out of range at this frame, so that the object stays in
                // sight while it is dragged.
                entities[i]->SetVisible(true);
                // The selection can yield more entities than the tool was given at the start, for
                // example when a bar has gained its entity since; those keep their place.
                if (i < m.Size())
                {
                    entities[i]->SetTransform(m[i]);
                }
            }
            break;
        }
        case TransformFinished:
            // a selection cleared during the drag has nothing to key
            if (!this->trackBarSelectionList.IsEmpty())
            {
                // Only the selected bars were dragged, so keyAllTrackBars is passed over here.
                this->SendTransformKeys(false, true);
            }
            // fall through
        case TransformCancelled:
            this->SelectedEntities(entities, bars);
            for (IndexT i = 0; i < entities.Size(); i++)
            {
                // Takes back the forced visibility of the drag: a bar outside its range hides its
                // entity again. A finished drag passes through here after its keys are sent, a
                // cancelled one comes here without sending any.
                entities[i]->SetVisible(bars[i]->IsInRange());
            }
            this->transformEditState = TransformIdle;
            break;
    }
}

void
SequencerManager::SendTransformKeys(bool allInWindow, bool staticValue)
{
    Util::Array<Ptr<Sequencer::TrackBar>> bars;
    // With allInWindow the selection plays no part: the sequence's active bars are keyed.
    // Otherwise the selected guids are looked up, and those that no longer have a bar drop out.
    if (allInWindow)
    {
        bars = this->editedSequencer->GetActiveTrackBars();
    }
    else
    {
        for (const zGuid& g : this->trackBarSelectionList)
        {
            Ptr<Sequencer::TrackBar> b = this->editedSequencer->FindTrackBar(g);
            if (b.isvalid())
            {
                bars.Append(b);
            }
        }
    }
    if (bars.IsEmpty())
    {
        // With nothing to key, no message is sent and the transform state stays as it is.
        return;
    }
    // Keys lie on whole frames, so the position goes to the nearest one: 12.4 gives 12, 12.5 gives
    // 13. The overlay cuts off instead, so at 12.6 it shows 12 while the key lands on 13.
    const float frame = floorf(this->editedSequencer->GetPlaybackPosition() + 0.5f);
    zString keys;
    for (const Ptr<Sequencer::TrackBar>& b : bars)
    {
        matrix44 m;
        if (IsCameraBar(b))
        {
            Graphics::CameraEntity* camera = LevelCamera();
            if (0 == camera)
            {
                continue;
            }
            // The level camera's transform is sent as it stands, with no parent taken out. There
            // is one such camera, so all camera bars in the list get the same matrix.
            m = camera->GetTransform();
        }
        else
        {
            Graphics::Entity* e = this->GetTrackBarEntity(b);
            if (0 == e)
            {
                continue;
            }
            // An entity stands at local × parent, so multiplying by the inverse parent from the
            // right leaves the local matrix the bar is keyed with. With plain translations, a
            // parent at x = 10 and an entity at x = 12 give 2. The inversion works in place, hence
            // the local copy.
            matrix44 inv = b->GetParentTransform();
            inv.invert();
            m = e->GetTransform() * inv;
        }
        // The keys are joined into one string, so that all bars travel in a single message.
        keys.Append(Remote::Notify::TransformKey(b->GetGuid(), m, frame, staticValue, false));
    }
    Remote::Notify::Post(Remote::Notify::SetTransformKeys(keys));
    // Keys sent by hand in the middle of a drag end it: HandleEditorKeys runs before
    // UpdateTransformEditing, which then finds TransformFinished. A call from TransformFinished
    // itself passes here too, but that case sets TransformIdle afterwards.
    if ((TransformIdle != this->transformEditState) && (TransformCancelled != this->transformEditState))
    {
        this->transformEditState = TransformFinished;
    }
}

Ptr<Sequencer::TrackBar>
SequencerManager::FirstSelectedCameraBar(bool& found) const
{
    // Two answers: "found" says whether the first selected guid has a bar at all, the return value
    // gives that bar only if it is a camera bar. With a light bar selected first, found is true
    // and the result null. Later entries of the selection are not looked at.
    found = false;
    if (this->trackBarSelectionList.IsEmpty())
    {
        return Ptr<Sequencer::TrackBar>();
    }
    Ptr<Sequencer::TrackBar> b = this->editedSequencer->FindTrackBar(this->trackBarSelectionList[0]);
    found = b.isvalid();
    return IsCameraBar(b) ? b : Ptr<Sequencer::TrackBar>();
}

void
SequencerManager::SendCameraKey(bool staticValue)
{
    bool found;
    Ptr<Sequencer::TrackBar> bar = this->FirstSelectedCameraBar(found);
    Graphics::CameraEntity* camera = LevelCamera();
    if (!bar.isvalid() || (0 == camera))
    {
        return;
    }
    const matrix44 m = camera->GetTransform();
    const float frame = floorf(this->editedSequencer->GetPlaybackPosition() + 0.5f);
    Remote::Notify::Post(
        Remote::Notify::SetTransformKeys(Remote::Notify::TransformKey(bar->GetGuid(), m, frame, staticValue, true)));
    // The cast rests on IsCameraBar, which has already matched the class name.
    Sequencer::CameraTrackBar* cam = static_cast<Sequencer::CameraTrackBar*>(bar.get());
    // Beside the message, the bar in memory takes the same place at once. Its rotation is held as
    // angles, which NegatedEuler gets from the matrix.
    cam->translation.SetStaticValue(m.pos_component());
    cam->rotation.SetStaticValue(LevelEditor::AnimPathEditor::NegatedEuler(m));
}

/**
    The camera looks at the object from its bounding box's diagonal away,
    slightly from above (the message the camera property expects: its
    rotation and a transform one unit before the object).
*/
void
SequencerManager::FocusCameraOnSelection()
{
    if (this->trackBarSelectionList.IsEmpty() || !this->cutsceneCamera.isvalid())
    {
        return;
    }
    // Only the first selected bar counts. A camera bar has no entity, so it ends in the return
    // below.
    Graphics::Entity* e = this->GetTrackBarEntity(this->editedSequencer->FindTrackBar(this->trackBarSelectionList[0]));
    if (0 == e)
    {
        return;
    }
    const bbox3& box = e->GetBox();
    // The length of the box's diagonal: a box of 3 by 4 by 12 gives 13.
    const float distance = (box.vmax - box.vmin).len();
    const vector3 centre = e->GetTransform().pos_component();
    // looking slightly down at the object from one unit away: the camera
    // control orbits round the point ahead of the camera, at the viewer distance
    vector3 rotation(-0.35f, 0.0f, 0.0f);
    transform44 t;
    t.seteuler(rotation);
    // The camera looks along -z, so this is its line of sight. The pitch is tried out rather than
    // assumed: if the turned vector points up, the sign is flipped and the vector computed again.
    // Either way dir.y ends near -0.34 (the sine of 0.35).
    vector3 dir = t.getmatrix().transform_coord(vector3(0.0f, 0.0f, -1.0f));
    if (dir.y > 0.0f)
    {
        rotation.x = -rotation.x;
        t.seteuler(rotation);
        dir = t.getmatrix().transform_coord(vector3(0.0f, 0.0f, -1.0f));
    }
    matrix44 m = t.getmatrix();
    // dir has length one and points down, so stepping back along it puts the camera one unit from
    // the centre and about 0.34 above it.
    m.set_translation(centre - dir);
    Ptr<Message::UpdateCameraTransform> place = Message::UpdateCameraTransform::Create();
    place->SetRotation(rotation);
    place->SetCameraTransform(m);
    this->cutsceneCamera->SendSync(place.get());
    Ptr<Message::SetMayaCameraViewerDistance> dist = Message::SetMayaCameraViewerDistance::Create();
    dist->SetViewerDistance(distance);
    this->cutsceneCamera->SendSync(dist.get());
    // Stays set until a camera bar is first in the selection; UpdateEditorCamera then switches to
    // mode 0 instead of sending a key, and clears it.
    this->cameraFocusedOnSelection = true;
}

void
SequencerManager::SetCameraMode(int mode)
{
    // The camera is told of a change by a toggle, not by the mode's value, so setting the present
    // mode again must not count as one: it would flip the camera. UpdateEditorCamera sends the
    // toggle later.
    if (mode != this->cameraMode)
    {
        this->cameraModeChanged = true;
        this->cameraMode = mode;
    }
}

void
SequencerManager::SetTrackBarSelection(const Util::Array<zGuid>& guids)
{
    // The transforms held by the placement tool belong to the old selection by index; carrying the
    // drag on would put them on the wrong entities.
    if (TransformIdle != this->transformEditState)
    {
        this->transformEditState = TransformCancelled;
    }
    this->trackBarSelectionList = guids;
    this->animPathEditor->SetSelection(this->trackBarSelectionList);
}

void
SequencerManager::UpdateEditorCamera()
{
    Ptr<Message::MayaCameraInputState> input = Message::MayaCameraInputState::Create();
    input->SetPan(this->mouse->ButtonPressed(PanButton));
    input->SetOrbit(this->mouse->ButtonPressed(OrbitButton));
    input->SetDolly(this->mouse->ButtonPressed(DollyButton));
    input->SetReset(this->keyboard->KeyWentDown(CameraResetKey));
    if (this->keyboard->KeyWentDown(CameraModeKey))
    {
        // Mode 0 is the static one: from mode 1 the key posts true and goes to 0, from any other
        // mode it posts false and goes to 1.
        const bool toStatic = (1 == this->cameraMode);
        Remote::Notify::Post(Remote::Notify::CameraMode(toStatic));
        this->SetCameraMode(toStatic ? 0 : 1);
    }
    // Stands after the key test, so a switch by key is sent in the same step. The switch to mode 0
    // further down comes too late for this message and goes out with the next one.
    if (this->cameraModeChanged)
    {
        input->SetToggleMode(true);
        this->cameraModeChanged = false;
    }
    // Keys are sent when a button is let go, not while it is held, so one camera move gives one
    // key and not one per step.
    const bool released = this->mouse->ButtonWentUp(PanButton) || this->mouse->ButtonWentUp(OrbitButton) ||
                          this->mouse->ButtonWentUp(DollyButton);
    if ((released || this->cameraFocusedOnSelection) && !this->trackBarSelectionList.IsEmpty())
    {
        bool found;
        Ptr<Sequencer::TrackBar> bar = this->FirstSelectedCameraBar(found);
        if (!found)
        {
            return;
        }
        if (bar.isvalid())
        {
            if (this->cameraFocusedOnSelection)
            {
                this->SetCameraMode(0);
                Remote::Notify::Post(Remote::Notify::CameraMode(true));
                this->cameraFocusedOnSelection = false;
            }
            else
            {
                this->SendCameraKey(true);
            }
        }
    }
    if (this->keyboard->KeyWentDown(FocusKey))
    {
        this->FocusCameraOnSelection();
    }
    // Without a button the movement is not filled in, so moving the mouse alone carries no
    // movement to the camera.
    if (this->mouse->ButtonPressed(PanButton) || this->mouse->ButtonPressed(OrbitButton) ||
        this->mouse->ButtonPressed(DollyButton))
    {
        const vector2& m = this->mouse->GetMovement();
        input->SetMouseX(m.x);
        input->SetMouseY(m.y);
    }
    // Sent with no button held as well; that is how the camera learns that a pan, orbit or dolly
    // has ended.
    if (this->cutsceneCamera.isvalid())
    {
        this->cutsceneCamera->SendSync(input.get());
    }
}

//------------------------------------------------------------------------------
/**
    The animation position counts at the sequence's own frame rate.
*/
void
SequencerManager::GetOverlayLines(zString& selection, zString& frame, zString& animation) const
{
    const Util::Array<Ptr<Sequencer::TrackBar>> bars = this->editedSequencer->FindTrackBars(this->trackBarSelectionList);
    if (this->trackBarSelectionList.IsEmpty())
    {
        selection = "No trackbar selected.";
    }
    else
    {
        switch (this->placementUtil->GetMode())
        {
            case LevelEditor::PlacementUtil::Translate: selection = "Translating: "; break;
            case LevelEditor::PlacementUtil::Rotate: selection = "Rotating: "; break;
            case LevelEditor::PlacementUtil::Scale: selection = "Scaling: "; break;
            default: selection = "Selected: "; break;
        }
        for (const Ptr<Sequencer::TrackBar>& b : bars)
        {
            selection.Append(b->GetName());
            selection.Append("; ");
        }
    }
    selection.Append("\n");
    selection.Append("Keying ");
    if (this->keyAllTrackBars)
    {
        selection.Append("All.");
    }
    else
    {
        selection.Append("Trackbars: ");
        for (const zGuid& g : this->trackBarSelectionList)
        {
            // Looked up one by one; a selected guid without a bar adds no name.
            Ptr<Sequencer::TrackBar> b = this->editedSequencer->FindTrackBar(g);
            if (b.isvalid())
            {
                selection.Append(b->GetName());
                selection.Append("; ");
            }
        }
    }

    const float position = this->editedSequencer->GetPlaybackPosition();
    frame.Format("Current Frame: %d", (int)truncf(position));

    // An empty text tells OnRenderDebug to leave the third line out; it stays empty unless the
    // first selected bar is a character bar.
    animation.Clear();
    if (!this->trackBarSelectionList.IsEmpty())
    {
        Ptr<Sequencer::TrackBar> b = this->editedSequencer->FindTrackBar(this->trackBarSelectionList[0]);
        if (b.isvalid() && b->IsA(Sequencer::CharacterBaseTrackBar::RTTI))
        {
            const Sequencer::CharacterBaseTrackBar* c = static_cast<const Sequencer::CharacterBaseTrackBar*>(b.get());
            // The offset is in seconds and becomes whole frames. At 25 frames per second, 0.5
            // gives 12 (12.5 cut off). At position 40.7 in a bar from 30 to 60, p is 40 - 30 + 12
            // = 22, and the last valid value is 60 - 30 + 12 = 42.
            const int offset = (int)truncf(c->GetAnimOffset() * (float)this->editedSequencer->GetFramesPerSecond());
            const int p = (int)truncf(position) - c->GetStartFrame() + offset;
            if ((p < 0) || (p > c->GetEndFrame() - c->GetStartFrame() + offset))
            {
                animation = "Animation Position: Invalid";
            }
            else
            {
                animation.Format("Animation Position: %d", p);
            }
        }
    }
}

void
SequencerManager::OnRenderDebug()
{
    // The base class gets its call in every mode, before the tests that end this method early.
    Game::Manager::OnRenderDebug();
    if ((Editing != this->editMode) || this->editedSequencer->IsScreenShotMode())
    {
        return;
    }
    if (!zGfxServer2::HasInstance())
    {
        return;
    }
    zGfxServer2* gfx = zGfxServer2::Instance();
    // the tools are drawn over the scene: the gizmo stands inside the object
    // it moves, and a path runs along the ground and through walls
    gfx->Clear(zGfxServer2::DepthBuffer, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0);
    // Must follow the depth clear above, or the scene would hide parts of the tools.
    this->placementUtil->Render();
    this->animPathEditor->Render();
    zFont2* font = this->GetGuiTextFont();
    // Without a font only the text is left out; the tools are drawn by now.
    if (0 == font)
    {
        return;
    }
    zString selection, frame, animation;
    this->GetOverlayLines(selection, frame, animation);
    // The font is a setting of the graphics server shared with other drawing, so the old one is
    // put back at the end. A return added between here and there would leave this font set.
    zFont2* previous = gfx->GetFont();
    gfx->SetFont(font);
    const vector4 orange(1.0f, 0.5f, 0.0f, 1.0f);
    gfx->DrawText(selection, orange, rectangle(vector2(0.02f, 0.8f), vector2(1.0f, 1.0f)), zFont2::Left, false);
    gfx->DrawText(frame, orange, rectangle(vector2(0.02f, 0.15f), vector2(1.0f, 1.0f)), zFont2::Left, false);
    if (animation.IsValid())
    {
        gfx->DrawText(animation, orange, rectangle(vector2(0.02f, 0.18f), vector2(1.0f, 1.0f)), zFont2::Left, false);
    }
    gfx->SetFont(previous);
}
} // namespace Managers
