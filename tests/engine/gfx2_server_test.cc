/*
 * Checks the state the graphics server keeps itself: camera, transforms and their derived
 * matrices, the frame and scene bracket, lights, hints, the current render target and its script
 * commands. A recording server takes the place of a real device and logs calls in order, so a test
 * can compare the whole sequence afterwards. Forbidden calls are checked as death tests, which run
 * in a child process and leave the state and the log of the running test as they were.
 */
#include <gtest/gtest.h>
#include "engine/gfx2/zgfxserver2.h"
#include "support/recordinggfxserver.h"
#include "support/scriptfixture.h"

// kept to this file: the test files are compiled in batches
namespace gfx2_server_test
{

namespace
{
class GfxServer : public TestSupport::ScriptFixture
{
protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        this->gfx = TestSupport::RecordingGfxServer::Install(this->ks);
    }
    TestSupport::RecordingGfxServer* gfx = 0;
};

// The offset lands in the fourth row, so x can be read back as m[3][0]; the stack test relies on
// this.
matrix44
Translation(float x, float y, float z)
{
    matrix44 m;
    m.set_translation(vector3(x, y, z));
    return m;
}

matrix44
RotY(float a)
{
    matrix44 m;
    m.rotate_y(a);
    return m;
}

bool
Same(const matrix44& a, const matrix44& b)
{
    // Products and inverses carry rounding errors, so an exact comparison would fail on matrices
    // that are equal in substance.
    return a.isequal(b, 1e-5f);
}
} // namespace

TEST_F(GfxServer, MouseRayThroughTheScreenCentre)
{
    zCamera2 cam;
    this->gfx->SetCamera(cam);
    // Mouse positions run from 0 to 1, with 0.5, 0.5 at the centre. The ray starts 0.11 ahead of
    // the viewer, just beyond the default near distance of 0.1, and its m vector points down
    // negative z with the requested length of 10.
    line3 ray = this->gfx->ComputeWorldMouseRay(vector2(0.5f, 0.5f), 10.0f);
    EXPECT_NEAR(0.0f, ray.start().x, 1e-5f);
    EXPECT_NEAR(0.0f, ray.start().y, 1e-5f);
    EXPECT_NEAR(-0.11f, ray.start().z, 1e-5f);
    EXPECT_NEAR(0.0f, ray.m.x, 1e-4f);
    EXPECT_NEAR(0.0f, ray.m.y, 1e-4f);
    EXPECT_NEAR(-10.0f, ray.m.z, 1e-4f);

    // the top-left corner goes up and left; a moved viewer moves the ray
    this->gfx->SetTransform(zGfxServer2::View, Translation(-5.0f, 0.0f, 0.0f));
    ray = this->gfx->ComputeWorldMouseRay(vector2(0.0f, 0.0f), 1.0f);
    EXPECT_LT(ray.start().x, 5.0f);
    EXPECT_GT(ray.start().y, 0.0f);
    EXPECT_NEAR(1.0f, ray.m.len(), 1e-5f);
}

TEST_F(GfxServer, DirtyCameraCopyIsUpdatedByTheMouseRay)
{
    zCamera2 cam;
    this->gfx->SetCamera(cam);
    // The server keeps its own copy of the camera with its own dirty flag, so the copy can still
    // be dirty while the caller's camera is not.
    EXPECT_TRUE(this->gfx->GetCamera().IsProjDirty());
    EXPECT_FALSE(cam.IsProjDirty());
    matrix44 expected;
    // These are the default camera's values: a 60 degree field of view converted to radians, a 4
    // to 3 aspect ratio, and near and far distances of 0.1 and 5000.
    expected.perspFovRh(60.0f * 3.14159265f / 180.0f, 4.0f / 3.0f, 0.1f, 5000.0f);
    EXPECT_TRUE(Same(expected, this->gfx->GetTransform(zGfxServer2::Projection)));
    // Computing the ray needs the projection of the stored camera, which brings that copy up to
    // date and clears its flag.
    this->gfx->ComputeWorldMouseRay(vector2(0.2f, 0.7f), 1.0f);
    EXPECT_FALSE(this->gfx->GetCamera().IsProjDirty());
}

// which derived matrices follow a change of each settable type
TEST_F(GfxServer, DerivedMatrices)
{
    using G = zGfxServer2;
    // The rotation makes the products depend on their order. With translations alone, a swapped
    // multiplication would still give the expected matrix.
    const matrix44 model = RotY(0.5f) * Translation(1, 2, 3);
    const matrix44 view = Translation(0, 0, -10);
    matrix44 proj;
    proj.perspFovRh(1.0f, 1.5f, 0.5f, 100.0f);
    const matrix44 light = Translation(4, 5, 6);

    this->gfx->SetTransform(G::View, view);
    this->gfx->SetTransform(G::Projection, proj);
    this->gfx->SetTransform(G::Light, light);
    // Taken before the model matrix is set, to show further down that a model change leaves
    // ViewProjection alone.
    const matrix44 vpBefore = this->gfx->GetTransform(G::ViewProjection);
    this->gfx->SetTransform(G::Model, model);

    matrix44 invModel = model;
    invModel.invert_simple();
    matrix44 invView = view;
    invView.invert_simple();
    struct Row
    {
        G::TransformType type;
        matrix44 expected;
    } table[] = {
        { G::InvModel, invModel },
        { G::InvView, invView },
        { G::ModelView, model * view },
        { G::InvModelView, invView * invModel },
        { G::ModelViewProjection, model * view * proj },
        { G::ViewProjection, view * proj },
        { G::ModelLight, model * light },
        { G::InvModelLight, light * invModel },
    };
    for (const Row& r : table)
    {
        EXPECT_TRUE(Same(r.expected, this->gfx->GetTransform(r.type))) << "type " << r.type;
    }
    EXPECT_TRUE(Same(vpBefore, this->gfx->GetTransform(G::ViewProjection)));

    // a new projection changes ViewProjection and ModelViewProjection only
    const matrix44 mv = this->gfx->GetTransform(G::ModelView);
    // Both values are saved before the projection changes, as the comparison below needs the old
    // matrices.
    const matrix44 ml = this->gfx->GetTransform(G::ModelLight);
    matrix44 proj2;
    proj2.orthoRh(10.0f, 10.0f, 1.0f, 50.0f);
    this->gfx->SetTransform(G::Projection, proj2);
    EXPECT_TRUE(Same(view * proj2, this->gfx->GetTransform(G::ViewProjection)));
    EXPECT_TRUE(Same(model * view * proj2, this->gfx->GetTransform(G::ModelViewProjection)));
    EXPECT_TRUE(Same(mv, this->gfx->GetTransform(G::ModelView)));
    EXPECT_TRUE(Same(ml, this->gfx->GetTransform(G::ModelLight)));
}

TEST_F(GfxServer, TransformStackLimits)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    using G = zGfxServer2;
    for (int i = 1; i <= 4; i++)
    {
        // Each push stores a distinct x offset from 1 to 4, so every later pop shows which level
        // it uncovered. Four pushes fill the stack.
        this->gfx->PushTransform(G::Model, Translation((float)i, 0, 0));
    }
    EXPECT_EQ(4, this->gfx->GetTransformStackDepth(G::Model));
    EXPECT_DEATH(this->gfx->PushTransform(G::Model, matrix44()),
                 "this->transformTopOfStack\\[type\\] < MaxTransformStackDepth");
    for (int i = 3; i >= 0; i--)
    {
        // PopTransform returns the matrix that is on top after the pop: 3, 2, 1 and finally the
        // base with offset 0. The inverse must follow each pop, hence the negated offset.
        matrix44 m = this->gfx->PopTransform(G::Model);
        EXPECT_FLOAT_EQ((float)i, m.m[3][0]);
        EXPECT_FLOAT_EQ(-(float)i, this->gfx->GetTransform(G::InvModel).m[3][0]);
    }
    // one pop too many is refused and changes nothing
    this->gfx->SetTransform(G::Model, Translation(9, 0, 0));
    EXPECT_FLOAT_EQ(9.0f, this->gfx->PopTransform(G::Model).m[3][0]);
    EXPECT_EQ(0, this->gfx->GetTransformStackDepth(G::Model));
    EXPECT_DEATH(this->gfx->SetTransform(G::ModelView, matrix44()), "Trying to set read-only transform type");
}

TEST_F(GfxServer, FrameBracketNeedsAnOpenDisplay)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_TRUE(this->gfx->BeginFrame());
    // A frame may begin with the display closed, but a scene may not. A refused BeginScene needs
    // no EndScene, only the EndFrame that closes the frame.
    EXPECT_FALSE(this->gfx->BeginScene()); // display closed
    this->gfx->EndFrame();
    EXPECT_TRUE(this->gfx->OpenDisplay());
    zLight light;
    this->gfx->AddLight(light);
    // AddLight returns the number of lights after the addition, so the second call gives 2.
    EXPECT_EQ(2, this->gfx->AddLight(light));
    ASSERT_TRUE(this->gfx->BeginFrame());
    ASSERT_TRUE(this->gfx->BeginScene());
    EXPECT_EQ(0, this->gfx->GetNumLights()); // the scene starts without lights
    // The scene must be closed before the frame. The failing EndFrame happens in the child
    // process, so the frame is still open here and can end properly below.
    EXPECT_DEATH(this->gfx->EndFrame(), "!this->inBeginScene");
    this->gfx->EndScene();
    this->gfx->PresentScene();
    this->gfx->EndFrame();
    EXPECT_EQ(2, this->gfx->GetFrameId());
    EXPECT_DEATH(this->gfx->OpenDisplay(), "!this->displayOpen");
    this->gfx->EnterDialogBoxMode();
    EXPECT_DEATH(this->gfx->EnterDialogBoxMode(), "!this->inDialogBoxMode");
    this->gfx->LeaveDialogBoxMode();
    std::vector<std::string> expected = { "BeginFrame", "BeginScene", "EndFrame", "BeginFrame", "BeginScene",
                                          "EndScene", "PresentScene", "EndFrame" };
    // The first BeginScene is in the log although it returned false, and it is followed directly
    // by EndFrame. Opening the display and the dialog box mode leave no entries.
    EXPECT_EQ(expected, this->gfx->calls);
}

TEST_F(GfxServer, NamesOfValues)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EQ(zGfxServer2::DX9FLT, zGfxServer2::StringToFeatureSet("dx9flt"));
    EXPECT_EQ(zGfxServer2::InvalidFeatureSet, zGfxServer2::StringToFeatureSet(""));
    // Names must match exactly, including case. An unknown feature set is reported as a value,
    // whereas an unknown light type further down stops the program.
    EXPECT_EQ(zGfxServer2::InvalidFeatureSet, zGfxServer2::StringToFeatureSet("DX9"));
    EXPECT_STREQ("invalid", zGfxServer2::FeatureSetToString((zGfxServer2::FeatureSet)3));
    EXPECT_STREQ("dx9low", zGfxServer2::FeatureSetToString(zGfxServer2::DX9LOW));
    EXPECT_EQ(zLight::Spot, zLight::StringToType("Spot"));
    EXPECT_STREQ("Directional", zLight::TypeToString(zLight::Directional));
    EXPECT_DEATH(zLight::StringToType("spot"), "invalid light type string 'spot'");
    zDisplayMode2 mode;
    // Zero and values from 2 to 16 are accepted; a single sample is refused.
    for (int ok : { 0, 2, 16 })
    {
        mode.SetAntiAliasSamples(ok);
    }
    EXPECT_DEATH(mode.SetAntiAliasSamples(1), "\\(s >= 0\\) && \\(s != 1\\) && \\(s <= 16\\)");
    EXPECT_STREQ("Zephra2 Window", mode.GetWindowTitle().Get());
    EXPECT_EQ(640, mode.GetWidth());
    this->gfx->SetHint(zGfxServer2::MipTest | zGfxServer2::LowTextures, true);
    this->gfx->SetHint(zGfxServer2::CountStats, false);
    // MipTest was set above and MvpOnly was not, so asking for several hints at once succeeds when
    // one of them is on.
    EXPECT_TRUE(this->gfx->GetHint(zGfxServer2::MipTest | zGfxServer2::MvpOnly));
    EXPECT_FALSE(this->gfx->GetHint(zGfxServer2::CountStats));
}

TEST_F(GfxServer, RenderTargetHoldsOneReference)
{
    zTexture2* rt = this->gfx->NewRenderTarget("rt", 64, 32, zTexture2::A8R8G8B8, zTexture2::RenderTargetColor, false);
    ASSERT_TRUE(rt);
    EXPECT_EQ(1, rt->GetRefCount());
    this->gfx->SetRenderTarget(rt);
    // The server adds its own reference to the one the test got from NewRenderTarget, so the
    // target stays alive while it is current.
    EXPECT_EQ(2, rt->GetRefCount());
    EXPECT_TRUE(rt->IsResolvePending());
    EXPECT_EQ(rt, this->gfx->GetRenderTarget());
    // Null selects the back buffer and gives up the server's reference, leaving the test's own for
    // the Release at the end.
    this->gfx->SetRenderTarget(0);
    EXPECT_EQ(1, rt->GetRefCount());
    EXPECT_EQ(nullptr, this->gfx->GetRenderTarget());
    EXPECT_EQ("SetRenderTarget backbuffer", this->gfx->Last());
    rt->Release();
}

TEST_F(GfxServer, ScriptCommands)
{
    // Script results arrive as text, so a boolean comes back as the word true and a command
    // without a result as an empty string.
    EXPECT_EQ("true", this->Tcl("/sys/servers/gfx.opendisplay"));
    EXPECT_TRUE(this->gfx->IsDisplayOpen());
    EXPECT_EQ("dx9", this->Tcl("/sys/servers/gfx.getfeatureset"));
    EXPECT_EQ("", this->Tcl("/sys/servers/gfx.closedisplay"));
    EXPECT_FALSE(this->gfx->IsDisplayOpen());
    // The display is already closed at this point, and the command still has to return normally
    // with an empty result.
    EXPECT_EQ("", this->Tcl("/sys/servers/gfx.savescreenshot shot.png"));
}

}  // namespace gfx2_server_test
