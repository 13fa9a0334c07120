//------------------------------------------------------------------------------
//  leveleditor/animpatheditor.cc
//------------------------------------------------------------------------------
#include "framework/leveleditor/animpatheditor.h"
#include "engine/mathlib/line3.h"
#include "foundation/core/debug.h"
#include "framework/input2/key.h"
#include "framework/input2/keyboard.h"
#include "framework/input2/mouse.h"
#include "framework/leveleditor/editorview.h"
#include "framework/leveleditor/placementutil.h"
#include "framework/remote/remotenotify.h"
#include "framework/sequencer/trackbar.h"
#include "framework/sequencer/tracksequencer.h"
#include "framework/sequencer/transformtrackbar.h"
#include <cmath>

// Turns mouse and keyboard input into edits of animation keys and writes them into the curves of
// the track bars being edited. Setup binds a sequence, maps child bars to their transform bars and
// keeps one path per movable bar; SetSelection then opens the paths whose bars are selected.
// HandleInput runs a small state machine in which matrices of the selected keys go to the
// placement utility and come back changed during a drag. Changed keys are stored in their paths
// first, then UpdatePaths pushes them into the curves, and notifications report them outside.
// Picking, transforming and updating all skip closed paths.
FoundationImplementClass(LevelEditor::AnimPathEditor, LevelEditor::LevelEditorInputUtil);

namespace Key = Input2::Key;
namespace MouseButton = Input2::MouseButton;

namespace LevelEditor
{
namespace
{
const float Pi = 3.1415927f;
const float TwoPi = 6.2831855f;
const float HalfPi = 1.5707964f;
// Largest distance between the mouse ray and a key's world position that counts as a hit. It is
// measured in the scene, not in pixels, so a distant key has a smaller target on screen.
const float PickDistance = 0.2f;
const float InsertDistance = 0.1f;

/// the nearest whole frame
float
WholeFrame(float f)
{
    // Adding a half before floorf rounds halves upward for either sign: 2.5 gives 3, -2.5 gives -2
    // and 12.4 gives 12.
    return (float)(int)floorf(f + 0.5f);
}

// The world placement of a key as the placement utility sees it, parent offset included.
// NegatedEuler takes such a matrix apart again, so the axis order x, y, z here and the formulas
// there must change together.
matrix44
KeyMatrix(const AnimPathPoint& k)
{
    matrix44 m;
    m.rotate_x(k.rotation.x);
    m.rotate_y(k.rotation.y);
    m.rotate_z(k.rotation.z);
    m.set_translation(k.World());
    return m;
}

/// the rotation of the key before, else after, else its own
vector3
Reference(const Util::Array<AnimPathPoint>& keys, IndexT i)
{
    // The callers walk the keys upward, so the key before already holds its new rotation and a run
    // of selected keys is unwrapped as a chain. The first key has no predecessor and leans on the
    // second, which still has its old rotation.
    if (i > 0)
    {
        return keys[i - 1].rotation;
    }
    if (i + 1 < keys.Size())
    {
        return keys[i + 1].rotation;
    }
    return keys[i].rotation;
}

// A vector shorter than 1e-7 comes back unchanged, which avoids dividing by a length near zero;
// the result is then not of unit length.
vector3
Normalised(const vector3& v)
{
    vector3 n = v;
    if (n.len() > 1e-7f)
    {
        n.norm();
    }
    return n;
}
} // namespace

//------------------------------------------------------------------------------
AnimPathEditor::AnimPathEditor() :
    editState(Idle),
    editorEnabled(false),
    view(EditorView::Default()),
    rightButton(MouseButton::RightButton),
    leftButton(MouseButton::LeftButton),
    toggleKey(Key::Control),
    removeKey(Key::Delete),
    aimKey(Key::A_Key)
{
    this->placementUtil = PlacementUtil::Create();
}

AnimPathEditor::~AnimPathEditor()
{
    this->transformParents.Clear();
    this->selectionList.Clear();
    this->paths.Clear();
    this->sequencer = 0;
    this->placementUtil = 0;
}

// The placement utility reads the devices itself, so both objects must be given the same keyboard;
// SetMouse does likewise.
void
AnimPathEditor::SetKeyboard(const Ptr<Input2::Keyboard>& k)
{
    LevelEditorInputUtil::SetKeyboard(k);
    this->placementUtil->SetKeyboard(k);
}

void
AnimPathEditor::SetMouse(const Ptr<Input2::Mouse>& m)
{
    LevelEditorInputUtil::SetMouse(m);
    this->placementUtil->SetMouse(m);
}

void
AnimPathEditor::SetView(EditorView* v)
{
    this->view = v ? v : EditorView::Default();
    this->placementUtil->SetView(v);
}

AnimationPath*
AnimPathEditor::FindPath(const zGuid& trackBar) const
{
    for (const Ptr<AnimationPath>& p : this->paths)
    {
        if (p->GetTrackBarGuid() == trackBar)
        {
            return p.get();
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
void
AnimPathEditor::Setup(const Ptr<Sequencer::TrackSequencer>& seq, const Util::Array<zGuid>& selection)
{
    if (!this->editorEnabled)
    {
        return;
    }
    this->sequencer = seq;
    Util::Array<Ptr<Sequencer::TrackBar>> bars;
    if (seq.isvalid())
    {
        bars = seq->GetAllTrackBars();
    }
    Util::Array<zGuid> guids;
    // The parent map is rebuilt in a pass of its own before any path is set up, because a
    // transform bar may stand after its children in the list and FindTransformParent must already
    // know it.
    this->transformParents.Clear();
    for (const Ptr<Sequencer::TrackBar>& b : bars)
    {
        if (b->GetClassName() == "Sequencer::TransformTrackBar")
        {
            this->RegisterTransformTrackBar(b);
        }
    }
    for (const Ptr<Sequencer::TrackBar>& b : bars)
    {
        if (!AnimationPath::HasPath(b->GetClassName()))
        {
            continue;
        }
        guids.Append(b->GetGuid());
        bool matched = false;
        // A bar that already has a path keeps the same object and only has it rebuilt; a new path
        // is created just for a bar not seen before.
        for (const Ptr<AnimationPath>& p : this->paths)
        {
            if (p->GetTrackBarGuid() == b->GetGuid())
            {
                p->Setup(b, this->FindTransformParent(b->GetGuid()));
                matched = true;
            }
        }
        if (!matched)
        {
            Ptr<AnimationPath> p = AnimationPath::Create();
            p->Setup(b, this->FindTransformParent(b->GetGuid()));
            this->paths.Append(p);
        }
    }
    // Drops paths whose bar is gone. Going backward keeps the remaining indices valid after an
    // erase. With no valid sequence the guid list is empty, so all paths are removed.
    for (IndexT i = this->paths.Size() - 1; i >= 0; i--)
    {
        if (0 == guids.Find(this->paths[i]->GetTrackBarGuid()))
        {
            this->paths.EraseIndex(i);
        }
    }
    // Must come last: paths created above get their open state here.
    this->SetSelection(selection);
}

// Records this bar as the parent of each child it lists. The cast relies on the asserted type, and
// if two transform bars list the same child, the first one registered stays its parent.
void
AnimPathEditor::RegisterTransformTrackBar(const Ptr<Sequencer::TrackBar>& bar)
{
    z_assert2(bar->IsA(Sequencer::TransformTrackBar::RTTI), "trackbar->GetType() == \"Sequencer::TransformTrackBar\"");
    const Util::Array<zGuid> children = static_cast<Sequencer::TransformTrackBar*>(bar.get())->GetChildGuids();
    for (const zGuid& g : children)
    {
        if (!this->transformParents.Contains(g))
        {
            this->transformParents.Add(g, bar->GetGuid());
        }
    }
}

// Returns an empty pointer when the bar has no transform parent or no sequence is bound.
Ptr<Sequencer::TrackBar>
AnimPathEditor::FindTransformParent(const zGuid& guid) const
{
    if (this->sequencer.isvalid() && this->transformParents.Contains(guid))
    {
        return this->sequencer->FindTrackBar(this->transformParents[guid]);
    }
    return Ptr<Sequencer::TrackBar>();
}

void
AnimPathEditor::SetSelection(const Util::Array<zGuid>& selection)
{
    if (!this->editorEnabled)
    {
        return;
    }
    this->selectionList = selection;
    for (const Ptr<AnimationPath>& p : this->paths)
    {
        p->SetOpen(0 != this->selectionList.Find(p->GetTrackBarGuid()));
    }
}

void
AnimPathEditor::Render()
{
    if (!this->editorEnabled)
    {
        return;
    }
    this->placementUtil->Render();
    const PlacementUtil::PlacementMode mode = this->placementUtil->GetMode();
    for (const Ptr<AnimationPath>& p : this->paths)
    {
        p->Render(PlacementUtil::Translate == mode, PlacementUtil::Rotate == mode, this->view);
    }
}

//------------------------------------------------------------------------------
/**
    A drag or a commit needs a selection; without one (A pressed while no
    bar is selected) the editor returns to Idle instead of stopping.
*/
void
AnimPathEditor::HandleInput()
{
    if (!this->editorEnabled || !this->keyboard.isvalid() || !this->mouse.isvalid() || !this->sequencer.isvalid())
    {
        return;
    }
    // Runs before the state machine because inputConsumed and IsDragging, read below, must
    // describe this frame.
    this->placementUtil->HandleInput();
    switch (this->editState)
    {
        case Idle:
        {
            // A click taken by the placement utility must not also pick keys, or grabbing the
            // gizmo could clear the selection it is about to move.
            if (!this->placementUtil->inputConsumed)
            {
                if (this->mouse->ButtonWentDown((MouseButton::Code)this->leftButton))
                {
                    this->SelectKeysUnderMouse(this->keyboard->KeyPressed((Key::Code)this->toggleKey),
                                               this->mouse->ButtonDoubleClicked((MouseButton::Code)this->leftButton));
                }
                if (this->mouse->ButtonWentDown((MouseButton::Code)this->rightButton))
                {
                    this->InsertKeyUnderMouse();
                }
                // one removal per press, not one per frame the key is held
                if (this->keyboard->KeyWentDown((Key::Code)this->removeKey))
                {
                    this->RemoveSelectedKeys();
                }
                if (this->keyboard->KeyPressed((Key::Code)this->aimKey))
                {
                    this->AimSelectedKeys();
                    this->UpdatePaths();
                    this->editState = Commit;
                }
            }
            // Gathered after the input above, so a selection changed in this frame reaches the
            // gizmo at once.
            Util::Array<matrix44> m = this->GetSelectedKeyTransforms();
            if (m.IsEmpty())
            {
                this->placementUtil->ClearTransforms();
            }
            else if (this->placementUtil->inputConsumed)
            {
                // a tool switch (W, E, R) consumes its key but drags nothing
                if (this->placementUtil->IsDragging())
                {
                    this->editState = BeginDrag;
                }
            }
            else
            {
                // Matrices are handed over only while the utility is not consuming input, so a
                // running drag is not reset to the stored keys.
                this->placementUtil->SetTransforms(m);
            }
            break;
        }
        case BeginDrag:
            if (this->selectionList.IsEmpty())
            {
                this->editState = Idle;
                break;
            }
            // No key has been changed yet, since transforms are first applied in Dragging; these
            // are therefore the values from before the drag.
            Remote::Notify::Post(Remote::Notify::SetTransformKeys(this->SelectedKeyElements(false)));
            this->editState = Dragging;
            break;
        case Dragging:
            // When the drag ends, the state moves on but the transforms are still applied once
            // more below, so the last movement is in the curves before Commit reports them.
            if (!this->placementUtil->inputConsumed)
            {
                this->editState = Commit;
            }
            this->ApplyTransformsToSelectedKeys(this->placementUtil->GetTransforms());
            this->UpdatePaths();
            break;
        case Commit:
            if (!this->selectionList.IsEmpty())
            {
                Remote::Notify::Post(Remote::Notify::SetTransformKeys(this->SelectedKeyElements(true)));
            }
            this->editState = Idle;
            break;
    }
}

// Builds one message for all selected keys, using the local position without the parent offset and
// the frame rounded to a whole number. With withStatic, the curves are also evaluated at the
// playback position, so UpdatePaths must have run before.
zString
AnimPathEditor::SelectedKeyElements(bool withStatic) const
{
    zString elements;
    const Util::Array<Ptr<Sequencer::TrackBar>> bars = this->sequencer->FindTrackBars(this->selectionList);
    const float position = this->sequencer->GetPlaybackPosition();
    for (const Ptr<Sequencer::TrackBar>& b : bars)
    {
        const Util::Array<AnimPathPoint> keys = this->GetSelectedKeys(b->GetGuid());
        for (const AnimPathPoint& k : keys)
        {
            elements.Append(
                Remote::Notify::TransformKeyValues(b->GetGuid(), k.position, k.rotation, WholeFrame(k.frame), false));
            if (withStatic)
            {
                // the bar's static value becomes what it shows now
                const vector3 t = AnimationPath::GetTranslationParameter(b.get()).GetValue(position);
                const vector3 r = AnimationPath::GetRotationParameter(b.get()).GetValue(position);
                elements.Append(Remote::Notify::TransformKeyValues(b->GetGuid(), t, r, position, true));
            }
        }
    }
    return elements;
}

//------------------------------------------------------------------------------
void
AnimPathEditor::SelectKeysUnderMouse(bool toggle, bool wholePath)
{
    const line3 ray = this->view->GetMouseRay();
    for (const Ptr<AnimationPath>& p : this->paths)
    {
        if (!p->IsOpen())
        {
            continue;
        }
        Util::Array<AnimPathPoint> keys = p->GetKeys();
        bool hitSeen = false;
        for (IndexT i = keys.Size() - 1; i >= 0; i--)
        {
            const bool hit = ray.Distance(keys[i].World()) < PickDistance;
            if (toggle)
            {
                if (hit)
                {
                    keys[i].selected = !keys[i].selected;
                }
            }
            else
            {
                // Without toggle a single key per path survives, the hit one with the highest
                // index: if keys 2 and 5 are both under the ray, only 5 is selected. A click that
                // hits nothing deselects the path's keys. hitSeen must be updated after this test,
                // or no key would ever qualify.
                keys[i].selected = hit && !hitSeen;
            }
            hitSeen = hitSeen || hit;
        }
        if (hitSeen && wholePath)
        {
            for (AnimPathPoint& k : keys)
            {
                k.selected = true;
            }
        }
        p->SetKeys(keys);
    }
}

// Only sends a request and leaves the path's own keys alone. In each open path the first sample
// near the ray decides; if its whole frame already has a key, nothing is sent for that path.
void
AnimPathEditor::InsertKeyUnderMouse()
{
    const line3 ray = this->view->GetMouseRay();
    for (const Ptr<AnimationPath>& p : this->paths)
    {
        if (!p->IsOpen())
        {
            continue;
        }
        const Util::Array<AnimPathPoint> samples = p->GetSamples();
        for (const AnimPathPoint& s : samples)
        {
            if (ray.Distance(s.World()) < InsertDistance)
            {
                const float f = WholeFrame(s.frame);
                if (!p->HasKeyAt(f))
                {
                    Remote::Notify::Post(Remote::Notify::SetTransformKeys(
                        Remote::Notify::TransformKeyValues(p->GetTrackBarGuid(), s.position, s.rotation, f, false)));
                }
                break;
            }
        }
    }
}

// Sends the removals as one message per open path; the keys held here stay until the path is
// rebuilt or given new keys.
void
AnimPathEditor::RemoveSelectedKeys()
{
    for (const Ptr<AnimationPath>& p : this->paths)
    {
        if (!p->IsOpen())
        {
            continue;
        }
        zString elements;
        const Util::Array<AnimPathPoint> keys = p->GetKeys();
        for (const AnimPathPoint& k : keys)
        {
            if (k.selected)
            {
                elements.Append(Remote::Notify::RemoveKey(p->GetTrackBarGuid(), k.frame));
            }
        }
        Remote::Notify::Post(Remote::Notify::RemoteAnimPath(elements));
    }
}

Util::Array<AnimPathPoint>
AnimPathEditor::GetSelectedKeys(const zGuid& trackBar) const
{
    Util::Array<AnimPathPoint> result;
    for (const Ptr<AnimationPath>& p : this->paths)
    {
        if (p->GetTrackBarGuid() == trackBar)
        {
            const Util::Array<AnimPathPoint> keys = p->GetKeys();
            for (const AnimPathPoint& k : keys)
            {
                if (k.selected)
                {
                    result.Append(k);
                }
            }
        }
    }
    return result;
}

// The order, by path and then by key index, is a contract with ApplyTransformsToSelectedKeys,
// which hands the matrices back by position alone.
Util::Array<matrix44>
AnimPathEditor::GetSelectedKeyTransforms() const
{
    Util::Array<matrix44> result;
    for (const Ptr<AnimationPath>& p : this->paths)
    {
        if (!p->IsOpen())
        {
            continue;
        }
        const Util::Array<AnimPathPoint> keys = p->GetKeys();
        for (const AnimPathPoint& k : keys)
        {
            if (k.selected)
            {
                result.Append(KeyMatrix(k));
            }
        }
    }
    return result;
}

// Reads the angles from the matrix elements: with m[0][2] = 0.5, y is asin(0.5) = 0.5236 and
// -0.5236 is returned. The signs are flipped so that the result fits the rotation calls in
// KeyMatrix.
vector3
AnimPathEditor::NegatedEuler(const matrix44& m)
{
    float x, y, z;
    // At a y of plus or minus a quarter turn, x and z turn about the same axis and cannot be told
    // apart, so z is set to 0 and x carries both. Testing with >= and <= also keeps asinf from
    // getting a value that rounding pushed past 1.
    if (m.m[0][2] >= 1.0f)
    {
        x = atan2f(m.m[1][0], m.m[1][1]);
        y = HalfPi;
        z = 0.0f;
    }
    else if (m.m[0][2] <= -1.0f)
    {
        x = -atan2f(m.m[1][0], m.m[1][1]);
        y = -HalfPi;
        z = 0.0f;
    }
    else
    {
        x = atan2f(-m.m[1][2], m.m[2][2]);
        y = asinf(m.m[0][2]);
        z = atan2f(-m.m[0][1], m.m[0][0]);
    }
    return vector3(-x, -y, -z);
}

void
AnimPathEditor::ApplyTransformsToSelectedKeys(const Util::Array<matrix44>& matrices)
{
    // Counts across all paths, not per path: with two selected keys in the first open path and one
    // in the second, matrices 0 and 1 go to the first and 2 to the second.
    IndexT next = 0;
    for (const Ptr<AnimationPath>& p : this->paths)
    {
        if (!p->IsOpen())
        {
            continue;
        }
        Util::Array<AnimPathPoint> keys = p->GetKeys();
        for (IndexT i = 0; i < keys.Size(); i++)
        {
            if (!keys[i].selected)
            {
                continue;
            }
            // If there are fewer matrices than selected keys, the remaining keys keep their
            // values.
            if (next >= matrices.Size())
            {
                break;
            }
            const matrix44& m = matrices[next++];
            // The matrix holds the world position while the curves hold the local one: world x 5
            // with a parent offset of 2 stores 3.
            keys[i].position = m.pos_component() - keys[i].parentOffset;
            keys[i].rotation = MakeEulerContinuous(NegatedEuler(m), Reference(keys, i));
        }
        p->SetKeys(keys);
    }
}

// Turns each selected key so that its local z axis points backward along the path, from the out
// tangent to the in tangent, with y as near to world up as the direction allows. Positions and
// tangents stay as they are.
void
AnimPathEditor::AimSelectedKeys()
{
    for (const Ptr<AnimationPath>& p : this->paths)
    {
        if (!p->IsOpen())
        {
            continue;
        }
        Util::Array<AnimPathPoint> keys = p->GetKeys();
        for (IndexT i = 0; i < keys.Size(); i++)
        {
            AnimPathPoint& k = keys[i];
            if (!k.selected)
            {
                continue;
            }
            const vector3 d = Normalised(k.outTangent - k.inTangent);
            // The double cross product leaves the part of world up that is perpendicular to the
            // direction d. For d = (1, 0, 0) it gives (0, 1, 0), the axes become x = (0, 0, 1), y
            // = (0, 1, 0), z = (-1, 0, 0), and NegatedEuler returns a y of -1.5708 with x and z
            // zero.
            const vector3 u = Normalised(vector3::cross(vector3::cross(d, vector3(0.0f, 1.0f, 0.0f)), d));
            const vector3 zAxis = Normalised(k.inTangent - k.outTangent);
            const vector3 xAxis = Normalised(vector3::cross(u, zAxis));
            const vector3 yAxis = vector3::cross(zAxis, xAxis);
            matrix44 r;
            // The axes go into the rows of the matrix, the layout NegatedEuler reads; writing them
            // as columns would give the inverse rotation.
            r.m[0][0] = xAxis.x; r.m[0][1] = xAxis.y; r.m[0][2] = xAxis.z;
            r.m[1][0] = yAxis.x; r.m[1][1] = yAxis.y; r.m[1][2] = yAxis.z;
            r.m[2][0] = zAxis.x; r.m[2][1] = zAxis.y; r.m[2][2] = zAxis.z;
            k.rotation = MakeEulerContinuous(NegatedEuler(r), Reference(keys, i));
        }
        p->SetKeys(keys);
    }
}

// Pushes the keys of each open path into its bar's curves, so SetKeys must have been called
// before. Paths whose bar is no longer found are skipped.
void
AnimPathEditor::UpdatePaths()
{
    const float position = this->sequencer->GetPlaybackPosition();
    for (const Ptr<AnimationPath>& p : this->paths)
    {
        if (!p->IsOpen())
        {
            continue;
        }
        Ptr<Sequencer::TrackBar> b = this->sequencer->FindTrackBar(p->GetTrackBarGuid());
        if (!b.isvalid())
        {
            continue;
        }
        p->Update(b, this->FindTransformParent(b->GetGuid()));
        if (b->GetClassName() != "Sequencer::CameraTrackBar")
        {
            // Evaluates the bar again at the current position, so the edit takes effect without
            // waiting for playback to advance. Camera bars are left out of this step.
            b->OnFrame(position);
        }
    }
}

//------------------------------------------------------------------------------
vector3
AnimPathEditor::MakeEulerContinuous(const vector3& candidate, const vector3& reference)
{
    float x = candidate.x, y = candidate.y, z = candidate.z;
    // The same rotation can be written with x and z moved by half a turn and y mirrored about a
    // quarter turn. When x and z both exceed a quarter turn, that form has the smaller x and z:
    // (3.0, 0.2, 3.0) becomes (-0.1416, 2.9416, -0.1416).
    if ((fabsf(z) > HalfPi) && (fabsf(x) > HalfPi))
    {
        x = (x > 0.0f) ? x - Pi : x + Pi;
        y = (y > 0.0f) ? Pi - y : -Pi - y;
        z = (z > 0.0f) ? z - Pi : z + Pi;
    }
    return vector3(UnwrapAngle(x, reference.x), UnwrapAngle(y, reference.y), UnwrapAngle(z, reference.z));
}

// Expects a within a half turn of zero, as the callers supply it. Keeping the result near r stops
// interpolation between keys from spinning the long way round: a = 3.0 with r = -3.0 gives
// -3.2832, not 3.0.
float
AnimPathEditor::UnwrapAngle(float a, float r)
{
    // Removes the full turns from r, so that only the remainder d is compared with a; the
    // difference is then added to the full r, which keeps its turns. For r = 13.0 and a = 0.5, d
    // is 0.4336 and the result 13.0664.
    const float t = truncf(r / TwoPi);
    const float d = r - t * TwoPi;
    if (d < a)
    {
        const float delta = fabsf(a - d);
        return (delta < Pi) ? r + delta : r - (TwoPi - delta);
    }
    const float delta = fabsf(d - a);
    return (delta < Pi) ? r - delta : r + (TwoPi - delta);
}
} // namespace LevelEditor
