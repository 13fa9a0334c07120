//------------------------------------------------------------------------------
//  zpersistserver.cc
//------------------------------------------------------------------------------
#include "engine/kernel/zpersistserver.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zcmdproto.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/script/zscriptserver.h"
#include "foundation/core/debug.h"
#include "platform/system/sysinfo.h"
#include "platform/window/window.h"
#include <chrono>
#include <cstring>
#include <optional>

//------------------------------------------------------------------------------
zPersistServer::zPersistServer() :
    saver("/sys/servers/script"),
    file(0),
    objectStack(0, 16),
    saveMode(SaveModeFile),
    cloneTarget(0),
    origCwd(0),
    loading(false),
    scriptTimeLimitMs(DefaultScriptTimeLimit),
    loadMemory(0),
    loadHeapAtStart(0),
    loadHeapGrowth(0),
    loadMemoryLimit(DefaultLoadMemoryLimit),
    overLoadMemoryLimit(false),
    lastLoadObject(0),
    loadStartNs(0),
    resumeDepth(0),
    resumedHeapAtStart(0),
    resumedStartNs(0),
    resumedChecks(0),
    nextQuitCheckNs(0),
    resumedStop(NotStopped)
{
}

namespace
{
// Time in nanoseconds on a clock that never runs backwards, so setting the system time can't
// stretch or cut a load's time limit. Only differences between two calls mean anything.
int64_t
SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

// The two reasons MayCreate hands out through its why argument; Refuse prints them, and falls back
// to OutsideLoad when given none.
const char* const zPersistServer::OutsideLoad = "a data file addresses only what it loads";
const char* const zPersistServer::NoDataClass = "a data file makes only data objects";

//------------------------------------------------------------------------------
zPersistServer::~zPersistServer()
{
    // A file still open here means a BeginObject in file mode was never matched by its EndObject.
    z_assert(0 == this->file);
}

//------------------------------------------------------------------------------
/**
    The main script server when its class has the name, else this server's
    child of that name, created on first use. Null when the class is no
    script server.
*/
zScriptServer*
zPersistServer::FindOrCreateScriptServer(const char* className)
{
    zKernelServer* ks = zKernelServer::Instance();
    zRoot* main = ks->Lookup("/sys/servers/script");
    if (main && (0 == strcmp(main->GetClass()->GetName(), className)))
    {
        return (zScriptServer*)main;
    }
    zRoot* child = this->Find(className);
    if (0 == child)
    {
        zClass* cl = ks->FindClass(className);
        // Checked before anything is made, since the name may come from a file's header: an
        // unknown class or one of another kind must not be instantiated.
        if ((0 == cl) || !cl->IsA("zscriptserver"))
        {
            z_printf("zPersistServer: '%s' is no script server class!\n", Core::QuotedText(className).Get());
            return 0;
        }
        // The new object gets a relative name, so this server has to be the current directory for
        // it to become a child that the Find above meets next time.
        ks->PushCwd(this);
        child = ks->NewNoFail(className, className);
        ks->PopCwd();
    }
    // Find goes by name alone, so a child of another kind may hold the name; the cast below is
    // only valid after this check.
    if (child && !child->GetClass()->IsA("zscriptserver"))
    {
        z_printf("zPersistServer: '%s' is no script server!\n", Core::QuotedText(child->GetFullName().Get()).Get());
        return 0;
    }
    return (zScriptServer*)child;
}

//------------------------------------------------------------------------------
void
zPersistServer::SetSaverClass(const zString& saverClass)
{
    z_assert(!saverClass.IsEmpty());
    zScriptServer* s = this->FindOrCreateScriptServer(saverClass.Get());
    // When the class is refused the previous saver stays in use.
    if (s)
    {
        this->saver.set((const char*)0);
        this->saver = s;
    }
}

//------------------------------------------------------------------------------
zString
zPersistServer::GetSaverClass()
{
    return zString(this->saver->GetClass()->GetName());
}

//------------------------------------------------------------------------------
zScriptServer*
zPersistServer::GetLoader(const char* parserClass)
{
    z_assert(parserClass);
    return this->FindOrCreateScriptServer(parserClass);
}

//------------------------------------------------------------------------------
bool
zPersistServer::BeginObject(zRoot* obj, const char* name)
{
    // saveMode must not change between a BeginObject and its EndObject: both modes share
    // objectStack, but file mode keeps the saved objects there and clone mode the previous current
    // directories.
    switch (this->saveMode)
    {
        case SaveModeFile: return this->BeginObjectSave(obj, name);
        case SaveModeClone: return this->BeginObjectClone(obj, name);
        default: return false;
    }
}

//------------------------------------------------------------------------------
bool
zPersistServer::EndObject()
{
    switch (this->saveMode)
    {
        case SaveModeFile: return this->EndObjectSave();
        case SaveModeClone: return this->EndObjectClone();
        default: return false;
    }
}

//------------------------------------------------------------------------------
bool
zPersistServer::BeginObjectSave(zRoot* obj, const char* name)
{
    z_assert(obj && name);
    // An empty stack marks the outermost object, which opens the file under the given name. For
    // nested objects the name is not used; they go into the open file with the stack's top as
    // their owner.
    if (this->objectStack.IsEmpty())
    {
        z_assert(0 == this->file);
        this->file = this->saver->WriteBegin(name, obj);
        if (0 == this->file)
        {
            z_printf("zPersistServer: could not open file '%s' for writing!\n", Core::QuotedText(name).Get());
            return false;
        }
    }
    else
    {
        z_assert(this->file);
        if (!this->saver->WriteBeginNewObject(this->file, obj, this->objectStack.Back()))
        {
            return false;
        }
    }
    // Pushed only on success, so a failed begin must not be followed by EndObject.
    this->objectStack.Append(obj);
    return true;
}

//------------------------------------------------------------------------------
bool
zPersistServer::EndObjectSave()
{
    z_assert(!this->objectStack.IsEmpty());
    zRoot* obj = this->objectStack.Back();
    // Popped first, so that Back() below is the owner. With b nested in a, ending b writes it as
    // part of a and ending a leaves the stack empty, which closes the file.
    this->objectStack.EraseIndex(this->objectStack.Size() - 1);
    z_assert(obj);
    if (this->objectStack.IsEmpty())
    {
        this->saver->WriteEnd(this->file);
        this->file = 0;
    }
    else
    {
        this->saver->WriteEndObject(this->file, obj, this->objectStack.Back());
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zPersistServer::BeginObjectClone(zRoot* obj, const char* name)
{
    zKernelServer* ks = zKernelServer::Instance();
    // Clone mode writes nothing: it makes a second object of the same class, and PutCmd then plays
    // the saved commands straight into it.
    this->cloneTarget = ks->New(obj->GetClass()->GetName(), name);
    if (0 == this->cloneTarget)
    {
        return false;
    }
    z_assert(this->cloneTarget->GetRefCount() == 1);
    if (this->objectStack.IsEmpty())
    {
        // Remembered from the outermost begin only, so that EndObjectClone can tell the return to
        // the caller's directory from the return to an enclosing clone.
        this->origCwd = ks->GetCwd();
    }
    // The directory to come back to is pushed, not the clone. Starting in x, cloning a with a
    // child b pushes x and then a, and the current directory ends up as b.
    this->objectStack.Append(ks->GetCwd());
    ks->SetCwd(this->cloneTarget);
    return true;
}

//------------------------------------------------------------------------------
bool
zPersistServer::EndObjectClone()
{
    z_assert(!this->objectStack.IsEmpty());
    zRoot* obj = this->objectStack.Back();
    this->objectStack.EraseIndex(this->objectStack.Size() - 1);
    // Ending a nested clone makes the enclosing one the target again, as later commands belong to
    // it. At the outermost end obj is the caller's directory, so cloneTarget stays on the finished
    // top clone.
    if (obj != this->origCwd)
    {
        this->cloneTarget = obj;
    }
    zKernelServer::Instance()->SetCwd(obj);
    return true;
}

//------------------------------------------------------------------------------
zCmd*
zPersistServer::GetCmd(zRoot* obj, uint32_t id)
{
    z_assert(obj);
    zCmdProto* proto = obj->GetClass()->FindCmdById(id);
    if (0 == proto)
    {
        char idStr[5];
        for (int i = 0; i < 4; i++)
        {
            // The id holds four characters, lowest byte first: 0x44434241 reads as "ABCD".
            idStr[i] = (char)((id >> (8 * i)) & 0xff);
        }
        idStr[4] = 0;
        z_error("zPersistServer::GetCmd(): unknown command '%s' for object '%s' of class %s\n",
                Core::QuotedText(idStr).Get(), Core::QuotedText(obj->GetFullName().Get()).Get(), obj->GetClass()->GetName());
    }
    // The command comes from its prototype and goes back there in PutCmd, so each GetCmd needs a
    // matching PutCmd.
    return proto->NewCmd();
}

//------------------------------------------------------------------------------
bool
zPersistServer::PutCmd(zCmd* cmd)
{
    z_assert(cmd);
    bool result;
    if (SaveModeClone == this->saveMode)
    {
        z_assert(this->cloneTarget);
        result = this->cloneTarget->Dispatch(cmd);
    }
    else
    {
        z_assert(this->file);
        result = this->saver->WriteCmd(this->file, cmd);
    }
    // Given back in both modes and also when the write or dispatch failed; the caller must not
    // touch cmd afterwards.
    cmd->GetProto()->RelCmd(cmd);
    return result;
}

//------------------------------------------------------------------------------
namespace
{
// the text after marker up to the next '$'; false when either is missing
bool
HeaderField(const char* text, const char* marker, zString& out)
{
    // For the marker "$class:" the text "$class:zroot$" yields "zroot". Two '$' in a row yield an
    // empty text and still true, so LoadObject tests for empty fields itself.
    const char* p = strstr(text, marker);
    if (0 == p)
    {
        return false;
    }
    p += strlen(marker);
    const char* end = strchr(p, '$');
    if (0 == end)
    {
        return false;
    }
    out.Set(p, (int)(end - p));
    return true;
}
} // namespace

//------------------------------------------------------------------------------
zRoot*
zPersistServer::LoadObject(const char* fileName, const char* objName)
{
    z_assert(fileName && objName);
    zKernelServer* ks = zKernelServer::Instance();
    zString actualObjName(objName);
    if (actualObjName.IsEmpty())
    {
        // An empty objName means the object is named after the file, without directory and
        // extension.
        actualObjName = zString(fileName).ExtractFileName();
        actualObjName.StripExtension();
        if (actualObjName.IsEmpty())
        {
            z_printf("zPersistServer: no object name for file '%s'\n", Core::QuotedText(fileName).Get());
            return 0;
        }
    }
    // a name a file took (an object script may rename its own object) is
    // no reason to end the program
    if (zRoot* existing = ks->Lookup(actualObjName.Get()))
    {
        z_printf("zPersistServer: trying to overwrite existing object '%s'!\n", Core::QuotedText(existing->GetFullName().Get()).Get());
        return 0;
    }

    // the header: the first bytes with zeros read as blanks
    zFile* f = zFileServer2::Instance()->NewFileObject();
    if (!f->Open(fileName, "r"))
    {
        f->Release();
        return 0;
    }
    // One byte more than is read, for the terminator that the string search needs.
    char buf[HeaderScanSize + 1];
    int num = f->Read(buf, HeaderScanSize);
    f->Close();
    f->Release();
    for (int i = 0; i < num; i++)
    {
        if (0 == buf[i])
        {
            // A zero byte would end the strstr search early and hide a field that stands behind
            // binary data.
            buf[i] = ' ';
        }
    }
    buf[num] = 0;
    zString parserClass, objClass;
    if (!HeaderField(buf, "$parser:", parserClass) || !HeaderField(buf, "$class:", objClass) ||
        parserClass.IsEmpty() || objClass.IsEmpty())
    {
        z_printf("%s is not a Zephra2 z2 file!\n", Core::QuotedText(fileName).Get());
        return 0;
    }
    // The class is asked for before the loader and the object are made, so a refused file leaves
    // neither behind.
    if (!this->MayMake(objClass.Get()))
    {
        z_printf("*** %s: refused '$class:%s$': %s\n", Core::QuotedText(fileName).Get(), Core::QuotedText(objClass.Get()).Get(), NoDataClass);
        return 0;
    }
    zScriptServer* loader = this->GetLoader(parserClass.Get());
    if (0 == loader)
    {
        return 0;
    }
    // From here on each failing path has to release the object, if it still exists.
    zRoot* obj = ks->NewNoFail(objClass.Get(), actualObjName.Get());
    if (0 == obj)
    {
        return 0;
    }

    // a failing script is reported, never fatal: the file is data
    zRef<zRoot> objRef(obj);
    // Read before loading is set below. A script can load further files; those nested loads run on
    // the budget, clock and message quota of the outermost one and must not reset them.
    const bool outermost = !this->loading;
    std::optional<Core::MessageQuota> quota;
    if (outermost)
    {
        this->loadMemory = 0;
        this->loadHeapGrowth = 0;
        // The baseline for ChargeHeap, and for ResumeLoad when it continues this load.
        this->loadHeapAtStart = Platform::HeapBytesInUse();
        this->overLoadMemoryLimit = false;
        this->lastLoadObject = 0;
        this->lastLoadFile = fileName;
        this->loadStartNs = SteadyNs();
        quota.emplace(MaxLoadMessages);
    }
    // Saved and put back, since the loader is shared: a nested load through the same one finds
    // false here and leaves it false for the outer script.
    bool failOnError = loader->GetFailOnError();
    loader->SetFailOnError(false);
    ks->PushCwd(obj);
    // The outer load's state is kept in locals, so nested loads unwind like a stack: after the
    // inner file is done, the May... checks and Refuse work with the outer object and file again.
    const bool outerLoading = this->loading;
    zRef<zRoot> outerScope(this->loadScope.get_unsafe());
    const zString outerFile = this->loadFile;
    this->loading = true;
    this->loadScope = obj;
    this->loadFile = fileName;
    zString result;
    // The object itself is charged first; if that already passes the limit the script isn't run at
    // all.
    bool ok = this->ChargeObject(objClass.Get()) && loader->RunObjectScript(fileName, result);
    this->loading = outerLoading;
    this->loadScope = outerScope.get_unsafe();
    this->loadFile = outerFile;
    ks->PopCwd();
    loader->SetFailOnError(failOnError);
    if (outermost)
    {
        // The count must be read before reset() destroys the quota.
        const int passed = quota->Passed();
        quota.reset();
        if (passed > 0)
        {
            z_printf("*** %s: %d more messages passed over\n", Core::QuotedText(fileName).Get(), passed);
        }
        if (this->overLoadMemoryLimit)
        {
            z_printf("*** %s: refused: its script made it keep more than %lld bytes\n",
                     Core::QuotedText(fileName).Get(), (long long)this->loadMemoryLimit);
        }
    }
    // Tested before ok, because a script may end well although a charge was turned down. The flag
    // is cleared only when an outermost load starts, so a nested load that passes the limit makes
    // its enclosing loads fail too.
    if (this->overLoadMemoryLimit)
    {
        // what the object kept goes with it
        if (objRef.isvalid())
        {
            objRef.get()->Release();
        }
        return 0;
    }
    if (!ok)
    {
        z_printf("zPersistServer: could not load '%s'\n", Core::QuotedText(fileName).Get());
        if (objRef.isvalid())
        {
            objRef.get()->Release();
        }
        return 0;
    }
    if (!objRef.isvalid())
    {
        z_printf("zPersistServer: '%s' destroyed its own object\n", Core::QuotedText(fileName).Get());
        return 0;
    }
    if (outermost)
    {
        // Lets ResumeLoad recognise the object and go on with this load's clock and heap baseline.
        this->lastLoadObject = obj;
    }
    return obj;
}

//------------------------------------------------------------------------------
void
zPersistServer::ResumeLoad(const zRoot* obj)
{
    // Calls pair with EndResumedLoad. Depth 0 to 1 sets the bounds up; 1 to 2 leaves them alone,
    // and only the end that returns to 0 reports.
    if (this->resumeDepth++ > 0)
    {
        // a load inside a resumed one runs on the outer bounds
        return;
    }
    this->resumedStop = NotStopped;
    this->resumedChecks = 0;
    // Work that follows directly on the object's own load counts against the same limits, so
    // script and later loading share one allowance. Any other object, a null one included, starts
    // afresh from the present heap and time.
    if (obj && (obj == this->lastLoadObject) && !this->loading)
    {
        this->resumedFile = this->lastLoadFile;
        this->resumedHeapAtStart = this->loadHeapAtStart;
        this->resumedStartNs = this->loadStartNs;
    }
    else
    {
        this->resumedFile = obj ? obj->GetFullName() : zString("?");
        this->resumedHeapAtStart = Platform::HeapBytesInUse();
        this->resumedStartNs = SteadyNs();
    }
    // as the script's clock does, a slice after the start: a short load
    // takes no window events in
    this->nextQuitCheckNs = this->resumedStartNs + (int64_t)QuitCheckMs * 1000000;
    // the object may die and another take its address
    this->lastLoadObject = 0;
}

//------------------------------------------------------------------------------
bool
zPersistServer::IsResumedLoadPastMemory() const
{
    // Signed, because the heap may have shrunk since the start: from 100 bytes down to 80 gives
    // -20, where an unsigned difference would wrap to a huge number.
    return (int64_t)Platform::HeapBytesInUse() - (int64_t)this->resumedHeapAtStart > this->loadMemoryLimit;
}

//------------------------------------------------------------------------------
bool
zPersistServer::WithinResumedLoad()
{
    // Outside a resumed load there is no bound to keep.
    if (0 == this->resumeDepth)
    {
        return true;
    }
    // A stop is final: once one limit is passed, each later call says no until the next outermost
    // ResumeLoad, even if memory is freed meanwhile.
    if (NotStopped != this->resumedStop)
    {
        return false;
    }
    const int64_t now = SteadyNs();
    // Widened before multiplying: 3000 ms are 3000000000 ns, more than a 32-bit int holds.
    if (now - this->resumedStartNs > (int64_t)this->scriptTimeLimitMs * 1000000)
    {
        this->resumedStop = StoppedByTime;
    }
    else if ((0 == (this->resumedChecks++ % HeapCheckNodes)) && this->IsResumedLoadPastMemory())
    {
        this->resumedStop = StoppedByMemory;
    }
    else if (now >= this->nextQuitCheckNs)
    {
        // asking takes the window's events in: not at every node
        this->nextQuitCheckNs = now + (int64_t)QuitCheckMs * 1000000;
        if (Platform::QuitRequested())
        {
            this->resumedStop = StoppedByQuit;
        }
    }
    return NotStopped == this->resumedStop;
}

//------------------------------------------------------------------------------
bool
zPersistServer::EndResumedLoad()
{
    z_assert(this->resumeDepth > 0);
    // An inner end gives only the state so far; the message and the last heap check are left to
    // the outermost end.
    if (--this->resumeDepth > 0)
    {
        return NotStopped == this->resumedStop;
    }
    // what the last nodes loaded
    if ((NotStopped == this->resumedStop) && this->IsResumedLoadPastMemory())
    {
        this->resumedStop = StoppedByMemory;
    }
    // Held in a local because file points into it and is used in each message below.
    const Core::QuotedText quoted(this->resumedFile.Get());
    const char* file = quoted.Get();
    switch (this->resumedStop)
    {
        case StoppedByTime:
            z_printf("*** %s: refused: what it loads takes longer than %d ms\n", file, this->scriptTimeLimitMs);
            break;
        case StoppedByMemory:
            z_printf("*** %s: refused: what it loads makes it keep more than %lld bytes\n", file,
                     (long long)this->loadMemoryLimit);
            break;
        case StoppedByQuit:
            z_printf("*** %s: refused: the program is asked to end\n", file);
            break;
        case NotStopped:
            // The only path out of the switch that doesn't reach the false below.
            return true;
    }
    return false;
}

//------------------------------------------------------------------------------
//  Script commands of class "zpersistserver".
//------------------------------------------------------------------------------
namespace
{
void
n_setsaverclass(void* o, zCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    // SetSaverClass asserts on an empty name, so a script passing none is ignored here.
    if (name && name[0])
    {
        ((zPersistServer*)o)->SetSaverClass(name);
    }
}

void
n_getsaverclass(void* o, zCmd* cmd)
{
    cmd->Out()->SetS(((zPersistServer*)o)->GetSaverClass().Get());
}

void
zpersistserver_cmds(zClass* cl)
{
    cl->BeginCmds();
    // Marked as host access, so MayRun refuses it to data files; the getter below only reads and
    // carries no mark.
    cl->AddCmd("v_setsaverclass_s", zCmdId("SSCL"), n_setsaverclass, zCmdHostAccess);
    cl->AddCmd("s_getsaverclass_v", zCmdId("GSCL"), n_getsaverclass);
    cl->EndCmds();
}
} // namespace

zImplementClass("zpersistserver", zPersistServer, "zroot", zpersistserver_cmds)

//------------------------------------------------------------------------------
namespace
{
bool
Inside(const zRoot* obj, const zRoot* scope)
{
    // An object counts as inside itself, and a null obj is inside nothing. For scope a, both a and
    // a/b/c pass, but a's parent doesn't.
    for (const zRoot* r = obj; r; r = r->GetParent())
    {
        if (r == scope)
        {
            return true;
        }
    }
    return false;
}
} // namespace

//------------------------------------------------------------------------------
bool
zPersistServer::MayMake(const char* className) const
{
    const zClass* cl = className ? zKernelServer::Instance()->FindClass(className) : 0;
    // An unknown class is refused just like one that isn't a data class.
    return cl && cl->IsDataClass();
}

//------------------------------------------------------------------------------
bool
zPersistServer::MayCreate(const char* className, const char* path, zString& absPath, const char*& why) const
{
    zKernelServer* ks = zKernelServer::Instance();
    const zRoot* scope = this->loadScope.get_unsafe();
    // Set up front, so the early returns below already carry their reason. After a true result why
    // has no meaning.
    why = OutsideLoad;
    if (!this->loading || (0 == scope) || !ks->ResolvePath(path, absPath))
    {
        return false;
    }
    int missing = 0;
    // The nearest existing ancestor decides, since the path's last parts needn't exist yet.
    // Testing the resolved path keeps a script from climbing out of its object with a relative
    // one.
    const zRoot* parent = ks->LookupExisting(absPath.Get(), missing);
    if (!parent || !Inside(parent, scope))
    {
        return false;
    }
    // the parents the kernel makes on the way are plain "zroot" objects
    why = NoDataClass;
    // With only a existing, a/b/c lacks two parts: c is of the asked class, but b would be made as
    // "zroot", so that class must be allowed too. If just c is missing, its own class is enough.
    return this->MayMake(className) && ((missing <= 1) || this->MayMake("zroot"));
}

//------------------------------------------------------------------------------
bool
zPersistServer::MayDelete(const zRoot* obj) const
{
    const zRoot* scope = this->loadScope.get_unsafe();
    // Unlike MayRun, this leaves out the scope object itself: a script may empty the object it
    // fills but not delete it.
    return this->loading && scope && (obj != scope) && Inside(obj, scope);
}

//------------------------------------------------------------------------------
/**
    Commands with host access touch files, assigns, processes or script
    text, which data never asks for; every other command of an object
    below the one being built changes that object only.
*/
bool
zPersistServer::MayRun(zRoot* obj, zCmdProto* proto) const
{
    const zRoot* scope = this->loadScope.get_unsafe();
    return this->loading && scope && !proto->HasHostAccess() && Inside(obj, scope);
}

//------------------------------------------------------------------------------
void
zPersistServer::Refuse(const char* what, const char* why) const
{
    // one line of bounded length whatever the request holds
    const Core::QuotedText text(what);
    // Only reports; the caller has to drop the request itself.
    if (this->loading)
    {
        z_printf("*** %s: refused '%s': %s\n", Core::QuotedText(this->loadFile.Get()).Get(), text.Get(),
                 why ? why : OutsideLoad);
    }
    else
    {
        z_printf("*** refused '%s': a data file's script runs only while the file loads\n", text.Get());
    }
}

//------------------------------------------------------------------------------
bool
zPersistServer::Charge(int64_t bytes)
{
    // The budget holds only for data files; work outside a load isn't counted.
    if (!this->loading)
    {
        return true;
    }
    if (this->overLoadMemoryLimit)
    {
        return false;
    }
    // Negative sizes count as 0, so no request can win budget back. With a limit of 1000 and 900
    // used, 100 more still pass and the next byte fails.
    this->loadMemory += (bytes > 0) ? bytes : 0;
    if (this->loadMemory > this->loadMemoryLimit)
    {
        this->overLoadMemoryLimit = true;
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zPersistServer::ChargeHeap(int64_t reused)
{
    if (!this->loading)
    {
        return true;
    }
    if (this->overLoadMemoryLimit)
    {
        return false;
    }
    const size_t now = Platform::HeapBytesInUse();
    // Charge adds up what requests announce; this measures what the heap really grew by, against
    // the same limit and flag. The caller's reused bytes are added on top: from 1000 to 1500 in
    // use with 200 reused gives 700.
    int64_t grown = (int64_t)now - (int64_t)this->loadHeapAtStart + reused;
    grown = (grown > 0) ? grown : 0;
    // Keeps the highest growth seen during the load, not the latest one.
    if (grown > this->loadHeapGrowth)
    {
        this->loadHeapGrowth = grown;
    }
    if (grown > this->loadMemoryLimit)
    {
        this->overLoadMemoryLimit = true;
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
namespace
{
// what a value handed to an object may make it keep
int64_t
ArgBytes(zArg* arg, int depth)
{
    switch (arg->GetType())
    {
        case zArg::String:
        {
            const char* s = arg->GetS();
            // With the terminator, so "abc" costs 4.
            return s ? (int64_t)strlen(s) + 1 : 0;
        }
        case zArg::List:
        {
            zArg* list = 0;
            const int n = arg->GetL(list);
            int64_t bytes = 0;
            // The depth bound ends the recursion for lists nested in lists. A list of "ab" and one
            // 4-byte value comes to two zArg sizes plus 3 plus 4.
            for (int i = 0; (i < n) && list && (depth < 16); i++)
            {
                bytes += (int64_t)sizeof(zArg) + ArgBytes(&list[i], depth + 1);
            }
            return bytes;
        }
        case zArg::Float4: return 16;
        case zArg::Matrix44: return 64;
        case zArg::Void: return 0;
        default: return 4;
    }
}
} // namespace

// Estimates a command's cost from its input arguments, so it can be turned down before it is run.
bool
zPersistServer::ChargeCmd(zCmd* cmd)
{
    z_assert(cmd);
    int64_t bytes = 0;
    // In() steps to the next argument on each call, so reading has to start at the first one. The
    // second rewind below lets whoever runs the command read its arguments from the start.
    cmd->Rewind();
    for (int i = cmd->GetNumInArgs(); i > 0; i--)
    {
        bytes += ArgBytes(cmd->In(), 0);
    }
    cmd->Rewind();
    return this->Charge(bytes);
}

bool
zPersistServer::ChargeObject(const char* className)
{
    const zClass* cl = className ? zKernelServer::Instance()->FindClass(className) : 0;
    // The fixed overhead is charged on top of the instance size, so many tiny objects use up the
    // budget too; an unknown class costs the overhead alone.
    return this->Charge((cl ? cl->GetInstanceSize() : 0) + ObjectOverhead);
}
