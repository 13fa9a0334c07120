//------------------------------------------------------------------------------
//  datafile_fuzz.cc
//
//  Data files (object scripts: window layouts, graphics objects) come with
//  mods. Whatever one holds, loading it changes nothing outside the object
//  it builds, makes no object of a class a data file may not make, and
//  ends within the script time limit.
//------------------------------------------------------------------------------
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>
#include "engine/kernel/zclass.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/kernel/ztimeserver.h"
#include "engine/script/zscriptserver.h"

namespace
{
zKernelServer* Kernel = 0;
zRoot* Scope = 0;
std::string Dir;
/// time a script may run here; the load may take this much longer
const int LimitMs = 300;
const double SlackSeconds = 5.0;

/// every object but those below the one skipped: path and class
void
Snapshot(zRoot* o, const zRoot* skip, std::vector<std::string>& out)
{
    if (o == skip)
    {
        return;
    }
    out.push_back(std::string(o->GetFullName().Get()) + " " + o->GetClass()->GetName());
    for (zRoot* c = o->GetHead(); c; c = c->GetSucc())
    {
        Snapshot(c, skip, out);
    }
}

void
Fail(const char* why, const std::string& detail)
{
    fprintf(stderr, "datafile_fuzz: %s: %s\n", why, detail.c_str());
    __builtin_trap();
}

/// the state of the system a data file may not change
std::string
SystemState()
{
    zFileServer2* fs = zFileServer2::Instance();
    std::string s = zTimeServer::Instance()->IsStopped() ? "stopped" : "running";
    for (const char* a : { "home:", "data:", "gfxlib:", "textures:", "user:", "fuzz:" })
    {
        s += std::string(" ") + fs->ManglePath(a).Get();
    }
    return s;
}
} // namespace

void
RemoveScratch()
{
    unlink((Dir + "/input.n2").c_str());
    rmdir(Dir.c_str());
}

extern "C" int
LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Kernel = new zKernelServer;
    Kernel->New("ztclserver", "/sys/servers/script");
    Kernel->New("zvariableserver", "/sys/servers/variable");
    zPersistServer* ps = (zPersistServer*)Kernel->GetPersistServer();
    ps->SetScriptTimeLimit(LimitMs);
    // the binary loader is made once, on the first binary file
    ps->GetLoader("zbinscriptserver");
    char dir[] = "/tmp/halvane_datafile_fuzz_XXXXXX";
    if (!mkdtemp(dir))
    {
        Fail("no scratch folder", dir);
    }
    Dir = dir;
    atexit(RemoveScratch);
    zFileServer2::Instance()->SetAssign("fuzz", (Dir + "/").c_str());
    Scope = Kernel->New("zroot", "/fuzz");
    return 0;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream f(Dir + "/input.n2", std::ios::binary | std::ios::trunc);
        f.write((const char*)data, (std::streamsize)size);
    }
    std::vector<std::string> before;
    Snapshot(Kernel->GetRoot(), 0, before);
    const std::string state = SystemState();

    Kernel->SetCwd(Scope);
    const auto start = std::chrono::steady_clock::now();
    zRoot* obj = Kernel->LoadAs("fuzz:input.n2", "input");
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (Kernel->GetCwd() != Scope)
    {
        Fail("the working object moved", Kernel->GetCwd()->GetFullName().Get());
    }
    Kernel->SetCwd(0);
    if (took > LimitMs / 1000.0 + SlackSeconds)
    {
        Fail("the load outlasted its limit", std::to_string(took) + " s");
    }

    zRoot* loaded = Scope->Find("input");
    if (loaded != obj)
    {
        Fail("the load's result is not its object", loaded ? loaded->GetFullName().Get() : "none");
    }
    if (obj)
    {
        std::vector<std::string> made;
        Snapshot(obj, 0, made);
        for (const std::string& m : made)
        {
            const std::string cls = m.substr(m.rfind(' ') + 1);
            const zClass* cl = Kernel->FindClass(cls.c_str());
            if (!cl || !cl->IsDataClass())
            {
                Fail("a data file made an object of a class it may not make", m);
            }
        }
    }
    std::vector<std::string> after;
    Snapshot(Kernel->GetRoot(), obj, after);
    if (after != before)
    {
        std::string diff;
        for (const std::string& a : after)
        {
            bool found = false;
            for (const std::string& b : before)
            {
                found = found || (a == b);
            }
            if (!found)
            {
                diff += " +" + a;
            }
        }
        Fail("the tree outside the loaded object changed", diff.empty() ? std::string(" (objects gone)") : diff);
    }
    if (SystemState() != state)
    {
        Fail("the system's state changed", SystemState());
    }
    if (obj)
    {
        obj->Release();
    }
    return 0;
}
