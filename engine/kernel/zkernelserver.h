#pragma once
//------------------------------------------------------------------------------
/**
    @class zKernelServer

    The heart of the engine kernel: the registry of engine classes and the
    named object tree with its root "/". Creates objects by class name at a
    path, finds them by path and keeps the current working object, the
    start of relative paths.
*/
#include "engine/kernel/zclass.h"
#include "engine/kernel/zref.h"
#include "engine/kernel/zroot.h"
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"

namespace Core
{
class CoreServer;
}
namespace IO
{
class IoServer;
}

class zTimeServer;

class zKernelServer
{
public:
    enum { MaxPathLength = 511 };

    zKernelServer();
    ~zKernelServer();
    /// the one kernel server; asserts that it exists
    static zKernelServer* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// runs a package function that registers classes
    void AddPackage(void (*package)());
    /// registers a class unless one of that name exists
    void AddModule(const char* name, zClassInitFunction initFunc, zClassCreatorFunction creatorFunc);
    /// links a class under its superclass; an unknown superclass is fatal
    void AddClass(const char* superClassName, zClass* cl);
    zClass* FindClass(const char* className) const;
    zClass* OpenClass(const char* className);
    void CloseClass(zClass* cl);
    zRoot* NewUnnamedObject(const char* className);
    /// creates or finds the object at the path; failures are fatal
    zRoot* New(const char* className, const char* path);
    /// creates or finds the object at the path; failures print and give null
    zRoot* NewNoFail(const char* className, const char* path);
    /// the object at the path, or null
    zRoot* Lookup(const char* path) const;
    /// the deepest existing object along the path and how many elements lie
    /// behind it; null for an empty or too long path
    zRoot* LookupExisting(const char* path, int& missing) const;
    /// the absolute form of a path with ".", ".." and repeated "/" resolved
    /// by name from the working object; false for ".." above the root or a
    /// result too long
    bool ResolvePath(const char* path, zString& absPath) const;
    /// the root, "/sys" and everything below it, by identity, not by name
    bool IsSystemObject(const zRoot* obj) const;
    /// whether a command renames, reorders or sets an object: the tree's
    /// own commands and the value setters of environment objects (assigns
    /// and variables)
    bool ChangesObject(zRoot* obj, zCmdProto* proto) const;
    /// number of ancestors of an object
    static int GetDepth(const zRoot* obj);
    /// loads an object script through the persist server
    zRoot* Load(const char* path);
    zRoot* LoadAs(const char* path, const char* name);

    void SetCwd(zRoot* obj);
    zRoot* GetCwd() const { return this->cwd; }
    void PushCwd(zRoot* obj);
    /// restores the working object saved by PushCwd (the root when it died)
    zRoot* PopCwd();
    /// whether the object or one of its descendants is a saved working object
    bool HoldsInCwdStack(const zRoot* obj) const;
    /// called by a dying object: the working object and the saved ones forget it
    void ForgetObject(const zRoot* obj);
    /// releases the file server and creates one of the given class
    void ReplaceFileServer(const char* className);
    /// per-frame hook
    void Trigger() {}

    zRoot* GetRoot() const { return this->root; }
    zRoot* GetFileServer() const { return this->fileServer; }
    zPersistServer* GetPersistServer() const { return this->persistServer; }
    zTimeServer* GetTimeServer() const { return this->timeServer; }
    zRoot* GetRemoteServer() const { return this->remoteServer; }
    const zHashList& GetClassList() const { return this->classList; }
    static bool IsAbsolutePath(const char* path);

private:
    zRoot* CheckCreatePath(const char* className, const char* path, bool dieOnError);
    zRoot* NewStandardObject(const char* className, const char* path);
    void OpenFoundationServers();
    void CloseFoundationServers();

    static zKernelServer* Singleton;
    Ptr<Core::CoreServer> coreServer;
    Ptr<IO::IoServer> ioServer;
    zRoot* fileServer;
    zPersistServer* persistServer;
    zTimeServer* timeServer;
    zRoot* remoteServer;
    zHashList classList;
    zRoot* root;
    zRef<zRoot> sysObject;
    zRoot* cwd;
    Util::Array<zRoot*> cwdStack;
    zRoot* memHighWaterSize;
    zRoot* memTotalSize;
    zRoot* memTotalCount;
};
