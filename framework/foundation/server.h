#pragma once
//------------------------------------------------------------------------------
/**
    @class Foundation::Server

    Boots the engine under the framework: owns the kernel server, puts the
    package file server in place, creates the engine servers by kernel
    class name at their fixed paths, sets the "appdata" and "proj" assigns
    and runs "startup.tcl" with its procedure OnStartup; Close runs
    OnShutdown and releases the servers. An engine class that is not built
    into this program is skipped with one message. A singleton, owned by
    the application.
*/
#include "engine/kernel/zref.h"
#include "engine/util/zstring.h"
#include "foundation/util/array.h"

class zKernelServer;
class zRoot;
class zScriptServer;

namespace Foundation
{
class Server
{
public:
    /// the engine servers in the order Open creates them
    enum EngineServer
    {
        ScriptServer, ConsoleServer, GfxServer, FogServer, SceneServer, VariableServer, ResourceServer,
        InputServer, AnimServer, AudioServer, ParticleServer, GuiServer, ShadowServer, CaptureServer,
        VideoServer, NumEngineServers
    };

    /// the object pools under "/res" that framework resources live in
    enum ResourcePoolType
    {
        GraphicsPool = 0,   // "/res/gfx"
        GuiPool = 1,        // "/res/gui"
        NumResourcePoolTypes
    };

    Server(const zString& vendorName, const zString& appName);
    ~Server();
    /// the server; asserts that it exists
    static Server* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    bool Open();
    void Close();
    bool IsOpen() const { return this->isOpen; }

    /// the "proj" assign's value; empty keeps "home"
    void SetProjectDirectory(const zString& dir) { this->projectDirectory = dir; }
    const zString& GetProjectDirectory() const { return this->projectDirectory; }
    /// folder of "startup.tcl", "home:data/scripts/" by default
    void SetScriptDirectory(const zString& dir) { this->scriptDirectory = dir; }
    const zString& GetScriptDirectory() const { return this->scriptDirectory; }
    const zString& GetAppName() const { return this->appName; }
    const zString& GetVendorName() const { return this->vendorName; }
    /// package archives mounted by Open, in order
    void AddPackageFile(const zString& file) { this->packageFiles.Append(file); }

    /// an engine server, or null when its class is not built in
    zRoot* GetEngineServer(EngineServer which) const { return this->servers[which].get_unsafe(); }
    /// the engine's script server
    zScriptServer* GetScriptServer() const;
    /// a resource pool object; null before Open
    zRoot* GetResourcePool(int type) const;
    /// kernel class name and object path of an engine server
    static const char* EngineClassName(EngineServer which);
    static const char* EnginePath(EngineServer which);

private:
    static Server* Singleton;
    bool isOpen;
    zString projectDirectory;
    zString appName;
    zString vendorName;
    zString scriptDirectory;
    Util::Array<zString> packageFiles;
    zKernelServer* kernelServer;
    zRef<zRoot> servers[NumEngineServers];
    zRef<zRoot> resourcePools[NumResourcePoolTypes];
};
} // namespace Foundation
