#pragma once
//------------------------------------------------------------------------------
/**
    @class zRoot

    The base of every object of the named object tree: a name, a parent, an
    ordered list of children, the class that created it, a reference count
    and the list of references that point at it. A parent owns its
    children; objects live on the Object Heap.
*/
#include <cstddef>
#include "engine/kernel/zlist.h"
#include "engine/util/zstring.h"

class zClass;
class zCmd;
class zKernelServer;
class zPersistServer;
class zRefBase;

class zRoot : public zNode
{
public:
    zRoot();

    static void* operator new(size_t size);
    static void operator delete(void* p);

    /// called once after the object was created, named and linked
    virtual void Initialize();
    /// gives up one reference; true when the object was deleted
    virtual bool Release();
    /// writes the object's state as script commands
    virtual bool SaveCmds(zPersistServer* ps);
    /// instance size recorded in the object's class
    virtual int GetInstanceSize() const;
protected:
    virtual ~zRoot();
public:

    void SetName(const char* str) { this->name = str; }
    const char* GetName() const { return this->name.Get(); }
    zRoot* GetParent() const { return this->parent; }
    zRoot* GetHead() const { return (zRoot*)this->childList.GetHead(); }
    zRoot* GetTail() const { return (zRoot*)this->childList.GetTail(); }
    zRoot* GetSucc() const { return (zRoot*)zNode::GetSucc(); }
    zRoot* GetPred() const { return (zRoot*)zNode::GetPred(); }
    void AddHead(zRoot* child);
    void AddTail(zRoot* child);
    /// unlinks the object from its parent
    void Remove();
    /// a direct child by name; "." is the object, ".." its parent
    zRoot* Find(const char* str);
    zString GetFullName() const;
    zString GetRelPath(const zRoot* other) const;
    /// children in ascending name order
    void Sort();
    /// instance sizes of the object and all descendants
    int GetTreeSize() const;

    int AddRef() { return ++this->refCount; }
    int GetRefCount() const { return this->refCount; }
    zClass* GetClass() const { return this->instanceClass; }
    void SetClass(zClass* cl) { this->instanceClass = cl; }
    bool IsA(const zClass* cl) const;
    bool IsInstanceOf(const zClass* cl) const;

    enum
    {
        ChildrenFirst = (1 << 0),
        SkipChildren = (1 << 1),
    };
    void SetSaveModeFlags(unsigned short f) { this->saveModeFlags = f; }
    unsigned short GetSaveModeFlags() const { return this->saveModeFlags; }
    bool Save();
    bool SaveAs(const char* name);
    zRoot* Clone(const char* name);
    /// runs a script command on the object
    bool Dispatch(zCmd* cmd);

    /// the kernel, set by the initialisation of class "zroot"
    static zKernelServer* kernelServer;

protected:
    friend class zRefBase;
    zString name;
    zList refList;
    zClass* instanceClass;
    zRoot* parent;
    zList childList;
    int refCount;
    unsigned short saveModeFlags;
};
