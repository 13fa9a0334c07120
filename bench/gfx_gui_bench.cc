//------------------------------------------------------------------------------
//  The system GUI's pass on the render device under a virtual X server at
//  1024 x 768: 200 brushes of the stock atlas and 40 text lines a frame
//  (five brushes, then a line, forty times: one draw per run of one
//  texture and colour plus one per line), and an empty GUI, which must
//  cost no draw call. The time is the GUI pass alone.
//  Run as: HALVANE_NO_MESSAGEBOX=1 xvfb-run -a <build>/bench/halvane_gfx_bench --benchmark_filter=Gui
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "engine/gfx2/zd3d9server.h"
#include "engine/gui/zguibrush.h"
#include "engine/gui/zguiserver.h"
#include "engine/gui/zguiskin.h"
#include "engine/gui/zguiwidget.h"
#include "engine/gui/zguiwindow.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/resource/zresourceserver.h"

namespace
{
// Measures how long the GUI server takes to render one root window, either filled with brushes and
// text or with nothing to draw. RunGuiFrames brings up the kernel, resource, graphics and GUI
// servers, registers this window class and makes an instance the GUI's root. The window has no
// drawing of its own: it runs a callback that the benchmark fills in or leaves empty. Each frame
// is timed by hand around the GUI call, and the draw calls of that same span are counted.
class BenchWindow : public zGuiWindow
{
public:
    bool Render() override
    {
        // Calling an empty std::function throws, and the empty benchmark leaves this one unset.
        if (this->draw)
            this->draw();
        return true;
    }
    // Holds a lambda that captures locals of RunGuiFrames by reference, so it may run only while
    // that function is active.
    std::function<void()> draw;
};

// Shared set-up for a class registered at run time. T must be the type that the matching factory
// lambda creates, because its size is recorded as the instance size.
template <class T>
bool
InitClass(zClass* cl, zKernelServer* ks, const char* super)
{
    cl->SetInstanceSize((int)sizeof(T));
    ks->AddClass(super, cl);
    return true;
}

void
RunGuiFrames(benchmark::State& state, bool empty)
{
    // Tested before anything is created, so the early return has nothing to clean up.
    if (!Platform::DisplayAvailable())
    {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    zKernelServer* ks = new zKernelServer;
    zFileServer2::Instance()->SetProjectAssigns();
    ks->New("zresourceserver", "/sys/servers/resource");
    zD3D9Server* gfx = (zD3D9Server*)ks->New("zd3d9server", "/sys/servers/gfx");
    gfx->SetDisplayMode(zDisplayMode2("GUI benchmark", 0, 0, 1024, 768));
    gfx->OpenDisplay();
    zCamera2 camera(60.0f, 1024.0f / 768.0f, 0.1f, 1000.0f);
    gfx->SetCamera(camera);

    // the window class stands in when the widget classes are not linked in
    ks->AddModule(
        "zguiwindow", [](zClass* cl, zKernelServer* k) { return InitClass<zGuiWindow>(cl, k, "zroot"); },
        [] { return (zRoot*)new zGuiWindow; });
    // Follows the registration above because it names zguiwindow as its superclass.
    ks->AddModule(
        "zguibenchwindow", [](zClass* cl, zKernelServer* k) { return InitClass<BenchWindow>(cl, k, "zguiwindow"); },
        [] { return (zRoot*)new BenchWindow; });
    zGuiServer* gui = (zGuiServer*)ks->New("zguiserver", "/sys/servers/gui");
    gui->SetRootPath("/res/gui");
    gui->SetDisplaySize(1024, 768);
    gui->Open();
    zGuiSkin* skin = gui->NewSkin("bench");
    gui->SetSkin(skin);
    gui->SetSystemSkin(skin);
    skin->SetTexturePrefix("textures:system/");
    skin->SetTexturePostfix(".dds");
    skin->AddBrush("button_n", "gui", vector2(297, 0), vector2(64, 20), vector4(1, 1, 1, 1));
    skin->AddBrush("button_h", "gui", vector2(427, 0), vector2(64, 20), vector4(1, 1, 1, 1));
    gfx->SetFont((zFont2*)zResourceServer::Instance()->FindResource("GuiDefault", zResource::Font));
    // Makes the GUI root the current directory, so the relative name on the next line creates the
    // window beneath it. PopCwd restores the previous directory.
    ks->PushCwd(ks->Lookup("/res/gui"));
    BenchWindow* window = (BenchWindow*)ks->New("zguibenchwindow", "BenchWindow");
    ks->PopCwd();
    gui->SetRootWindowPointer(window);

    zGuiBrush normal("button_n");
    zGuiBrush highlight("button_h");
    if (!empty)
    {
        window->draw = [&] {
            // 40 lines of five brushes give 200. The last line starts at 39 * 0.024 = 0.936 and
            // its text ends at 0.96, and the fifth brush ends at 0.64, so everything stays within
            // 0 to 1.
            for (int line = 0; line < 40; line++)
            {
                const float top = line * 0.024f;
                for (int i = 0; i < 5; i++)
                {
                    const float left = 0.3f + i * 0.07f;
                    // The two brushes alternate but share texture and colour, so five of them form
                    // one run. The text that follows ends the run, which by the rule above comes
                    // to 40 + 40 = 80 draws a frame.
                    gui->DrawBrush(zGuiRect(left, top, left + 0.06f, top + 0.02f), i % 2 ? highlight : normal);
                }
                gui->DrawText("a line of the system GUI", vector4(1, 1, 1, 1),
                              zGuiRect(0.01f, top, 0.29f, top + 0.024f), 8 | 2);
            }
        };
    }

    long drawCalls = 0;
    for (auto _ : state)
    {
        gfx->Trigger();
        if (!gfx->BeginFrame())
            continue;
        double seconds = 0.0;
        if (gfx->BeginScene())
        {
            gfx->Clear(zGfxServer2::AllBuffers, 0.1f, 0.1f, 0.2f, 1.0f, 1.0f, 0);
            // Reset after Clear, so only draws made by the GUI are counted.
            gfx->GetDevice().ResetStats();
            // The clock spans the GUI call alone; clearing, ending the scene and presenting fall
            // outside it.
            const auto start = std::chrono::steady_clock::now();
            gui->Render();
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            drawCalls += gfx->GetDevice().GetNumDrawCalls();
            gfx->EndScene();
            gfx->PresentScene();
        }
        gfx->EndFrame();
        // Takes seconds. The value stays 0 if the scene did not begin.
        state.SetIterationTime(seconds);
    }
    state.counters["draw_calls_per_frame"] = state.iterations() ? (double)drawCalls / state.iterations() : 0.0;
    state.counters["brushes_per_frame"] = empty ? 0 : 200;
    state.counters["text_lines_per_frame"] = empty ? 0 : 40;
    // The GUI goes first, then the graphics server, and last the kernel server that created both.
    gui->Release();
    gfx->Release();
    delete ks;
}

void BM_GuiPass(benchmark::State& state) { RunGuiFrames(state, false); }
void BM_GuiPassEmpty(benchmark::State& state) { RunGuiFrames(state, true); }
// UseManualTime reports the times set in the loop. The minimum time counts those too, so the run
// takes longer on the wall clock than 2 seconds.
BENCHMARK(BM_GuiPass)->Unit(benchmark::kMicrosecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_GuiPassEmpty)->Unit(benchmark::kMicrosecond)->UseManualTime()->MinTime(1.0);
} // namespace
