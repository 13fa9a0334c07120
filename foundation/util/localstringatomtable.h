#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::LocalStringAtomTable

    One thread's cache of pointers into the global table; touched only by
    its own thread, so it takes no lock.
*/
#include "foundation/util/stringatomtablebase.h"

namespace Util
{
class LocalStringAtomTable : public StringAtomTableBase
{
public:
    LocalStringAtomTable();
    ~LocalStringAtomTable();
    static LocalStringAtomTable* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// cache a pointer of the global table
    void Add(const char* globalPtr) { this->InsertSorted(globalPtr); }

private:
    static thread_local LocalStringAtomTable* Singleton;
};
} // namespace Util
