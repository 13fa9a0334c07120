//------------------------------------------------------------------------------
//  datafile_fuzz.cc
//
//  Data files (object scripts: window layouts, graphics objects) come with
//  mods. Whatever one holds, loading it changes nothing outside the object
//  it builds, makes no object of a class a data file may not make, and
//  ends within the script time limit and its memory limit (a load past
//  that one makes no object), prints a bounded number of lines, leaving
//  nothing in an interpreter for the next file; drawn for a few frames (on a render server without a
//  device), what it kept for later (animators, shaders, textures, meshes,
//  animations) is used and ends nothing.
//------------------------------------------------------------------------------
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>
#include "engine/kernel/zclass.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/kernel/ztimeserver.h"
#include "engine/particle/zparticleserver2.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/zscenenode.h"
#include "engine/scene/zsceneserver.h"
#include "engine/script/zscriptserver.h"
#include "engine/variable/zvariableserver.h"
#include "foundation/io/console.h"
#include "foundation/io/consolehandler.h"
#include "fuzz/scratchfuzz.h"
#include "tests/support/recordinggfxserver.h"

namespace
{
zKernelServer* Kernel = 0;
zRoot* Scope = 0;
/// time a script may run here; the load may take this much longer
const int LimitMs = 300;
const double SlackSeconds = 5.0;
/// what a load may keep here: far above the stock files, low enough that
/// a pile-up reaches it within the time limit
const int64_t MemoryLimit = int64_t(4) << 20;

/// counts the lines printed while a load runs
class LineCounter : public IO::ConsoleHandler
{
public:
    void Print(const Util::String& s) override
    {
        for (const char* c = s.AsCString(); *c; c++)
        {
            this->lines += ('\n' == *c) ? 1 : 0;
        }
    }
    int lines = 0;
};
Ptr<LineCounter> Lines;

/// every object but those below the one skipped and the resource pools,
/// which fill as the object's resources load: path and class
void
Snapshot(zRoot* o, const zRoot* skip, std::vector<std::string>& out)
{
    if ((o == skip) || (o == zKernelServer::Instance()->Lookup("/sys/share/rsrc")))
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

/// draws the node's tree for a few frames as the program draws a loaded
/// object: resources, a render context of its own, transform and shader
/// animators, the render path's passes
void
RunFrames(zSceneNode* node)
{
    zVariableServer* vs = zVariableServer::Instance();
    static const float Wind[4] = { 1.0f, 0.0f, 0.0f, 0.5f };
    zRenderContext ctx;
    ctx.GetVariableContext().AddVariable(zVariable(vs->GetVariableHandleByName("time"), 0.0f));
    ctx.GetVariableContext().AddVariable(zVariable(vs->GetVariableHandleByName("one"), 1.0f));
    ctx.GetVariableContext().AddVariable(zVariable(vs->GetVariableHandleByName("wind"), Wind));
    ctx.SetRootNode(node);
    node->LoadResourcesRecursive();
    node->RenderContextCreated(&ctx);
    zSceneServer* scene = zSceneServer::Instance();
    auto* gfx = (TestSupport::RecordingGfxServer*)zGfxServer2::Instance();
    matrix44 viewer;
    viewer.set_translation(vector3(0.0f, 2.0f, 10.0f));
    for (int frame = 0; frame < 3; frame++)
    {
        ctx.SetFrameId(frame);
        ctx.SetVariable(zVariable(vs->GetVariableHandleByName("time"), 0.4f * (float)frame));
        if (scene->BeginScene(viewer))
        {
            scene->Attach(&ctx);
            scene->EndScene();
            scene->RenderScene();
            scene->PresentScene();
        }
        gfx->calls.clear();
        gfx->texts.clear();
    }
    node->RenderContextDestroyed(&ctx);
}
} // namespace

extern "C" int
LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Kernel = new zKernelServer;
    Kernel->New("ztclserver", "/sys/servers/script");
    Kernel->New("zvariableserver", "/sys/servers/variable");
    // the servers a drawn object uses; every shader has a pass, so that
    // the nodes' shader animators run
    TestSupport::RecordingGfxServer::Install(Kernel);
    TestSupport::RecordingShader::passes = 1;
    // the device holds the shader the render path's passes share
    zShader2* shared = zGfxServer2::Instance()->NewShader("shared");
    shared->SetFilename("shaders:shared.fx");
    shared->Load();
    Kernel->New("zanimationserver", "/sys/servers/anim");
    ((zParticleServer2*)Kernel->New("zparticleserver2", "/sys/servers/particle"))->Open();
    zSceneServer* scene = (zSceneServer*)Kernel->New("zsceneserver", "/sys/servers/scene");
    scene->SetRenderPathFilename("renderpath:dx9hdr_renderpath.xml");
    if (!scene->Open())
    {
        Fail("the scene server does not open", "renderpath:dx9hdr_renderpath.xml");
    }
    zPersistServer* ps = (zPersistServer*)Kernel->GetPersistServer();
    ps->SetScriptTimeLimit(LimitMs);
    ps->SetLoadMemoryLimit(MemoryLimit);
    Lines = new LineCounter;
    IO::Console::Instance()->AttachHandler(Lines.get());
    // the binary loader is made once, on the first binary file
    ps->GetLoader("zbinscriptserver");
    Scope = ScratchFuzz::Open("datafile_fuzz");
    return 0;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream f(ScratchFuzz::Dir() + "/input.n2", std::ios::binary | std::ios::trunc);
        f.write((const char*)data, (std::streamsize)size);
    }
    std::vector<std::string> before;
    Snapshot(Kernel->GetRoot(), 0, before);
    const std::string state = SystemState();

    Kernel->SetCwd(Scope);
    const auto start = std::chrono::steady_clock::now();
    Lines->lines = 0;
    zRoot* obj = Kernel->LoadAs("fuzz:input.n2", "input");
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int printed = Lines->lines;
    zPersistServer* ps = (zPersistServer*)Kernel->GetPersistServer();
    if (ps->IsOverLoadMemoryLimit() ? (0 != obj) : (ps->GetLoadMemory() > MemoryLimit))
    {
        Fail("a load kept more than its memory limit", std::to_string(ps->GetLoadMemory()) + " bytes");
    }
    // the load's messages and its closing lines (stopped or failed, refused
    // for memory, the count of those passed over)
    if (printed > zPersistServer::MaxLoadMessages + 4)
    {
        Fail("a load printed more than its messages may", std::to_string(printed) + " lines");
    }
    if (Kernel->GetCwd() != Scope)
    {
        Fail("the working object moved", Kernel->GetCwd()->GetFullName().Get());
    }
    Kernel->SetCwd(0);
    if (took > LimitMs / 1000.0 + SlackSeconds)
    {
        Fail("the load outlasted its limit", std::to_string(took) + " s");
    }

    // a file may rename its own object
    zRoot* loaded = Scope->GetHead();
    if ((loaded != obj) || (obj && obj->GetSucc()))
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
    // nothing the file's script made stays in an interpreter for the next
    zString left;
    zScriptServer* script = (zScriptServer*)Kernel->Lookup("/sys/servers/script");
    if (!script->Run("interp exists zobjectscript", left) || (0 != strcmp("0", left.Get())))
    {
        Fail("the file's interpreter outlived its load", left.Get());
    }
    if (zSceneNode* node = dynamic_cast<zSceneNode*>(obj))
    {
        RunFrames(node);
    }
    if (obj)
    {
        obj->Release();
    }
    return 0;
}
