#pragma once
//------------------------------------------------------------------------------
/**
    @class LevelEditor::PlacementUtil

    Moves, scales and rotates a group of objects with the gizmos. It works
    on plain world matrices: the owner hands in the objects' matrices
    (SetTransforms) while no drag runs, calls HandleInput once a frame and,
    while inputConsumed stays set, reads the new matrices back
    (GetTransforms). The gizmo sits at the first matrix; its delta applies
    to every matrix of the group.

    Keys: W, E and R switch to the translate, rotate and scale gizmos (a
    second press returns to None); the left button drags a handle, with
    Control held at its start in plane mode; Shift with the middle button
    drags the objects onto the surface under the mouse; Escape during a
    drag cancels it and puts the objects back where the drag started.
*/
#include "engine/mathlib/matrix44.h"
#include "foundation/util/array.h"
#include "framework/leveleditor/leveleditorinpututil.h"

namespace LevelEditor
{
class EditorView;
class TransformFeature;
class TranslateFeature;
class ScaleFeature;
class RotationFeature;

class PlacementUtil : public LevelEditorInputUtil
{
    FoundationDeclareClass(PlacementUtil);
public:
    enum PlacementMode
    {
        None = 0,
        Translate = 1,
        Scale = 2,
        Rotate = 3,
    };

    PlacementUtil();
    void HandleInput() override;

    /// the objects' matrices, as start and current; fatal while a drag runs
    void SetTransforms(const Util::Array<matrix44>& transforms);
    /// the matrices with the gizmo's delta applied
    const Util::Array<matrix44>& GetTransforms() const { return this->currentTransforms; }
    void ClearTransforms();
    PlacementMode GetMode() const { return this->mode; }
    /// switches the gizmo; nothing while a drag runs
    void SetMode(PlacementMode newMode);
    /// draws the current gizmo when there are objects
    void Render();
    /// recomputes the current matrices from the start ones and the delta
    void ApplyDelta();
    /// places the current gizmo at the first current matrix
    void UpdateGizmoMatrix();
    /// true when a gizmo is current and dragging (a mode key consumes input too)
    bool IsDragging() const;

    /// the gizmo of the mode, empty in None
    const Ptr<TransformFeature>& GetCurrentFeature() const { return this->currentFeature; }
    /// the view every gizmo of this utility uses; null: the default view
    void SetView(EditorView* view);

protected:
    ~PlacementUtil() override;

private:
    void UpdateMouse();
    void UpdateKeys();
    void SetFollowSurfaceFromKey();

    PlacementMode mode;
    Util::Array<matrix44> currentTransforms;
    Util::Array<matrix44> initialTransforms;
    int leftButton;
    int middleButton;
    int translateKey;
    int rotateKey;
    int scaleKey;
    int surfaceKey;
    int planeKey;
    int cancelKey;
    Ptr<TranslateFeature> translateFeature;
    Ptr<ScaleFeature> scaleFeature;
    Ptr<RotationFeature> rotationFeature;
    Ptr<TransformFeature> currentFeature;
    EditorView* view;
};
} // namespace LevelEditor

FoundationRegisterClass(LevelEditor::PlacementUtil);
