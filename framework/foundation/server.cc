//------------------------------------------------------------------------------
//  server.cc
//------------------------------------------------------------------------------
#include "framework/foundation/server.h"
#include "engine/file/zzpkfileserver.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/misc/zcaptureserver.h"
#include "engine/script/zscriptserver.h"

namespace Foundation
{
// Brings the engine up and down around one application. The constructor makes the kernel server
// and publishes the single instance; Open then sets up file access, creates the engine servers and
// resource pools, and finally runs the startup script. Close runs the shutdown script and releases
// pools and servers, and must come before destruction if Open was called. An engine server that
// cannot be created leaves its slot empty, so users of the slots have to expect null.
Server* Server::Singleton = 0;

namespace
{
// Rows are indexed by EngineServer, class name first and object path second, so their order must
// match the enum. It is also the creation order in Open: the gfx row stands before the input row
// because Open wants /sys/env/hwnd to exist before it creates the input server.
const char* const EngineServers[Server::NumEngineServers][2] = {
    { "ztclserver", "/sys/servers/script" },
    { "zconserver", "/sys/servers/console" },
    { "zd3d9server", "/sys/servers/gfx" },
    { "zfogserver", "/sys/servers/fog" },
    { "zsceneserver", "/sys/servers/scene" },
    { "zvariableserver", "/sys/servers/variable" },
    { "zresourceserver", "/sys/servers/resource" },
    { "zdi8server", "/sys/servers/input" },
    { "zanimationserver", "/sys/servers/anim" },
    { "zxactsoundserver3", "/sys/servers/audio" },
    { "zparticleserver2", "/sys/servers/particle2" },
    { "zguiserver", "/sys/servers/gui" },
    { "zshadowserver2", "/sys/servers/shadow" },
    { "zcaptureserver", "/sys/servers/capture" },
    { "zdshowserver", "/sys/servers/video" },
};
} // namespace

const char* Server::EngineClassName(EngineServer which) { return EngineServers[which][0]; }
const char* Server::EnginePath(EngineServer which) { return EngineServers[which][1]; }

//------------------------------------------------------------------------------
Server::Server(const zString& vendor, const zString& app) :
    isOpen(false),
    appName(app),
    vendorName(vendor),
    scriptDirectory("home:data/scripts/"),
    kernelServer(0)
{
    // One server at a time; a new one is possible after the destructor has cleared the pointer.
    z_assert(0 == Server::Singleton);
    Singleton = this;
    // The kernel exists from here on, so objects can be placed in it before Open, which picks them
    // up by path.
    this->kernelServer = new zKernelServer;
}

//------------------------------------------------------------------------------
Server::~Server()
{
    z_assert(!this->isOpen);
    z_assert(0 != Server::Singleton);
    for (int i = 0; i < NumEngineServers; i++)
    {
        // The references are cleared while the kernel still exists, before it is deleted below.
        this->servers[i].invalidate();
    }
    delete this->kernelServer;
    this->kernelServer = 0;
    Singleton = 0;
}

//------------------------------------------------------------------------------
Server*
Server::Instance()
{
    z_assert(0 != Server::Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
zScriptServer*
Server::GetScriptServer() const
{
    // Null when the script server was skipped or already released, which is why Open and Close
    // test the result.
    return (zScriptServer*)this->servers[ScriptServer].get_unsafe();
}

//------------------------------------------------------------------------------
zRoot*
Server::GetResourcePool(int type) const
{
    // Type 0 is the pool at /res/gfx and type 1 the one at /res/gui.
    z_assert((type >= 0) && (type < NumResourcePoolTypes));
    return this->resourcePools[type].get_unsafe();
}

//------------------------------------------------------------------------------
bool
Server::Open()
{
    z_assert(this->kernelServer);
    z_assert(!this->isOpen);

    this->kernelServer->ReplaceFileServer("zzpkfileserver");
    // The cast relies on the replacement just made: the current file server has to be a
    // zZpkFileServer.
    zZpkFileServer* fs = (zZpkFileServer*)zFileServer2::Instance();
    fs->SetProjectAssigns();
    // Packages are parsed before any engine server is created, so their files are already known
    // when the servers start.
    for (int i = 0; i < this->packageFiles.Size(); i++)
    {
        fs->ParseZpkFile(this->packageFiles[i]);
    }

    for (int i = 0; i < NumEngineServers; i++)
    {
        const char* cls = EngineServers[i][0];
        const char* path = EngineServers[i][1];
        zRoot* obj = this->kernelServer->Lookup(path);
        if (0 == obj)
        {
            // A missing class is reported and skipped instead of failing Open; the application
            // runs without that server.
            if (0 == this->kernelServer->FindClass(cls))
            {
                z_printf("Foundation::Server: engine class '%s' is not built in; %s skipped\n", Core::QuotedText(cls).Get(), path);
                continue;
            }
            // the input devices attach to the window the render server opened
            if (InputServer == i && 0 == this->kernelServer->Lookup("/sys/env/hwnd"))
            {
                z_printf("Foundation::Server: no application window from a render server; %s skipped\n", path);
                continue;
            }
            obj = this->kernelServer->New(cls, path);
        }
        else
        {
            // Somebody else made this object. The extra reference balances the Release in Close,
            // so the other owner's share is untouched.
            obj->AddRef();
        }
        this->servers[i] = obj;
    }

    zString appdata;
    appdata.Format("user:%s", this->appName.Get());
    // Has to precede the capture directory below, whose path starts with this assign. An
    // application named Demo gets user:Demo, and captures go to its capture subdirectory.
    fs->SetAssign("appdata", appdata);
    if (zCaptureServer::HasInstance())
    {
        zCaptureServer::Instance()->SetBaseDirectory("appdata:capture");
    }

    this->resourcePools[0] = this->kernelServer->New("zroot", "/res/gfx");
    this->resourcePools[1] = this->kernelServer->New("zroot", "/res/gui");

    // Without a project directory, proj points to the same place as home.
    fs->SetAssign("proj", this->projectDirectory.IsValid() ? this->projectDirectory : fs->GetAssign("home"));

    // Scripts run last, when servers, pools and assigns are in place. OnStartup is called after
    // startup.tcl has been run, so that file can define it.
    zScriptServer* script = this->GetScriptServer();
    if (script)
    {
        zString result;
        zString startup = this->scriptDirectory + "startup.tcl";
        script->RunScript(startup.Get(), result);
        script->Run("OnStartup", result);
    }
    // Set only after the scripts, so the server does not yet count as open while OnStartup runs.
    this->isOpen = true;
    return true;
}

//------------------------------------------------------------------------------
void
Server::Close()
{
    z_assert(this->isOpen);
    z_assert(this->kernelServer);
    zScriptServer* script = this->GetScriptServer();
    // OnShutdown runs first, while the pools and the other servers can still be used.
    if (script)
    {
        zString result;
        script->Run("OnShutdown", result);
    }
    for (int i = 0; i < NumResourcePoolTypes; i++)
    {
        if (this->resourcePools[i].isvalid())
        {
            // Pools go before the servers, so the resources in them are released while the
            // graphics server is still there. The reference is not cleared by hand: it must turn
            // invalid through the Release, and the assertion fires if another owner keeps the pool
            // alive.
            this->resourcePools[i]->Release();
        }
        z_assert(!this->resourcePools[i].isvalid());
    }
    // This order is its own and not the table reversed: the scene server goes before the graphics
    // server, and the console and script servers come last.
    static const EngineServer releaseOrder[] = {
        CaptureServer, ShadowServer, GuiServer, ParticleServer, AudioServer, AnimServer, InputServer,
        VariableServer, SceneServer, GfxServer, FogServer, ResourceServer, ConsoleServer, ScriptServer,
    };
    for (EngineServer s : releaseOrder)
    {
        if (this->servers[s].isvalid())
        {
            // The pointer is fetched before the slot is cleared, and the slot is cleared before
            // the Release, so code running during the object's destruction finds an empty slot and
            // not a dying server.
            zRoot* obj = this->servers[s].get();
            this->servers[s].invalidate();
            obj->Release();
        }
    }
    this->isOpen = false;
}
} // namespace Foundation
