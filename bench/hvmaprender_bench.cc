//------------------------------------------------------------------------------
//  The live map's drawing under a virtual X server: the 32 x 32 stock map
//  ("05_great_plains_1", 1,024 tiles; its units, filled up to 120, or none) read by
//  the map manager, its tiles drawn by the map render manager's instanced
//  tile entities, one unit entity each, and the grid overlay (a cell per
//  tile), through the graphics server and the stock render path at
//  1024 x 768. Counters: frames per second and draw calls per frame.
//  Tile and unit shapes the data tree lacks are generated: flat tiles per
//  terrain kind and boxes for units, with the stock shaders.
//  Run as: HALVANE_NO_MESSAGEBOX=1 xvfb-run -a -s "-screen 0 1280x1024x24" <build>/bench/halvane_bench --benchmark_filter=MapRender
//  (HALVANE_KEEP_SHOTS=<folder> saves the last frame as hvmapbench.png)
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "bench/benchgfxworld.h"
#include "engine/gfx2/zd3d9server.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "framework/graphics/entity.h"
#include "framework/graphics/level.h"
#include "framework/graphics/lightentity.h"
#include "framework/graphics/server.h"
#include "game/graphics/hvgfxtile.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/managers/render/hvmaprendermanager.h"

namespace
{
const char* const BenchMap = "proj:export/maps/05_great_plains_1.xml";
const int Width = 1024;
const int Height = 768;

/// a box of the given scale on the ground, drawn with a stock shader
std::string
BoxZ2(const std::string& shader, float sx, float sy, float sz, float y, const char* colour)
{
    return "# ---\n# $parser:ztclserver$ $class:ztransformnode$\n# ---\n"
           ".setlocalbox 0 " + std::to_string(y) + " 0 4 4 4\n"
           "new zshapenode shape\n"
           "\tsel shape\n"
           "\t.setlocalbox 0 0 0 0.5 0.5 0.5\n"
           "\t.setposition 0 " + std::to_string(y) + " 0\n"
           "\t.setscale " + std::to_string(sx) + " " + std::to_string(sy) + " " + std::to_string(sz) + "\n"
           "\t.setshader \"" + shader + "\"\n"
           "\t.settexture \"DiffMap0\" \"textures:system/white.dds\"\n"
           "\t.setvector \"MatDiffuse\" " + colour + "\n"
           "\t.setmesh \"meshes:box.zvx2\"\n"
           "\t.setgroupindex 0\n"
           "sel ..\n# ---\n# Eof\n";
}

void
WriteFile(const std::filesystem::path& p, const std::string& text)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

void
BM_MapRender32x32(benchmark::State& state)
{
    if (!Platform::DisplayAvailable())
    {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    const int numUnits = (int)state.range(0);
    zKernelServer* ks = new zKernelServer;
    zFileServer2* fs = zFileServer2::Instance();
    fs->SetProjectAssigns();
    fs->SetAssign("proj", fs->GetAssign("home"));
    ks->New("ztclserver", "/sys/servers/script");
    ks->New("zresourceserver", "/sys/servers/resource");
    zD3D9Server* gfx = (zD3D9Server*)ks->New("zd3d9server", "/sys/servers/gfx");
    gfx->SetDisplayMode(zDisplayMode2("map benchmark", 0, 0, Width, Height));
    ks->New("zvariableserver", "/sys/servers/variable");
    ks->New("zshadowserver2", "/sys/servers/shadow");
    ks->New("zsceneserver", "/sys/servers/scene");

    // the map, read as a match reads it
    Ptr<Managers::HvMapManager> map = Managers::HvMapManager::Create();
    map->MapInfo().path = BenchMap;
    map->OnLoad();
    if (map->GetNumTiles() != 32 * 32)
    {
        state.SkipWithError("the 32 x 32 stock map did not load");
        map = 0;
        delete ks;
        return;
    }
    map->SetOrigin(HvLiveMap::OriginFor(map->GetMapWidth()), HvLiveMap::OriginFor(map->GetMapHeight()));

    // generated shapes: one flat tile per terrain kind, the grid square, a unit box
    const std::filesystem::path lib = std::filesystem::temp_directory_path() /
                                      ("halvane_mapbench_" + std::to_string(getpid()));
    const char* shades[] = { "0.45 0.65 0.35 1", "0.7 0.65 0.5 1", "0.25 0.45 0.2 1", "0.55 0.5 0.35 1",
                             "0.5 0.5 0.5 1",    "0.2 0.35 0.7 1", "0.85 0.8 0.55 1", "0.6 0.5 0.4 1" };
    std::map<std::string, std::string> tileResource;
    for (int i = 0; i < map->GetNumTiles(); i++)
    {
        std::string kind = map->GetTile(i)->terrainName.Get();
        if (!tileResource.count(kind))
        {
            std::string name = "terrain/bench_" + std::to_string(tileResource.size());
            WriteFile(lib / (name + ".z2"), BoxZ2("static", 7.8f, 0.2f, 7.8f, -0.1f, shades[tileResource.size() % 8]));
            tileResource[kind] = name;
        }
    }
    WriteFile(lib / "terrain/t_highlight.z2", BoxZ2("alpha", 7.6f, 0.05f, 7.6f, 0.05f, "1 1 1 0.5"));
    WriteFile(lib / "units/bench_unit.z2", BoxZ2("static", 3.0f, 4.0f, 3.0f, 2.0f, "0.8 0.3 0.25 1"));
    fs->SetAssign("gfxlib", lib.string().c_str());

    Ptr<Graphics::Server> graphics = Graphics::Server::Create();
    graphics->SetDisplayMode(gfx->GetDisplayMode());
    graphics->SetRenderPath("renderpath:dx9hdr_renderpath.xml");
    if (!graphics->Open())
    {
        state.SkipWithError("the graphics server did not open");
        map = 0;
        delete ks;
        return;
    }
    Ptr<Graphics::Level> level = Graphics::Level::Create();
    level->SetRootCell(Graphics::BuildQuadTreeCells(bbox3(vector3(0, 0, 0), vector3(300, 40, 300)), 3).get());
    graphics->SetLevel(level.get());
    matrix44 cam;
    cam.rotate_x(-0.95f);
    cam.set_translation(vector3(0.0f, 220.0f, 200.0f));
    level->GetCamera()->SetTransform(cam);
    Ptr<Graphics::LightEntity> sun = Bench::AttachSun(level.get(), vector4(1, 1, 1, 1), -1.2f, 200.0f, 2000.0f);

    Ptr<Managers::HvMapRenderManager> render = Managers::HvMapRenderManager::Create();
    render->OnActivate();
    render->OnStart();
    std::vector<Ptr<HvGfxTile>> tiles;
    for (int i = 0; i < map->GetNumTiles(); i++)
    {
        tiles.push_back(render->CreateTile(tileResource[map->GetTile(i)->terrainName.Get()].c_str(),
                                           map->TileIndexToPosition(i)));
        tiles.back()->colour = 0xffffffff;
    }
    // one frame of the map alone: tiles and grid
    auto frame = [&]() -> int {
        render->OnBeginFrame();
        render->BeginGrid();
        for (int i = 0; i < map->GetNumTiles(); i++)
        {
            render->AddGridInstance(map->TileIndexToPosition(i), 0x30ffffff);
        }
        render->EndGrid();
        int calls = -1;
        if (graphics->BeginRender())
        {
            gfx->GetDevice().ResetStats();
            graphics->Render();
            calls = gfx->GetDevice().GetNumDrawCalls();
            graphics->EndRender();
        }
        return calls;
    };
    frame();
    const int mapDrawCalls = frame();
    // the map's units, then more on free tiles up to the count asked for
    std::vector<int> unitTiles;
    for (int i = 0; i < map->GetNumTiles() && (int)unitTiles.size() < numUnits; i++)
    {
        if (map->GetTile(i)->unitName != "-1") unitTiles.push_back(i);
    }
    const int mapUnits = (int)unitTiles.size();
    for (int i = 0; (int)unitTiles.size() < numUnits && i < map->GetNumTiles(); i += 7)
    {
        if (map->GetTile(i)->unitName == "-1") unitTiles.push_back(i);
    }
    std::vector<Ptr<Graphics::Entity>> units;
    for (int t : unitTiles)
    {
        Ptr<Graphics::Entity> u = Graphics::Entity::Create();
        u->SetResourceName("units/bench_unit");
        matrix44 m;
        m.set_translation(map->TileIndexToPosition(t));
        u->SetTransform(m);
        level->AttachEntity(u.get());
        units.push_back(u);
    }

    long drawCalls = 0;
    long frames = 0;
    for (auto _ : state)
    {
        int calls = frame();
        if (calls >= 0)
        {
            drawCalls += calls;
            frames++;
        }
    }
    if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
    {
        render->OnBeginFrame();
        render->BeginGrid();
        for (int i = 0; i < map->GetNumTiles(); i++)
        {
            render->AddGridInstance(map->TileIndexToPosition(i), 0x30ffffff);
        }
        render->EndGrid();
        if (graphics->BeginRender())
        {
            graphics->Render();
            gfx->SaveScreenshot((std::string(keep) + "/hvmapbench.png").c_str(), zTexture2::PNG);
            graphics->EndRender();
        }
    }
    state.counters["FPS"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    state.counters["draw_calls_per_frame"] = frames ? (double)drawCalls / frames : 0.0;
    state.counters["map_draw_calls"] = mapDrawCalls;
    state.counters["tiles"] = map->GetNumTiles();
    state.counters["tile_entities"] = render->GetNumTileEntities();
    state.counters["units"] = (double)units.size();
    state.counters["units_of_map"] = mapUnits;

    for (auto& u : units) level->RemoveEntity(u.get());
    units.clear();
    render->OnDeactivate();
    tiles.clear();
    render = 0;
    map = 0;
    level->RemoveEntity(sun.get());
    sun = 0;
    graphics->SetLevel(0);
    level = 0;
    graphics->Close();
    graphics = 0;
    gfx->Release();
    delete ks;
    std::filesystem::remove_all(lib);
}
// with the 120 units, and the map alone
BENCHMARK(BM_MapRender32x32)->Arg(120)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(3.0);
} // namespace
