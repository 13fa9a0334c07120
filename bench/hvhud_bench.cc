//------------------------------------------------------------------------------
//  The head-up windows of a match at 1024 x 768: the minimap's drawing into
//  its pictures (in memory, and with the upload into its textures), a
//  UI frame with the task bar, the round counter and the minimap open, and
//  an idle frame of the GUI layers laid over an empty world by the render
//  path (nothing changed: per-frame CPU time and draw calls of the layers).
//  Run as: HALVANE_NO_MESSAGEBOX=1 xvfb-run -a -s "-screen 0 1280x1024x24" <build>/bench/halvane_bench --benchmark_filter=Hud
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>

#include "bench/benchsupport.h"
#include "engine/gfx2/zd3d9server.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/scene/zsceneserver.h"
#include "framework/graphics/resourcemanager.h"
#include "framework/input2/inputserver.h"
#include "framework/ui/server.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/ui/hvminimap.h"
#include "game/ui/hvminimapdraw.h"
#include "platform/window/window.h"

namespace
{
/// the 32 x 32 map on the 248 x 184 minimap with 64 units, every frame a camera move
void
BM_HudMinimapPointsAndViewArea(benchmark::State& state)
{
    UI::HvMinimapGeometry g;
    g.mapWidth = 32;
    g.mapHeight = 32;
    g.originX = -124.0f;
    g.originZ = -124.0f;
    g.Compute();
    UI::HvMinimapSurface points;
    UI::HvMinimapSurface view;
    points.Setup(g.width, g.height, 0);
    view.Setup(g.width, g.height, 0);
    UI::HvMinimapPainter painter;
    std::vector<uint8_t> mask(UI::HvMinimapPainter::MaskSize * UI::HvMinimapPainter::MaskSize, 255);
    painter.SetViewMask(3, mask.data());
    Util::Array<UI::HvMinimapPainter::Dot> dots;
    for (int i = 0; i < 64; i++)
    {
        UI::HvMinimapPainter::Dot d;
        d.x = float(i % 32) * 8.0f - 124.0f;
        d.z = float(i / 2) * 8.0f - 124.0f;
        d.owner = 1 + (i & 1);
        d.marker = i % 3 ? 1 : 0;
        dots.Append(d);
    }
    float x = 0.0f;
    for (auto _ : state)
    {
        painter.DrawUnitPoints(points, g, dots);
        painter.DrawViewArea(view, g, x, 0.0f, 3);
        x = x > 100.0f ? -100.0f : x + 1.0f;
        benchmark::DoNotOptimize(points.Pixels());
        benchmark::DoNotOptimize(view.Pixels());
    }
}
BENCHMARK(BM_HudMinimapPointsAndViewArea)->Unit(benchmark::kMicrosecond);

/// a device, the scene server and the UI server with the head-up windows open
class HudScene
{
public:
    bool Open()
    {
        Bench::OpenCore();
        this->ks = new zKernelServer;
        zFileServer2::Instance()->SetProjectAssigns();
        zFileServer2::Instance()->SetAssign("gfxlib", "export:gfxlib");
        this->ks->New("zresourceserver", "/sys/servers/resource");
        this->gfx = (zD3D9Server*)this->ks->New("zd3d9server", "/sys/servers/gfx");
        this->gfx->SetDisplayMode(zDisplayMode2("hud benchmark", 0, 0, 1024, 768));
        this->ks->New("zvariableserver", "/sys/servers/variable");
        this->scene = (zSceneServer*)this->ks->New("zsceneserver", "/sys/servers/scene");
        this->scene->SetRenderPathFilename("renderpath:dx9hdr_renderpath.xml");
        // the scene server opens the display itself
        if (!this->scene->Open() || !this->gfx->IsDisplayOpen())
        {
            return false;
        }
        this->resources = Graphics::ResourceManager::Create();
        this->resources->Open();
        this->input = Input2::InputServer::Create();
        this->input->Open();
        this->ui = UI::Server::Create();
        this->ui->Open();
        this->gui = Managers::HvGuiManager::Create();
        this->gui->OpenTaskBar();
        this->gui->OpenRoundCounter();
        this->gui->OpenMinimap();
        return UI::HvMinimap::HasInstance();
    }
    void Close()
    {
        this->gui = 0;
        if (this->ui.isvalid())
        {
            this->ui->Close();
            this->ui = 0;
        }
        if (this->input.isvalid())
        {
            this->input->Close();
            this->input = 0;
        }
        if (this->resources.isvalid())
        {
            this->resources->Close();
            this->resources = 0;
        }
        if (this->scene)
        {
            this->scene->Close();
            this->scene->Release();
        }
        if (this->gfx)
        {
            this->gfx->Release();
        }
        delete this->ks;
    }
    zKernelServer* ks = 0;
    zD3D9Server* gfx = 0;
    zSceneServer* scene = 0;
    Ptr<Graphics::ResourceManager> resources;
    Ptr<Input2::InputServer> input;
    Ptr<UI::Server> ui;
    Ptr<Managers::HvGuiManager> gui;
};

/// opens the scene of the head-up windows; false, with the benchmark
/// skipped, without a display or when the windows did not open
bool
OpenHudScene(benchmark::State& state, HudScene& s)
{
    if (!Platform::DisplayAvailable())
    {
        state.SkipWithError("no display (run under xvfb-run)");
        return false;
    }
    if (!s.Open())
    {
        state.SkipWithError("the head-up windows did not open");
        s.Close();
        return false;
    }
    return true;
}

/// one frame of the head-up windows: the minimap's frame work (its view
/// area redrawn and uploaded, as when the camera moved) and the UI drawing
void
BM_HudFrame(benchmark::State& state)
{
    HudScene s;
    if (!OpenHudScene(state, s))
    {
        return;
    }
    UI::HvMinimap* minimap = UI::HvMinimap::Instance();
    double t = 0.0;
    for (auto _ : state)
    {
        minimap->RequestRefresh();
        minimap->Update();
        // the UI draws its layers through the scene server in frames of
        // its own, as the game's UI server does before the level frame
        t += 1.0 / 60.0;
        s.ui->SetTime(t);
        s.ui->Render();
        if (s.gfx->BeginFrame())
        {
            if (s.gfx->BeginScene())
            {
                s.gfx->Clear(zGfxServer2::AllBuffers, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0);
                s.gfx->EndScene();
                s.gfx->PresentScene();
            }
            s.gfx->EndFrame();
        }
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    s.Close();
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace

/// an idle frame with the head-up windows open: nothing changed, so the
/// layers' targets are only laid over the frame; draw calls per frame
void
BM_GuiLayersIdleFrame(benchmark::State& state)
{
    HudScene s;
    if (!OpenHudScene(state, s))
    {
        return;
    }
    double t = 0.0;
    long drawCalls = 0;
    auto frame = [&]() {
        t += 1.0 / 60.0;
        s.ui->SetTime(t);
        s.gfx->GetDevice().ResetStats();
        s.ui->Render();
        matrix44 viewer;
        if (s.scene->BeginScene(viewer))
        {
            s.scene->EndScene();
            s.scene->RenderScene();
            s.scene->PresentScene();
        }
        drawCalls += s.gfx->GetDevice().GetNumDrawCalls();
    };
    frame();
    frame();
    drawCalls = 0;
    for (auto _ : state)
    {
        frame();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls_per_frame"] = state.iterations() ? double(drawCalls) / double(state.iterations()) : 0.0;
    s.Close();
}
BENCHMARK(BM_GuiLayersIdleFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(2.0);
