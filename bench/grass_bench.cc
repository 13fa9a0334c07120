//------------------------------------------------------------------------------
//  The grass under a virtual X server at 1024 x 768 through the stock render
//  path, over the stock sloped field ("environment/grassfield" with the
//  meadow grass): a whole-window update (what the first update of a level
//  costs: five ground maps, 81 height maps read back and fitted) and one
//  patch-border crossing (ground maps again, 9 patches leave, 9 enter).
//  Counters: active patches after the update.
//  Run as: HALVANE_NO_MESSAGEBOX=1 xvfb-run -a -s "-screen 0 1280x1024x24" <build>/bench/halvane_bench --benchmark_filter=Grass
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>
#include "engine/gfx2/zd3d9server.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/entity.h"
#include "framework/graphics/level.h"
#include "framework/graphics/server.h"
#include "framework/grass/grasspatch.h"
#include "framework/grass/grasspatcharray.h"
#include "framework/grass/grassrenderer.h"

namespace
{
struct GrassWorld
{
    zKernelServer* ks = 0;
    zD3D9Server* gfx = 0;
    Ptr<Graphics::Server> graphics;
    Ptr<Graphics::Level> level;
    Ptr<Graphics::Entity> ground;
    Ptr<Vegetation::GrassRenderer> grass;

    bool Open()
    {
        this->ks = new zKernelServer;
        zFileServer2* fs = zFileServer2::Instance();
        fs->SetProjectAssigns();
        fs->SetAssign("gfxlib", "export:gfxlib");
        this->ks->New("ztclserver", "/sys/servers/script");
        this->ks->New("zresourceserver", "/sys/servers/resource");
        this->gfx = (zD3D9Server*)this->ks->New("zd3d9server", "/sys/servers/gfx");
        this->gfx->SetDisplayMode(zDisplayMode2("grass benchmark", 0, 0, 1024, 768));
        this->ks->New("zvariableserver", "/sys/servers/variable");
        this->ks->New("zshadowserver2", "/sys/servers/shadow");
        this->ks->New("zsceneserver", "/sys/servers/scene");
        this->graphics = Graphics::Server::Create();
        this->graphics->SetDisplayMode(this->gfx->GetDisplayMode());
        this->graphics->SetRenderPath("renderpath:dx9hdr_renderpath.xml");
        if (!this->graphics->Open())
        {
            return false;
        }
        this->level = Graphics::Level::Create();
        this->level->SetRootCell(Graphics::BuildQuadTreeCells(bbox3(vector3(0, 0, 0), vector3(400, 5000, 400)), 4).get());
        this->graphics->SetLevel(this->level.get());
        this->grass = Vegetation::GrassRenderer::Create();
        if (!this->grass->IsValid())
        {
            return false;
        }
        this->ground = Graphics::Entity::Create();
        this->ground->SetResourceName("environment/grassfield");
        this->grass->SetupGrassForEntity(this->ground.get());
        this->level->AttachEntity(this->ground.get());
        this->grass->Open();
        return true;
    }
    /// the camera at x, z and one grass step
    void Step(float x, float z)
    {
        matrix44 cam;
        cam.rotate_x(-0.4f);
        cam.set_translation(vector3(x, 12.0f, z));
        this->level->GetCamera()->SetTransform(cam);
        this->grass->OnFrame();
    }
    int Active() const
    {
        int n = 0;
        for (const Ptr<Vegetation::GrassPatch>& p : this->grass->GetPatchArray()->GetPatches())
        {
            n += p->IsActive() ? 1 : 0;
        }
        return n;
    }
    void Close()
    {
        if (this->grass.isvalid())
        {
            if (this->grass->IsOpen())
            {
                this->grass->Close();
            }
            this->grass = 0;
        }
        if (this->graphics.isvalid())
        {
            if (this->ground.isvalid() && this->ground->GetCell())
            {
                this->level->RemoveEntity(this->ground.get());
            }
            this->ground = 0;
            this->graphics->SetLevel(0);
            this->level = 0;
            this->graphics->Close();
            this->graphics = 0;
        }
        if (this->gfx)
        {
            this->gfx->Release();
        }
        delete this->ks;
    }
};

bool
OpenGrass(benchmark::State& state, GrassWorld& world)
{
    if (!Platform::DisplayAvailable())
    {
        state.SkipWithError("no display (run under xvfb-run)");
        return false;
    }
    if (!world.Open())
    {
        state.SkipWithError("the graphics server or the grass did not open");
        world.Close();
        return false;
    }
    return true;
}

/// every step jumps more than nine patches: the whole window is new
void
BM_GrassWholeWindowUpdate(benchmark::State& state)
{
    GrassWorld world;
    if (!OpenGrass(state, world))
    {
        return;
    }
    int i = 0;
    for (auto _ : state)
    {
        world.Step((i++ & 1) ? 60.0f : -60.0f, 0.0f);
    }
    state.counters["patches"] = world.Active();
    world.Close();
}
BENCHMARK(BM_GrassWholeWindowUpdate)->Unit(benchmark::kMillisecond);

/// every step crosses one patch border in x
void
BM_GrassBorderCrossing(benchmark::State& state)
{
    GrassWorld world;
    if (!OpenGrass(state, world))
    {
        return;
    }
    world.Step(4.0f, 0.0f);
    int i = 0;
    for (auto _ : state)
    {
        world.Step((i++ & 1) ? 4.0f : 6.0f, 0.0f);
    }
    state.counters["patches"] = world.Active();
    world.Close();
}
BENCHMARK(BM_GrassBorderCrossing)->Unit(benchmark::kMillisecond);
} // namespace
