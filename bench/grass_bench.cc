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
#include "bench/benchgfxworld.h"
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
struct GrassWorld : Bench::GfxWorld
{
    Ptr<Graphics::Entity> ground;
    Ptr<Vegetation::GrassRenderer> grass;

    bool Open()
    {
        if (!this->OpenGfx("grass benchmark", 1024, 768, bbox3(vector3(0, 0, 0), vector3(400, 5000, 400)), 4))
        {
            return false;
        }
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
        if (this->graphics.isvalid() && this->ground.isvalid() && this->ground->GetCell())
        {
            this->level->RemoveEntity(this->ground.get());
        }
        this->ground = 0;
        this->CloseGfx();
    }
};

/// every step jumps more than nine patches: the whole window is new
void
BM_GrassWholeWindowUpdate(benchmark::State& state)
{
    GrassWorld world;
    if (!Bench::OpenOrSkip(state, world, "the graphics server or the grass did not open"))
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
    if (!Bench::OpenOrSkip(state, world, "the graphics server or the grass did not open"))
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
