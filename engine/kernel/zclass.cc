//------------------------------------------------------------------------------
//  zclass.cc
//------------------------------------------------------------------------------
#include "engine/kernel/zclass.h"
#include "engine/kernel/zcmdproto.h"
#include "engine/kernel/zkeyarray.h"
#include "engine/kernel/zroot.h"
#include "foundation/memory/memory.h"
#include <cstring>

//------------------------------------------------------------------------------
zClass::zClass(const char* name, zKernelServer* ks, zClassInitFunction initFunc, zClassCreatorFunction creatorFunc) :
    zHashNode(name),
    kernelServer(ks),
    superClass(0),
    cmdList(0),
    cmdTable(0),
    scriptCmdList(0),
    refCount(0),
    instanceSize(0),
    initFunction(initFunc),
    creatorFunction(creatorFunc),
    instanceQuery(0),
    dataClass(NoData)
{
    // NewObject calls the creator without testing it again, so a null function has to be caught
    // here.
    z_assert(initFunc && creatorFunc);
    // Runs last because the init function already works on this object: one made by
    // zImplementClass sets the proper name and instance size, joins the superclass and then builds
    // the commands. The members it fills must hold their initial values by now. Its result is
    // ignored.
    this->initFunction(this, ks);
}

//------------------------------------------------------------------------------
static void
DeleteProtos(zHashList* list)
{
    if (list)
    {
        // A prototype leaves the list before it is deleted, so the list holds no dead node. The
        // virtual destructor of zCmdProto makes the delete right for derived prototypes too.
        while (zCmdProto* cp = (zCmdProto*)list->RemHead())
        {
            delete cp;
        }
        delete list;
    }
}

//------------------------------------------------------------------------------
zClass::~zClass()
{
    if (this->superClass)
    {
        // Also clears superClass in this object, which the assertion after this block relies on.
        this->superClass->RemSubClass(this);
    }
    z_assert(0 == this->superClass);
    // Subclasses count as references, so they must be destroyed before their superclass. Their
    // command tables also point at prototypes that are deleted here.
    z_assert(0 == this->refCount);
    DeleteProtos(this->cmdList);
    DeleteProtos(this->scriptCmdList);
    this->cmdList = 0;
    this->scriptCmdList = 0;
    delete this->cmdTable;
    this->cmdTable = 0;
}

//------------------------------------------------------------------------------
void*
zClass::operator new(size_t size)
{
    return Memory::Alloc(Memory::ObjectHeap, size);
}

//------------------------------------------------------------------------------
void
zClass::operator delete(void* p)
{
    Memory::Free(Memory::ObjectHeap, p);
}

//------------------------------------------------------------------------------
bool
zClass::SingleInstanceExists() const
{
    for (const zClass* cl = this; cl; cl = cl->superClass)
    {
        // Classes without a query are skipped, and the walk goes on to the root. If B derives from
        // A and the query of A answers true, no B can be made either.
        if (cl->instanceQuery && cl->instanceQuery())
        {
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
bool
zClass::IsDataClass() const
{
    if (NoData != this->dataClass)
    {
        return true;
    }
    for (const zClass* cl = this->superClass; cl; cl = cl->superClass)
    {
        // Only DataTree is inherited. With A marked DataTree, B below it DataOnly and C below B
        // unmarked, the walk for C passes B and succeeds at A. Without the mark on A, C is no data
        // class although B is one.
        if (DataTree == cl->dataClass)
        {
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
zRoot*
zClass::NewObject()
{
    // Asked before the creator runs, so a refusal constructs nothing. Callers have to handle the
    // null.
    if (this->SingleInstanceExists())
    {
        z_printf("zClass: an object of class '%s' exists already; there may be only one!\n", Core::QuotedText(this->GetName()).Get());
        return 0;
    }
    zRoot* obj = this->creatorFunction();
    z_assert(obj);
    // The creator takes no arguments, so the class is handed over after the constructor has
    // finished; engine constructors cannot count on this step.
    obj->SetClass(this);
    return obj;
}

//------------------------------------------------------------------------------
void
zClass::AddSubClass(zClass* cl)
{
    // One counter serves both subclasses and the references taken with AddRef, so RemSubClass and
    // RemRef must each match an earlier call of their own kind.
    this->refCount++;
    cl->superClass = this;
}

//------------------------------------------------------------------------------
void
zClass::RemSubClass(zClass* cl)
{
    z_assert(this->refCount > 0);
    this->refCount--;
    cl->superClass = 0;
}

//------------------------------------------------------------------------------
void
zClass::RemRef()
{
    z_assert(this->refCount > 0);
    this->refCount--;
}

//------------------------------------------------------------------------------
bool
zClass::IsA(const char* className) const
{
    for (const zClass* cl = this; cl; cl = cl->superClass)
    {
        if (0 == strcmp(cl->GetName(), className))
        {
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
void
zClass::BeginCmds()
{
    // A class gets one command block: both members must still be null, so a second BeginCmds trips
    // here.
    z_assert(0 == this->cmdTable);
    z_assert(0 == this->cmdList);
    // The list gets 16 buckets for each class from this one up to the root, so a class with two
    // ancestors gets 48. The superclass must be linked before this call to be counted.
    int chain = 0;
    for (zClass* cl = this; cl; cl = cl->superClass)
    {
        chain++;
    }
    this->cmdList = new zHashList(16 * chain);
}

//------------------------------------------------------------------------------
void
zClass::AddCmd(const char* proto_def, uint32_t id, zCmdHandler cmd_proc, unsigned flags)
{
    z_assert(proto_def);
    // An id of 0 is refused; ids normally come from zCmdId.
    z_assert(id);
    z_assert(cmd_proc);
    z_assert(this->cmdList);
    zCmdProtoNative* cp = new zCmdProtoNative(proto_def, id, cmd_proc);
    z_assert(cp);
    // Tests the host access bit alone. The default zCmdRemoteSafe is 0 and leaves the access off.
    cp->SetHostAccess(0 != (flags & zCmdHostAccess));
    this->cmdList->AddTail(cp);
}

//------------------------------------------------------------------------------
void
zClass::AddCmd(zCmdProto* cmdProto)
{
    z_assert(cmdProto);
    z_assert(this->cmdList);
    // The class owns the prototype from here on and deletes it in its destructor. Add it before
    // EndCmds: later it would be found by name but not by id.
    this->cmdList->AddTail(cmdProto);
}

//------------------------------------------------------------------------------
void
zClass::EndCmds()
{
    z_assert(0 == this->cmdTable);
    z_assert(this->cmdList);
    int num = 0;
    for (zClass* cl = this; cl; cl = cl->superClass)
    {
        // A class registered without commands has no list and adds nothing.
        if (cl->cmdList)
        {
            for (zHashNode* n = cl->cmdList->GetHead(); n; n = n->GetSucc())
            {
                num++;
            }
        }
    }
    this->cmdTable = new zKeyArray(num, 16);
    for (zClass* cl = this; cl; cl = cl->superClass)
    {
        if (cl->cmdList)
        {
            for (zCmdProto* cp = (zCmdProto*)cl->cmdList->GetHead(); cp; cp = cp->GetSucc())
            {
                // The table borrows the prototypes, those of superclasses included, as they stand
                // now; a command added to a superclass later is not in it. Ids are stored as int,
                // so values from 0x80000000 up turn negative, and FindCmdById casts the same way
                // to match.
                this->cmdTable->Add((int)cp->GetId(), cp);
            }
        }
    }
    for (int i = 1; i < this->cmdTable->Size(); i++)
    {
        // Equal ids are neighbours because the table is sorted by id. Inherited commands are in it
        // too, so reusing an ancestor's id is reported even if the command name is the same.
        if (this->cmdTable->GetKeyAt(i - 1) == this->cmdTable->GetKeyAt(i))
        {
            zCmdProto* a = (zCmdProto*)this->cmdTable->GetElementAt(i - 1);
            zCmdProto* b = (zCmdProto*)this->cmdTable->GetElementAt(i);
            z_error("Command id collision in class '%s'\ncmd '%s' and cmd '%s' both have id '0x%x'\n",
                    Core::QuotedText(this->GetName()).Get(), Core::QuotedText(a->GetName()).Get(), Core::QuotedText(b->GetName()).Get(), (unsigned)a->GetId());
        }
    }
}

//------------------------------------------------------------------------------
void
zClass::BeginScriptCmds(int numBuckets)
{
    z_assert(!this->scriptCmdList);
    this->scriptCmdList = new zHashList(numBuckets);
}

//------------------------------------------------------------------------------
void
zClass::AddScriptCmd(zCmdProto* cmdProto)
{
    z_assert(this->scriptCmdList);
    z_assert(cmdProto);
    cmdProto->SetHostAccess(true);
    // Script commands enter this list only, not cmdTable, so FindCmdByName finds them and
    // FindCmdById does not.
    this->scriptCmdList->AddTail(cmdProto);
}

//------------------------------------------------------------------------------
zCmdProto*
zClass::FindCmdByName(const char* name) const
{
    z_assert(name);
    for (const zClass* cl = this; cl; cl = cl->superClass)
    {
        // Within one class native commands win over script commands of the same name, and both win
        // over those of a superclass, since the walk starts at the most derived class.
        if (cl->cmdList)
        {
            if (zHashNode* n = cl->cmdList->Find(name))
            {
                return (zCmdProto*)n;
            }
        }
        if (cl->scriptCmdList)
        {
            if (zHashNode* n = cl->scriptCmdList->Find(name))
            {
                return (zCmdProto*)n;
            }
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
zCmdProto*
zClass::FindCmdById(uint32_t id) const
{
    for (const zClass* cl = this; cl; cl = cl->superClass)
    {
        if (cl->cmdTable)
        {
            void* elm = 0;
            // The first table met settles the search, hit or miss, because EndCmds has already put
            // the inherited commands into it. Classes without a table are passed over in favour of
            // their superclass.
            return cl->cmdTable->Find((int)id, elm) ? (zCmdProto*)elm : 0;
        }
    }
    return 0;
}
