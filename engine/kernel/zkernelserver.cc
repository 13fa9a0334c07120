//------------------------------------------------------------------------------
//  zkernelserver.cc
//------------------------------------------------------------------------------
#include "engine/kernel/zkernelserver.h"
#include "foundation/core/debug.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmdproto.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/kernel/ztimeserver.h"
#include "foundation/core/coreserver.h"
#include "foundation/io/ioserver.h"
#include <cstring>

// Set by the constructor and cleared at the end of the destructor, so one kernel can follow
// another but two can't exist at once.
zKernelServer* zKernelServer::Singleton = 0;

namespace
{
// A path split into its elements in a buffer of its own.
struct PathElements
{
    // One byte more than the longest path, for the terminating zero. The entries of elements point
    // into this buffer, so they are valid only as long as this object, and a copy of it would
    // still point into the original.
    char buf[zKernelServer::MaxPathLength + 1];
    // The worst case is one-letter names with single slashes: n names need 2n - 1 characters, so
    // 511 characters hold at most 256 names, and 511 / 2 + 1 is 256.
    char* elements[zKernelServer::MaxPathLength / 2 + 1];
    // Split counts on from here without resetting it, so split only one path per object.
    int num = 0;

    // false when the path is too long to be split without cutting it
    bool Split(const char* path)
    {
        size_t len = strlen(path);
        // A long path is refused, not cut, because a shortened path could name a different object.
        if (len > zKernelServer::MaxPathLength)
        {
            return false;
        }
        memcpy(this->buf, path, len + 1);
        char* save = 0;
        // strtok_r writes zeros into the text, hence the copy. It also skips runs of slashes:
        // "//a///b/" gives "a" and "b", while "" and "/" give no elements. The leading slash is
        // lost, so callers test the original path with IsAbsolutePath.
        for (char* e = strtok_r(this->buf, "/", &save); e; e = strtok_r(0, "/", &save))
        {
            this->elements[this->num++] = e;
        }
        return true;
    }
};
} // namespace

//------------------------------------------------------------------------------
zKernelServer::zKernelServer() :
    fileServer(0),
    persistServer(0),
    timeServer(0),
    remoteServer(0),
    classList(64),
    root(0),
    cwd(0),
    cwdStack(0, 8),
    memHighWaterSize(0),
    memTotalSize(0),
    memTotalCount(0)
{
    z_assert(0 == Singleton);
    // Set before any package runs or object is made, so that their code can already use
    // Instance().
    Singleton = this;
    this->OpenFoundationServers();

    // Must come before the first object is created, since objects are made by looking up their
    // class by name.
    this->AddPackage(zClassPackage);

    // The root can't be made with New, which needs an existing object to start its walk from. It
    // is therefore created bare and named by hand.
    this->root = this->NewUnnamedObject("zroot");
    z_assert(this->root);
    this->root->SetName("/");
    // From here on the working object is not null; relative paths start their walk there without a
    // check.
    this->cwd = this->root;
    this->sysObject = this->New("zroot", "/sys");

    // standard objects; those whose class is not linked in are left out
    this->fileServer = this->NewStandardObject("zfileserver2", "/sys/servers/file2");
    // The cast relies on the class registered under this name really creating a zPersistServer;
    // the same holds for the time server below. Null means the class isn't registered.
    this->persistServer = (zPersistServer*)this->NewStandardObject("zpersistserver", "/sys/servers/persist");
    this->remoteServer = this->NewStandardObject("zremoteserver", "/sys/servers/remote");
    this->timeServer = (zTimeServer*)this->NewStandardObject("ztimeserver", "/sys/servers/time");
    this->memHighWaterSize = this->NewStandardObject("zenv", "/sys/var/mem_highwatersize");
    this->memTotalSize = this->NewStandardObject("zenv", "/sys/var/mem_totalsize");
    this->memTotalCount = this->NewStandardObject("zenv", "/sys/var/mem_totalcount");
}

//------------------------------------------------------------------------------
zKernelServer::~zKernelServer()
{
    // Addresses of the fields, so that the loop can both release each server and null its pointer.
    // Servers left out by the constructor are null and skipped.
    zRoot** servers[] = { (zRoot**)&this->timeServer, (zRoot**)&this->persistServer, &this->fileServer, &this->remoteServer };
    for (zRoot** s : servers)
    {
        if (*s)
        {
            (*s)->Release();
            *s = 0;
        }
    }
    // Only the pointers are cleared; unlike the servers above, these objects are not released one
    // by one.
    this->memHighWaterSize = this->memTotalSize = this->memTotalCount = 0;
    this->sysObject.invalidate();
    // The tree has to go before the classes, because the loop below deletes only classes whose
    // reference count is zero.
    this->root->Release();
    this->root = 0;
    // Cleared after the root's release, not before: while objects die, ForgetObject may set the
    // working object back to the root.
    this->cwd = 0;

    // subclasses go before their superclasses
    bool freed = true;
    // Deleting one class can bring another's count to zero, so the list is walked again until it
    // is empty. A pass that frees nothing ends the loop, so classes still in use can't keep it
    // running forever.
    while (!this->classList.IsEmpty() && freed)
    {
        freed = false;
        zClass* cl = (zClass*)this->classList.GetHead();
        while (cl)
        {
            // Read before the class may be deleted, as its list links go with it.
            zClass* next = cl->GetSucc();
            if (0 == cl->GetRefCount())
            {
                cl->Remove();
                delete cl;
                freed = true;
            }
            cl = next;
        }
    }
    if (!this->classList.IsEmpty())
    {
        z_printf("~zKernelServer(): ref_count error cleaning up class list!\n");
        z_printf("Offending classes:\n");
        // The culprits are listed before z_error is called, so that the log names them.
        for (zClass* cl = (zClass*)this->classList.GetHead(); cl; cl = cl->GetSucc())
        {
            z_printf("%s: refcount %d\n", cl->GetName(), cl->GetRefCount());
        }
        z_error("zKernelServer: Refcount errors occured during cleanup, check log for details!\n");
    }

    // Comes after all objects and classes are destroyed, so that their cleanup can still use the
    // foundation, for instance to print.
    this->CloseFoundationServers();
    zRoot::kernelServer = 0;
    Singleton = 0;
}

//------------------------------------------------------------------------------
/**
    The foundation's core server (which owns the console) and the main
    thread's I/O server. A thread that already has them keeps its own and
    the kernel leaves them alone.
*/
void
zKernelServer::OpenFoundationServers()
{
    if (!Core::CoreServer::HasInstance())
    {
        // Stays null when the thread already had a core server; CloseFoundationServers takes that
        // as the sign that it isn't the kernel's to close.
        this->coreServer = Core::CoreServer::Create();
        this->coreServer->Open();
    }
    if (!IO::IoServer::HasInstance())
    {
        this->ioServer = IO::IoServer::Create();
    }
}

//------------------------------------------------------------------------------
void
zKernelServer::CloseFoundationServers()
{
    // Let go in reverse order of opening. Assigning null does nothing when the kernel created no
    // I/O server.
    this->ioServer = 0;
    if (this->coreServer.isvalid())
    {
        this->coreServer->Close();
        this->coreServer = 0;
    }
}

//------------------------------------------------------------------------------
zKernelServer*
zKernelServer::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
void
zKernelServer::AddPackage(void (*package)())
{
    z_assert(package);
    package();
}

//------------------------------------------------------------------------------
void
zKernelServer::AddModule(const char* name, zClassInitFunction initFunc, zClassCreatorFunction creatorFunc)
{
    z_assert(name && initFunc && creatorFunc);
    // The first registration of a name wins and a repeated one is silently ignored, so a package
    // may be added twice.
    if (this->FindClass(name))
    {
        return;
    }
    zClass* cl = new zClass(name, this, initFunc, creatorFunc);
    // The list owns the class from here on; the destructor deletes it.
    this->classList.AddTail(cl);
}

//------------------------------------------------------------------------------
void
zKernelServer::AddClass(const char* superClassName, zClass* cl)
{
    z_assert(superClassName);
    z_assert(cl);
    // The superclass must have been registered with AddModule before its subclasses are linked.
    zClass* superClass = this->FindClass(superClassName);
    if (0 == superClass)
    {
        z_error("zKernelServer::AddClass(): Could not open super class '%s'\n", Core::QuotedText(superClassName).Get());
    }
    superClass->AddSubClass(cl);
}

//------------------------------------------------------------------------------
zClass*
zKernelServer::FindClass(const char* className) const
{
    z_assert(className);
    // The cast holds because AddModule is the one place that adds to this list, and it adds zClass
    // nodes.
    return (zClass*)this->classList.Find(className);
}

//------------------------------------------------------------------------------
zClass*
zKernelServer::OpenClass(const char* className)
{
    zClass* cl = this->FindClass(className);
    if (cl)
    {
        // Each successful OpenClass needs one CloseClass. A reference left over keeps the class
        // from being deleted at shutdown and has it reported there. An unknown name gives null and
        // takes no reference.
        cl->AddRef();
    }
    return cl;
}

//------------------------------------------------------------------------------
void
zKernelServer::CloseClass(zClass* cl)
{
    z_assert(cl);
    cl->RemRef();
}

//------------------------------------------------------------------------------
zRoot*
zKernelServer::NewUnnamedObject(const char* className)
{
    z_assert(className);
    zClass* cl = this->FindClass(className);
    // The new object has neither name nor parent; the caller sets both. An unknown class gives
    // null.
    return cl ? cl->NewObject() : 0;
}

//------------------------------------------------------------------------------
/**
    Finds or creates the object at a path, creating missing parents as
    "zroot" objects on the way.
*/
zRoot*
zKernelServer::CheckCreatePath(const char* className, const char* path, bool dieOnError)
{
    // With "/sys" in place, creating a "zenv" at "/sys/var/x" finds "sys", makes "var" as a
    // "zroot" and then "x" as a "zenv". The same call again finds all three and creates nothing.
    PathElements pe;
    if (!pe.Split(path))
    {
        if (dieOnError)
        {
            z_error("zKernelServer: path too long for new object of class '%s': '%s'\n", Core::QuotedText(className).Get(),
                    Core::QuotedText(path).Get());
        }
        z_printf("zKernelServer: path too long for new object of class '%s': '%s'\n", Core::QuotedText(className).Get(),
                 Core::QuotedText(path).Get());
        return 0;
    }
    // Paths such as "" or "/" end here, so the root itself can't be obtained this way.
    if (0 == pe.num)
    {
        if (dieOnError)
        {
            z_error("zKernelServer: Empty name for new object of class '%s'!\n", Core::QuotedText(className).Get());
        }
        z_printf("zKernelServer: Empty name for new object of class '%s'!\n", Core::QuotedText(className).Get());
        return 0;
    }
    zRoot* parent = IsAbsolutePath(path) ? this->root : this->cwd;
    for (int i = 0; i < pe.num; i++)
    {
        const char* e = pe.elements[i];
        bool last = (i == pe.num - 1);
        zRoot* child = parent->Find(e);
        if (child)
        {
            // If this was the last element, the existing object is what gets returned, whatever
            // its class; className is not compared.
            parent = child;
            continue;
        }
        // "." and ".." name no new object
        bool special = (0 == strcmp(e, ".")) || (0 == strcmp(e, ".."));
        child = special ? 0 : this->NewUnnamedObject(last ? className : "zroot");
        if (0 == child)
        {
            if (last)
            {
                if (dieOnError)
                {
                    z_error("zKernelServer: Couldn't create object '%s' of class '%s'.\n", Core::QuotedText(path).Get(), Core::QuotedText(className).Get());
                }
                z_printf("zKernelServer: Couldn't create object '%s' of class '%s'.\n", Core::QuotedText(path).Get(),
                         Core::QuotedText(className).Get());
            }
            else
            {
                if (dieOnError)
                {
                    z_error("zKernelServer: Couldn't create object '%s' in path '%s'.\n", Core::QuotedText(e).Get(), Core::QuotedText(path).Get());
                }
                z_printf("zKernelServer: Couldn't create object '%s' in path '%s'.\n", Core::QuotedText(e).Get(),
                         Core::QuotedText(path).Get());
            }
            // Parents created in earlier rounds stay in the tree: if the class of "/a/b/c" is
            // unknown, "/a" and "/a/b" exist afterwards.
            return 0;
        }
        // Name and parent are set before Initialize, so that it runs on an object that already has
        // its place in the tree.
        child->SetName(e);
        parent->AddTail(child);
        child->Initialize();
        parent = child;
    }
    return parent;
}

//------------------------------------------------------------------------------
zRoot*
zKernelServer::New(const char* className, const char* path)
{
    z_assert(className && path);
    zRoot* o = this->CheckCreatePath(className, path, true);
    z_assert(o);
    return o;
}

//------------------------------------------------------------------------------
zRoot*
zKernelServer::NewNoFail(const char* className, const char* path)
{
    z_assert(className && path);
    zRoot* o = this->CheckCreatePath(className, path, false);
    if (0 == o)
    {
        z_printf("zKernelServer: Couldn't create object of class '%s'.\n", Core::QuotedText(className).Get());
    }
    return o;
}

//------------------------------------------------------------------------------
zRoot*
zKernelServer::NewStandardObject(const char* className, const char* path)
{
    // Only a missing class is tolerated. If the class is registered, any failure to create the
    // object is fatal through New.
    return this->FindClass(className) ? this->New(className, path) : 0;
}

//------------------------------------------------------------------------------
zRoot*
zKernelServer::Lookup(const char* path) const
{
    z_assert(path);
    if (0 == path[0])
    {
        return 0;
    }
    PathElements pe;
    if (!pe.Split(path))
    {
        z_printf("zKernelServer::Lookup(): path too long: '%s'\n", Core::QuotedText(path).Get());
        return 0;
    }
    // A path of slashes alone has no elements, so the loop doesn't run and the root is returned.
    zRoot* cur = IsAbsolutePath(path) ? this->root : this->cwd;
    for (int i = 0; cur && (i < pe.num); i++)
    {
        cur = cur->Find(pe.elements[i]);
    }
    return cur;
}

//------------------------------------------------------------------------------
zRoot*
zKernelServer::LookupExisting(const char* path, int& missing) const
{
    z_assert(path);
    // Set before the early return, so the caller never reads an uninitialized count.
    missing = 0;
    PathElements pe;
    if ((0 == path[0]) || !pe.Split(path))
    {
        return 0;
    }
    zRoot* cur = IsAbsolutePath(path) ? this->root : this->cwd;
    for (int i = 0; i < pe.num; i++)
    {
        zRoot* next = cur->Find(pe.elements[i]);
        if (0 == next)
        {
            // The failing element counts as missing too. For "/a/b/c" with only "/a" present, Find
            // fails at i = 1, so missing is 3 - 1 = 2 and "/a" is returned. A path found whole
            // leaves 0.
            missing = pe.num - i;
            break;
        }
        cur = next;
    }
    return cur;
}

//------------------------------------------------------------------------------
bool
zKernelServer::ResolvePath(const char* path, zString& absPath) const
{
    z_assert(path);
    zString full;
    if (!IsAbsolutePath(path))
    {
        full = this->cwd->GetFullName();
        // A doubled slash at the joint does no harm, since Split skips empty elements.
        full.Append("/");
    }
    full.Append(path);
    PathElements pe;
    // The length limit applies to the joined path, before any ".." shortens it.
    if (!pe.Split(full.Get()))
    {
        return false;
    }
    // Counts the elements kept so far, compacted to the front of the same array. It never exceeds
    // i, so no element is overwritten before it is read. "/a/./b/../c" keeps "a", skips ".", adds
    // "b", drops it at ".." and stores "c" in its slot, giving "/a/c".
    int num = 0;
    for (int i = 0; i < pe.num; i++)
    {
        const char* e = pe.elements[i];
        if (0 == strcmp(e, "."))
        {
            continue;
        }
        if (0 == strcmp(e, ".."))
        {
            if (0 == num)
            {
                return false;
            }
            num--;
            continue;
        }
        pe.elements[num++] = pe.elements[i];
    }
    // Touched only now: a path refused above leaves the caller's string unchanged, and path may
    // even point into that string, since its text was copied at the start.
    absPath.Clear();
    for (int i = 0; i < num; i++)
    {
        absPath.Append("/");
        absPath.Append(pe.elements[i]);
    }
    // All elements cancelled out, as in "/a/..", and the loop wrote nothing.
    if (0 == num)
    {
        absPath = "/";
    }
    return absPath.Length() <= MaxPathLength;
}

//------------------------------------------------------------------------------
bool
zKernelServer::IsSystemObject(const zRoot* obj) const
{
    // Tested on its own because the walk below only looks for "/sys", which is not an ancestor of
    // the root.
    if (obj == this->root)
    {
        return true;
    }
    // If the reference yields null, the loop doesn't run and the root alone counts as a system
    // object.
    const zRoot* sys = this->sysObject.get_unsafe();
    for (const zRoot* r = obj; r && sys; r = r->GetParent())
    {
        if (r == sys)
        {
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
bool
zKernelServer::ChangesObject(zRoot* obj, zCmdProto* proto) const
{
    const char* name = proto->GetName();
    // These two count as changes on an object of any class.
    if ((0 == strcmp(name, "setname")) || (0 == strcmp(name, "sort")))
    {
        return true;
    }
    zClass* envClass = this->FindClass("zenv");
    // A command without output arguments is taken for a setter: one that takes a value and returns
    // nothing counts, one that returns a value doesn't. Without a registered "zenv" class no
    // object can match.
    return envClass && obj->IsA(envClass) && (0 == proto->GetNumOutArgs());
}

//------------------------------------------------------------------------------
int
zKernelServer::GetDepth(const zRoot* obj)
{
    int depth = 0;
    // The object itself isn't counted: the root and null give 0, "/sys/servers/time" gives 3.
    for (const zRoot* r = obj ? obj->GetParent() : 0; r; r = r->GetParent())
    {
        depth++;
    }
    return depth;
}

//------------------------------------------------------------------------------
zRoot*
zKernelServer::Load(const char* path)
{
    z_assert(path);
    // The constructor leaves this server out when its class isn't registered, so loading requires
    // that class.
    z_assert(this->persistServer);
    return this->persistServer->LoadObject(path, "");
}

//------------------------------------------------------------------------------
zRoot*
zKernelServer::LoadAs(const char* path, const char* name)
{
    z_assert(path && name);
    z_assert(this->persistServer);
    return this->persistServer->LoadObject(path, name);
}

//------------------------------------------------------------------------------
void
zKernelServer::SetCwd(zRoot* obj)
{
    // Null stands for the root, which ForgetObject and the null entries of the stack rely on.
    this->cwd = obj ? obj : this->root;
}

//------------------------------------------------------------------------------
void
zKernelServer::PushCwd(zRoot* obj)
{
    // The stack holds plain pointers and takes no references; ForgetObject clears those whose
    // objects die.
    this->cwdStack.Append(this->cwd);
    this->SetCwd(obj);
}

//------------------------------------------------------------------------------
zRoot*
zKernelServer::PopCwd()
{
    zRoot* prev = this->cwd;
    // The stack must not be empty, so each PopCwd needs an earlier PushCwd. What is returned is
    // the working object being left, not the one restored.
    this->SetCwd(this->cwdStack.Back());
    this->cwdStack.EraseIndex(this->cwdStack.Size() - 1);
    return prev;
}

//------------------------------------------------------------------------------
bool
zKernelServer::HoldsInCwdStack(const zRoot* obj) const
{
    for (IndexT i = 0; i < this->cwdStack.Size(); i++)
    {
        // Walks up from each saved object, so a match means obj is that object or one of its
        // ancestors. Null entries are skipped, and the current working object isn't considered.
        for (const zRoot* r = this->cwdStack[i]; r; r = r->GetParent())
        {
            if (r == obj)
            {
                return true;
            }
        }
    }
    return false;
}

//------------------------------------------------------------------------------
void
zKernelServer::ForgetObject(const zRoot* obj)
{
    if (this->cwd == obj)
    {
        this->SetCwd(0);
    }
    // a null entry pops as the root
    for (IndexT i = 0; i < this->cwdStack.Size(); i++)
    {
        // The entry is nulled, not erased, so that pushes and pops still pair up. The whole stack
        // is searched because one object may have been pushed several times.
        if (this->cwdStack[i] == obj)
        {
            this->cwdStack[i] = 0;
        }
    }
}

//------------------------------------------------------------------------------
void
zKernelServer::ReplaceFileServer(const char* className)
{
    z_assert(className);
    z_assert(this->fileServer);
    // The old server has to leave its path first, since New returns an object it finds there
    // instead of creating one.
    this->fileServer->Release();
    this->fileServer = this->New(className, "/sys/servers/file2");
}

//------------------------------------------------------------------------------
bool
zKernelServer::IsAbsolutePath(const char* path)
{
    z_assert(path);
    // An empty path reads its terminating zero here and counts as relative.
    return '/' == path[0];
}
