#pragma once
//------------------------------------------------------------------------------
/**
    @class LevelEditor::AnimPathEditor

    Edits the animation paths of the track bars selected in the external
    track editor, inside the running game. Every bar that moves something
    has a path (AnimationPath); the paths of selected bars are open and
    their keys can be picked with the left button (Control toggles, a
    double click takes the whole path), inserted with the right button,
    removed with Delete, turned along the path with A, and moved or turned
    with the editor's own placement utility (W, E, R and its drags). While
    a key is dragged its values go straight into the bar's curves, so the
    sequence follows; the track editor learns of every change through
    "SetTransformKeyHandler" and "RemoteAnimPathHandler" notifications.

    States: Idle, BeginDrag (the old keys are sent), Dragging, Commit (the
    new keys are sent with the bar's static value at the playback
    position), back to Idle. The sequencer manager owns the editor, binds
    it to the edited sequence (Setup), passes it the selection and runs it
    each frame of its editing mode; the remote "sequencercommand"
    enables it.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/util/zguid.h"
#include "foundation/util/array.h"
#include "foundation/util/dictionary.h"
#include "framework/leveleditor/animationpath.h"
#include "framework/leveleditor/leveleditorinpututil.h"

namespace Sequencer
{
class TrackBar;
class TrackSequencer;
} // namespace Sequencer

namespace LevelEditor
{
class EditorView;
class PlacementUtil;

class AnimPathEditor : public LevelEditorInputUtil
{
    FoundationDeclareClass(AnimPathEditor);
public:
    enum AnimPathEditState
    {
        Idle = 0,
        BeginDrag = 1,
        Dragging = 2,
        Commit = 3,
    };

    AnimPathEditor();
    void HandleInput() override;
    void SetKeyboard(const Ptr<Input2::Keyboard>& keyboard) override;
    void SetMouse(const Ptr<Input2::Mouse>& mouse) override;

    /// binds the sequence and rebuilds the paths (only while enabled)
    void Setup(const Ptr<Sequencer::TrackSequencer>& sequencer, const Util::Array<zGuid>& selection);
    /// opens the paths of the selected bars (only while enabled)
    void SetSelection(const Util::Array<zGuid>& selection);
    /// the gizmo and every path (only while enabled)
    void Render();
    /// the view picking and drawing use; null: the default view
    void SetView(EditorView* view);

    AnimPathEditState GetEditState() const { return this->editState; }
    bool IsEnabled() const { return this->editorEnabled; }
    void SetEnabled(bool b) { this->editorEnabled = b; }
    const Util::Array<Ptr<AnimationPath>>& GetPaths() const { return this->paths; }
    /// the path of a bar, or null
    AnimationPath* FindPath(const zGuid& trackBar) const;
    const Ptr<PlacementUtil>& GetPlacementUtil() const { return this->placementUtil; }

    /// the Euler triple equal to the candidate that lies closest to the reference
    static vector3 MakeEulerContinuous(const vector3& candidate, const vector3& reference);
    /// a modulo 2π, within π of r
    static float UnwrapAngle(float a, float r);
    /// (-x, -y, -z) of the Euler angles of a rotation's upper 3×3
    static vector3 NegatedEuler(const matrix44& m);

protected:
    ~AnimPathEditor() override;

private:
    void SelectKeysUnderMouse(bool toggle, bool wholePath);
    void InsertKeyUnderMouse();
    void RemoveSelectedKeys();
    Util::Array<AnimPathPoint> GetSelectedKeys(const zGuid& trackBar) const;
    Util::Array<matrix44> GetSelectedKeyTransforms() const;
    void ApplyTransformsToSelectedKeys(const Util::Array<matrix44>& matrices);
    void UpdatePaths();
    void AimSelectedKeys();
    /// the selected keys of the selected bars, as "TransformKey" elements
    zString SelectedKeyElements(bool withStatic) const;
    void RegisterTransformTrackBar(const Ptr<Sequencer::TrackBar>& bar);
    Ptr<Sequencer::TrackBar> FindTransformParent(const zGuid& guid) const;

    AnimPathEditState editState;
    bool editorEnabled;
    Ptr<PlacementUtil> placementUtil;
    Ptr<Sequencer::TrackSequencer> sequencer;
    Util::Array<Ptr<AnimationPath>> paths;
    Util::Array<zGuid> selectionList;
    Util::Dictionary<zGuid, zGuid> transformParents;
    EditorView* view;
    int rightButton;
    int leftButton;
    int toggleKey;
    int removeKey;
    int aimKey;
};
} // namespace LevelEditor
FoundationRegisterClass(LevelEditor::AnimPathEditor)
