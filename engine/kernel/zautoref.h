#pragma once
//------------------------------------------------------------------------------
/**
    @class zAutoRef

    A reference that also keeps a path and finds its target again by path
    when the target died, so a replacement at the same path is picked up.
    Only an object of the reference's class counts as a target.
*/
#include "engine/kernel/zref.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/kernel/zutil.h"
#include "foundation/memory/memory.h"

template<class TYPE> class zAutoRef : public zRef<TYPE>
{
public:
    zAutoRef() : path(0) {}
    explicit zAutoRef(const char* p) : path(0) { this->set(p); }
    ~zAutoRef() { this->set((const char*)0); }
    /// sets the path; the target is found on the next use
    void set(const char* p);
    /// the path, or null
    const char* getname() const { return this->path; }
    void operator=(const char* p) { this->set(p); }
    void operator=(TYPE* obj) { zRef<TYPE>::set(obj); }
    /// true when a target is held or can be found by path
    bool isvalid();
    TYPE* get();
    TYPE* operator->() { return this->get(); }

private:
    zAutoRef(const zAutoRef&) = delete;
    char* path;
};

//------------------------------------------------------------------------------
template<class TYPE> void
zAutoRef<TYPE>::set(const char* p)
{
    this->invalidate();
    if (this->path)
    {
        Memory::Free(Memory::StringDataHeap, this->path);
        this->path = 0;
    }
    if (p)
    {
        this->path = z_strdup(p);
    }
}

//------------------------------------------------------------------------------
template<class TYPE> bool
zAutoRef<TYPE>::isvalid()
{
    if (this->targetObject)
    {
        return true;
    }
    if (0 == this->path)
    {
        return false;
    }
    // an object of another class at the path is no target
    TYPE* obj = dynamic_cast<TYPE*>(zKernelServer::Instance()->Lookup(this->path));
    if (obj)
    {
        zRef<TYPE>::set(obj);
        return true;
    }
    return false;
}

//------------------------------------------------------------------------------
template<class TYPE> TYPE*
zAutoRef<TYPE>::get()
{
    if (!this->isvalid())
    {
        z_error("zAutoRef: no target object '%s'!\n", Core::QuotedText(this->path ? this->path : "NOT INITIALIZED").Get());
    }
    return (TYPE*)this->targetObject;
}
