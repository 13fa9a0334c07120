#pragma once
//------------------------------------------------------------------------------
/**
    @class zRefCounted

    Reference-counted base of kernel objects outside the tree. A count of 0
    means one holder; the last Release deletes the object.
*/
#include "foundation/core/debug.h"

class zRefCounted
{
public:
    zRefCounted() : refCount(0) {}
    void AddRef() { this->refCount++; }
    /// deletes the object when it had one holder; returns the new count
    int Release();
    int GetRefCount() const { return this->refCount; }

protected:
    virtual ~zRefCounted() { z_assert(0 == this->refCount); }

private:
    int refCount;
};

//------------------------------------------------------------------------------
inline int
zRefCounted::Release()
{
    z_assert(this->refCount >= 0);
    if (0 == this->refCount)
    {
        delete this;
        return 0;
    }
    return --this->refCount;
}
