//------------------------------------------------------------------------------
//  The system GUI's inspection windows rebuilt every frame, on the render
//  device under a virtual X server at 1024 x 768: the watcher over 2,000
//  variables under "/sys/var" (pattern "*": format, sort, refill), and
//  System Information's texture tab over 1,000 textures (sort by size,
//  refill). The time is the GUI server's frame (Trigger) alone.
//  Run as: HALVANE_NO_MESSAGEBOX=1 xvfb-run -a <build>/bench/halvane_gfx_bench --benchmark_filter=GuiTools
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/gfx2/zd3d9server.h"
#include "engine/gfx2/ztexture2.h"
#include "engine/gui/zguiserver.h"
#include "engine/gui/zguiskin.h"
#include "engine/gui/zguisysteminfowindow.h"
#include "engine/gui/zguitabbedlayout.h"
#include "engine/gui/zguitextview.h"
#include "engine/gui/zguiwatcherwindow.h"
#include "engine/input/zinputserver.h"
#include "engine/kernel/zenv.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/resource/zresourceserver.h"

namespace
{
// Times how long the GUI server's Trigger takes with one large inspection window open. GuiWorld
// holds the servers and a skin, and both benchmarks use it in the same order: Open, fill the world
// with data, create the window, Run, read the line count, Close. Run is the only timed part and
// reports its own times, so each benchmark must be registered with UseManualTime. Close expects an
// Open that returned true, because without a display nothing is created.
struct GuiWorld
{
    zKernelServer* ks = 0;
    zD3D9Server* gfx = 0;
    zGuiServer* gui = 0;
    bool Open()
    {
        if (!Platform::DisplayAvailable())
        {
            return false;
        }
        this->ks = new zKernelServer;
        // Set before the skin below names its textures through the "textures:" prefix.
        zFileServer2::Instance()->SetProjectAssigns();
        this->ks->New("zresourceserver", "/sys/servers/resource");
        this->ks->New("zinputserver", "/sys/servers/input");
        this->gfx = (zD3D9Server*)this->ks->New("zd3d9server", "/sys/servers/gfx");
        this->gfx->SetDisplayMode(zDisplayMode2("GUI tools benchmark", 0, 0, 1024, 768));
        this->gfx->OpenDisplay();
        this->gui = (zGuiServer*)this->ks->New("zguiserver", "/sys/servers/gui");
        this->gui->SetRootPath("/res/gui");
        this->gui->SetDisplaySize(1024, 768);
        this->gui->Open();
        zGuiSkin* skin = this->gui->NewSkin("bench");
        this->gui->SetSkin(skin);
        this->gui->SetSystemSkin(skin);
        skin->SetTexturePrefix("textures:system/");
        skin->SetTexturePostfix(".dds");
        // every brush the windows ask for, cut from one place of the stock atlas
        const char* const names[] = { "window", "titlebar", "textcursor", "sliderhori_bg", "slidervert_bg" };
        // These brushes have one state each and are looked up by plain name.
        for (const char* n : names)
        {
            skin->AddBrush(n, "gui", vector2(297, 0), vector2(64, 20), vector4(1, 1, 1, 1));
        }
        const char* const triples[] = { "close",      "size",       "button",        "arrowup",       "arrowdown",
                                         "arrowleft",  "arrowright", "sliderknobvert", "sliderknobhori", "textentry",
                                         "tabbutton" };
        // These names need a brush for each of three suffixes, so "close" gives close_n, close_p
        // and close_h. That makes 11 * 3 = 33 brushes, 38 with the five above. A window that asks
        // for a new name needs an entry in one of the two lists.
        for (const char* t : triples)
        {
            for (const char* s : { "_n", "_p", "_h" })
            {
                zString name = zString(t) + zString(s);
                skin->AddBrush(name.Get(), "gui", vector2(297, 0), vector2(16, 16), vector4(1, 1, 1, 1));
            }
        }
        return true;
    }
    // The GUI server goes before the graphics server it draws with, and the kernel server that
    // created both goes last.
    void Close()
    {
        this->gui->Release();
        this->gfx->CloseDisplay();
        this->gfx->Release();
        delete this->ks;
    }
    /// the GUI's frames, timed
    void Run(benchmark::State& state)
    {
        for (auto _ : state)
        {
            const auto start = std::chrono::steady_clock::now();
            // Nothing here begins a scene or presents one, so the figure covers rebuilding the
            // window contents and not showing them.
            this->gui->Trigger();
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
};

void
BM_GuiToolsWatcher2000(benchmark::State& state)
{
    GuiWorld w;
    if (!w.Open())
    {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    for (int i = 0; i < 2000; i++)
    {
        zString path;
        // 7919 and 2000 share no factor, so the 2,000 paths are all different but are created out
        // of order: 0000, 1919, 1838, 1757. Creating them in name order could give the watcher's
        // sort an easier input.
        path.Format("/sys/var/bench_var%04d", (i * 7919) % 2000);
        zEnv* env = (zEnv*)w.ks->New("zenv", path.Get());
        // Half the variables are floats and half integers, so both kinds of formatting are
        // measured: i = 3 stores 1.5, i = 4 stores 4.
        if (i % 2)
        {
            env->SetF((float)i * 0.5f);
        }
        else
        {
            env->SetI(i);
        }
    }
    // The cast is unchecked, so the class name in the string and the pointer type must agree.
    zGuiWatcherWindow* win = (zGuiWatcherWindow*)w.gui->NewWindow("zguiwatcherwindow", true);
    w.Run(state);
    // Shows in the report that the window really listed the variables. It has to be read before
    // Close, which releases the GUI.
    state.counters["lines"] = win->GetTextView()->GetNumLines();
    w.Close();
}
BENCHMARK(BM_GuiToolsWatcher2000)->Unit(benchmark::kMicrosecond)->UseManualTime()->MinTime(1.0);

void
BM_GuiToolsSystemInfo1000(benchmark::State& state)
{
    GuiWorld w;
    if (!w.Open())
    {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    for (int i = 0; i < 1000; i++)
    {
        zString name;
        name.Format("bench_tex%04d", i);
        zTexture2* t = w.gfx->NewTexture(name);
        // The textures get a name and a filename, but Load is not called on them here.
        t->SetFilename(zString("textures:") + name);
    }
    zGuiSystemInfoWindow* win = (zGuiSystemInfoWindow*)w.gui->NewWindow("zguisysteminfowindow", true);
    // Brings the texture tab to the front before the timing starts. The line counter below reads
    // the view with the same index, so change both together.
    win->GetTabbedLayout()->SetActiveTab(1);
    w.Run(state);
    state.counters["lines"] = win->GetView(1)->GetNumLines();
    w.Close();
}
// The minimum of one second is counted in the times Run sets, so servers and data add to the wall
// clock but not to it.
BENCHMARK(BM_GuiToolsSystemInfo1000)->Unit(benchmark::kMicrosecond)->UseManualTime()->MinTime(1.0);
} // namespace
