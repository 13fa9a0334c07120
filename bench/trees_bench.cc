//------------------------------------------------------------------------------
//  The trees under a virtual X server at 1024 x 768 through the stock render
//  path: a level of 1,000 stock trees of three kinds (near ones as meshes,
//  far ones as billboards), one frame per iteration; and the billboard
//  renderer's fill of one frame (sort, vertex and index copy into the
//  dynamic mesh, upload) for every tree of that level as a billboard.
//  Counters: frames per second, billboards, mesh trees and draw calls per frame.
//  Run as: HALVANE_NO_MESSAGEBOX=1 xvfb-run -a -s "-screen 0 1280x1024x24" <build>/bench/halvane_bench --benchmark_filter=Tree
//  (HALVANE_KEEP_SHOTS=<folder> saves the last frame as treesbench.png)
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>
#include "bench/benchgfxworld.h"
#include <cstdlib>
#include <string>
#include "engine/gfx2/zd3d9server.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/level.h"
#include "framework/graphics/lightentity.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/graphics/server.h"
#include "framework/trees/treeappserver.h"
#include "framework/trees/treebillboardrenderer.h"
#include "framework/trees/treeinstance.h"
#include "framework/trees/treeserver.h"
#include "tests/support/treeforest.h"

namespace
{
const int Width = 1024;
const int Height = 768;

/// the device, graphics server, a level with a sun and 1,000 trees
struct ForestWorld : Bench::GfxWorld
{
    Ptr<Graphics::LightEntity> sun;
    Ptr<Vavezi2::TreeAppServer> trees;

    bool Open()
    {
        const bbox3 box(vector3(0, 0, 0), vector3(400, 5000, 400));
        if (!this->OpenGfx("tree benchmark", Width, Height, box, 4))
        {
            return false;
        }
        matrix44 cam;
        cam.rotate_x(-0.25f);
        cam.set_translation(vector3(0, 14, 150));
        this->level->GetCamera()->SetTransform(cam);
        this->sun = Bench::AttachSun(this->level.get(), vector4(1, 1, 0.9f, 1), -1.0f, 300.0f, 5000.0f);
        this->trees = Vavezi2::TreeAppServer::Create();
        this->trees->Open();
        this->trees->SetTreeLevelBox(box);
        TestSupport::PlantForest(this->trees->GetTreeServer(), 1000, 380.0f, 7, vector3(0, 0, 150), 25.0f);
        return true;
    }
    bool Frame()
    {
        if (!this->graphics->BeginRender())
        {
            return false;
        }
        this->gfx->GetDevice().ResetStats();
        this->graphics->Render();
        this->drawCalls = this->gfx->GetDevice().GetNumDrawCalls();
        this->graphics->EndRender();
        return true;
    }
    /// draw calls of the last frame's world
    int drawCalls = 0;
    void Close()
    {
        if (this->trees.isvalid())
        {
            this->trees->Close();
            this->trees = 0;
        }
        if (this->graphics.isvalid() && this->sun.isvalid())
        {
            this->level->RemoveEntity(this->sun.get());
        }
        this->sun = 0;
        this->CloseGfx();
    }
};

void
BM_TreeForestFrame(benchmark::State& state)
{
    ForestWorld world;
    if (!Bench::OpenOrSkip(state, world, "the graphics server did not open"))
    {
        return;
    }
    world.Frame();
    long drawCalls = 0;
    for (auto _ : state)
    {
        world.Frame();
        drawCalls += world.drawCalls;
    }
    Vavezi2::TreeServer* server = world.trees->GetTreeServer();
    if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
    {
        if (world.graphics->BeginRender())
        {
            world.graphics->Render();
            world.gfx->SaveScreenshot((std::string(keep) + "/treesbench.png").c_str(), zTexture2::PNG);
            world.graphics->EndRender();
        }
    }
    int meshTrees = 0;
    for (int i = 0; i < server->GetNumTreeInstances(); i++)
    {
        const int lod = server->GetTreeInstance(("forest" + std::to_string(i)).c_str())->GetCurLodIndex();
        meshTrees += (lod == 0 || lod == 1) ? 1 : 0;
    }
    state.counters["FPS"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    state.counters["trees"] = server->GetNumTreeInstances();
    state.counters["billboards"] = server->GetBillboardRenderer()->GetNumTreeInstances();
    state.counters["mesh_trees"] = meshTrees;
    state.counters["draw_calls_per_frame"] = state.iterations() ? (double)drawCalls / state.iterations() : 0.0;
    world.Close();
}
BENCHMARK(BM_TreeForestFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(3.0);

/// the fill alone: every tree of the forest as a billboard, once per iteration
void
BM_TreeBillboardFill(benchmark::State& state)
{
    ForestWorld world;
    if (!Bench::OpenOrSkip(state, world, "the graphics server did not open"))
    {
        return;
    }
    Vavezi2::TreeServer* server = world.trees->GetTreeServer();
    Vavezi2::TreeBillboardRenderer* renderer = server->GetBillboardRenderer();
    // one frame from afar puts every tree on its billboard
    Util::Array<zRenderContext*> noLights;
    server->BeginRender();
    for (int i = 0; i < server->GetNumTreeInstances(); i++)
    {
        server->GetTreeInstance(("forest" + std::to_string(i)).c_str())->Render(vector3(0, 5000, 0), noLights);
    }
    server->EndRender();
    Util::Array<Vavezi2::TreeInstance*> all;
    for (int i = 0; i < server->GetNumTreeInstances(); i++)
    {
        all.Append(server->GetTreeInstance(("forest" + std::to_string(i)).c_str()).get());
    }
    int filled = 0;
    for (auto _ : state)
    {
        server->BeginRender();
        renderer->SetViewerPos(vector3(0, 14, 150));
        for (IndexT i = 0; i < all.Size(); i++)
        {
            renderer->AddTreeInstance(all[i]);
        }
        renderer->UpdateMesh();
        filled = renderer->GetNumFilledVertices();
        // nothing left for the end of the frame to fill or attach
        renderer->ClearTreeInstances();
        server->EndRender();
    }
    state.counters["billboards"] = (double)all.Size();
    state.counters["vertices"] = filled;
    world.Close();
}
BENCHMARK(BM_TreeBillboardFill)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);
} // namespace
