//------------------------------------------------------------------------------
//  stringatom.cc
//------------------------------------------------------------------------------
#include "foundation/util/stringatom.h"
#include <cstring>
#include "foundation/core/sysfunc.h"
#include "foundation/util/globalstringatomtable.h"
#include "foundation/util/localstringatomtable.h"
#include "foundation/util/string.h"

namespace Util
{
// Turns texts into shared pointers, so that equal texts end up with the same address. Non-null
// texts from the constructors and assignments go to Setup, which asks the calling thread's own
// table first. Only on a miss does it take the lock of the global table.
StringAtom::StringAtom(const char* str) :
    content(0)
{
    if (0 != str)
        this->Setup(str);
}

StringAtom::StringAtom(const String& str) :
    content(0)
{
    this->Setup(str.AsCString());
}

StringAtom&
StringAtom::operator=(const char* str)
{
    if (0 != str) this->Setup(str);
    else this->content = 0;
    return *this;
}

StringAtom&
StringAtom::operator=(const String& str)
{
    this->Setup(str.AsCString());
    return *this;
}

void
StringAtom::Setup(const char* str)
{
    // a thread that was not started as a Threading::Thread has no cache
    // and goes to the global table every time
    LocalStringAtomTable* local = LocalStringAtomTable::HasInstance() ? LocalStringAtomTable::Instance() : 0;
    if (local) {
        const char* p = local->Find(str);
        if (p) {
            this->content = p;
            return;
        }
    }
    if (!GlobalStringAtomTable::HasInstance())
        Core::SysFunc::Setup();  // an atom made before the first allocation
    GlobalStringAtomTable* global = GlobalStringAtomTable::Instance();
    // One lock spans Find and Add. If it were released in between, two threads could both miss and
    // add the same text twice, and equal atoms would differ.
    global->Lock();
    const char* p = global->Find(str);
    if (0 == p)
        p = global->Add(str);
    global->Unlock();
    // The local table gets the shared pointer, not str, so a later hit yields the same address.
    if (local)
        local->Add(p);
    this->content = p;
}

bool
StringAtom::operator==(const char* rhs) const
{
    // Null never equals anything here, whereas two invalid atoms do equal each other.
    if (0 == this->content || 0 == rhs)
        return false;
    return 0 == std::strcmp(this->content, rhs);
}

String
StringAtom::AsString() const
{
    return String(this->content);
}
} // namespace Util
