//------------------------------------------------------------------------------
//  The three gizmos drawn by the OpenGL device over a box, seen from a fixed
//  perspective camera; the mouse ray comes from the device, so a handle is
//  grabbed by putting the mouse on its pixel. With HALVANE_KEEP_SHOTS set
//  the frames are written there as PNG files.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "framework/leveleditor/editorview.h"
#include "framework/leveleditor/rotationfeature.h"
#include "framework/leveleditor/scalefeature.h"
#include "framework/leveleditor/translatefeature.h"
#include "support/devicefixture.h"

// kept to this file: the test files are compiled in batches
namespace leveleditor_render_test
{

using namespace LevelEditor;
using TestSupport::RGB;

namespace
{
/// the device's mouse ray and shapes; the camera position and the mouse fixed
class DeviceView : public EditorView
{
public:
    vector3 GetCameraPosition() override { return this->eye; }
    vector2 GetMousePosition() override { return this->mouse; }
    vector3 eye;
    vector2 mouse;
};

class GizmoRender : public TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        this->displayWidth = 320;
        this->displayHeight = 320;
        DeviceFixture::SetUp();
        if (this->IsSkipped())
            return;
        ASSERT_TRUE(this->gfx->OpenDisplay());
        zCamera2 camera(50.0f, 1.0f, 0.1f, 100.0f);
        this->gfx->SetCamera(camera);
        this->view.eye = vector3(4.0f, 3.0f, 6.0f);
        matrix44 cam;
        cam.set_translation(this->view.eye);
        cam.lookatRh(vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 1.0f, 0.0f));
        matrix44 v = cam;
        v.invert_simple();
        this->gfx->SetTransform(zGfxServer2::View, v);
        this->gfx->SetTransform(zGfxServer2::Model, matrix44());
        this->viewProj = v * camera.GetProjection();
        this->view.mouse = vector2(0.02f, 0.02f);
    }
    /// the normalised screen position of a world point
    vector2 Screen(const vector3& p) const
    {
        vector4 c = vector4(p.x, p.y, p.z, 1.0f);
        vector4 h;
        this->viewProj.Mult(c, h);
        return vector2((h.x / h.w + 1.0f) * 0.5f, (1.0f - h.y / h.w) * 0.5f);
    }
    /// true when a pixel within two of the point's pixel has the colour
    bool Near(const vector3& p, const RGB& color)
    {
        vector2 s = this->Screen(p);
        int x0 = (int)(s.x * this->displayWidth), y0 = (int)(s.y * this->displayHeight);
        for (int y = y0 - 2; y <= y0 + 2; y++)
            for (int x = x0 - 2; x <= x0 + 2; x++)
                if (this->Pixel(x, y) == color)
                    return true;
        return false;
    }
    /// one frame: the grey box, then the gizmo; left open for reading
    void Draw(TransformFeature* g, const char* shot)
    {
        ASSERT_TRUE(this->Begin());
        this->gfx->BeginShapes();
        matrix44 box;
        box.scale(vector3(1.2f, 1.2f, 1.2f));
        this->gfx->DrawShape(zGfxServer2::Box, box, vector4(0.35f, 0.35f, 0.4f, 1.0f));
        g->Render();
        this->gfx->EndShapes();
        const char* keep = getenv("HALVANE_KEEP_SHOTS");
        if (keep)
        {
            this->gfx->SaveScreenshot((std::string(keep) + "/" + shot).c_str(), zTexture2::PNG);
        }
    }
    template <class T> Ptr<T> Make()
    {
        Ptr<T> g = T::Create();
        g->SetView(&this->view);
        g->SetInitalMatrix(matrix44());
        return g;
    }
    DeviceView view;
    matrix44 viewProj;
};

const RGB Red = { 255, 0, 0 };
const RGB Green = { 0, 255, 0 };
const RGB Blue = { 0, 0, 255 };
const RGB Yellow = { 255, 255, 0 };
} // namespace

TEST_F(GizmoRender, TranslateArrowsAndTheGrabbedArrow)
{
    Ptr<TranslateFeature> g = Make<TranslateFeature>();
    this->Draw(g.get(), "gizmo_translate.png");
    float hs = g->GetHandleSize();
    float head = 5.3f * hs;   // a third into the arrow head
    EXPECT_TRUE(this->Near(vector3(head, 0, 0), Red));
    EXPECT_TRUE(this->Near(vector3(0, head, 0), Green));
    EXPECT_TRUE(this->Near(vector3(0, 0, head), Blue));
    EXPECT_TRUE(this->Near(vector3(3.0f * hs, 0, 0), Red));   // the shaft
    this->End();

    // the mouse on the y arrow's shaft: the device's ray grabs it
    this->view.mouse = this->Screen(vector3(0, 3.5f * hs, 0));
    g->StartDrag();
    ASSERT_EQ(TransformFeature::YAxis, g->GetDragHandle());
    this->Draw(g.get(), "gizmo_translate_drag_y.png");
    EXPECT_TRUE(this->Near(vector3(0, head, 0), Yellow));
    EXPECT_TRUE(this->Near(vector3(head, 0, 0), Red));
    EXPECT_TRUE(this->Near(vector3(0, 0, head), Blue));
    this->End();
}

TEST_F(GizmoRender, ScaleAxesWithEndBoxes)
{
    Ptr<ScaleFeature> g = Make<ScaleFeature>();
    this->Draw(g.get(), "gizmo_scale.png");
    float l = 5.0f * g->GetHandleSize();
    EXPECT_TRUE(this->Near(vector3(l, 0, 0), Red));
    EXPECT_TRUE(this->Near(vector3(0, l, 0), Green));
    EXPECT_TRUE(this->Near(vector3(0, 0, l), Blue));
    this->End();

    this->view.mouse = this->Screen(vector3(0.97f * l, 0, 0));
    g->StartDrag();
    ASSERT_EQ(TransformFeature::XAxis, g->GetDragHandle());
    // pulled out to 1.5 times its length: the axis grows with the drag
    this->view.mouse = this->Screen(vector3(1.5f * l, 0, 0));
    g->Drag();
    this->Draw(g.get(), "gizmo_scale_drag_x.png");
    EXPECT_TRUE(this->Near(vector3(1.5f * l, 0, 0), Yellow));
    EXPECT_TRUE(this->Near(vector3(0, l, 0), Green));
    this->End();
}

TEST_F(GizmoRender, RotationRingsAndOuterRing)
{
    Ptr<RotationFeature> g = Make<RotationFeature>();
    this->Draw(g.get(), "gizmo_rotate.png");
    float r = g->GetSphereRadius();
    // each ring at its point nearest the camera
    vector3 toEye = this->view.eye;
    toEye.norm();
    const vector3 axes[3] = { vector3(1, 0, 0), vector3(0, 1, 0), vector3(0, 0, 1) };
    const RGB colours[3] = { Red, Green, Blue };
    for (int i = 0; i < 3; i++)
    {
        vector3 p = toEye - axes[i] * (toEye % axes[i]);
        p.norm();
        EXPECT_TRUE(this->Near(p * r, colours[i])) << i;
    }
    vector3 side = vector3::cross(toEye, vector3(0, 1, 0));
    side.norm();
    EXPECT_TRUE(this->Near(side * g->GetOuterRingRadius(), RGB{ 128, 128, 255 }) ||
                this->Near(side * g->GetOuterRingRadius(), RGB{ 127, 127, 255 }));
    this->End();

    // the mouse on the outer ring: grabbed and drawn yellow
    this->view.mouse = this->Screen(side * g->GetOuterRingRadius());
    g->StartDrag();
    ASSERT_EQ(TransformFeature::Center, g->GetDragHandle());
    this->Draw(g.get(), "gizmo_rotate_drag_outer.png");
    EXPECT_TRUE(this->Near(side * g->GetOuterRingRadius(), Yellow));
    this->End();
}

}  // namespace leveleditor_render_test
