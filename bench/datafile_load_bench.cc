//------------------------------------------------------------------------------
//  How soon a data file whose script piles up what its load keeps is
//  refused at the load memory bound (1 MB here): each case is loaded once
//  per iteration. The goal is well below the script time limit (2 s): the
//  memory bound, not the clock, ends such a load.
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <string>
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/script/ztclserver.h"

namespace
{
const char* const Header = "# $parser:ztclserver$ $class:ztransformnode$\n"
                           "set s x\nwhile {[string length $s] < 16384} { append s $s }\n"
                           "set p [string range $s 0 400]\n";

void
BM_DataFileRefusedAtTheMemoryBound(benchmark::State& state)
{
    static const char* const scripts[] = {
        "while 1 { .addanimator $p }\n",
        "while 1 { set a([incr i]) $s }\n",
        "while 1 { new ztransformnode [incr i]/a/b/c/d/e/f/g/h }\n",
        "while 1 { proc p[incr i] {} $s }\n",
    };
    const std::string script = scripts[state.range(0)];
    zKernelServer* ks = new zKernelServer;
    ks->New("zvariableserver", "/sys/servers/variable");
    zTclServer* tcl = (zTclServer*)ks->New("ztclserver", "/sys/servers/script");
    tcl->SetFailOnError(false);
    ks->SetCwd(ks->New("zroot", "/mods"));
    zPersistServer* ps = (zPersistServer*)ks->GetPersistServer();
    ps->SetLoadMemoryLimit(1 << 20);
    char dir[] = "/tmp/halvane_datafile_bench_XXXXXX";
    if (!mkdtemp(dir))
    {
        state.SkipWithError("no scratch folder");
        delete ks;
        return;
    }
    zFileServer2::Instance()->SetAssign("tst", dir);
    const std::string file = std::string(dir) + "/pile.n2";
    FILE* f = fopen(file.c_str(), "w");
    const std::string text = std::string(Header) + script;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    // the refusal lines go to /dev/null, the report to standard output
    fflush(stdout);
    const int saved = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    int kept = 0;
    for (auto _ : state)
    {
        zRoot* o = ks->Load("tst:pile.n2");
        kept += (0 != o);
        if (o)
        {
            o->Release();
        }
    }
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
    close(null);
    if (kept)
    {
        state.SkipWithError("a load was not refused");
    }
    ks->SetCwd(0);
    delete ks;
    remove(file.c_str());
    rmdir(dir);
}
BENCHMARK(BM_DataFileRefusedAtTheMemoryBound)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
} // namespace
