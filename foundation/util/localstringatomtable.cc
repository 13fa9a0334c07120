//------------------------------------------------------------------------------
//  localstringatomtable.cc
//------------------------------------------------------------------------------
#include "foundation/util/localstringatomtable.h"

namespace Util
{
// One pointer per thread: each thread that uses a table creates its own, and Instance asserts on a
// thread without one.
thread_local LocalStringAtomTable* LocalStringAtomTable::Singleton = 0;

LocalStringAtomTable::LocalStringAtomTable()
{
    z_assert(0 == Singleton);
    Singleton = this;
}

LocalStringAtomTable::~LocalStringAtomTable()
{
    // Runs on the thread that created the table, since it clears the running thread's pointer.
    z_assert(Singleton);
    Singleton = 0;
}

LocalStringAtomTable*
LocalStringAtomTable::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}
} // namespace Util
