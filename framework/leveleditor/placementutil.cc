//------------------------------------------------------------------------------
//  leveleditor/placementutil.cc
//------------------------------------------------------------------------------
#include "framework/leveleditor/placementutil.h"
#include "framework/input2/key.h"
#include "framework/input2/keyboard.h"
#include "framework/input2/mouse.h"
#include "framework/leveleditor/editorview.h"
#include "framework/leveleditor/rotationfeature.h"
#include "framework/leveleditor/scalefeature.h"
#include "framework/leveleditor/translatefeature.h"

// Turns mouse and key state into new matrices for a group of objects. HandleInput runs
// UpdateMouse, which starts, continues, cancels or ends a drag on the current gizmo, and then
// UpdateKeys, which switches gizmos when no drag runs. While a drag is valid, ApplyDelta rebuilds
// currentTransforms from initialTransforms and the gizmo's delta, so the two arrays have to stay
// parallel. A gizmo is created on first use and kept; currentFeature refers to one of them or is
// empty in None.
FoundationImplementClass(LevelEditor::PlacementUtil, LevelEditor::LevelEditorInputUtil);

namespace Key = Input2::Key;
namespace MouseButton = Input2::MouseButton;

namespace LevelEditor
{
PlacementUtil::PlacementUtil() :
    mode(None),
    leftButton(MouseButton::LeftButton),
    middleButton(MouseButton::MiddleButton),
    translateKey(Key::W_Key),
    rotateKey(Key::E_Key),
    scaleKey(Key::R_Key),
    surfaceKey(Key::Shift),
    planeKey(Key::Control),
    cancelKey(Key::Escape),
    view(EditorView::Default())
{
}

PlacementUtil::~PlacementUtil()
{
    this->currentFeature = 0;
    this->rotationFeature = 0;
    this->scaleFeature = 0;
    this->translateFeature = 0;
}

void
PlacementUtil::SetView(EditorView* v)
{
    // The view is a plain pointer that is not deleted here, so it must stay alive while this
    // object uses it. Existing gizmos are updated below; those created later take it in SetMode.
    this->view = v ? v : EditorView::Default();
    if (this->translateFeature.isvalid())
        this->translateFeature->SetView(this->view);
    if (this->scaleFeature.isvalid())
        this->scaleFeature->SetView(this->view);
    if (this->rotationFeature.isvalid())
        this->rotationFeature->SetView(this->view);
}

bool
PlacementUtil::IsDragging() const
{
    return this->currentFeature.isvalid() && this->currentFeature->HasValidDrag();
}

void
PlacementUtil::SetTransforms(const Util::Array<matrix44>& transforms)
{
    this->currentTransforms = transforms;
    // Start equals current here, so ApplyDelta begins from exactly the matrices handed in.
    this->initialTransforms = transforms;
    this->UpdateGizmoMatrix();
}

void
PlacementUtil::ClearTransforms()
{
    // Mode and gizmo stay selected; HandleInput and Render test for an empty group and do nothing
    // until new matrices arrive.
    this->currentTransforms.Clear();
    this->initialTransforms.Clear();
}

void
PlacementUtil::UpdateGizmoMatrix()
{
    // ApplyDelta does not call this, so the gizmo keeps its starting matrix while its delta
    // changes during a drag.
    if (!this->currentTransforms.IsEmpty() && this->currentFeature.isvalid())
    {
        this->currentFeature->SetInitalMatrix(this->currentTransforms[0]);
    }
}

void
PlacementUtil::SetMode(PlacementMode newMode)
{
    if (this->IsDragging())
    {
        return;
    }
    // None returns before the start matrices are refreshed; that happens on the next switch to a
    // gizmo.
    if (None == newMode)
    {
        this->mode = None;
        this->currentFeature = 0;
        return;
    }
    if (newMode == this->mode)
    {
        return;
    }
    // the result of the last drag becomes the new start
    for (IndexT i = 0; i < this->currentTransforms.Size() && i < this->initialTransforms.Size(); i++)
    {
        this->initialTransforms[i] = this->currentTransforms[i];
    }
    this->mode = newMode;
    switch (newMode)
    {
    case Translate:
        if (!this->translateFeature.isvalid())
        {
            this->translateFeature = TranslateFeature::Create();
            this->translateFeature->SetView(this->view);
        }
        this->currentFeature = this->translateFeature.get();
        break;
    case Scale:
        if (!this->scaleFeature.isvalid())
        {
            this->scaleFeature = ScaleFeature::Create();
            this->scaleFeature->SetView(this->view);
        }
        this->currentFeature = this->scaleFeature.get();
        break;
    default:
        if (!this->rotationFeature.isvalid())
        {
            this->rotationFeature = RotationFeature::Create();
            this->rotationFeature->SetView(this->view);
        }
        this->currentFeature = this->rotationFeature.get();
        break;
    }
    // Acts on currentFeature, so it has to follow the switch above.
    this->UpdateGizmoMatrix();
    this->inputConsumed = true;
}

void
PlacementUtil::ApplyDelta()
{
    if (!this->currentFeature.isvalid())
    {
        return;
    }
    matrix44 d = this->currentFeature->GetDeltaMatrix();
    // Each result is built from the start matrix and not from the last frame: offsets of 2 and
    // then 5 units give 5, not 7.
    for (IndexT i = 0; i < this->currentTransforms.Size() && i < this->initialTransforms.Size(); i++)
    {
        const matrix44& start = this->initialTransforms[i];
        switch (this->mode)
        {
        // The delta follows the start matrix and so acts in world space: a start at (1, 2, 3) and
        // a move by (5, 0, 0) give (6, 2, 3).
        case Translate: this->currentTransforms[i] = start * d; break;
        // In the reversed order the delta acts first, along the object's own axes, before its
        // rotation and position are applied.
        case Scale: this->currentTransforms[i] = d * start; break;
        case Rotate:
        {
            // about the object's own position
            vector3 p = start.pos_component();
            matrix44 m = start;
            // With p = (10, 0, 0) the position goes to the origin, a pure rotation leaves it
            // there, and the last step brings it back to (10, 0, 0). Each object of a group
            // therefore turns in place.
            m.translate(-p);
            m = m * d;
            m.translate(p);
            this->currentTransforms[i] = m;
            break;
        }
        default: break;
        }
    }
}

void
PlacementUtil::Render()
{
    if (!this->currentTransforms.IsEmpty() && this->currentFeature.isvalid())
    {
        this->currentFeature->Render();
    }
}

void
PlacementUtil::SetFollowSurfaceFromKey()
{
    // Without a keyboard the flag keeps its last value.
    if (this->keyboard.isvalid() && this->translateFeature.isvalid())
    {
        this->translateFeature->SetFollowSurface(this->keyboard->KeyPressed((Key::Code)this->surfaceKey));
    }
}

void
PlacementUtil::UpdateMouse()
{
    Input2::Mouse* m = this->mouse.get();
    MouseButton::Code left = (MouseButton::Code)this->leftButton;
    MouseButton::Code middle = (MouseButton::Code)this->middleButton;
    bool gizmoFree = this->currentFeature.isvalid() && !this->currentFeature->HasValidDrag();

    // Shift with the middle button: a free drag onto the surface
    if (m->ButtonWentDown(middle) && gizmoFree && Translate == this->mode)
    {
        this->SetFollowSurfaceFromKey();
        if (this->translateFeature.isvalid() && this->translateFeature->IsFollowSurface())
        {
            // Requested before StartDrag, so that the drag about to begin can take it into
            // account.
            this->translateFeature->RequestFreeDrag();
            this->currentFeature->StartDrag();
            if (this->currentFeature->HasValidDrag())
                this->inputConsumed = true;
        }
    }
    // Computed again because the middle button may just have started a drag, which the left button
    // must not restart.
    gizmoFree = this->currentFeature.isvalid() && !this->currentFeature->HasValidDrag();
    if (m->ButtonWentDown(left) && gizmoFree)
    {
        if (this->keyboard.isvalid())
        {
            // Control is read only at the press, so plane mode is fixed for the drag; Shift is
            // read again in each frame the button is held.
            bool shift = this->keyboard->KeyPressed((Key::Code)this->surfaceKey);
            bool control = this->keyboard->KeyPressed((Key::Code)this->planeKey);
            if (this->translateFeature.isvalid())
            {
                this->translateFeature->SetFollowSurface(shift);
                this->translateFeature->SetPlaneMode(control);
            }
            if (this->scaleFeature.isvalid())
                this->scaleFeature->SetPlaneMode(control);
        }
        this->currentFeature->StartDrag();
        // A press that starts no drag does not set inputConsumed, which leaves the click to the
        // owner.
        if (this->currentFeature->HasValidDrag())
            this->inputConsumed = true;
    }
    if (m->ButtonPressed(middle) && this->currentFeature.isvalid())
    {
        this->SetFollowSurfaceFromKey();
        // Letting go of Shift pauses a middle-button drag: it stays valid, but the objects stop
        // until Shift is held again.
        if (this->translateFeature.isvalid() && this->translateFeature->IsFollowSurface())
        {
            this->currentFeature->Drag();
            if (this->currentFeature->HasValidDrag())
            {
                this->ApplyDelta();
                this->inputConsumed = true;
            }
        }
    }
    if (m->ButtonPressed(left) && this->currentFeature.isvalid())
    {
        this->SetFollowSurfaceFromKey();
        this->currentFeature->Drag();
        if (this->currentFeature->HasValidDrag())
        {
            this->ApplyDelta();
            this->inputConsumed = true;
        }
    }
    // Escape: the objects go back to where the drag started
    if (this->keyboard.isvalid() && this->keyboard->KeyWentDown((Key::Code)this->cancelKey) && this->IsDragging())
    {
        // Comes after the drag steps above, so the restored matrices replace what ApplyDelta wrote
        // in this frame.
        this->currentFeature->EndDrag();
        for (IndexT i = 0; i < this->currentTransforms.Size() && i < this->initialTransforms.Size(); i++)
        {
            this->currentTransforms[i] = this->initialTransforms[i];
        }
        this->UpdateGizmoMatrix();
        this->inputConsumed = true;
    }
    // The release of either button ends the drag, whichever one started it.
    if ((m->ButtonWentUp(left) || m->ButtonWentUp(middle)) && this->currentFeature.isvalid())
    {
        this->currentFeature->EndDrag();
    }
}

void
PlacementUtil::UpdateKeys()
{
    Input2::Keyboard* k = this->keyboard.get();
    // At most one key acts per frame: translate wins over rotate, and rotate over scale, when
    // several go down together.
    if (k->KeyWentDown((Key::Code)this->translateKey))
        this->SetMode(Translate == this->mode ? None : Translate);
    else if (k->KeyWentDown((Key::Code)this->rotateKey))
        this->SetMode(Rotate == this->mode ? None : Rotate);
    else if (k->KeyWentDown((Key::Code)this->scaleKey))
        this->SetMode(Scale == this->mode ? None : Scale);
}

void
PlacementUtil::HandleInput()
{
    // Cleared before the test for an empty group, so a flag from an earlier frame does not linger.
    this->inputConsumed = false;
    // without objects neither the mouse nor the keys do anything
    if (this->currentTransforms.IsEmpty())
    {
        return;
    }
    if (this->mouse.isvalid())
    {
        this->UpdateMouse();
    }
    // Tested after UpdateMouse, so a drag begun in this frame already blocks the mode keys.
    if (this->keyboard.isvalid() && !this->IsDragging())
    {
        this->UpdateKeys();
    }
}
} // namespace LevelEditor
