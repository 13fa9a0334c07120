//------------------------------------------------------------------------------
//  The 32 x 32 stock map ("05_great_plains_1") as a match shows it, under a
//  virtual X server at 1024 x 768: the level built from the bundled world
//  databases and graphics resources (instanced tiles, units in their
//  states with cursors, health bars over every unit, capture bars, the
//  grid overlay), seen through the strategy camera's reset view, drawn by
//  the stock render path. Counters: frames per second and draw calls per
//  frame.
//  Run as: HALVANE_NO_MESSAGEBOX=1 xvfb-run -a -s "-screen 0 1280x1024x24" <build>/bench/halvane_bench --benchmark_filter=UnitGraphics
//  (HALVANE_KEEP_SHOTS=<folder> saves the last frame as hvunitbench.png)
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>
#include "bench/benchgfxworld.h"
#include "bench/benchmapworld.h"
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include "engine/gfx2/zd3d9server.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/util/zstream.h"
#include "framework/db2/dbserver.h"
#include "framework/game/server.h"
#include "framework/game/time/timesource.h"
#include "framework/graphics/cameraentity.h"
#include "framework/graphics/level.h"
#include "framework/graphics/lightentity.h"
#include "framework/graphics/server.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/worldhooks.h"
#include "game/managers/hvfactorymanager.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/managers/render/hvmaprendermanager.h"
#include "game/properties/camera/hvcameracontroller.h"

namespace
{
// Sets up the kernel servers, then the graphics server and level, then the managers and the map,
// each in an inner scope of the one before. Leaving the scopes takes them down in reverse, so the
// world is gone before the level, and the level before the kernel. One lambda draws every frame,
// whether warm-up, timed or for the screenshot.
void
BM_UnitGraphicsGreatPlains(benchmark::State& state)
{
    // Tested before anything is created, so this return has nothing to take down.
    if (!Platform::DisplayAvailable())
    {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    zKernelServer* ks = new zKernelServer;
    zFileServer2* fs = zFileServer2::Instance();
    fs->SetProjectAssigns();
    // The path is resolved after the project assigns are set, and "gfxlib" is then pointed at a
    // folder below it.
    const std::string home = fs->ManglePath("home:data").Get();
    fs->SetAssign("gfxlib", (home + "/gfxlib").c_str());
    fs->SetAssign("fallbackTex", "textures:");
    fs->SetAssign("customizingTex", "textures:");
    ks->New("ztclserver", "/sys/servers/script");
    ks->New("zresourceserver", "/sys/servers/resource");
    zD3D9Server* gfx = (zD3D9Server*)ks->New("zd3d9server", "/sys/servers/gfx");
    // The mode is set on the device server first and copied from there to the graphics server
    // below, so both agree on 1024 x 768 before Open.
    gfx->SetDisplayMode(zDisplayMode2("unit graphics benchmark", 0, 0, 1024, 768));
    ks->New("zvariableserver", "/sys/servers/variable");
    ks->New("zshadowserver2", "/sys/servers/shadow");
    ks->New("zsceneserver", "/sys/servers/scene");
    {
        Ptr<Graphics::Server> graphics = Graphics::Server::Create();
        graphics->SetDisplayMode(gfx->GetDisplayMode());
        graphics->SetRenderPath("renderpath:dx9hdr_renderpath.xml");
        if (!graphics->Open())
        {
            state.SkipWithError("the graphics server did not open");
            delete ks;
            return;
        }
        Ptr<Graphics::Level> level = Graphics::Level::Create();
        level->SetRootCell(Graphics::BuildQuadTreeCells(bbox3(vector3(0, 0, 0), vector3(300, 40, 300)), 3).get());
        graphics->SetLevel(level.get());
        Ptr<Graphics::LightEntity> sun = Bench::AttachSun(level.get(), vector4(1, 1, 1, 1), -1.2f, 200.0f, 2000.0f);

        Ptr<Game::GameTimeSource> gameTime = Game::GameTimeSource::Create();
        Ptr<Game::SystemTimeSource> systemTime = Game::SystemTimeSource::Create();
        {
            // Declared before the world, which gets a plain pointer to it: locals are destroyed in
            // reverse order, so the render manager outlives the world that uses it.
            Ptr<Managers::HvMapRenderManager> render = Managers::HvMapRenderManager::Create();
            Bench::MapWorld world("unitgfx", render.get_unsafe());
            Managers::HvMapManager* map = world.map.get_unsafe();
            render->OnStart();
            // One flag stands for both steps: it is false when the map doesn't read and also when
            // the level doesn't build, and either way no frame is drawn.
            bool built = world.ReadStockMap();
            if (built)
            {
                map->SetUpPlayers();
                built = map->BuildLevel();
                // the game server starts the entities after its managers
                world.entities->StartEntities();
                map->CreateGridTiles();
                map->CreateCursor();
                map->ResetGrid();
            }
            if (!built)
            {
                state.SkipWithError("the 32 x 32 stock map did not build");
            }
            else
            {
                // the strategy camera's view over player 1's first unit, zoomed out once
                HvCameraController camera;
                camera.Reset();
                camera.zoomOut = true;
                // The zoom takes effect through Update, so the system time is moved on by one 60th
                // of a second first. The flag is cleared after that single step, and the resulting
                // transform is copied to the level's camera once, which keeps the view the same in
                // all frames.
                systemTime->UpdateTime(1.0 / 60.0);
                camera.Update();
                camera.zoomOut = false;
                level->GetCamera()->SetTransform(camera.GetTransform());

                const Util::Array<Ptr<Game::Entity>>& all = world.entities->GetEntities();
                // One frame in the order it needs: game time, entities, render manager, map, then
                // the drawing. Time moves by a fixed 60th of a second however long the frame
                // really took, so the animation runs through the same steps on a slow and a fast
                // machine. Returns the number of draw calls, or -1 when BeginRender refuses and
                // nothing is drawn.
                auto frame = [&]() -> int {
                    gameTime->UpdateTime(1.0 / 60.0);
                    for (IndexT i = 0; i < all.Size(); i++)
                    {
                        all[i]->OnRender();
                    }
                    render->OnBeginFrame();
                    map->OnFrame();
                    int calls = -1;
                    if (graphics->BeginRender())
                    {
                        // Reset just before Render and read just after it, so the number belongs
                        // to this frame alone.
                        gfx->GetDevice().ResetStats();
                        graphics->Render();
                        calls = gfx->GetDevice().GetNumDrawCalls();
                        graphics->EndRender();
                    }
                    return calls;
                };
                // Two frames are drawn untimed, so that work done on first use stays out of the
                // measurement.
                frame();
                frame();
                long drawCalls = 0;
                long frames = 0;
                for (auto _ : state)
                {
                    const int calls = frame();
                    // Frames that drew nothing are left out of the average: results of 500, -1 and
                    // 700 give 1200 / 2 = 600.
                    if (calls >= 0)
                    {
                        drawCalls += calls;
                        frames++;
                    }
                }
                if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
                {
                    // The picture is saved between Render and EndRender, which the lambda doesn't
                    // allow for, so the scene is advanced by one more frame and then rendered
                    // again here, after the timed loop.
                    frame();
                    if (graphics->BeginRender())
                    {
                        graphics->Render();
                        gfx->SaveScreenshot((std::string(keep) + "/hvunitbench.png").c_str(), zTexture2::PNG);
                        graphics->EndRender();
                    }
                }
                // A rate counter is divided by the elapsed time: 120 iterations in 3 seconds show
                // as 40.
                state.counters["FPS"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
                state.counters["draw_calls_per_frame"] = frames ? (double)drawCalls / frames : 0.0;
                state.counters["entities"] = all.Size();
            }
        }
        // The managers and the world have already gone with the inner scope. What remains is let
        // go from the inside out: the sun leaves the level, the level leaves the graphics server,
        // and then the server is closed.
        systemTime = 0;
        gameTime = 0;
        level->RemoveEntity(sun.get());
        sun = 0;
        graphics->SetLevel(0);
        level = 0;
        graphics->Close();
        graphics = 0;
    }
    // Released by hand, after everything that draws through it and before the kernel server is
    // deleted.
    gfx->Release();
    delete ks;
}
// Wall-clock time decides both the run length of at least 3 seconds and the FPS rate, so waiting
// counts as well; the CPU column covers all threads of the process.
BENCHMARK(BM_UnitGraphicsGreatPlains)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(3.0);
} // namespace
