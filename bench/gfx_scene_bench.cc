//------------------------------------------------------------------------------
//  The scene server under a virtual X server: a 32 x 32 grid of tiles, 120
//  unit boxes with shadow casters and 4 shadow-casting point lamps, drawn
//  through the stock render path at 800 x 600.
//  Run as: HALVANE_NO_MESSAGEBOX=1 xvfb-run -a -s "-screen 0 1280x1024x24" <build>/bench/halvane_gfx_bench
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "engine/gfx2/zd3d9server.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/scene/zlightnode.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/zsceneserver.h"
#include "engine/scene/zshadownode.h"
#include "engine/scene/zshapenode.h"

namespace
{
// Renders a lit scene through the scene server and reports frame rate, draw calls and shadow
// lights. This helper creates a coloured, textured box node; the benchmark builds one tile node,
// one unit node and the lamps, then places them in the world with render contexts. Each frame
// attaches every context between BeginScene and EndScene and then renders and presents. The kernel
// path may be absolute or relative to the current directory, which is how the unit gets its box as
// a child.
zShapeNode*
NewBox(zKernelServer* ks, const char* path, const vector3& scale, const vector4& color)
{
    zShapeNode* n = (zShapeNode*)ks->New("zshapenode", path);
    n->SetShader("static");
    n->SetMesh("meshes:box.z3d2");
    n->SetTexture(zShaderState::DiffMap0, "textures:system/white.dds");
    n->SetVector(zShaderState::MatDiffuse, color);
    n->SetScale(scale);
    return n;
}

void
BM_SceneGridUnitsLights(benchmark::State& state)
{
    if (!Platform::DisplayAvailable())
    {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    const int side = 32;
    const int numUnits = 120;
    const int numLights = 4;
    zKernelServer* ks = new zKernelServer;
    zFileServer2::Instance()->SetProjectAssigns();
    ks->New("zresourceserver", "/sys/servers/resource");
    zD3D9Server* gfx = (zD3D9Server*)ks->New("zd3d9server", "/sys/servers/gfx");
    gfx->SetDisplayMode(zDisplayMode2("scene benchmark", 0, 0, 800, 600));
    ks->New("zvariableserver", "/sys/servers/variable");
    ks->New("zshadowserver2", "/sys/servers/shadow");
    zSceneServer* scene = (zSceneServer*)ks->New("zsceneserver", "/sys/servers/scene");
    scene->SetRenderPathFilename("renderpath:dx9hdr_renderpath.xml");
    // The render path is set before Open. If Open fails there is nothing to measure, so the run
    // ends with an error.
    if (!scene->Open())
    {
        state.SkipWithError("scene server did not open");
        return;
    }
    zCamera2 camera(60.0f, 800.0f / 600.0f, 0.5f, 200.0f);
    gfx->SetCamera(camera);
    // The camera's own placement in the world. It goes to BeginScene as it is, without being
    // inverted.
    matrix44 viewer;
    viewer.rotate_x(-0.85f);
    viewer.translate(vector3(0.0f, 30.0f, 30.0f));

    // one node per kind, one render context per instance
    zShapeNode* tile = NewBox(ks, "/tile", vector3(1.0f, 0.1f, 1.0f), vector4(0.55f, 0.7f, 0.45f, 1.0f));
    zTransformNode* unit = (zTransformNode*)ks->New("ztransformnode", "/unit");
    // With the unit as current directory, "body" and "shadow" become its children, so one context
    // places both.
    ks->PushCwd(unit);
    NewBox(ks, "body", vector3(0.5f, 1.0f, 0.5f), vector4(0.8f, 0.3f, 0.25f, 1.0f));
    zShadowNode* shadow = (zShadowNode*)ks->New("zshadownode", "shadow");
    shadow->SetMesh("meshes:box.z3d2");
    // The same scale as the body, so the shadow matches the box that is seen.
    shadow->SetScale(vector3(0.5f, 1.0f, 0.5f));
    ks->PopCwd();
    // 1,024 tiles + 120 units + 4 lamps = 1,148 contexts, filled through the running index c. The
    // scene is handed pointers to the elements, so the vector is sized once and must not grow
    // later.
    std::vector<zRenderContext> contexts(side * side + numUnits + numLights);
    int c = 0;
    for (int i = 0; i < side * side; i++, c++)
    {
        matrix44 m;
        // Centres the grid: columns and rows run from -16 to 15, so i = 33 lands at (-15, -15). A
        // tile is 0.1 thick, so the offset of -0.05 puts its top at height 0.
        m.translate(vector3((float)(i % side - side / 2), -0.05f, (float)(i / side - side / 2)));
        contexts[c].SetRootNode(tile);
        contexts[c].SetTransform(m);
    }
    for (int i = 0; i < numUnits; i++, c++)
    {
        matrix44 m;
        // Scatters the units over whole tile positions: i = 1 stands at (-9, -3). At a height of
        // 0.5 a box of height 1 rests on the tiles.
        m.translate(vector3((float)((i * 7) % side - side / 2), 0.5f, (float)((i * 13) % side - side / 2)));
        contexts[c].SetRootNode(unit);
        contexts[c].SetTransform(m);
    }
    std::vector<zLightNode*> lights;
    for (int i = 0; i < numLights; i++, c++)
    {
        char path[32];
        snprintf(path, sizeof(path), "/lamp%d", i);
        zLightNode* l = (zLightNode*)ks->New("zlightnode", path);
        l->SetType(zLight::Point);
        l->SetCastShadows(true);
        l->SetFloat(zShaderState::LightRange, 14.0f);
        l->SetVector(zShaderState::LightDiffuse, vector4(0.8f, 0.75f, 0.6f, 1.0f));
        l->SetVector(zShaderState::LightSpecular, vector4(0.2f, 0.2f, 0.2f, 1.0f));
        l->SetVector(zShaderState::LightAmbient, vector4(0.35f, 0.35f, 0.4f, 1.0f));
        // Uses the same 14 as the light range above; change both together.
        l->SetLocalBox(bbox3(vector3(0, 0, 0), vector3(14, 14, 14)));
        lights.push_back(l);
        matrix44 m;
        // The two low bits of i pick the corner: lamp 0 at (-8, -8), 1 at (8, -8), 2 at (-8, 8)
        // and 3 at (8, 8).
        m.translate(vector3((i & 1) ? 8.0f : -8.0f, 5.0f, (i & 2) ? 8.0f : -8.0f));
        contexts[c].SetRootNode(l);
        contexts[c].SetTransform(m);
        // Shadow casting is switched on twice, on the light node and here on its context.
        contexts[c].SetFlag(zRenderContext::CastShadows, true);
    }

    long drawCalls = 0;
    long frames = 0;
    for (auto _ : state)
    {
        gfx->Trigger();
        if (!scene->BeginScene(viewer))
            continue;
        // The contexts are attached anew in each frame, so this cost is part of the frame time.
        for (zRenderContext& ctx : contexts)
            scene->Attach(&ctx);
        scene->EndScene();
        // Reset after attaching, so the counter covers all the passes of RenderScene and nothing
        // else.
        gfx->GetDevice().ResetStats();
        scene->RenderScene();
        drawCalls += gfx->GetDevice().GetNumDrawCalls();
        // The count is compared before it goes up, so the picture is of the second rendered frame.
        // It is taken before PresentScene and only when the variable names a directory.
        if (1 == frames++ && getenv("HALVANE_KEEP_SHOTS"))
        {
            gfx->SaveScreenshot((std::string(getenv("HALVANE_KEEP_SHOTS")) + "/scene_bench.png").c_str(), zTexture2::PNG);
        }
        scene->PresentScene();
    }
    state.counters["FPS"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    // Divides by the frames really rendered; those skipped by the continue above are not in the
    // count.
    state.counters["draw_calls_per_frame"] = frames ? (double)drawCalls / frames : 0.0;
    state.counters["shadow_lights"] = scene->GetNumShadowLights();
    // The nodes are released while the scene and graphics servers still exist; the kernel server
    // goes last.
    for (zLightNode* l : lights)
        l->Release();
    unit->Release();
    tile->Release();
    scene->Close();
    scene->Release();
    gfx->Release();
    delete ks;
}
// The rate follows wall time, while the CPU column adds up all threads of the process, so work on
// other threads shows there.
BENCHMARK(BM_SceneGridUnitsLights)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(5.0);
} // namespace
