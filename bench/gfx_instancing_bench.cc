//------------------------------------------------------------------------------
//  The render device under a virtual X server: 10,000 boxes per frame
//  through one instance buffer, refilled every frame as an owner does.
//  Run as: HALVANE_NO_MESSAGEBOX=1 xvfb-run -a <build>/bench/halvane_gfx_bench
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>
#include "engine/gfx2/zd3d9server.h"
#include "engine/gfx2/zinstancebuffer.h"
#include "engine/kernel/zkernelserver.h"

namespace
{
// Draws a square field of boxes with a single instanced call and reports frame rate and draw
// calls. The box records are computed once; each frame copies them into the instance buffer, draws
// and presents. Refilling is part of the measured time on purpose, as the whole loop body is
// timed. The buffer is released before the graphics server, and the kernel server goes last.
void
BM_InstancedBoxes(benchmark::State& state)
{
    if (!Platform::DisplayAvailable())
    {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    const int side = 100;
    const int count = side * side;
    zKernelServer* ks = new zKernelServer;
    ks->New("zresourceserver", "/sys/servers/resource");
    zD3D9Server* gfx = (zD3D9Server*)ks->New("zd3d9server", "/sys/servers/gfx");
    gfx->SetDisplayMode(zDisplayMode2("instancing benchmark", 0, 0, 800, 600));
    gfx->OpenDisplay();
    zCamera2 camera(60.0f, 800.0f / 600.0f, 0.1f, 1000.0f);
    gfx->SetCamera(camera);
    matrix44 viewer;
    // Tilts the camera down, then places it above and behind the field. The result is inverted
    // because the View transform maps world space to camera space.
    viewer.rotate_x(-0.9f);
    viewer.translate(vector3(0.0f, 120.0f, 110.0f));
    viewer.invert_simple();
    gfx->SetTransform(zGfxServer2::View, viewer);
    gfx->SetTransform(zGfxServer2::Model, matrix44());

    zInstanceBuffer* buffer = zInstanceBuffer::Create();
    // Takes the reference that Release gives back at the end.
    buffer->AddRef();
    // Reserves room for as many records as the loop adds each frame; raise both together.
    buffer->Setup(count);
    std::vector<zInstanceBuffer::Instance> records(count);
    for (int i = 0; i < count; i++)
    {
        // Row and column from one index: i = 250 gives x = 50 and z = 2, so the box sits at (0, 0,
        // -72). Colours stay in byte range, as 99 * 2 = 198.
        int x = i % side, z = i / side;
        records[i] = { { (x - side / 2) * 1.5f, 0.0f, (z - side / 2) * 1.5f },
                       { (unsigned char)(x * 2), (unsigned char)(z * 2), 160, 255 } };
    }
    long drawCalls = 0;
    for (auto _ : state)
    {
        gfx->Trigger();
        if (!gfx->BeginFrame())
            continue;
        if (gfx->BeginScene())
        {
            gfx->Clear(zGfxServer2::AllBuffers, 0.1f, 0.1f, 0.2f, 1.0f, 1.0f, 0);
            buffer->Begin();
            for (const auto& r : records)
                buffer->Add(&r, sizeof(r));
            buffer->End();
            // Reset just before the draw, so the counter holds this call's draws alone.
            gfx->GetDevice().ResetStats();
            gfx->DrawShapeInstanced(zGfxServer2::Box, buffer);
            drawCalls += gfx->GetDevice().GetNumDrawCalls();
            gfx->EndScene();
            gfx->PresentScene();
        }
        gfx->EndFrame();
    }
    // kIsRate divides by the measured time, which UseRealTime makes wall time, so waiting in the
    // present call lowers the rate.
    state.counters["FPS"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    state.counters["draw_calls_per_frame"] = state.iterations() ? (double)drawCalls / state.iterations() : 0.0;
    state.counters["boxes_per_frame"] = count;
    buffer->Discard();
    buffer->Release();
    gfx->Release();
    delete ks;
}
BENCHMARK(BM_InstancedBoxes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
} // namespace
