#pragma once
//------------------------------------------------------------------------------
/**
    @class Core::RefCounted

    The base of every foundation object: an interlocked reference count,
    destruction at zero through the virtual destructor and the class's
    type record.
*/
#include "foundation/core/rtti.h"
#include "foundation/core/rttimacros.h"
#include "foundation/core/ptr.h"
#include "foundation/threading/interlocked.h"

namespace Core
{
class RefCounted
{
    DeclareClass(RefCounted);
public:
    RefCounted();

    /// one more owner
    void AddRef();
    /// one owner less; deletes the object when it was the last
    void Release();
    /// number of owners
    int GetRefCount() const;

    /// true when the object is of the class or derived from it
    bool IsA(const Rtti& rtti) const;
    bool IsA(const Util::String& className) const;
    bool IsA(Util::FourCC classFourCC) const;
    /// true when the object is exactly of the class
    bool IsInstanceOf(const Rtti& rtti) const;
    /// the class name
    const Util::String& GetClassName() const;
    /// the class code
    Util::FourCC GetClassFourCC() const;

protected:
    virtual ~RefCounted();

private:
    volatile int refCount;
};

inline void
RefCounted::AddRef()
{
    Threading::Interlocked::Increment(this->refCount);
}

inline void
RefCounted::Release()
{
    if (0 == Threading::Interlocked::Decrement(this->refCount))
    {
        delete this;
    }
}

inline int
RefCounted::GetRefCount() const
{
    return this->refCount;
}
} // namespace Core
