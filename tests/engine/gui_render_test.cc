//------------------------------------------------------------------------------
//  gui_render_test.cc
//  The GUI server's drawing on a recording render server: the quad batch
//  and its flush rules, text between quads, the screen plane under any
//  projection, brush sizes, and the texture use of one atlas.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/gfx2/zrppass.h"
#include "engine/gfx2/ztexture2.h"
#include "engine/gui/zguibrush.h"
#include "engine/gui/zguiserver.h"
#include "engine/gui/zguiskin.h"
#include "engine/gui/zguiwidget.h"
#include "engine/gui/zguiwindow.h"
#include "engine/mathlib/matrix44.h"
#include "support/recordinggfxserver.h"
#include "support/scriptfixture.h"

// kept to this file: the test files are compiled in batches
namespace gui_render_test
{

namespace
{
/// a window whose drawing is the test's
class DrawWindow : public zGuiWindow
{
public:
    bool Render() override
    {
        // An empty std::function throws when called, and the window can be drawn before a test has
        // set one, so the check must stay.
        if (this->draw)
        {
            this->draw();
        }
        return true;
    }
    // Stays set after the frame it was given for: a later Render calls it again, so whatever it
    // captures must outlive that call or be held by value.
    std::function<void()> draw;
};

// T only supplies the instance size; the superclass is looked up by name. The module initialiser
// takes just the class and the kernel server, so the lambdas in SetUp fill in the superclass
// argument.
template <class T>
bool
InitClass(zClass* cl, zKernelServer* ks, const char* super)
{
    cl->SetInstanceSize((int)sizeof(T));
    ks->AddClass(super, cl);
    return true;
}

zRoot*
NewWindowStub()
{
    return new zGuiWindow;
}

zRoot*
NewDrawWindow()
{
    return new DrawWindow;
}

/// the draw calls and shader settings of a frame, without the frame brackets
std::string
Joined(const std::vector<std::string>& calls)
{
    std::string s;
    for (const std::string& c : calls)
    {
        // A frame that only began the shader therefore joins to the same empty string as a frame
        // without calls. A test that must tell the two apart has to look at the call list itself.
        if (c == "ShaderBegin")
        {
            continue;
        }
        s += (s.empty() ? "" : ", ") + c;
    }
    return s;
}
} // namespace

//------------------------------------------------------------------------------
class GuiRender : public TestSupport::ScriptFixture
{
protected:
    void SetUp() override
    {
        TestSupport::ScriptFixture::SetUp();
        this->gfx = TestSupport::RecordingGfxServer::Install(this->ks);
        // A static, so it outlives the fixture; TearDown sets it back to 0 for the tests that
        // follow.
        TestSupport::RecordingShader::passes = 1;
        // the window class stands in until the widget classes are linked in
        this->ks->AddModule(
            "zguiwindow", [](zClass* cl, zKernelServer* ks) { return InitClass<zGuiWindow>(cl, ks, "zroot"); },
            NewWindowStub);
        // Registered after zguiwindow, which it names as its superclass.
        this->ks->AddModule(
            "zguidrawtestwindow",
            [](zClass* cl, zKernelServer* ks) { return InitClass<DrawWindow>(cl, ks, "zguiwindow"); },
            NewDrawWindow);
        // Opening the server runs this procedure, so it must exist before Open. The empty body
        // means no script window joins the one the test draws with.
        this->Tcl("proc OnGuiServerOpen {} {}");
        this->Tcl("proc OnGuiServerClose {} {}");
        this->gui = (zGuiServer*)this->ks->New("zguiserver", "/sys/servers/gui");
        this->gui->SetRootPath("/res/gui");
        this->gui->SetDisplaySize(1024, 768);
        ASSERT_TRUE(this->gui->Open());
        // One skin serves as both the user and the system skin, so every brush name resolves in
        // the same list whichever of the two is searched.
        this->skin = this->gui->NewSkin("test");
        this->gui->SetSkin(this->skin);
        this->gui->SetSystemSkin(this->skin);
        // The sizes are set by hand because the texel rectangles of the brushes are divided by
        // them. The atlas has to be made first: tests take it as textures[0].
        this->MakeTexture("atlas.dds", 64, 64);
        this->MakeTexture("other.dds", 32, 32);
        // The brushes differ in one respect each: b has only another rectangle than a, red another
        // colour, and o another texture. That lets a test choose exactly what changes between two
        // quads.
        this->skin->AddBrush("a", "atlas.dds", vector2(0, 0), vector2(16, 16), vector4(1, 1, 1, 1));
        this->skin->AddBrush("b", "atlas.dds", vector2(16, 0), vector2(16, 16), vector4(1, 1, 1, 1));
        this->skin->AddBrush("red", "atlas.dds", vector2(32, 0), vector2(16, 16), vector4(1, 0, 0, 1));
        this->skin->AddBrush("o", "other.dds", vector2(0, 0), vector2(8, 8), vector4(1, 1, 1, 1));
        // The window is created by a relative name, so the current directory decides its parent;
        // PopCwd must follow to keep the stack balanced.
        this->ks->PushCwd(this->ks->Lookup("/res/gui"));
        this->window = (DrawWindow*)this->ks->New("zguidrawtestwindow", "DrawWindow");
        this->ks->PopCwd();
        // Replaces the root window that Open selected, so that Render reaches the test's draw
        // function.
        this->gui->SetRootWindowPointer(this->window);
    }
    void TearDown() override
    {
        TestSupport::RecordingShader::passes = 0;
        // TearDown also runs when SetUp stopped early, so the server may not exist yet. It is
        // released while the textures and the kernel server are still there.
        if (this->gui)
        {
            this->gui->Release();
        }
        for (zTexture2* t : this->textures)
        {
            t->Release();
        }
        TestSupport::ScriptFixture::TearDown();
    }

public:
    void MakeTexture(const char* name, int w, int h)
    {
        zTexture2* t = this->gfx->NewTexture(name);
        t->SetWidth(w);
        t->SetHeight(h);
        this->textures.push_back(t);
    }
    /// one GUI frame with the drawing given; the calls it made
    std::string Frame(std::function<void()> draw)
    {
        // The calls are cleared just before Render, so the result holds this frame only and
        // nothing from SetUp or from drawing between frames.
        this->window->draw = std::move(draw);
        this->gfx->calls.clear();
        this->gui->Render();
        return Joined(this->gfx->calls);
    }
    // Public because the case tables call it through a GuiRender pointer, which C++ does not allow
    // for protected members even from the derived test class. Each call makes a new zGuiBrush, so
    // no look-up kept in a brush object carries over to the next call.
    void Brush(const char* name, float l = 0.1f, float t = 0.1f, float r = 0.2f, float b = 0.2f)
    {
        zGuiBrush brush(name);
        this->gui->DrawBrush(zGuiRect(l, t, r, b), brush);
    }

    TestSupport::RecordingGfxServer* gfx = 0;
    zGuiServer* gui = 0;
    zGuiSkin* skin = 0;
    DrawWindow* window = 0;
    std::vector<zTexture2*> textures;
};

//------------------------------------------------------------------------------
TEST_F(GuiRender, QuadsOfOneTextureAndColourGoIntoOneDraw)
{
    // What a frame sets before its first draw of a white atlas brush. Every case starts with its
    // own settings again, so nothing bound in one frame is relied on in the next.
    const std::string first = "SetTexture DiffMap0 atlas_dds, SetVector4 MatDiffuse 1 1 1 1";
    struct Case
    {
        const char* what;
        std::function<void(GuiRender*)> draw;
        std::string calls;
    };
    // The cases run one after the other on the same server, so a case that changes the global
    // colour must put it back to white or the following cases would draw tinted. The last number
    // of DrawNS counts vertices, six for each quad: two brushes in one batch give 12.
    const Case cases[] = {
        { "two brushes of one texture and colour",
          [](GuiRender* t) {
              t->Brush("a");
              t->Brush("b");
          },
          first + ", DrawNS 3 0 12" },
        { "a colour 0.0005 off stays in the batch",
          [](GuiRender* t) {
              t->Brush("a");
              // Together with the next case this brackets the colour tolerance: 0.0005 is ignored
              // and the quad takes the batch's colour, 0.002 is not.
              t->gui->SetGlobalColor(vector4(1, 0.9995f, 1, 1));
              t->Brush("b");
              t->gui->SetGlobalColor(vector4(1, 1, 1, 1));
          },
          first + ", DrawNS 3 0 12" },
        { "a colour 0.002 off starts a new batch",
          [](GuiRender* t) {
              t->Brush("a");
              // Only the colour is set again after the flush, since the texture is still the
              // atlas.
              t->gui->SetGlobalColor(vector4(1, 0.998f, 1, 1));
              t->Brush("b");
              t->gui->SetGlobalColor(vector4(1, 1, 1, 1));
          },
          first + ", DrawNS 3 0 6, SetVector4 MatDiffuse 1 0.998 1 1, DrawNS 3 0 6" },
        { "the brush colour times the global colour",
          [](GuiRender* t) {
              // Multiplied per component, alpha included: (1, 0, 0, 1) times 0.5 gives 0.5 0 0
              // 0.5.
              t->gui->SetGlobalColor(vector4(0.5f, 0.5f, 0.5f, 0.5f));
              t->Brush("red");
              t->gui->SetGlobalColor(vector4(1, 1, 1, 1));
          },
          "SetTexture DiffMap0 atlas_dds, SetVector4 MatDiffuse 0.5 0 0 0.5, DrawNS 3 0 6" },
        { "another texture flushes and binds",
          [](GuiRender* t) {
              // Quads are drawn in the order they were asked for and are not sorted by texture, so
              // going back to the atlas costs a third draw. The colour is the same throughout and
              // is set once.
              t->Brush("a");
              t->Brush("o");
              t->Brush("b");
          },
          first + ", DrawNS 3 0 6, SetTexture DiffMap0 other_dds, DrawNS 3 0 6, SetTexture DiffMap0 atlas_dds, "
                  "DrawNS 3 0 6" },
        { "text between two brushes is drawn between their draws",
          [](GuiRender* t) {
              // The text forces out the quads queued before it, which keeps a under the text and b
              // over it. Texture and colour still hold afterwards and are not set again.
              t->Brush("a");
              t->gui->DrawText("hello", vector4(1, 1, 1, 1), zGuiRect(0, 0, 1, 1), 8);
              t->Brush("b");
          },
          first + ", DrawNS 3 0 6, DrawText hello, DrawNS 3 0 6" },
        { "834 quads: the last one starts a second draw",
          [](GuiRender* t) {
              // The vertex mesh holds 5000 vertices. 833 quads use 4998 of them; the 834th would
              // need 5004, so the batch is flushed and that quad goes alone.
              for (int i = 0; i < 834; i++)
              {
                  t->Brush("a");
              }
          },
          first + ", DrawNS 3 0 4998, DrawNS 3 0 6" },
        { "a brush without a name draws nothing", [](GuiRender* t) { t->Brush(""); }, "" },
        { "texts alone draw no quads",
          [](GuiRender* t) { t->gui->DrawText("x", vector4(1, 1, 1, 1), zGuiRect(0, 0, 1, 1), 0); },
          "DrawText x" },
    };
    for (const Case& c : cases)
    {
        GuiRender* self = this;
        // Frame stores the function in the window, where it outlives this loop pass, so the case's
        // function is captured by value and not through c.
        auto draw = c.draw;
        EXPECT_EQ(c.calls, this->Frame([self, draw] { draw(self); })) << c.what;
    }
}

TEST_F(GuiRender, QuadVerticesLieOnTheScreenPlaneWithTheBrushTexels)
{
    zTexture2* atlas = this->textures[0];
    this->Frame([this] { this->Brush("b", 0.25f, 0.5f, 0.75f, 1.0f); });
    zMesh2* mesh = this->gfx->GetVertexMesh();
    ASSERT_NE(nullptr, mesh);
    EXPECT_STREQ("guidynmesh_abf", mesh->GetName());
    EXPECT_EQ(5000, mesh->GetNumVertices());
    // An assertion that stops the test, as the width is the stride used to index the vertex memory
    // below.
    ASSERT_EQ(8, mesh->GetVertexWidth());
    const std::vector<float>& m = static_cast<TestSupport::RecordingMesh*>(mesh)->memory;
    // brush (16, 0)-(32, 16) of 64 x 64: u 16.5/64 .. 32/64, v 0.5/64 .. 16/64 from the top
    const float u0 = 16.5f / 64, u1 = 32.0f / 64, v0 = 0.5f / 64, v1 = 16.0f / 64;
    // Two triangles that share the diagonal from top left to bottom right. The screen's centre is
    // the origin and y points up: x is 0.25 - 0.5 = -0.25 at the left, y is 0.5 - 0.5 = 0 at the
    // top and 0.5 - 1.0 = -0.5 at the bottom.
    const float want[6][8] = {
        { -0.25f, 0.0f, 0, 0, 0, 1, u0, v0 },  { 0.25f, 0.0f, 0, 0, 0, 1, u1, v0 },
        { 0.25f, -0.5f, 0, 0, 0, 1, u1, v1 },  { -0.25f, 0.0f, 0, 0, 0, 1, u0, v0 },
        { 0.25f, -0.5f, 0, 0, 0, 1, u1, v1 },  { -0.25f, -0.5f, 0, 0, 0, 1, u0, v1 },
    };
    for (int v = 0; v < 6; v++)
    {
        for (int k = 0; k < 8; k++)
        {
            EXPECT_NEAR(want[v][k], m[(size_t)v * 8 + k], 1e-6) << "vertex " << v << " float " << k;
        }
    }
    EXPECT_TRUE(atlas->IsLoaded());
    // the transforms are back as they were
    EXPECT_EQ(0, this->gfx->GetTransformStackDepth(zGfxServer2::View));
    // A depth of 0 shows that each push made while drawing was matched by a pop.
    EXPECT_EQ(0, this->gfx->GetTransformStackDepth(zGfxServer2::Model));
}

TEST_F(GuiRender, TheScreenCoversTheViewportUnderAnyPerspective)
{
    // the quad plane's corners, through the model matrix, an identity view
    // and the projection, land on the viewport's corners
    const float aspects[] = { 4.0f / 3.0f, 16.0f / 9.0f, 0.5f };
    const float nears[] = { 0.1f, 2.0f };
    for (float aspect : aspects)
    {
        for (float nearPlane : nears)
        {
            zCamera2 camera(60.0f, aspect, nearPlane, 500.0f);
            this->gfx->SetCamera(camera);
            // Must come after SetCamera: the matrix has to fit the current projection, so it is
            // fetched anew for each aspect and near plane.
            const matrix44 model = this->gui->ScreenRectToMatrix(zGuiRect(0, 0, 1, 1));
            const matrix44& proj = this->gfx->GetTransform(zGfxServer2::Projection);
            const struct
            {
                // Two opposite corners and the centre are enough to catch a wrong scale, a shift
                // or a flipped y axis.
                float x, y, ndcX, ndcY;
            } corners[] = { { -0.5f, 0.5f, -1, 1 }, { 0.5f, -0.5f, 1, -1 }, { 0.0f, 0.0f, 0, 0 } };
            for (const auto& c : corners)
            {
                vector4 clip = proj * (model * vector4(c.x, c.y, 0.0f, 1.0f));
                EXPECT_NEAR(c.ndcX, clip.x / clip.w, 1e-4) << aspect << " " << nearPlane;
                EXPECT_NEAR(c.ndcY, clip.y / clip.w, 1e-4) << aspect << " " << nearPlane;
                // Strictly between 0 and 1, so the plane is cut off by neither the near nor the
                // far plane.
                const float depth = clip.z / clip.w;
                EXPECT_TRUE(depth > 0.0f && depth < 1.0f) << depth;
            }
        }
    }
}

TEST_F(GuiRender, FramesWithoutRootWindowOrShaderPassesDrawNothing)
{
    this->gui->SetRootWindow(0);
    EXPECT_EQ("", this->Frame([this] { this->Brush("a"); }));
    // The joined string above leaves out ShaderBegin, so only the raw list can show this.
    EXPECT_TRUE(this->gfx->calls.empty()) << "the shader was not begun";
    this->gui->SetRootWindowPointer(this->window);
    // brushes drawn outside a frame are not queued
    this->Brush("a");
    EXPECT_TRUE(this->gfx->calls.empty());
}

TEST_F(GuiRender, OneAtlasStaysLoadedWhileSingleBrushesGoUnused)
{
    this->Frame([this] { this->Brush("a"); });
    // The counter is static and may already hold loads from other tests, so it is compared with
    // this starting value and not with a fixed number.
    const int loads = TestSupport::RecordingTexture::loads;
    zTexture2* atlas = this->textures[0];
    // frames that draw one brush or the other: the shared texture is never reloaded
    for (int i = 0; i < 4; i++)
    {
        // Draws b, a, b, a: in each frame one brush of the atlas goes unused while the other keeps
        // the shared texture in use.
        this->Frame([this, i] { this->Brush(i % 2 ? "a" : "b"); });
        EXPECT_TRUE(atlas->IsLoaded());
    }
    EXPECT_EQ(loads, TestSupport::RecordingTexture::loads);
    // a frame without any brush of it lets the texture's brushes go
    this->Frame([this] { this->Brush("o"); });
    // Neither a nor b was drawn in the last frame, so nothing holds the atlas any more and both
    // lose it together.
    EXPECT_FALSE(this->skin->FindBrush("a")->IsValid());
    EXPECT_FALSE(this->skin->FindBrush("b")->IsValid());
    EXPECT_TRUE(this->skin->FindBrush("o")->IsValid());
}

TEST_F(GuiRender, TheServerDrawsThroughTheRenderPathHookWhileOpen)
{
    EXPECT_EQ(&zGuiServer::RenderHook, zRpPass::GetHooks().renderGui);
    // Set directly, because Frame would call Render itself and bypass the hook under test.
    this->window->draw = [this] { this->Brush("a"); };
    this->gfx->calls.clear();
    zRpPass::GetHooks().renderGui();
    EXPECT_EQ("SetTexture DiffMap0 atlas_dds, SetVector4 MatDiffuse 1 1 1 1, DrawNS 3 0 6", Joined(this->gfx->calls));
    this->gui->Close();
    // Close takes the hook out again, so the render path has no function left to call while the
    // server is closed.
    EXPECT_EQ(nullptr, zRpPass::GetHooks().renderGui);
    this->gui->Open();
    EXPECT_EQ(&zGuiServer::RenderHook, zRpPass::GetHooks().renderGui);
}

//------------------------------------------------------------------------------
TEST_F(GuiRender, BrushSizesInScreenUnitsThroughTheScript)
{
    this->Tcl("/sys/servers/gui.setdisplaysize 1024 768");
    this->Tcl("/sys/share/rsrc/skins/test.addbrush b32 atlas.dds 10 20 32 32 1 1 1 1");
    // A brush measures its texels less half a texel, over the display size: 31.5 / 1024 =
    // 0.03076171875 and 31.5 / 768 = 0.041015625. Both are exact in binary, so comparing the
    // strings is reliable.
    EXPECT_EQ("0.03076171875 0.041015625", this->Tcl("/sys/servers/gui.computescreenspacebrushsize b32"));
    this->Tcl("/sys/servers/gui.setdisplaysize 512 384");
    // Half the display size doubles the result for the same brush: the size is worked out at each
    // call from the current display size.
    EXPECT_EQ("0.0615234375 0.08203125", this->Tcl("/sys/servers/gui.computescreenspacebrushsize b32"));
}

TEST_F(GuiRender, ABrushWhoseTextureDoesNotLoadShowsWhiteAfterOneMessage)
{
    this->Tcl("/sys/share/rsrc/skins/test.addbrush gone nosuchatlas.dds 0 0 8 8 1 1 1 1");
    // Fails this one file only, so the white texture that takes its place can still load.
    TestSupport::RecordingTexture::failFile = "nosuchatlas.dds";
    testing::internal::CaptureStdout();
    const std::string first = this->Frame([this] { this->Brush("gone"); });
    const std::string second = this->Frame([this] { this->Brush("gone"); });
    const std::string out = testing::internal::GetCapturedStdout();
    // The static is cleared and the capture ended before the first assertion, which may leave the
    // test early.
    TestSupport::RecordingTexture::failFile.clear();
    const std::string said = "zGuiResource: could not load texture nosuchatlas.dds!";
    // Stops the test if the text is missing, because the next search starts one past the place
    // found here.
    ASSERT_NE(std::string::npos, out.find(said)) << out;
    EXPECT_EQ(std::string::npos, out.find(said, out.find(said) + 1)) << "said once";
    // The second frame must show white as well, though it prints no message.
    for (const std::string& calls : { first, second })
    {
        EXPECT_NE(std::string::npos, calls.find("white_dds")) << calls;
        EXPECT_NE(std::string::npos, calls.find("DrawNS")) << calls;
    }
}

}  // namespace gui_render_test
