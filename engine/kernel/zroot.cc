//------------------------------------------------------------------------------
//  zroot.cc
//------------------------------------------------------------------------------
#include "engine/kernel/zroot.h"
#include "engine/kernel/zclass.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zcmdproto.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/kernel/zref.h"
#include "foundation/memory/memory.h"
#include "foundation/util/array.h"
#include <cstdlib>
#include <cstring>

// Keeps the named object tree: parents own their children through counted references, and whole
// subtrees are saved, cloned or measured by recursion. Script calls reach an object through
// Dispatch, whose command prototype leads to one of the static n_ functions; these read the In
// arguments, call the matching method and write the Out result. The class must be initialised
// first, since that stores the kernel pointer through which SaveAs and Clone reach the persist
// server.
zKernelServer* zRoot::kernelServer = 0;

//------------------------------------------------------------------------------
zRoot::zRoot() :
    instanceClass(0),
    parent(0),
    refCount(1),
    saveModeFlags(0)
{
}

//------------------------------------------------------------------------------
void*
zRoot::operator new(size_t size)
{
    return Memory::Alloc(Memory::ObjectHeap, size);
}

//------------------------------------------------------------------------------
void
zRoot::operator delete(void* p)
{
    Memory::Free(Memory::ObjectHeap, p);
}

//------------------------------------------------------------------------------
zRoot::~zRoot()
{
    // Release brings the count to zero before it deletes, so an object destroyed with references
    // left stops here.
    z_assert(this->refCount == 0);
    if (zKernelServer::HasInstance())
    {
        zKernelServer::Instance()->ForgetObject(this);
    }
    // a dying parent takes every child with it, whatever its count
    while (zRoot* child = this->GetHead())
    {
        // Release deletes only at count zero, so a child with count 3 is released three times and
        // the third call returns true. The child's destructor unlinks it from this list, which
        // lets the outer loop move on to the next head.
        while (!child->Release())
        {
        }
    }
    // The loop reads the head again each time, so it ends only if invalidating a reference also
    // takes it off this list.
    while (zNode* n = this->refList.GetHead())
    {
        ((zRefBase*)n)->invalidate();
    }
    if (this->parent)
    {
        this->Remove();
    }
    z_assert(this->childList.IsEmpty());
    z_assert(this->refList.IsEmpty());
}

//------------------------------------------------------------------------------
void
zRoot::Initialize()
{
}

//------------------------------------------------------------------------------
bool
zRoot::Release()
{
    z_assert(refCount > 0);
    // Once this returns true the object is gone, so neither the caller nor a subclass override may
    // touch it afterwards.
    if (0 == --this->refCount)
    {
        delete this;
        return true;
    }
    return false;
}

//------------------------------------------------------------------------------
bool
zRoot::SaveCmds(zPersistServer*)
{
    return true;
}

//------------------------------------------------------------------------------
int
zRoot::GetInstanceSize() const
{
    z_assert(this->instanceClass);
    return this->instanceClass->GetInstanceSize();
}

//------------------------------------------------------------------------------
void
zRoot::AddHead(zRoot* child)
{
    // The back pointer and the list link belong together: paths climb by parent, while walks
    // downwards use the list.
    child->parent = this;
    this->childList.AddHead(child);
}

//------------------------------------------------------------------------------
void
zRoot::AddTail(zRoot* child)
{
    child->parent = this;
    this->childList.AddTail(child);
}

//------------------------------------------------------------------------------
void
zRoot::Remove()
{
    // Qualified, because the plain name would call this same method without end. The reference
    // count is left alone, so the object stays alive without a parent.
    zNode::Remove();
    this->parent = 0;
}

//------------------------------------------------------------------------------
zRoot*
zRoot::Find(const char* str)
{
    z_assert(str);
    // The dot names are tested before the children, so a child named "." or ".." cannot be found
    // here. Without a parent, ".." gives null.
    if (0 == strcmp(str, "."))
    {
        return this;
    }
    if (0 == strcmp(str, ".."))
    {
        return this->parent;
    }
    for (zRoot* c = this->GetHead(); c; c = c->GetSucc())
    {
        if (0 == strcmp(c->GetName(), str))
        {
            return c;
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
/**
    The whole ancestry is written: a cut path would name another object.
*/
zString
zRoot::GetFullName() const
{
    Util::Array<const zRoot*> chain;
    for (const zRoot* o = this; o; o = o->parent)
    {
        chain.Append(o);
    }
    zString result;
    for (int i = chain.Size() - 1; i >= 0; i--)
    {
        const char* n = chain[i]->GetName();
        result.Append(n);
        // No separator follows the last name or a name that starts with a slash. With "/", "sys"
        // and "servers" the text grows as "/", "/sys/", "/sys/servers".
        if ((i > 0) && ('/' != n[0]))
        {
            result.Append("/");
        }
    }
    return result;
}

//------------------------------------------------------------------------------
zString
zRoot::GetRelPath(const zRoot* other) const
{
    z_assert(other);
    // Without this case the general part below would find no differing ancestors and return an
    // empty path.
    if (other == this)
    {
        return zString(".");
    }
    if (other == this->parent)
    {
        return zString("..");
    }
    if (other->parent == this)
    {
        return zString(other->GetName());
    }
    Util::Array<const zRoot*> mine;
    Util::Array<const zRoot*> theirs;
    for (const zRoot* o = this; o; o = o->parent)
    {
        mine.Insert(0, o);
    }
    for (const zRoot* o = other; o; o = o->parent)
    {
        theirs.Insert(0, o);
    }
    int common = 0;
    // Ancestors are compared by address, root first. From /a/b to /a/c/d the lists hold 3 and 4
    // entries and share 2, so one "../" is followed by "c/" and "d/", which trims to "../c/d".
    while ((common < mine.Size()) && (common < theirs.Size()) && (mine[common] == theirs[common]))
    {
        common++;
    }
    zString path;
    for (int i = common; i < mine.Size(); i++)
    {
        path.Append("../");
    }
    for (int i = common; i < theirs.Size(); i++)
    {
        path.Append(theirs[i]->GetName());
        path.Append("/");
    }
    while (path.IsValid() && ('/' == path[path.Length() - 1]))
    {
        path.TerminateAtIndex(path.Length() - 1);
    }
    return path;
}

//------------------------------------------------------------------------------
static int
CompareNames(const void* a, const void* b)
{
    // qsort passes the addresses of array slots, hence the extra pointer level. strcmp orders by
    // byte value, so "Zoo" comes before "apple".
    return strcmp((*(zRoot* const*)a)->GetName(), (*(zRoot* const*)b)->GetName());
}

//------------------------------------------------------------------------------
void
zRoot::Sort()
{
    int num = 0;
    for (zRoot* c = this->GetHead(); c; c = c->GetSucc())
    {
        num++;
    }
    if (0 == num)
    {
        return;
    }
    zRoot** c_array = (zRoot**)Memory::Alloc(Memory::DefaultHeap, num * sizeof(zRoot*));
    z_assert(c_array);
    int i = 0;
    while (zRoot* c = this->GetHead())
    {
        // The plain node unlink keeps parent set; zRoot::Remove would clear it, and the relinking
        // below does not set it again.
        c->zNode::Remove();
        c_array[i++] = c;
    }
    // qsort promises no order among equal names, so children with the same name may swap places.
    qsort(c_array, num, sizeof(zRoot*), CompareNames);
    for (i = 0; i < num; i++)
    {
        this->childList.AddTail(c_array[i]);
    }
    Memory::Free(Memory::DefaultHeap, c_array);
}

//------------------------------------------------------------------------------
int
zRoot::GetTreeSize() const
{
    int size = this->GetInstanceSize();
    for (zRoot* c = this->GetHead(); c; c = c->GetSucc())
    {
        size += c->GetTreeSize();
    }
    return size;
}

//------------------------------------------------------------------------------
bool
zRoot::IsA(const zClass* cl) const
{
    // The object's own class is compared first, so an exact match counts too. A null class gives
    // false.
    for (const zClass* c = this->instanceClass; c; c = c->GetSuperClass())
    {
        if (c == cl)
        {
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
bool
zRoot::IsInstanceOf(const zClass* cl) const
{
    // Unlike IsA, this is true when both classes are null, so a looked-up class needs a null check
    // first, as in n_isinstanceof.
    return cl == this->instanceClass;
}

//------------------------------------------------------------------------------
bool
zRoot::Save()
{
    return this->SaveAs(this->GetName());
}

//------------------------------------------------------------------------------
bool
zRoot::SaveAs(const char* name)
{
    z_assert(name);
    zPersistServer* ps = kernelServer->GetPersistServer();
    z_assert(ps);
    if (!ps->BeginObject(this, name))
    {
        // An unwritable target loses nothing already in memory: report and go on.
        z_printf("zRoot::SaveAs(%s): BeginObject() failed!\n", Core::QuotedText(name).Get());
        return false;
    }
    bool result;
    // The flag puts the children before or after the object's own commands. Either way they are
    // written before EndObject, so they fall inside this object's begin and end.
    if (this->saveModeFlags & ChildrenFirst)
    {
        if (!(this->saveModeFlags & SkipChildren))
        {
            for (zRoot* c = this->GetHead(); c; c = c->GetSucc())
            {
                // Children save under their own names; the name given to SaveAs applies to the
                // topmost object alone.
                c->Save();
            }
        }
        result = this->SaveCmds(ps);
    }
    else
    {
        result = this->SaveCmds(ps);
        if (!(this->saveModeFlags & SkipChildren))
        {
            for (zRoot* c = this->GetHead(); c; c = c->GetSucc())
            {
                c->Save();
            }
        }
    }
    ps->EndObject();
    return result;
}

//------------------------------------------------------------------------------
zRoot*
zRoot::Clone(const char* name)
{
    z_assert(name);
    zPersistServer* ps = kernelServer->GetPersistServer();
    z_assert(ps);
    // The mode belongs to the persist server and is put back at the end. A nested Clone of a child
    // finds clone mode as its old mode and restores just that, so the mode holds until the
    // outermost call returns.
    int oldMode = ps->GetSaveMode();
    ps->SetSaveMode(zPersistServer::SaveModeClone);
    if (!ps->BeginObject(this, name))
    {
        z_error("zRoot::Clone(): BeginObject() failed!");
    }
    if (this->saveModeFlags & ChildrenFirst)
    {
        if (!(this->saveModeFlags & SkipChildren))
        {
            for (zRoot* c = this->GetHead(); c; c = c->GetSucc())
            {
                c->Clone(c->GetName());
            }
        }
        this->SaveCmds(ps);
    }
    else
    {
        this->SaveCmds(ps);
        if (!(this->saveModeFlags & SkipChildren))
        {
            for (zRoot* c = this->GetHead(); c; c = c->GetSucc())
            {
                c->Clone(c->GetName());
            }
        }
    }
    ps->EndObject();
    zRoot* clone = ps->GetClone();
    ps->SetSaveMode(oldMode);
    return clone;
}

//------------------------------------------------------------------------------
bool
zRoot::Dispatch(zCmd* cmd)
{
    z_assert(cmd->GetProto());
    // The handler must find the first argument, so the command is rewound before the call; the
    // second rewind lets the caller read results from the start.
    cmd->Rewind();
    cmd->GetProto()->Dispatch((void*)this, cmd);
    cmd->Rewind();
    return true;
}

//------------------------------------------------------------------------------
//  Script commands of class "zroot".
//------------------------------------------------------------------------------
static void
n_getrefcount(void* o, zCmd* cmd)
{
    cmd->Out()->SetI(((zRoot*)o)->GetRefCount());
}

static void
n_getclass(void* o, zCmd* cmd)
{
    cmd->Out()->SetS(((zRoot*)o)->GetClass()->GetName());
}

// a null text from a script names no class
static zClass*
ClassArg(zCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    return name ? zRoot::kernelServer->FindClass(name) : 0;
}

static void
n_isa(void* o, zCmd* cmd)
{
    zClass* cl = ClassArg(cmd);
    cmd->Out()->SetB(cl && ((zRoot*)o)->IsA(cl));
}

static void
n_isinstanceof(void* o, zCmd* cmd)
{
    zClass* cl = ClassArg(cmd);
    cmd->Out()->SetB(cl && ((zRoot*)o)->IsInstanceOf(cl));
}

// Goes from the object's class up through its superclasses, so a command defined in both a class
// and its superclass is listed twice.
static void
n_getcmds(void* o, zCmd* cmd)
{
    zHashList list(16);
    int num = 0;
    for (zClass* cl = ((zRoot*)o)->GetClass(); cl; cl = cl->GetSuperClass())
    {
        if (cl->GetCmdList())
        {
            for (zCmdProto* cp = (zCmdProto*)cl->GetCmdList()->GetHead(); cp; cp = cp->GetSucc())
            {
                // The node only points at the prototype, which stays in its class's command list
                // when the node is deleted below.
                zHashNode* n = new zHashNode(cp->GetName());
                n->SetPtr(cp);
                list.AddTail(n);
                num++;
            }
        }
    }
    zArg* args = (num > 0) ? new zArg[num] : 0;
    int i = 0;
    while (zHashNode* n = list.RemHead())
    {
        args[i++].SetS(((zCmdProto*)n->GetPtr())->GetProtoDef());
        delete n;
    }
    cmd->Out()->SetL(args, num);
}

static void
n_save(void* o, zCmd* cmd)
{
    cmd->Out()->SetB(((zRoot*)o)->Save());
}

// A null text is answered with false here, because SaveAs asserts on it.
static void
n_saveas(void* o, zCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    cmd->Out()->SetB(name ? ((zRoot*)o)->SaveAs(name) : false);
}

static void
n_clone(void* o, zCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    cmd->Out()->SetO(name ? ((zRoot*)o)->Clone(name) : 0);
}

static void
n_getparent(void* o, zCmd* cmd)
{
    cmd->Out()->SetO(((zRoot*)o)->GetParent());
}

static void
n_gethead(void* o, zCmd* cmd)
{
    cmd->Out()->SetO(((zRoot*)o)->GetHead());
}

static void
n_gettail(void* o, zCmd* cmd)
{
    cmd->Out()->SetO(((zRoot*)o)->GetTail());
}

// An object outside any list has no neighbours, so it answers null without following its link.
static void
n_getsucc(void* o, zCmd* cmd)
{
    zRoot* self = (zRoot*)o;
    cmd->Out()->SetO(self->IsLinked() ? self->GetSucc() : 0);
}

static void
n_getpred(void* o, zCmd* cmd)
{
    zRoot* self = (zRoot*)o;
    cmd->Out()->SetO(self->IsLinked() ? self->GetPred() : 0);
}

static void
n_getchildren(void* o, zCmd* cmd)
{
    zRoot* self = (zRoot*)o;
    int num = 0;
    for (zRoot* c = self->GetHead(); c; c = c->GetSucc())
    {
        num++;
    }
    zArg* children = (num > 0) ? new zArg[num] : 0;
    z_assert((0 == num) || children);
    int i = 0;
    for (zRoot* c = self->GetHead(); c; c = c->GetSucc())
    {
        children[i++].SetO(c);
    }
    cmd->Out()->SetL(children, num);
}

static void
n_setname(void* o, zCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    ((zRoot*)o)->SetName(name ? name : "");
}

static void
n_getname(void* o, zCmd* cmd)
{
    cmd->Out()->SetS(((zRoot*)o)->GetName());
}

// The temporary string lives until the whole statement ends, so its text is valid while SetS runs.
// Keeping the Get pointer for a later statement would leave it dangling.
static void
n_getfullname(void* o, zCmd* cmd)
{
    cmd->Out()->SetS(((zRoot*)o)->GetFullName().Get());
}

static void
n_getrelpath(void* o, zCmd* cmd)
{
    zRoot* other = cmd->In()->GetO();
    cmd->Out()->SetS(other ? ((zRoot*)o)->GetRelPath(other).Get() : 0);
}

static void
n_find(void* o, zCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    cmd->Out()->SetO(name ? ((zRoot*)o)->Find(name) : 0);
}

static void
n_sort(void* o, zCmd*)
{
    ((zRoot*)o)->Sort();
}

static void
n_getinstancesize(void* o, zCmd* cmd)
{
    cmd->Out()->SetI(((zRoot*)o)->GetInstanceSize());
}

static void
n_gettreesize(void* o, zCmd* cmd)
{
    cmd->Out()->SetI(((zRoot*)o)->GetTreeSize());
}

//------------------------------------------------------------------------------
static bool
zroot_init(zClass* cl, zKernelServer* ks)
{
    cl->SetProperName("zRoot");
    cl->SetInstanceSize((int)sizeof(zRoot));
    zRoot::kernelServer = ks;
    // a plain object holds nothing but its name and children; its
    // subclasses are data classes only where they say so
    cl->SetDataClassOnly();
    // In a prototype the first letter is the result type and the last part the arguments:
    // "b_isa_s" takes a string and answers a bool, and v means none. They must agree with the
    // handler's Get and Set calls.
    cl->BeginCmds();
    cl->AddCmd("i_getrefcount_v", zCmdId("GRCT"), n_getrefcount);
    cl->AddCmd("s_getclass_v", zCmdId("GCLS"), n_getclass);
    cl->AddCmd("b_isa_s", zCmdId("ISA_"), n_isa);
    cl->AddCmd("b_isinstanceof_s", zCmdId("ISIO"), n_isinstanceof);
    cl->AddCmd("l_getcmds_v", zCmdId("GMCD"), n_getcmds);
    // Save, saveas and clone work through the persist server and carry the host access flag. A new
    // command that reaches files needs it too, since remote clients are refused such commands.
    cl->AddCmd("b_save_v", zCmdId("SAVE"), n_save, zCmdHostAccess);
    cl->AddCmd("b_saveas_s", zCmdId("SVAS"), n_saveas, zCmdHostAccess);
    cl->AddCmd("o_clone_s", zCmdId("CLON"), n_clone, zCmdHostAccess);
    cl->AddCmd("o_getparent_v", zCmdId("GPRT"), n_getparent);
    cl->AddCmd("o_gethead_v", zCmdId("GHED"), n_gethead);
    cl->AddCmd("o_gettail_v", zCmdId("GTAL"), n_gettail);
    cl->AddCmd("o_getsucc_v", zCmdId("GSUC"), n_getsucc);
    cl->AddCmd("o_getpred_v", zCmdId("GPRD"), n_getpred);
    cl->AddCmd("l_getchildren_v", zCmdId("GCHD"), n_getchildren);
    cl->AddCmd("v_setname_s", zCmdId("SNAM"), n_setname);
    cl->AddCmd("s_getname_v", zCmdId("GNAM"), n_getname);
    cl->AddCmd("s_getfullname_v", zCmdId("GFNM"), n_getfullname);
    cl->AddCmd("s_getrelpath_o", zCmdId("GRPH"), n_getrelpath);
    cl->AddCmd("o_find_s", zCmdId("FIND"), n_find);
    cl->AddCmd("v_sort_v", zCmdId("SORT"), n_sort);
    cl->AddCmd("i_getinstancesize_v", zCmdId("GISZ"), n_getinstancesize);
    cl->AddCmd("i_gettreesize_v", zCmdId("GTSZ"), n_gettreesize);
    cl->EndCmds();
    return true;
}

//------------------------------------------------------------------------------
static zRoot*
zroot_create()
{
    return new zRoot;
}

// The initialiser makes the call during static initialisation, tying the name "zroot" to its init
// and create functions.
[[maybe_unused]] static const bool zroot_registered = zRegisterClassModule("zroot", zroot_init, zroot_create);
