//------------------------------------------------------------------------------
//  The asynchronous cue player, as loading screens use it: started on a
//  looping cue, mixed until the cue is heard, then stopped. The counter
//  "stop_ms" is the stop's own share; the goal is well below 500 ms (the
//  player looks for the stop request every 10 ms). The server is offline,
//  as in the audio tests, so no device is opened; run with
//  SDL_AUDIODRIVER=dummy all the same.
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio3/zaudiomixer.h"
#include "engine/audio3/zxactsoundserver3.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "tests/support/audiofiles.h"

namespace
{
/// the left channel's sample in the middle of 10 rendered frames
float
AsyncPlayerLevel(zXACTSoundServer3* server)
{
    float buf[20] = {};
    server->RenderAudio(buf, 10);
    return buf[10];
}

void
BM_AsyncPlayerStartPlayStop(benchmark::State& state)
{
    char dir[] = "/tmp/halvane_audio_bench_XXXXXX";
    if (!mkdtemp(dir))
    {
        state.SkipWithError("no scratch folder");
        return;
    }
    TestSupport::WriteTestAudioFiles([&dir](const char* name, const std::string& bytes) {
        std::ofstream(std::string(dir) + "/" + name, std::ios::binary) << bytes;
    });
    zKernelServer* ks = new zKernelServer;
    zFileServer2::Instance()->SetAssign("tst", dir);
    ks->New("zresourceserver", "/sys/servers/resource");
    zXACTSoundServer3* server = (zXACTSoundServer3*)ks->New("zxactsoundserver3", "/sys/servers/audio");
    server->SetOffline(true);
    if (!server->LoadGlobalSettings("tst:global.xgs") || !server->Open() ||
        !server->LoadWaveBank("tst:bank.xwb", false) || !server->LoadSoundBank("tst:sounds.xsb"))
    {
        state.SkipWithError("the sound server did not open with its banks");
    }
    else
    {
        double stopSeconds = 0.0;
        for (auto _ : state)
        {
            server->StartAsyncPlayback("loop");
            // mixed here, as the device thread would, until the cue is heard;
            // a minute only guards against a hang
            const auto start = std::chrono::steady_clock::now();
            float level = 0.0f;
            while (level == 0.0f && std::chrono::steady_clock::now() - start < std::chrono::minutes(1))
            {
                std::this_thread::yield();
                level = AsyncPlayerLevel(server);
            }
            const auto stopAt = std::chrono::steady_clock::now();
            server->StopAsyncPlayback();
            stopSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - stopAt).count();
            if (level == 0.0f)
            {
                state.SkipWithError("the player did not play the cue");
                break;
            }
            // the stopped voice fades out and is released before the next start
            state.PauseTiming();
            std::vector<float> rest(2 * (zAudioMixer::ReleaseFrames + 1));
            server->RenderAudio(rest.data(), zAudioMixer::ReleaseFrames + 1);
            state.ResumeTiming();
        }
        state.counters["stop_ms"] = benchmark::Counter(1000.0 * stopSeconds, benchmark::Counter::kAvgIterations);
        server->Close();
    }
    server->Release();
    delete ks;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AsyncPlayerStartPlayStop)->Unit(benchmark::kMillisecond);
} // namespace
