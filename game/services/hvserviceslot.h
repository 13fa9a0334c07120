#pragma once
//------------------------------------------------------------------------------
/**
    @class HvServiceSlot

    The registration of one narrow service interface: the object that
    implements it (a manager, a window) registers itself by existing, and
    callers ask whether it is there. At most one implementation exists at a
    time; a second is a programming fault.
*/
#include "foundation/core/debug.h"

template <class T>
class HvServiceSlot
{
public:
    /// the implementation; asserts that there is one
    static T* Instance()
    {
        z_assert(0 != Singleton);
        return static_cast<T*>(Singleton);
    }
    static bool HasInstance() { return 0 != Singleton; }

protected:
    HvServiceSlot()
    {
        z_assert(0 == Singleton);
        Singleton = this;
    }
    virtual ~HvServiceSlot() { Singleton = 0; }
    HvServiceSlot(const HvServiceSlot&) = delete;
    HvServiceSlot& operator=(const HvServiceSlot&) = delete;

private:
    static inline HvServiceSlot* Singleton = 0;
};
