//------------------------------------------------------------------------------
//  globalstringatomtable.cc
//------------------------------------------------------------------------------
#include "foundation/util/globalstringatomtable.h"
#include <cstring>

namespace Util
{
GlobalStringAtomTable* GlobalStringAtomTable::Singleton = 0;

GlobalStringAtomTable::GlobalStringAtomTable()
{
    z_assert(0 == Singleton);
    Singleton = this;
    this->stringBuffer.Setup(32768);
}

GlobalStringAtomTable::~GlobalStringAtomTable()
{
    z_assert(Singleton);
    this->Lock();
    this->stringBuffer.Discard();
    Singleton = 0;
    this->Unlock();
}

GlobalStringAtomTable*
GlobalStringAtomTable::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

const char*
GlobalStringAtomTable::Add(const char* str)
{
    // The table gets the copy, not str, so its pointer doesn't depend on the caller's buffer. No
    // search for an equal text happens here; the caller must have looked under the same lock, or
    // the text is interned twice.
    const char* copy = this->stringBuffer.AddString(str);
    this->InsertSorted(copy);
    return copy;
}

GlobalStringAtomTable::DebugInfo
GlobalStringAtomTable::GetDebugInfo() const
{
    DebugInfo info;
    // One lock covers the copied table and the totals, so they describe the same moment.
    this->Lock();
    info.strings = this->table;
    info.chunkSize = this->stringBuffer.GetChunkSize();
    info.numChunks = this->stringBuffer.GetNumChunks();
    info.allocSize = this->stringBuffer.GetAllocatedSize();
    // Counts each text with its terminating zero: "ab" and "c" give 3 + 2 = 5.
    for (IndexT i = 0; i < this->table.Size(); i++)
        info.usedSize += std::strlen(this->table[i]) + 1;
    info.growthEnabled = true;
    this->Unlock();
    return info;
}
} // namespace Util
