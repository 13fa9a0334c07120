// GUI windows drawn into a GUI layer's target through the "guiOffscreen"
// section and read back by pixels; the window's open, hidden and closing
// states.
#include <gtest/gtest.h>
#include <array>
#include <fstream>
#include <sstream>
#include "engine/gfx2/zrenderpath2.h"
#include "engine/scene/zsceneserver.h"
#include "framework/foundation/factory.h"
#include "framework/graphics/guioffscreenrenderer.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/ui/server.h"
#include "framework/ui/window.h"
#include "support/scenefixture.h"

// kept to this file: the test files are compiled in batches
namespace guioffscreen_test
{

namespace
{
typedef std::array<int, 4> RGBA;

// A unit quad facing +z, as GUI layouts draw their shapes.
const char* const Quad = "type z3d2\nnumgroups 1\nnumvertices 4\nvertexwidth 8\nnumtris 2\nnumedges 0\n"
                         "vertexcomps coord normal uv0\ng 0 4 0 2 0 0\n"
                         "v -0.5 -0.5 0 0 0 1 0 1\nv 0.5 -0.5 0 0 0 1 1 1\n"
                         "v 0.5 0.5 0 0 0 1 1 0\nv -0.5 0.5 0 0 0 1 0 0\n"
                         "t 0 1 2\nt 0 2 3\n";

// One shape of a layout: a quad in the GUI plane (x -2..2, y 1.5 at the
// top to -1.5 at the bottom).
std::string
Shape(const char* name, float x, float y, float w, float h, const char* color, int pri)
{
    char buf[512];
    snprintf(buf, sizeof(buf),
             "\tnew zshapenode %s\n"
             "\t\tsel %s\n"
             "\t\t.setposition %g %g 0\n"
             "\t\t.setscale %g %g 1\n"
             "\t\t.setrenderpri %d\n"
             "\t\t.setshader \"gui\"\n"
             "\t\t.settexture \"DiffMap0\" \"textures:system/white.dds\"\n"
             "\t\t.settexture \"DiffMap1\" \"textures:system/clear.dds\"\n"
             "\t\t.setvector \"MatDiffuse\" %s\n"
             "\t\t.setmesh \"tst:quad.z3d2\"\n"
             "\t\t.setgroupindex 0\n"
             "\tsel ..\n",
             name, name, x, y, w, h, pri, color);
    return buf;
}

std::string
Layout(const std::string& shapes)
{
    return "# $parser:ztclserver$ $class:ztransformnode$\n"
           "new ztransformnode canvas\n"
           "\tsel canvas\n"
           "\t.setboolattr \"osGui\" true\n"
           "\t.setstringattr \"osGuiType\" \"Canvas\"\n" +
           shapes + "sel ..\n";
}

class GuiOffscreen : public TestSupport::SceneFixture
{
protected:
    void SetUp() override
    {
        TestSupport::SceneFixture::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        // an orange panel over the middle half of the screen with a blue
        // mark on its top right corner, drawn above it
        this->Write("quad.z3d2", Quad);
        this->Write("gfxlib/gui/panel.z2",
                    Layout(Shape("panel", 0.0f, 0.0f, 2.0f, 1.5f, "1 0.5 0 1", 0) +
                           Shape("mark", 1.0f, 0.75f, 0.5f, 0.5f, "0 0 1 1", 1)));
        // a half-transparent white strip along the bottom edge
        this->Write("gfxlib/gui/strip.z2", Layout(Shape("strip", 0.0f, -1.35f, 4.0f, 0.3f, "1 1 1 0.5", 0)));
        // with the stock placeholder for layouts that are missing
        std::ifstream in(this->fs->ManglePath("export:gfxlib/dummies/placeholder.z2").Get());
        std::stringstream placeholder;
        placeholder << in.rdbuf();
        this->Write("gfxlib/dummies/placeholder.z2", placeholder.str());
        this->fs->SetAssign("gfxlib", "tst:gfxlib");
        this->manager = Graphics::ResourceManager::Create();
        this->manager->Open();
        this->ui = UI::Server::Create();
        this->ui->Open();
        // as a GUI layer sets up its renderer, with a target of its own
        this->renderer = Graphics::GuiOffscreenRenderer::Create();
        this->renderer->SetName("TestGuiTarget");
        this->renderer->SetSection("guiOffscreen");
        this->renderer->SetWidth(160);
        this->renderer->SetHeight(120);
        this->renderer->SetPassClearColor("gui3d", vector4(0.0f, 0.0f, 0.0f, 0.0f));
        this->renderer->Open();
    }
    void TearDown() override
    {
        if (this->renderer.isvalid())
        {
            this->renderer->Close();
            this->renderer = 0;
        }
        if (this->ui.isvalid())
        {
            this->ui->Close();
            this->ui = 0;
        }
        if (this->manager.isvalid())
        {
            this->manager->Close();
            this->manager = 0;
        }
        TestSupport::SceneFixture::TearDown();
    }
    Ptr<UI::Window> OpenWindow(const char* layout)
    {
        Ptr<UI::Window> w = UI::Window::Create();
        w->SetResourceName(layout);
        w->Open();
        return w;
    }
    void Draw(std::initializer_list<UI::Window*> windows)
    {
        Util::Array<Ptr<UI::Window>> list;
        for (UI::Window* w : windows)
            list.Append(w);
        this->renderer->SetWindows(list);
        this->renderer->Render();
    }
    // the target's pixels; HALVANE_KEEP_SHOTS=<folder> keeps them as a PAM picture
    std::vector<RGBA> ReadTarget(const char* shot)
    {
        zTexture2* rt = this->renderer->GetRenderTarget();
        int w = rt->GetWidth(), h = rt->GetHeight();
        std::vector<unsigned char> px(w * h * 4);
        this->gfx->BeginFrame();
        this->gfx->SetRenderTarget(rt);
        this->gfx->GetDevice().ReadPixels(0, 0, w, h, px.data());
        this->gfx->SetRenderTarget(0);
        this->gfx->EndFrame();
        if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
        {
            FILE* f = fopen((std::string(keep) + "/gui_" + shot + ".pam").c_str(), "wb");
            if (f)
            {
                fprintf(f, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", w, h);
                fwrite(px.data(), 1, px.size(), f);
                fclose(f);
            }
        }
        std::vector<RGBA> out;
        for (size_t i = 0; i < px.size(); i += 4)
            out.push_back({ px[i], px[i + 1], px[i + 2], px[i + 3] });
        return out;
    }
    static RGBA At(const std::vector<RGBA>& px, int x, int y) { return px.at(y * 160 + x); }

    Ptr<Graphics::ResourceManager> manager;
    Ptr<UI::Server> ui;
    Ptr<Graphics::GuiOffscreenRenderer> renderer;
};

TEST_F(GuiOffscreen, CreatedByClassName)
{
    Foundation::RefCounted* obj = Foundation::Factory::Instance()->Create("Graphics::GuiOffscreenRenderer");
    Ptr<Foundation::RefCounted> keep = obj;
    ASSERT_NE(nullptr, obj);
    EXPECT_TRUE(obj->IsA(Graphics::OffscreenRendererBase::RTTI));
    EXPECT_STREQ("UI::Window", UI::Window::RTTI.GetName().Get());
}

TEST_F(GuiOffscreen, WindowsDrawnIntoATransparentTarget)
{
    Ptr<UI::Window> panel = this->OpenWindow("gui/panel");
    Ptr<UI::Window> strip = this->OpenWindow("gui/strip");
    // a node finds its shader bucket while its first frame is prepared
    this->Draw({ panel.get(), strip.get() });
    this->Draw({ panel.get(), strip.get() });
    EXPECT_EQ(0, this->renderer->GetWindows().Size());
    EXPECT_FALSE(this->renderer->IsRenderTargetDirty());

    std::vector<RGBA> px = this->ReadTarget("two_windows");
    // the panel spans x 40..120 and y 30..90; the mark x 110..130, y 20..40
    const struct
    {
        int x, y;
        RGBA want;
        const char* where;
    } cases[] = {
        { 5, 5, { 0, 0, 0, 0 }, "outside every window" },
        { 80, 60, { 255, 128, 0, 255 }, "panel centre" },
        { 45, 85, { 255, 128, 0, 255 }, "panel, bottom left" },
        { 125, 25, { 0, 0, 255, 255 }, "mark beside the panel" },
        { 115, 35, { 0, 0, 255, 255 }, "mark over the panel" },
        { 125, 85, { 0, 0, 0, 0 }, "no mark at the bottom right" },
        { 80, 25, { 0, 0, 0, 0 }, "above the panel" },
    };
    for (const auto& c : cases)
    {
        RGBA got = At(px, c.x, c.y);
        for (int i = 0; i < 4; i++)
            EXPECT_NEAR(c.want[i], got[i], 2) << c.where << " channel " << i;
    }
    // the strip: half of white over nothing, premultiplied, across the whole width
    RGBA strip0 = At(px, 2, 115), strip1 = At(px, 157, 115);
    EXPECT_NEAR(128, strip0[0], 2);
    EXPECT_NEAR(128, strip0[3], 2);
    EXPECT_EQ(strip0, strip1);
    EXPECT_EQ((RGBA{ 0, 0, 0, 0 }), At(px, 80, 100));

    panel->Close();
    strip->Close();
}

TEST_F(GuiOffscreen, SecondRenderWithoutWindowsDrawsNone)
{
    Ptr<UI::Window> panel = this->OpenWindow("gui/panel");
    this->Draw({ panel.get() });
    this->Draw({ panel.get() });
    EXPECT_EQ(255, At(this->ReadTarget("before"), 80, 60)[3]);

    // the list went with the last render: only the cleared target remains
    this->renderer->Render();
    std::vector<RGBA> px = this->ReadTarget("after");
    EXPECT_EQ((RGBA{ 0, 0, 0, 0 }), At(px, 80, 60));
    EXPECT_EQ((RGBA{ 0, 0, 0, 0 }), At(px, 125, 25));
    panel->Close();
}

TEST_F(GuiOffscreen, HiddenAndClosedWindowsDrawNothing)
{
    Ptr<UI::Window> panel = this->OpenWindow("gui/panel");
    Ptr<UI::Window> strip = this->OpenWindow("gui/strip");
    panel->Hide();
    strip->Close();
    this->Draw({ panel.get(), strip.get() });
    this->Draw({ panel.get(), strip.get() });
    std::vector<RGBA> px = this->ReadTarget("hidden");
    EXPECT_EQ((RGBA{ 0, 0, 0, 0 }), At(px, 80, 60));
    EXPECT_EQ((RGBA{ 0, 0, 0, 0 }), At(px, 2, 115));

    panel->Show();
    this->Draw({ panel.get() });
    EXPECT_EQ(255, At(this->ReadTarget("shown"), 80, 60)[3]);
    panel->Close();
}

TEST_F(GuiOffscreen, SectionCameraAndPassesRestored)
{
    zRenderPath2* rp = this->scene->GetRenderPath();
    zRpSection& sec = *rp->FindSection("guiOffscreen");
    zRpPass& gui3d = sec.GetPass(sec.FindPassIndex("gui3d"));
    const vector4 ownClear = gui3d.GetClearColor();
    zCamera2 camera(60.0f, 4.0f / 3.0f, 0.5f, 200.0f);
    this->gfx->SetCamera(camera);
    matrix44 viewer;
    viewer.set_translation(vector3(1.0f, 2.0f, 3.0f));
    matrix44 view = viewer;
    view.invert_simple();
    this->gfx->SetTransform(zGfxServer2::View, view);
    const matrix44 projection = this->gfx->GetTransform(zGfxServer2::Projection);

    Ptr<UI::Window> panel = this->OpenWindow("gui/panel");
    this->Draw({ panel.get() });

    EXPECT_STREQ("default", this->scene->GetRenderSection().Get());
    EXPECT_FLOAT_EQ(60.0f, this->gfx->GetCamera().GetAngleOfView());
    EXPECT_FLOAT_EQ(200.0f, this->gfx->GetCamera().GetFarPlane());
    EXPECT_TRUE(this->gfx->GetTransform(zGfxServer2::View).isequal(view, 0.0f));
    EXPECT_TRUE(this->gfx->GetTransform(zGfxServer2::Projection).isequal(projection, 0.0f));
    EXPECT_TRUE(gui3d.GetClearColor().isequal(ownClear, 0.0f));
    EXPECT_EQ(nullptr, gui3d.GetRenderTarget());
    panel->Close();

    // the main view still draws its own section, sky colour and all
    ASSERT_TRUE(this->scene->BeginScene(viewer));
    this->scene->EndScene();
    this->scene->RenderScene();
    this->scene->PresentScene();
    EXPECT_EQ((TestSupport::RGB{ 114, 140, 178 }), this->Pixel(80, 60));
}

TEST_F(GuiOffscreen, WindowHoldsItsLayoutWhileOpen)
{
    Ptr<UI::Window> w = UI::Window::Create();
    EXPECT_STREQ("Default", w->GetLayerName().Get());
    EXPECT_FALSE(w->IsVisible());
    EXPECT_DEATH(w->Open(), "this->resName.IsValid\\(\\)");

    w->SetResourceName("gui/panel");
    w->Open();
    EXPECT_TRUE(w->IsVisible());
    EXPECT_TRUE(w->IsDirty());
    ASSERT_NE(nullptr, w->GetResource());
    // the window's hold and its canvas's graphics entity
    EXPECT_EQ(2, this->manager->GetNumResources());
    EXPECT_DEATH(w->Open(), "!this->IsOpen\\(\\)");

    // a close request is withdrawn by Show in the same frame ...
    w->RequestClose();
    w->Show();
    w->OnFrame();
    EXPECT_TRUE(w->IsOpen());
    // ... and carried out by the next frame otherwise
    w->Hide();
    w->SetDirty(false);
    w->Hide();
    EXPECT_FALSE(w->IsDirty());
    w->RequestClose();
    w->OnFrame();
    EXPECT_FALSE(w->IsOpen());
    EXPECT_FALSE(w->IsCloseRequested());
    EXPECT_EQ(nullptr, w->GetResource());
    EXPECT_EQ(0, this->manager->GetNumResources());

    // a closed window opens again when shown, not hidden; the UI server holds it meanwhile
    w->Show();
    EXPECT_TRUE(w->IsVisible());
    EXPECT_EQ(2, this->manager->GetNumResources());
    EXPECT_EQ(w.get(), this->ui->GetWindows().Back().get());
    w->Close();
    EXPECT_EQ(0, this->ui->GetWindows().Size());
    w->Close();
    EXPECT_EQ(0, this->manager->GetNumResources());
}

TEST_F(GuiOffscreen, MissingLayoutIsAFault)
{
    // layouts belong to the program's own data
    EXPECT_DEATH(this->OpenWindow("gui/nosuchwindow"), "graphics resource doesn't exist 'gfxlib:gui/nosuchwindow.z2'");
}
} // namespace

}  // namespace guioffscreen_test
