/*
 * Tests the scene, shadow and light code against a recording graphics server, so results are read
 * from logs of calls instead of pixels. LogShader and CountingCaster write to the fixture's log,
 * HidingQuery answers occlusion queries by a fixed rule, and LogGfx hands out the logging shaders
 * and queries. Some tests drive the test scene server step by step: open groups, attach contexts,
 * distribute, then run the one stage under test. Others open a plain scene server over a small
 * render path and draw whole frames. The log and the pass count are static in LogShader, so the
 * fixture sets them before each test and detaches the log afterwards.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include "engine/gfx2/zfogserver.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zrenderpath2.h"
#include "engine/scene/zlightnode.h"
#include "engine/scene/zpriorityarray.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/zshadownode.h"
#include "engine/scene/zmultilayerednode.h"
#include "engine/scene/zshapenode.h"
#include "engine/scene/zswingshapenode.h"
#include "engine/gfx2/zocclusionquery.h"
#include "engine/shadow2/zshadowcaster2.h"
#include "engine/shadow2/zshadowserver2.h"
#include "support/recordinggfxserver.h"
#include "support/scriptfixture.h"
#include "support/shadowmeshes.h"
#include "support/testsceneserver.h"

// kept to this file: the test files are compiled in batches
namespace sceneserver_test
{

namespace
{
// a shader that logs what the shadow server and the nodes give it
class LogShader : public TestSupport::RecordingResource<zShader2>
{
public:
    // Static because the kernel creates the shaders by class name, which leaves no chance to hand
    // each one its log. While it is null, Log drops its lines, so shaders may be used outside a
    // running test body.
    static inline std::vector<std::string>* log = 0;
    // The pass count that Begin returns for all shaders. A test may raise it, so SetUp puts it
    // back to 1.
    static inline int passes = 1;
    void Log(const std::string& s)
    {
        if (log)
            log->push_back(s);
    }
    // Claims all parameters, so code that asks before it sets a value still sets it and the value
    // reaches the log.
    bool IsParameterUsed(zShaderState::Param) override { return true; }
    void SetInt(zShaderState::Param p, int v) override
    {
        this->Log(std::string(zShaderState::ParamToString(p)) + "=" + std::to_string(v));
    }
    // %g drops trailing zeros, so (0, 5, 0) is logged as "ModelLightPos=0 5 0". The expected
    // strings in the tests depend on this form.
    void SetVector3(zShaderState::Param p, const vector3& v) override
    {
        char buf[128];
        snprintf(buf, sizeof(buf), "%s=%g %g %g", zShaderState::ParamToString(p), v.x, v.y, v.z);
        this->Log(buf);
    }
    // Logs only x, y and z, in the same form as a three-part vector. A test cannot see w through
    // this log.
    void SetVector4(zShaderState::Param p, const vector4& v) override
    {
        this->SetVector3(p, vector3(v.x, v.y, v.z));
    }
    // Puts the whole array on one line, with a blank before each number and no equals sign. Two
    // vectors therefore give the name followed by eight numbers.
    void SetVector4Array(zShaderState::Param p, const vector4* a, int n) override
    {
        std::string s = zShaderState::ParamToString(p);
        char buf[64];
        for (int i = 0; i < n; i++)
        {
            snprintf(buf, sizeof(buf), " %g %g %g %g", a[i].x, a[i].y, a[i].z, a[i].w);
            s += buf;
        }
        this->Log(s);
    }
    // The comma operator logs first and then yields the pass count, which tells the caller how
    // many BeginPass and EndPass pairs to run.
    int Begin(bool) override { return this->Log("Begin"), passes; }
    void BeginPass(int i) override { this->Log("BeginPass " + std::to_string(i)); }
    void EndPass() override { this->Log("EndPass"); }
    void End() override { this->Log("End"); }
};

// reports every queried box hidden, or with showRight those right of x 0
class HidingQuery : public zOcclusionQuery
{
public:
    // The queries of the current batch only, as Clear empties this list while boxes and targets go
    // on growing.
    std::vector<const void*> queries;
    // The boxes of all batches since the object was made. Tests remember the size before a frame
    // and look at what was added after it.
    std::vector<matrix44> boxes;
    // the target each query was drawn into
    std::vector<std::string> targets;
    // Off, all boxes count as hidden; on, a test steers the answer for an object by placing it
    // left or right of x 0.
    bool showRight = false;
    void AddShapeQuery(zGfxServer2::ShapeType, const matrix44& m, const void* userData) override
    {
        this->queries.push_back(userData);
        this->boxes.push_back(m);
        // No render target set means drawing goes to the back buffer, so null is recorded under
        // that name and tests can compare plain strings.
        zTexture2* rt = zGfxServer2::Instance()->GetRenderTarget();
        this->targets.push_back(rt ? rt->GetName() : "backbuffer");
    }
    int GetNumQueries() const override { return (int)this->queries.size(); }
    const void* GetUserData(int i) const override { return this->queries[i]; }
    bool GetOcclusionStatus(int i) override
    {
        // The index counts within the current batch, but boxes holds the whole history, so the
        // batch starts at the difference of the two sizes. With 5 boxes recorded and 2 queries
        // pending, query 0 reads box 3 and query 1 reads box 4.
        const matrix44& box = this->boxes[this->boxes.size() - this->queries.size() + i];
        // True means occluded. m[3][0] is the x of the box's translation; a box at exactly x 0
        // still counts as hidden.
        return !(this->showRight && box.m[3][0] > 0.0f);
    }
    // Leaves boxes and targets alone so tests can inspect them after the batch is done.
    // GetOcclusionStatus relies on this too, since it finds a batch at the end of boxes.
    void Clear() override { this->queries.clear(); }
};

// Graphics server whose shaders and occlusion queries are the logging ones above, and whose
// stencil depth a test can change.
class LogGfx : public TestSupport::RecordingGfxServer
{
public:
    // Set to 0 by a test to act as a device without a stencil buffer.
    int stencilBits = 8;
    // The query object made last. A test reads it just after opening its scene server, before
    // another one can replace it. It is a plain pointer that owns nothing.
    static inline HidingQuery* lastQuery = 0;
    zOcclusionQuery* NewOcclusionQuery() override { return lastQuery = new HidingQuery; }
    zShader2* NewShader(const zString& name) override
    {
        // Creates the shader through the class name zlogshader, so that class must be registered
        // before the first shader is asked for; SetUp does this.
        return (zShader2*)this->NewSharedResource("zlogshader", name, zResource::Shader);
    }
    int GetNumStencilBits() const override { return this->stencilBits; }
};

// Caster that draws nothing and only notes when it is set up and drawn, so the order of the shadow
// server's calls can be compared with a list.
class CountingCaster : public zShadowCaster2
{
public:
    // Must be set before the caster is used, as neither method checks it for null.
    std::vector<std::string>* log = 0;
    void SetupShadowVolume(const zLight&, const matrix44&) override { this->log->push_back("Setup"); }
    void RenderShadowVolume() override { this->log->push_back("Draw"); }
};

// Does by hand what a class package's init function does: names the class, records its instance
// size and hangs it under its superclass. The size has to be that of T itself, hence the template.
template<class T> bool Init(zClass* cl, zKernelServer* ks, const char* name, const char* super)
{
    cl->SetProperName(name);
    cl->SetInstanceSize((int)sizeof(T));
    ks->AddClass(super, cl);
    return true;
}

// Fixture with a logging graphics server, a test scene server and a camera at the origin. Tests
// that open a plain scene server lose the test one, and the scene member is then null.
class SceneServerTest : public TestSupport::ScriptFixture
{
protected:
    void SetUp() override
    {
        TestSupport::ScriptFixture::SetUp();
        // Registers the two classes only if the kernel does not know them yet. Both are added
        // together, so looking for one of them is enough.
        if (!this->ks->FindClass("zlogshader"))
        {
            this->ks->AddModule("zlogshader", [](zClass* cl, zKernelServer* ks) { return Init<LogShader>(cl, ks, "zLogShader", "zshader2"); },
                                []() -> zRoot* { return new LogShader; });
            this->ks->AddModule("zloggfx", [](zClass* cl, zKernelServer* ks) { return Init<LogGfx>(cl, ks, "zLogGfx", "zgfxserver2"); },
                                []() -> zRoot* { return new LogGfx; });
        }
        TestSupport::RecordingGfxServer::Install(this->ks)->Release();
        this->gfx = (LogGfx*)this->ks->New("zloggfx", "/sys/servers/gfx");
        // The order of the names fixes the bucket numbers: "static" is 0, "lit" is 1 and
        // "obsolete" is 2. Tests that look into buckets use these numbers.
        this->scene = TestSupport::TestSceneServer::Install(this->ks, { "static", "lit", "obsolete" });
        LogShader::log = &this->log;
        LogShader::passes = 1;
        // camera at the origin looking down -z
        zCamera2 cam(60.0f, 1.0f, 0.1f, 1000.0f);
        // A 60 degree, square view. Its half angle of 30 degrees is what the expected scissor
        // width in the light test is worked out from.
        this->gfx->SetCamera(cam);
        this->SetViewer(vector3(0, 0, 0));
    }
    void TearDown() override
    {
        // The pointer is static but the log belongs to this fixture object, so it must be cleared
        // before the object goes. Doing it ahead of the base class also keeps shaders that are let
        // go there from logging.
        LogShader::log = 0;
        TestSupport::ScriptFixture::TearDown();
    }
    // The view matrix is the inverse of the camera's placement. Without rotation that is just the
    // negated position, so the camera keeps looking down -z wherever it is put.
    void SetViewer(const vector3& pos)
    {
        matrix44 view;
        view.translate(-pos);
        this->gfx->SetTransform(zGfxServer2::View, view);
    }
    // Range and box are set separately from the same number. The position goes into the node, so a
    // context left at its default transform still puts the light at pos.
    zLightNode* Light(const char* path, zLight::Type type, float range, const vector3& pos)
    {
        zLightNode* l = (zLightNode*)this->ks->New("zlightnode", path);
        l->SetType(type);
        l->SetFloat(zShaderState::LightRange, range);
        l->SetPosition(pos);
        // centre and extents: the box of the light's reach around its place
        l->SetLocalBox(bbox3(vector3(0, 0, 0), vector3(range, range, range)));
        return l;
    }
    // a plain scene server, opened over the render path in rp.xml, in place
    // of the test one; *shared is the device's shared shader, which every
    // pass points at (the caller releases it)
    zSceneServer* OpenPlainSceneServer(const char* renderPath, zShader2** shared)
    {
        this->Write("rp.xml", renderPath);
        // The test scene server is let go before the plain one is created, as the new one takes
        // its place under /sys/servers/scene.
        this->scene->Release();
        this->scene = 0;
        // This local hides the member of the same name, which is null from here on. Callers must
        // work with the returned pointer and never with this->scene.
        zSceneServer* scene = (zSceneServer*)this->ks->New("zsceneserver", "/sys/servers/scene");
        scene->SetRenderPathFilename("tst:rp.xml");
        *shared = this->gfx->NewShader("shared");
        (*shared)->SetFilename("shaders:shared.fx");
        // The ASSERT macros return from the function without a value, so they cannot be used in
        // one that returns a pointer. Failures are only noted here, and callers check IsOpen
        // themselves before they go on.
        EXPECT_TRUE((*shared)->Load());
        EXPECT_TRUE(scene->Open());
        return scene;
    }
    // one frame of the contexts, the section's main passes redirected into
    // target when one is given
    void RenderFrameInto(zSceneServer* scene, zTexture2* target, std::initializer_list<zRenderContext*> contexts)
    {
        // The render paths used with this helper have a single section, so index 0 is the one that
        // gets drawn.
        zRpSection& sec = scene->GetRenderPath()->GetSection(0);
        if (target)
            sec.SetRenderTarget(sec.GetMainRenderTarget(), target);
        // A failed ASSERT leaves only this helper, not the test. Callers therefore wrap the call
        // in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(scene->BeginScene(matrix44()));
        for (zRenderContext* c : contexts)
            scene->Attach(c);
        // Closes the collecting of contexts; drawing comes after it, in RenderScene.
        scene->EndScene();
        scene->RenderScene();
        // PresentScene is not called here, so the graphics server's scene and frame are closed by
        // hand.
        this->gfx->EndScene();
        this->gfx->EndFrame();
        // Takes the redirection back, so a following call with a null target draws to the back
        // buffer again.
        sec.ClearRenderTargets();
    }
    zTexture2* NewOffscreenTarget()
    {
        // The name is what the tests compare: HidingQuery reports it through GetName, and the call
        // log is searched for it. The caller releases the texture.
        return this->gfx->NewRenderTarget("offscreen", 64, 48, zTexture2::A8R8G8B8,
                                          zTexture2::RenderTargetColor | zTexture2::CreateEmpty, false);
    }
    // tst:cube.z3d2: the cube -1..1 with shared corners and its edges, a shadow mesh
    void SaveShadowCube()
    {
        zMeshBuilder cube;
        TestSupport::BuildCube(cube);
        // A shadow volume grows from silhouette edges, which are found by comparing the two faces
        // at an edge, so the edge list must be in the saved file.
        ASSERT_TRUE(cube.BuildEdges());
        ASSERT_TRUE(cube.Save(this->fs, "tst:cube.z3d2"));
    }
    // the least render path a scene server opens: one shader, an empty section
    void UseMinimalRenderPath(zSceneServer* scene)
    {
        // No passes are needed, as the tests that use this call RunOcclusionQueries directly
        // instead of rendering a frame.
        this->Write("minimal.xml", R"(<RenderPath name="m" shaderPath="tst:">
  <Shaders><Shader name="static" file="shaders:static.fx"/></Shaders>
  <Section name="default"/>
</RenderPath>)");
        scene->SetRenderPathFilename("tst:minimal.xml");
    }
    // Shared by the shaders, which reach it through the static pointer, and by CountingCaster,
    // which is given its address. Their lines thus appear in true call order.
    std::vector<std::string> log;
    LogGfx* gfx = 0;
    TestSupport::TestSceneServer* scene = 0;
};
} // namespace

TEST_F(SceneServerTest, DebugAndSettingCommands)
{
    // The scripts start with a dot, which runs the command on the current object, so the scene
    // server is made current first.
    this->ks->SetCwd(this->scene);
    // The rows run in order on one server and build on each other. Row three reads true only
    // because row two left the mode at "noshapes", and the second toggle reads false because the
    // first one switched the setting on. Moving or dropping a row can change the result of later
    // ones.
    const char* const cases[][2] = {
        { ".getrenderdebugmode", "off" },
        { ".setrenderdebugmode On; .getrenderdebugmode", "noshapes" },
        { ".getrenderdebug", "true" },
        { ".setrenderdebug true; .getrenderdebugmode", "on" },
        { ".setrenderdebugmode on; .getrenderdebugmode", "on" },
        { ".setrenderdebugmode off; .getrenderdebug", "false" },
        { ".setrenderdebugmode noshapes; .setrenderdebug false; .getrenderdebugmode", "off" },
        { ".getclipplanefencing", "true" },
        { ".setclipplanefencing false; .getclipplanefencing", "false" },
        { ".getocclusionquery", "true" },
        { ".setobeylightlinks true; .getobeylightlinks", "true" },
        { ".togglerendermaterialcomplexity; .getrendermaterialcomplexity", "true" },
        { ".togglerendermaterialcomplexity; .getrendermaterialcomplexity", "false" },
        { ".setrenderpathfilename renderpath:x.xml; .getrenderpathfilename", "renderpath:x.xml" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c[1], this->Tcl(c[0])) << c[0];
}

TEST_F(SceneServerTest, PriorityArrayKeepsTheHighestInSlotOrder)
{
    zPriorityArray<int, 4> a;
    // Trace with four slots: the first four values fill them in order. -0.3 then takes the slot of
    // -0.9, the lowest; -0.95 is below all that are held and is dropped; 100000 takes the slot of
    // -0.5. Nothing is sorted, so a kept item stays in its slot.
    const float pri[] = { -0.1f, -0.5f, -0.2f, -0.9f, -0.3f, -0.95f, 100000.0f };
    for (int i = 0; i < 7; i++)
        a.Add(i, pri[i]);
    ASSERT_EQ(4, a.Size());
    // -0.3 replaced -0.9; then the directional light replaced -0.5
    EXPECT_EQ((std::vector<int>{ 0, 6, 2, 4 }), (std::vector<int>{ a[0], a[1], a[2], a[3] }));
}

TEST_F(SceneServerTest, DistributesShapesLightsAndSortsBackToFront)
{
    zShapeNode* shape = (zShapeNode*)this->ks->New("zshapenode", "/shape");
    shape->SetShader("lit");
    zShapeNode* early = (zShapeNode*)this->ks->New("zshapenode", "/early");
    early->SetShader("lit");
    // The lower render priority must win over distance: this shape is attached nearest to the
    // camera of those in its bucket and is still expected first.
    early->SetRenderPri(-5);
    zLightNode* light = this->Light("/light", zLight::Point, 10.0f, vector3(0, 0, 0));
    zTransformNode* off = (zTransformNode*)this->ks->New("ztransformnode", "/off");
    off->SetActive(false);

    zRenderContext near, far, hidden, lightCtx, inactive, first, override;
    const struct
    {
        zRenderContext* ctx;
        zSceneNode* root;
        float z;
        int flags;
    } attach[] = {
        { &near, shape, -10, zRenderContext::ShapeVisible },
        { &inactive, off, 0, zRenderContext::ShapeVisible },
        { &far, shape, -20, zRenderContext::ShapeVisible },
        { &hidden, shape, -30, 0 },
        { &lightCtx, light, -5, 0 },
        { &first, early, -1, zRenderContext::ShapeVisible },
        { &override, shape, -2, zRenderContext::ShapeVisible },
    };
    // The shape's own shader is "lit", bucket 1. The override sends this one context to bucket 0
    // while the other contexts of the same node stay in bucket 1.
    override.ShaderBucketOverride() = 0;
    this->scene->BeginGroups();
    for (const auto& a : attach)
    {
        a.ctx->SetRootNode(a.root);
        matrix44 m;
        m.translate(vector3(0, 0, a.z));
        a.ctx->SetTransform(m);
        // The flag is written in both cases, so the context marked 0 is really off and does not
        // keep a default.
        a.ctx->SetFlag(zRenderContext::ShapeVisible, 0 != (a.flags & zRenderContext::ShapeVisible));
        this->scene->Attach(a.ctx);
    }
    // the inactive root made no group and left no root entry
    EXPECT_EQ(6, this->scene->GetNumGroups());
    EXPECT_EQ(6, this->scene->GetNumRoots());
    testing::internal::CaptureStdout();
    // The nodes are filed once, their resources loaded, and then filed again now that they are
    // loaded. The second run must start afresh: the checks below expect one entry per context, not
    // two.
    this->scene->DistributeGroups();
    this->scene->LoadNodeResources();
    this->scene->DistributeGroups();
    testing::internal::GetCapturedStdout();
    this->scene->SortBuckets();

    // Group numbers are read back from the contexts because the inactive root takes none, so the
    // place in the attach list and the group number differ after it.
    auto groupOf = [&](zRenderContext& c) { return c.GetSceneGroupIndex(); };
    // Priority -5 comes first, then distance 20 before distance 10. The context without the
    // visible flag is in no bucket.
    EXPECT_EQ((std::vector<int>{ groupOf(first), groupOf(far), groupOf(near) }), this->scene->GetBucket(1));
    EXPECT_EQ((std::vector<int>{ groupOf(override) }), this->scene->GetBucket(0));
    ASSERT_EQ(1, this->scene->GetNumLights()) << "a light is collected whatever its flags";
    EXPECT_EQ(groupOf(lightCtx), this->scene->GetLightAt(0).groupIndex);
    // The light's index is also written back into its context, so the two can be matched from
    // either side.
    EXPECT_EQ(0, lightCtx.GetSceneLightIndex());
}

TEST_F(SceneServerTest, LightScissorsAndClipPlanes)
{
    zLightNode* ahead = this->Light("/ahead", zLight::Point, 2.0f, vector3(0, 0, -10));
    zLightNode* around = this->Light("/around", zLight::Point, 50.0f, vector3(0, 0, 0));
    zLightNode* sun = this->Light("/sun", zLight::Directional, 1.0f, vector3(0, 0, 0));
    zLightNode* spot = this->Light("/spot", zLight::Spot, 2.0f, vector3(3, 0, -10));
    zRenderContext ctx[4];
    zLightNode* lights[] = { ahead, around, sun, spot };
    this->scene->BeginGroups();
    for (int i = 0; i < 4; i++)
    {
        // The contexts keep their default transform, so each light's place comes from its node
        // alone.
        ctx[i].SetRootNode(lights[i]);
        this->scene->Attach(&ctx[i]);
    }
    this->scene->DistributeGroups();
    this->scene->ComputeLightRegions();
    ASSERT_EQ(4, this->scene->GetNumLights());

    // a sphere of radius 2 at distance 10, straight ahead: centred, about
    // 2 * 2 / (10 - 2) / tan(30 deg) wide in -1..1 units
    const rectangle& r = this->scene->GetLightAt(0).scissorRect;
    // The scissor rectangle runs from 0 to 1 over the target, so a light straight ahead is centred
    // at 0.5.
    EXPECT_NEAR(0.5f, (r.vmin.x + r.vmax.x) * 0.5f, 1e-5f);
    EXPECT_NEAR(0.5f, (r.vmin.y + r.vmax.y) * 0.5f, 1e-5f);
    // Half the width in -1..1 units, as the rectangle spans 0..1: 4 / 8 / 0.577 is 0.866, halved
    // 0.433. The rectangle thus runs from about 0.283 to 0.717. The distance used is that of the
    // sphere's near side, 8, not of its centre.
    EXPECT_NEAR(0.5f * 4.0f / 8.0f / tanf(30.0f * 3.1415927f / 180.0f), r.vmax.x - r.vmin.x, 1e-4f);
    // around the camera: the whole target
    const rectangle& all = this->scene->GetLightAt(1).scissorRect;
    EXPECT_EQ(vector2(0, 0), all.vmin);
    EXPECT_EQ(vector2(1, 1), all.vmax);
    // directional: whole target, no planes
    EXPECT_EQ(vector2(1, 1), this->scene->GetLightAt(2).scissorRect.vmax);
    EXPECT_TRUE(this->scene->GetLightAt(2).clipPlanes.empty());
    // a spot light is bounded like a point light, right of the centre
    EXPECT_GT(this->scene->GetLightAt(3).scissorRect.vmin.x, 0.5f);
    EXPECT_EQ(1, this->scene->LightVariant(this->scene->GetGroupAt(3)));

    // clip planes: points inside the box are on the positive side of all six
    const std::vector<plane>& planes = this->scene->GetLightAt(0).clipPlanes;
    // The planes are in clip space, so minDist first takes a point through the view projection and
    // then forms the four-part product with each plane. No division by w is needed. The smallest
    // of the six products decides: zero or more means the point is inside all of them.
    ASSERT_EQ(6u, planes.size());
    const matrix44& vp = this->gfx->GetTransform(zGfxServer2::ViewProjection);
    auto minDist = [&](const vector3& p) {
        vector4 c;
        vp.Mult(vector4(p, 1.0f), c);
        float m = 1e30f;
        for (const plane& pl : planes)
            m = std::min(m, pl.a * c.x + pl.b * c.y + pl.c * c.z + pl.d * c.w);
        return m;
    };
    EXPECT_GE(minDist(vector3(0, 0, -10)), 0.0f);
    // The box spans -2..2 in x and y and -12..-8 in z, so this point lies just inside the corner
    // nearest the camera. The two points after it miss the box by 0.5, one to the side and one
    // behind.
    EXPECT_GE(minDist(vector3(1.9f, -1.9f, -8.1f)), 0.0f);
    EXPECT_LT(minDist(vector3(2.5f, 0, -10)), 0.0f);
    EXPECT_LT(minDist(vector3(0, 0, -12.5f)), 0.0f);

    // without fencing no planes are made
    this->scene->SetClipPlaneFencing(false);
    // The lights are collected anew before their regions are computed, so the planes of the first
    // run cannot linger.
    this->scene->DistributeGroups();
    this->scene->ComputeLightRegions();
    EXPECT_TRUE(this->scene->GetLightAt(0).clipPlanes.empty());
}

TEST_F(SceneServerTest, ChoosesShadowLightsByPriority)
{
    // five point lights at distance over range 0.1, 0.5, 0.2, 0.9, 0.3, one
    // that may not cast, one without intensity, then a directional one
    const float rel[] = { 0.1f, 0.5f, 0.2f, 0.9f, 0.3f, 0.01f, 0.01f };
    zRenderContext ctx[8];
    std::vector<zLightNode*> lights;
    for (int i = 0; i < 7; i++)
    {
        std::string path = "/l" + std::to_string(i);
        zLightNode* l = this->Light(path.c_str(), zLight::Point, 10.0f, vector3(0, 0, -100.0f * rel[i]));
        // Replaces the range of 10 given to Light, which here served only for the box.
        l->SetFloat(zShaderState::LightRange, 100.0f);
        l->SetCastShadows(true);
        lights.push_back(l);
    }
    lights[6]->SetFloat(zShaderState::LightShadowIntensity, 0.0f);
    zLightNode* sun = this->Light("/sun", zLight::Directional, 1.0f, vector3(0, 0, 0));
    sun->SetCastShadows(true);
    lights.push_back(sun);
    this->scene->BeginGroups();
    for (int i = 0; i < 8; i++)
    {
        ctx[i].SetRootNode(lights[i]);
        // Light 5 is barred through its context while its node does allow shadows; both sides have
        // to agree.
        ctx[i].SetFlag(zRenderContext::CastShadows, i != 5);
        ctx[i].SetShadowIntensity(0.5f);
        this->scene->Attach(&ctx[i]);
    }
    // the light's own intensity comes from its parameters on ApplyLight
    for (zLightNode* l : lights)
        l->ApplyLight(this->scene, &ctx[0], matrix44(), vector4());
    // Has to come after ApplyLight, so that the intensity of 0 set on light 6 is known when the
    // selection looks at it.
    this->scene->DistributeGroups();
    this->scene->SelectShadowLights();
    ASSERT_EQ(4, this->scene->GetNumShadowLights());
    std::vector<int> chosen;
    for (int i = 0; i < 4; i++)
        chosen.push_back(this->scene->GetShadowLightAt(i).groupIndex);
    // 0.9 gave way to 0.3, then 0.5 to the directional light
    EXPECT_EQ((std::vector<int>{ 0, 7, 2, 4 }), chosen);
    // The slot of a shadow light picks the component of its mask. The directional light sits in
    // slot 1 and fills y; light 4 sits in slot 3 and fills w. A light that was not chosen has an
    // all-zero mask.
    EXPECT_EQ(vector4(0, 0.25f, 0, 0), this->scene->GetShadowLightAt(1).shadowMask);
    EXPECT_EQ(vector4(0, 0, 0, 0.25f), this->scene->GetLightAt(4).shadowMask);
    EXPECT_EQ(vector4(0, 0, 0, 0), this->scene->GetLightAt(5).shadowMask);
    // a second shadow pass in the frame keeps the choice
    this->scene->SelectShadowLights();
    // The second call must neither add the same lights again nor empty the list.
    EXPECT_EQ(4, this->scene->GetNumShadowLights());
}

TEST_F(SceneServerTest, LightNodeFillsTheLightFromItsParameters)
{
    zLightNode* l = this->Light("/l", zLight::Point, 7.0f, vector3(1, 2, 3));
    l->SetVector(zShaderState::LightDiffuse, vector4(1, 0.5f, 0.25f, 1));
    l->SetVector(zShaderState::LightSpecular, vector4(0, 0, 0, 1));
    l->SetVector(zShaderState::LightAmbient, vector4(0.1f, 0.1f, 0.1f, 1));
    zRenderContext ctx;
    matrix44 m;
    m.translate(vector3(1, 2, 3));
    // Empties the device's light list, so the count of 1 below proves that ApplyLight itself added
    // the light.
    this->gfx->ClearLights();
    const zLight& light = l->ApplyLight(this->scene, &ctx, m, vector4(0, 1, 0, 0));
    EXPECT_EQ(7.0f, light.GetRange());
    EXPECT_EQ(vector4(1, 0.5f, 0.25f, 1), light.GetDiffuse());
    // The test never sets a back light colour, so this checks the value a light has without one.
    EXPECT_EQ(vector4(0.45f, 0.52f, 0.608f, 1.0f), light.GetBackLightColor());
    EXPECT_EQ(vector4(0, 1, 0, 0), light.GetShadowLightMask());
    ASSERT_EQ(1, this->gfx->GetNumLights());

    // ModelLightPos: a point light's position in model space, a directional light's z axis
    zShader2* shader = this->gfx->NewShader("lit.fx");
    // RenderLight writes to the device's current shader, so one must be set before the call.
    this->gfx->SetShader(shader);
    // With an identity model matrix, model space equals world space and the expected position is
    // simply that of m.
    this->gfx->SetTransform(zGfxServer2::Model, matrix44());
    l->RenderLight(this->scene, &ctx, m);
    EXPECT_EQ("ModelLightPos=1 2 3", this->log.back());
    l->SetType(zLight::Directional);
    l->RenderLight(this->scene, &ctx, m);
    // m only translates, so its z axis is still (0, 0, 1) and the position plays no part for a
    // directional light.
    EXPECT_EQ("ModelLightPos=0 0 1", this->log.back());
    // Detaches the shader from the device before the test gives up its own reference.
    this->gfx->SetShader(0);
    shader->Release();
}

TEST_F(SceneServerTest, ShadowServerBracketsAndStencilOperations)
{
    zShadowServer2* shadow = (zShadowServer2*)this->ks->New("zshadowserver2", "/sys/servers/shadow");
    EXPECT_TRUE(shadow->Open());
    CountingCaster* caster = new CountingCaster;
    caster->log = &this->log;

    // no shadows when switched off or without stencil bits
    shadow->SetEnableShadows(false);
    EXPECT_FALSE(shadow->BeginScene());
    shadow->SetEnableShadows(true);
    this->gfx->stencilBits = 0;
    EXPECT_FALSE(shadow->BeginScene());
    // Both refusals must come before any stencil state is set, so nothing may have reached the
    // shader.
    EXPECT_TRUE(this->log.empty());
    this->gfx->stencilBits = 8;

    ASSERT_TRUE(shadow->BeginScene());
    EXPECT_EQ((std::vector<std::string>{ "StencilFrontZFailOp=8", "StencilFrontPassOp=1", "StencilBackZFailOp=7",
                                         "StencilBackPassOp=1" }),
              this->log);
    // With one pass, the pass is already open when the caster is set up. With two, the caster is
    // set up once ahead of the passes and then drawn in each. The stencil operations do not show
    // up here, as BeginScene sets them once for all lights.
    struct
    {
        zLight::Type type;
        int passes;
        std::vector<std::string> expected;
    } cases[] = {
        { zLight::Point, 1,
          { "LightType=0", "Begin", "BeginPass 0", "ModelLightPos=0 5 0", "Setup", "Draw", "EndPass", "End" } },
        { zLight::Directional, 2,
          { "LightType=1", "Begin", "ModelLightPos=0 0 1", "Setup", "BeginPass 0", "Draw", "EndPass",
            "BeginPass 1", "Draw", "EndPass", "End" } },
    };
    for (auto& c : cases)
    {
        this->log.clear();
        LogShader::passes = c.passes;
        zLight light;
        light.SetType(c.type);
        matrix44 lt;
        lt.translate(vector3(0, 5, 0));
        // The caster is drawn with an identity model matrix, so the point light arrives in model
        // space unchanged, at 0 5 0.
        light.SetTransform(lt);
        shadow->BeginLight(light);
        shadow->RenderShadowCaster(caster, matrix44());
        shadow->EndLight();
        // Compares the whole log, so an extra, missing or swapped call fails the test as well as a
        // wrong value.
        EXPECT_EQ(c.expected, this->log);
    }
    shadow->EndScene();
    caster->Release();
    shadow->Release();
}

TEST_F(SceneServerTest, ShadowNodeCastsOnlyWithinTheShadowDistance)
{
    ASSERT_NO_FATAL_FAILURE(this->SaveShadowCube());
    zShadowServer2* shadow = (zShadowServer2*)this->ks->New("zshadowserver2", "/sys/servers/shadow");
    ASSERT_TRUE(shadow->Open());

    zShadowNode* missing = (zShadowNode*)this->ks->New("zshadownode", "/missing");
    missing->SetMesh("tst:nothing.z3d2");
    EXPECT_FALSE(missing->LoadResources());
    EXPECT_EQ(nullptr, missing->GetShadowCaster());
    // without a caster it casts nothing and does not stop
    EXPECT_TRUE(missing->RenderShadow(this->scene, 0, matrix44()));

    zShadowNode* node = (zShadowNode*)this->ks->New("zshadownode", "/shadow");
    node->SetMesh("tst:cube.z3d2");
    ASSERT_TRUE(node->LoadResources());
    zShadowCaster2* first = node->GetShadowCaster();
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(first->IsLoaded());
    // Copies the name, since the caster may be gone once the node unloads its resources.
    const zString firstName = first->GetName();
    node->UnloadResources();
    EXPECT_EQ(nullptr, node->GetShadowCaster());
    ASSERT_TRUE(node->LoadResources());
    // A different name after reloading shows that the node got a new caster instead of sharing the
    // earlier one.
    EXPECT_NE(firstName, zString(node->GetShadowCaster()->GetName()));

    ASSERT_TRUE(shadow->BeginScene());
    zLight light;
    matrix44 lt;
    lt.translate(vector3(5, 4, 3));
    light.SetTransform(lt);
    shadow->BeginLight(light);
    // The viewer is at the origin and the node at z -d, so d is the distance itself. The limit is
    // exclusive: 29.9 casts, 30 does not.
    for (float d : { 29.9f, 30.0f })
    {
        this->log.clear();
        this->SetViewer(vector3(0, 0, 0));
        matrix44 model;
        model.translate(vector3(0, 0, -d));
        EXPECT_TRUE(node->RenderShadow(this->scene, 0, model));
        // A real caster is used here, so drawing is recognised by the shader parameters it leaves
        // in the log. That works only because the log is emptied at the start of each round.
        bool cast = !this->log.empty();
        EXPECT_EQ(d < 30.0f, cast) << d;
        if (cast)
        {
            // three faces toward the light: six silhouette quads and both caps
            EXPECT_EQ(6 * 6 + 36, node->GetShadowCaster()->GetDrawCount());
        }
    }
    shadow->EndLight();
    shadow->EndScene();
    node->Release();
    missing->Release();
    shadow->Release();
}

TEST_F(SceneServerTest, SwingLeansWithTimeAboutTheWindsAxis)
{
    zSwingShapeNode* n = (zSwingShapeNode*)this->ks->New("zswingshapenode", "/n");
    EXPECT_EQ(129, n->GetMeshUsage());
    n->SetSwingAngle(10.0f * 3.1415927f / 180.0f);
    const float deg = 3.1415927f / 180.0f;
    // The axis is the wind crossed with the up vector: wind along +z gives -x, wind along +x gives
    // +z. The angles are parts of the 10 degrees set above, namely 0.3, 1 and -0.4 of it, so at
    // time 0 the shape already leans.
    const struct
    {
        float time;
        vector4 wind;
        vector3 axis;
        float angle;  // degrees
    } cases[] = {
        { 0.0f, vector4(0, 0, 1, 0.5f), vector3(-1, 0, 0), 3.0f },
        { 1.25f, vector4(0, 0, 1, 0.5f), vector3(-1, 0, 0), 10.0f },
        { 3.75f, vector4(1, 0, 0, 0.5f), vector3(0, 0, 1), -4.0f },
    };
    for (const auto& c : cases)
    {
        matrix44 expected;
        expected.rotate(c.axis, c.angle * deg);
        EXPECT_TRUE(expected.isequal(n->ComputeSwingMatrix(c.time, c.wind, vector3(0, 0, 0)), 1e-5f)) << c.time;
    }
    // no horizontal wind: no swing
    EXPECT_TRUE(matrix44().isequal(n->ComputeSwingMatrix(1.25f, vector4(0, 1, 0, 0), vector3()), 0.0f));
}

TEST_F(SceneServerTest, MultiLayeredNodePacksItsLayers)
{
    zMultiLayeredNode* n = (zMultiLayeredNode*)this->ks->New("zmultilayerednode", "/n");
    n->SetUVStretch(5, 3.0f);
    n->SetSpecIntensity(2, 0.5f);
    // There are eight layers, 0 to 7, so index 8 is refused with false and must leave the packed
    // values as they were.
    EXPECT_FALSE(n->SetUVStretch(8, 2.0f));
    zShader2* shader = this->gfx->NewShader("ml.fx");
    n->ApplyShader(this->scene, shader);
    // Eight values travel as two vectors of four. Layer 5 lands in the second vector's y, layer 2
    // in the first one's z, and layers that were not set hold 1.
    EXPECT_EQ((std::vector<std::string>{ "MLPUVStretch 1 1 1 1 1 3 1 1", "MLPSpecIntensity 1 1 0.5 1 1 1 1 1" }),
              this->log);
    this->gfx->SetShader(0);
    shader->Release();
}

TEST_F(SceneServerTest, OcclusionPassQueriesObjectBoxes)
{
    this->UseMinimalRenderPath(this->scene);
    ASSERT_TRUE(this->scene->Open());
    // Must be read after Open, so that it is the query object of the scene server under test.
    HidingQuery* query = LogGfx::lastQuery;
    this->SetViewer(vector3(0, 0, 0));
    zTransformNode* obj = (zTransformNode*)this->ks->New("ztransformnode", "/obj");
    zLightNode* sun = this->Light("/sun", zLight::Directional, 1.0f, vector3());
    zLightNode* lamp = this->Light("/lamp", zLight::Point, 1.0f, vector3());
    // The query object reports all boxes hidden, so a context ends up occluded exactly when it was
    // asked about. The guard box reaches 1.2 from the centre of an object with extents 1. With the
    // centre at z -1.2 its maximum face is at 0 and the viewer counts as inside; at z 1.2 the
    // minimum face is at 0 and the viewer counts as outside.
    const struct
    {
        const char* name;
        zSceneNode* root;
        vector3 centre, extents;
        bool flag;
        bool queried;
    } cases[] = {
        { "a box ahead", obj, vector3(0, 0, -10), vector3(1, 1, 1), true, true },
        { "a flat plane", obj, vector3(0, 0, -10), vector3(5, 0, 5), true, false },
        { "a directional light", sun, vector3(0, 0, -10), vector3(1, 1, 1), true, false },
        { "a point light", lamp, vector3(0, 0, -10), vector3(1, 1, 1), true, true },
        { "around the viewer", obj, vector3(0, 0, 0), vector3(1, 1, 1), true, false },
        { "viewer on the guard's maximum face", obj, vector3(0, 0, -1.2f), vector3(1, 1, 1), true, false },
        { "viewer on the guard's minimum face", obj, vector3(0, 0, 1.2f), vector3(1, 1, 1), true, true },
        { "not taking part", obj, vector3(0, 0, -10), vector3(1, 1, 1), false, false },
    };
    const int n = sizeof(cases) / sizeof(cases[0]);
    zRenderContext ctx[n];
    // The second round switches culling off but reuses the same contexts, so it also proves that
    // the occluded flags of the first round are cleared.
    for (int pass = 0; pass < 2; pass++)
    {
        this->scene->SetOcclusionCulling(pass == 0);
        this->scene->BeginGroups();
        for (int i = 0; i < n; i++)
        {
            ctx[i].SetRootNode(cases[i].root);
            ctx[i].SetGlobalBox(bbox3(cases[i].centre, cases[i].extents));
            ctx[i].SetFlag(zRenderContext::DoOcclusionQuery, cases[i].flag);
            this->scene->Attach(&ctx[i]);
        }
        this->scene->RunOcclusionQueries();
        for (int i = 0; i < n; i++)
            EXPECT_EQ(pass == 0 && cases[i].queried, ctx[i].GetFlag(zRenderContext::Occluded)) << cases[i].name;
        if (pass == 0)
        {
            // the query box is the unit box grown to 1.1 times the object's
            ASSERT_FALSE(query->boxes.empty());
            // The unit box has sides of length 1 while extents are half sizes, so the scale is 2 *
            // 1 * 1.1 = 2.2. The last row holds the object's centre. Box 0 belongs to the first
            // case in the table.
            EXPECT_TRUE(query->boxes[0].isequal(matrix44(2.2f, 0, 0, 0, 0, 2.2f, 0, 0, 0, 0, 2.2f, 0, 0, 0, -10, 1), 1e-5f));
        }
        // The hint must be off again after the pass, whether or not any query was drawn, or later
        // draws would inherit it.
        EXPECT_FALSE(this->gfx->GetHint(zGfxServer2::MvpOnly));
    }
    this->scene->Close();
}

TEST_F(SceneServerTest, OcclusionPassAsksAgainLaterAboutWhatItSawAndEveryFrameAboutWhatWasHidden)
{
    this->UseMinimalRenderPath(this->scene);
    ASSERT_TRUE(this->scene->Open());
    HidingQuery* query = LogGfx::lastQuery;
    query->showRight = true;
    this->SetViewer(vector3(0, 0, 0));
    zTransformNode* obj = (zTransformNode*)this->ks->New("ztransformnode", "/obj");
    // The query object decides by the sign of x alone, so moving an object between these two
    // places switches its answer.
    const vector3 shown(5, 0, -10), hidden(-5, 0, -10);
    zRenderContext seen, unseen;
    for (zRenderContext* ctx : { &seen, &unseen })
    {
        ctx->SetRootNode(obj);
        ctx->SetFlag(zRenderContext::DoOcclusionQuery, true);
    }
    unseen.SetGlobalBox(bbox3(hidden, vector3(1, 1, 1)));
    // per frame: whether each was asked about, and whether it is culled
    auto frame = [&](const vector3& seenAt, bool& seenAsked, bool& unseenAsked) {
        seen.SetGlobalBox(bbox3(seenAt, vector3(1, 1, 1)));
        // Each call is a full frame for the device, as the wait until the next question is
        // measured in frames.
        this->gfx->BeginFrame();
        this->scene->BeginGroups();
        this->scene->Attach(&seen);
        this->scene->Attach(&unseen);
        size_t before = query->boxes.size();
        this->scene->RunOcclusionQueries();
        seenAsked = unseenAsked = false;
        // New boxes are told apart by their x. When both objects stand at the hidden place they
        // look alike and all count for unseenAsked, so seenAsked means something only while the
        // first object is in view; later checks use box counts and flags instead.
        for (size_t i = before; i < query->boxes.size(); i++)
            (query->boxes[i].m[3][0] == seenAt.x && seenAt.x > 0.0f ? seenAsked : unseenAsked) = true;
        this->gfx->EndFrame();
    };
    std::vector<int> seenAskedIn;
    // With gaps of at most 16 frames, 40 frames hold at least three questions, for instance in
    // frames 0, 16 and 32.
    for (int f = 0; f < 40; f++)
    {
        bool seenAsked, unseenAsked;
        frame(shown, seenAsked, unseenAsked);
        if (seenAsked)
            seenAskedIn.push_back(f);
        EXPECT_TRUE(unseenAsked) << f;
        EXPECT_TRUE(unseen.GetFlag(zRenderContext::Occluded)) << f;
        EXPECT_FALSE(seen.GetFlag(zRenderContext::Occluded)) << f;
    }
    // asked in the first frame, then again after 8 to 15 frames
    ASSERT_GE(seenAskedIn.size(), 3u);
    EXPECT_EQ(0, seenAskedIn[0]);
    for (size_t i = 1; i < seenAskedIn.size(); i++)
    {
        EXPECT_GE(seenAskedIn[i] - seenAskedIn[i - 1], 8);
        EXPECT_LE(seenAskedIn[i] - seenAskedIn[i - 1], 16);
    }
    // gone behind something: culled at the latest when next asked, then asked every frame
    int culledAt = -1;
    // Until it is asked about again, the object keeps its old answer and is still drawn. 20 frames
    // are more than the longest gap allowed above, so the loop must find the moment.
    for (int f = 0; f < 20 && culledAt < 0; f++)
    {
        bool seenAsked, unseenAsked;
        frame(hidden, seenAsked, unseenAsked);
        if (seen.GetFlag(zRenderContext::Occluded))
            culledAt = f;
    }
    ASSERT_GE(culledAt, 0);
    for (int f = 0; f < 3; f++)
    {
        size_t before = query->boxes.size();
        bool seenAsked, unseenAsked;
        frame(hidden, seenAsked, unseenAsked);
        // Both objects are hidden by now, so each frame adds one box for each of them.
        EXPECT_EQ(before + 2, query->boxes.size()) << f;
        EXPECT_TRUE(seen.GetFlag(zRenderContext::Occluded)) << f;
    }
    // in view again: drawn in the frame it comes out
    bool seenAsked, unseenAsked;
    frame(shown, seenAsked, unseenAsked);
    EXPECT_TRUE(seenAsked);
    // The answer is used in the frame that asked for it, so an object that reappears is not
    // missing for a frame.
    EXPECT_FALSE(seen.GetFlag(zRenderContext::Occluded));
    this->scene->Close();
}

TEST_F(SceneServerTest, OcclusionQueriesTestTheDepthOfTheSectionsTarget)
{
    // the depth pass lets go of its target when it ends; the queries after
    // it must still be drawn into the target whose depth they test
    zShader2* shared = 0;
    zSceneServer* scene = this->OpenPlainSceneServer(R"(<RenderPath name="t" shaderPath="tst:">
  <Shaders>
    <Shader name="passes" file="shaders:passes.fx"/>
    <Shader name="static" file="shaders:static.fx"/>
  </Shaders>
  <Section name="default">
    <Pass name="Depth" shader="passes" technique="Depth" clearDepth="1.0"/>
    <Pass name="Occlusion" occlusionQuery="true"/>
  </Section>
</RenderPath>)", &shared);
    // The helper only records its failures, so the test has to stop here by itself if the server
    // did not open.
    ASSERT_TRUE(scene->IsOpen());
    HidingQuery* query = LogGfx::lastQuery;
    zTexture2* rt = this->NewOffscreenTarget();
    zTransformNode* obj = (zTransformNode*)this->ks->New("ztransformnode", "/obj");
    zRenderContext ctx;
    ctx.SetRootNode(obj);
    ctx.SetGlobalBox(bbox3(vector3(0, 0, -10), vector3(1, 1, 1)));
    ctx.SetFlag(zRenderContext::DoOcclusionQuery, true);

    // The offscreen target goes first, so the second round also shows that the redirection was
    // undone.
    for (zTexture2* target : { rt, (zTexture2*)0 })
    {
        // The query object never empties this list itself, so the names of the previous frame have
        // to go first.
        query->targets.clear();
        ASSERT_NO_FATAL_FAILURE(this->RenderFrameInto(scene, target, { &ctx }));
        EXPECT_EQ(std::vector<std::string>{ target ? "offscreen" : "backbuffer" }, query->targets);
        EXPECT_EQ(nullptr, this->gfx->GetRenderTarget());
    }
    rt->Release();
    scene->Close();
    shared->Release();
}

TEST_F(SceneServerTest, SimpleShadowVolumesMarkTheStencilOfTheSectionsTarget)
{
    // the depth pass lets go of its target when it ends; the shadow volumes
    // after it must mark the stencil of the target the lights pass tests
    ASSERT_NO_FATAL_FAILURE(this->SaveShadowCube());
    zShadowServer2* shadow = (zShadowServer2*)this->ks->New("zshadowserver2", "/sys/servers/shadow");
    zShader2* shared = 0;
    zSceneServer* scene = this->OpenPlainSceneServer(R"(<RenderPath name="t" shaderPath="tst:">
  <Shaders>
    <Shader name="passes" file="shaders:passes.fx"/>
    <Shader name="static" file="shaders:static.fx"/>
  </Shaders>
  <Section name="default">
    <Pass name="Depth" shader="passes" technique="Depth" clearDepth="1.0" clearStencil="0"/>
    <Pass name="Shadows" shader="passes" drawShadows="Simple"/>
    <Pass name="Lights" shader="passes" technique="Lights"/>
  </Section>
</RenderPath>)", &shared);
    ASSERT_TRUE(scene->IsOpen());
    zTexture2* rt = this->NewOffscreenTarget();
    zShadowNode* caster = (zShadowNode*)this->ks->New("zshadownode", "/shadow");
    caster->SetMesh("tst:cube.z3d2");
    caster->SetPosition(vector3(0, 0, -5));
    zLightNode* lamp = this->Light("/lamp", zLight::Point, 10.0f, vector3(0, 3, -5));
    lamp->SetCastShadows(true);
    for (zShaderState::Param p : { zShaderState::LightDiffuse, zShaderState::LightSpecular, zShaderState::LightAmbient })
        lamp->SetVector(p, vector4(1, 1, 1, 1));
    zRenderContext casterCtx, lampCtx;
    casterCtx.SetRootNode(caster);
    lampCtx.SetRootNode(lamp);

    for (zTexture2* target : { rt, (zTexture2*)0 })
    {
        const std::string expected = target ? "offscreen" : "backbuffer";
        this->gfx->calls.clear();
        ASSERT_NO_FATAL_FAILURE(this->RenderFrameInto(scene, target, { &casterCtx, &lampCtx }));
        // Without a chosen shadow light no volumes would be drawn, and the checks below would have
        // nothing to look at.
        ASSERT_EQ(1, scene->GetNumShadowLights()) << expected;
        // the scene has no shapes: every draw is a shadow volume
        std::string current = "backbuffer";
        // Replays the recorded calls, following the current target, and notes for each draw where
        // it went. "SetRenderTarget " is 16 characters long, so the rest of the line is the
        // target's name. Text drawing is left out because it also starts with "Draw".
        std::vector<std::string> drawnInto;
        for (const std::string& s : this->gfx->calls)
        {
            if (s.rfind("SetRenderTarget ", 0) == 0)
                current = s.substr(16);
            else if (s.rfind("Draw", 0) == 0 && s.rfind("DrawText", 0) != 0)
                drawnInto.push_back(current);
        }
        // Needed before the comparison, which would also hold for two empty lists.
        ASSERT_FALSE(drawnInto.empty()) << expected;
        EXPECT_EQ(std::vector<std::string>(drawnInto.size(), expected), drawnInto);
        EXPECT_EQ(nullptr, this->gfx->GetRenderTarget()) << expected;
    }
    lamp->Release();
    caster->Release();
    rt->Release();
    scene->Close();
    shared->Release();
    shadow->Release();
}

TEST_F(SceneServerTest, RendersThroughTheRenderPathLightByLight)
{
    zShader2* shared = 0;
    zSceneServer* scene = this->OpenPlainSceneServer(R"(<RenderPath name="t" shaderPath="tst:">
  <Shaders>
    <Shader name="passes" file="shaders:passes.fx"/>
    <Shader name="static" file="shaders:static.fx"/>
    <Shader name="obsolete" file="shaders:obsolete.fx"/>
  </Shaders>
  <Section name="default">
    <Pass name="Depth" shader="passes" technique="Depth" clearDepth="1.0">
      <Phase name="Ambient" shader="passes" technique="Depth" sort="FrontToBack" lightMode="Off">
        <Sequence shader="static"/>
      </Phase>
    </Pass>
    <Pass name="Shadows" shader="passes" drawShadows="Simple"/>
    <Pass name="Shadows2" shader="passes" drawShadows="Simple"/>
    <Pass name="Lights" shader="passes" technique="Lights">
      <Phase name="A" shader="passes" technique="Lights" sort="FrontToBack" lightMode="Shader">
        <Sequence shader="static" firstLightAlpha="false"/>
      </Phase>
      <Phase name="B" shader="passes" technique="Lights" sort="FrontToBack" lightMode="Shader">
        <Sequence shader="static" firstLightAlpha="false"/>
      </Phase>
    </Pass>
  </Section>
</RenderPath>)", &shared);
    ASSERT_TRUE(scene->IsOpen());
    // Buckets follow the order of the Shader elements: "passes" is 0, "static" 1, "obsolete" 2.
    EXPECT_EQ(1, scene->FindShaderBucket("static"));

    zMesh2* mesh = this->gfx->NewMesh("m.zvx2_1");
    // With a single group, drawing the box once makes one indexed draw call, which the count of
    // draws below relies on.
    mesh->SetNumGroups(1);
    mesh->Group(0).SetNumIndices(36);
    mesh->Load();
    zShapeNode* box = (zShapeNode*)this->ks->New("zshapenode", "/box");
    box->SetShader("static");
    box->SetMesh("m.zvx2");
    zLightNode* lamp = this->Light("/lamp", zLight::Point, 5.0f, vector3(0, 2, -5));
    zLightNode* spot = this->Light("/spot", zLight::Spot, 5.0f, vector3(1, 2, -5));
    zRenderContext boxCtx, lampCtx, spotCtx;
    boxCtx.SetRootNode(box);
    lampCtx.SetRootNode(lamp);
    spotCtx.SetRootNode(spot);
    // Both contexts may cast, but only the lamp's node is allowed to, so exactly one shadow light
    // is expected at the end.
    for (zRenderContext* c : { &lampCtx, &spotCtx })
        c->SetFlag(zRenderContext::CastShadows, true);
    lamp->SetCastShadows(true);
    // as loaded content has it: the bucket of a node is known before its
    // first frame is distributed
    ASSERT_TRUE(box->LoadResources());

    zFogServer* fog = (zFogServer*)this->ks->New("zfogserver", "/sys/servers/fog");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(scene->BeginScene(matrix44()));
    scene->Attach(&boxCtx);
    scene->Attach(&lampCtx);
    scene->Attach(&spotCtx);
    scene->EndScene();
    // Emptied after the contexts are collected, so what is counted below comes from rendering
    // alone.
    this->log.clear();
    scene->RenderScene();
    scene->PresentScene();
    testing::internal::GetCapturedStdout();

    // the depth phase draws once; each lit phase once per light (the spot
    // light included), the first light of each phase replacing
    std::vector<std::string> blends;
    for (const std::string& s : this->log)
        if (s.rfind("AlphaDstBlend=", 0) == 0)
            blends.push_back(s);
    EXPECT_EQ((std::vector<std::string>{ "AlphaDstBlend=6", "AlphaDstBlend=2", "AlphaDstBlend=6", "AlphaDstBlend=2" }),
              blends);
    int draws = 0;
    for (const std::string& s : this->gfx->calls)
        draws += (s.rfind("DrawIndexedNS", 0) == 0);
    // One draw in the depth phase plus two lit phases times two lights: 1 + 2 * 2 = 5.
    EXPECT_EQ(5, draws);
    // every draw gets the directional fog of its model transform
    EXPECT_EQ(draws, std::count_if(this->log.begin(), this->log.end(),
                                   [](const std::string& s) { return s.rfind("DirFogParams=", 0) == 0; }));
    // The path has two shadow passes, and the lamp must still be chosen just once.
    EXPECT_EQ(1, scene->GetNumShadowLights());
    mesh->Release();
    scene->Close();
    shared->Release();
    fog->Release();
}

TEST_F(SceneServerTest, OpeningWithoutARenderPathIsFatal)
{
    // In this style each death test runs the program again up to the statement, so the child
    // process repeats the fixture's setup and writes its own files.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Three ways to fail: a file that does not exist, one that ends inside an open element, and
    // one that parses but has no root element.
    this->Write("broken.xml", "<RenderPath name=\"b\"><Shaders>");
    this->Write("rootless.xml", "<?xml version=\"1.0\"?>\n<!-- nothing -->\n");
    for (const char* file : { "tst:missing.xml", "tst:broken.xml", "tst:rootless.xml" })
    {
        this->scene->SetRenderPathFilename(file);
        // Open runs only in the child process, so the parent's scene server stays closed and the
        // next file can be tried on it. The pattern accepts any path between the quotes.
        EXPECT_DEATH(this->scene->Open(), "zSceneServer could not open render path file '.*'!") << file;
    }
}

}  // namespace sceneserver_test
