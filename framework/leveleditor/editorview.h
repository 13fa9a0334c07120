#pragma once
//------------------------------------------------------------------------------
/**
    @class LevelEditor::EditorView

    What the level-editor gizmos see of the world and where they draw:
    the camera position, the mouse ray and position, the view direction,
    the physics contact under the mouse, and the render device's debug
    shapes. The default view asks the graphics server, the render device,
    the input server's default mouse and the environment query manager;
    tests hand a gizmo a view with a fixed camera and fixed rays.
*/
#include "engine/mathlib/line3.h"
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/vector2.h"
#include "engine/mathlib/vector4.h"

namespace LevelEditor
{
class EditorView
{
public:
    /// the length of every picking ray
    static constexpr float MouseRayLength = 5000.0f;
    /// the collision filter of the surface under the mouse
    static const int SurfaceFilter = 0x10000;
    /// shape types of the render device
    enum Shape { Box = 0, Sphere = 2 };
    /// primitive types of the render device
    enum Primitive { LineList = 1, LineStrip = 2, TriangleFan = 5 };

    virtual ~EditorView() {}

    /// the translation of the level camera's transform; zero without a camera
    virtual vector3 GetCameraPosition();
    /// normalised mouse position, 0..1 from the top left
    virtual vector2 GetMousePosition();
    /// the world ray from the camera through a screen point
    virtual line3 GetScreenRay(const vector2& screenPos, float length);
    /// the physics contact under the mouse; false when the mouse is over nothing
    virtual bool GetSurfacePoint(vector3& point);
    /// a built-in shape inside the render device's shape bracket
    virtual void DrawShape(Shape shape, const matrix44& model, const vector4& color);
    /// primitives of the caller's vertices inside the shape bracket
    virtual void DrawPrimitives(Primitive type, int numPrimitives, const float* vertices, int vertexWidth,
                                const matrix44& model, const vector4& color);

    /// the mouse ray of the length MouseRayLength
    line3 GetMouseRay() { return this->GetScreenRay(this->GetMousePosition(), MouseRayLength); }
    /// the direction of the ray through the screen centre
    vector3 GetViewDirection() { return this->GetScreenRay(vector2(0.5f, 0.5f), 1.0f).m; }

    /// the shared view over the running program's servers
    static EditorView* Default();
};
} // namespace LevelEditor
