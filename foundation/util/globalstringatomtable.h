#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::GlobalStringAtomTable

    The process-wide table of interned texts. The texts live in a string
    buffer and never move. Find and Add only between Lock and Unlock.
*/
#include "foundation/threading/criticalsection.h"
#include "foundation/util/stringatomtablebase.h"
#include "foundation/util/stringbuffer.h"

namespace Util
{
class GlobalStringAtomTable : public StringAtomTableBase
{
public:
    /// a snapshot for debugging
    struct DebugInfo
    {
        Array<const char*> strings;
        SizeT chunkSize = 0;
        SizeT numChunks = 0;
        size_t allocSize = 0;
        size_t usedSize = 0;
        bool growthEnabled = true;
    };

    GlobalStringAtomTable();
    ~GlobalStringAtomTable();
    static GlobalStringAtomTable* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    void Lock() const { this->critSect.Enter(); }
    void Unlock() const { this->critSect.Leave(); }
    /// copy a missing text in; the caller holds the lock
    const char* Add(const char* str);
    DebugInfo GetDebugInfo() const;

private:
    static GlobalStringAtomTable* Singleton;
    Threading::CriticalSection critSect;
    StringBuffer stringBuffer;
};
} // namespace Util
