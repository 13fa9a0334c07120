//------------------------------------------------------------------------------
//  leveleditor/editorview.cc
//------------------------------------------------------------------------------
#include "framework/leveleditor/editorview.h"
#include "engine/gfx2/zgfxserver2.h"
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/server.h"
#include "framework/input2/inputserver.h"
#include "framework/input2/mouse.h"
#include "framework/managers/envquerymanager.h"

namespace LevelEditor
{
// Forwards the gizmos' questions and draw calls to the program's singletons and keeps no state, so
// those singletons must exist before a method here is called. GetMouseRay and GetViewDirection are
// built on GetScreenRay, so a derived view that overrides it changes picking and view direction
// together.
vector3
EditorView::GetCameraPosition()
{
    Graphics::CameraEntity* camera = Graphics::Server::Instance()->GetCamera();
    return camera ? camera->GetTransform().pos_component() : vector3();
}

vector2
EditorView::GetMousePosition()
{
    return Input2::InputServer::Instance()->GetMouse()->GetNormalizedPosition();
}

line3
EditorView::GetScreenRay(const vector2& screenPos, float length)
{
    return zGfxServer2::Instance()->ComputeWorldMouseRay(screenPos, length);
}

bool
EditorView::GetSurfacePoint(vector3& point)
{
    Managers::EnvQueryManager* query = Managers::EnvQueryManager::Instance();
    if (!query->HasFilter(SurfaceFilter))
    {
        query->AddFilter(SurfaceFilter);
    }
    // On a miss, point keeps the caller's value, so it is meaningful only after a true result.
    if (!query->HasMouseIntersection(SurfaceFilter))
    {
        return false;
    }
    point = query->GetMousePos3d(SurfaceFilter);
    return true;
}

void
EditorView::DrawShape(Shape shape, const matrix44& model, const vector4& color)
{
    // The cast passes the number on unchanged, so the values of Shape must match those of
    // zGfxServer2::ShapeType.
    zGfxServer2::Instance()->DrawShape((zGfxServer2::ShapeType)shape, model, color);
}

void
EditorView::DrawPrimitives(Primitive type, int numPrimitives, const float* vertices, int vertexWidth,
                           const matrix44& model, const vector4& color)
{
    zGfxServer2::Instance()->DrawShapePrimitives((zGfxServer2::PrimitiveType)type, numPrimitives, vertices,
                                                 vertexWidth, model, color);
}

EditorView*
EditorView::Default()
{
    // Built on the first call and shared by its callers, who must not delete it.
    static EditorView view;
    return &view;
}
} // namespace LevelEditor
