//------------------------------------------------------------------------------
//  zephra3runtime.cc
//------------------------------------------------------------------------------
#include "framework/zephra3/zephra3runtime.h"

namespace Zephra3
{
ImplementClass(Zephra3::Zephra3Runtime, 'Z3RT', Core::RefCounted);

// Set only on the thread that ran the constructor; on another thread HasInstance gives false and
// Instance asserts.
static thread_local Zephra3Runtime* Singleton = 0;

Zephra3Runtime::Zephra3Runtime() :
    isValid(false)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

Zephra3Runtime::~Zephra3Runtime()
{
    z_assert(Singleton);
    // Clears the pointer of the destroying thread, so destruction belongs on the constructing
    // thread; a new runtime can then be made there.
    Singleton = 0;
}

Zephra3Runtime*
Zephra3Runtime::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

bool
Zephra3Runtime::HasInstance()
{
    return 0 != Singleton;
}

void
Zephra3Runtime::Open()
{
    // Open and Close must alternate; opening again after a Close is allowed.
    z_assert(!this->isValid);
    this->isValid = true;
}

void
Zephra3Runtime::Close()
{
    z_assert(this->isValid);
    this->isValid = false;
}

void
Zephra3Runtime::Trigger()
{
    // Only checks the state, changing nothing.
    z_assert(this->isValid);
}
} // namespace Zephra3
