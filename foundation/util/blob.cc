//------------------------------------------------------------------------------
//  blob.cc
//------------------------------------------------------------------------------
#include "foundation/util/blob.h"
#include <cstdint>
#include "foundation/core/debug.h"
#include "foundation/memory/memory.h"

namespace Util
{
// One heap shared by all blobs. Blocks are both allocated and freed here, so it must exist from
// the first Set or Allocate until the last filled blob is deleted.
Memory::Heap* Blob::DataHeap = 0;

void
Blob::Setup()
{
    z_assert(0 == DataHeap);
    DataHeap = new Memory::Heap("Util.Blob.DataHeap", 0, 0);
}

void
Blob::Shutdown()
{
    z_assert(0 != DataHeap);
    delete DataHeap;
    DataHeap = 0;
}

Blob::Blob() :
    ptr(0),
    size(0),
    allocSize(0)
{
}

Blob::Blob(const void* fromPtr, SizeT fromSize) :
    ptr(0),
    size(0),
    allocSize(0)
{
    this->Set(fromPtr, fromSize);
}

Blob::Blob(const Blob& rhs) :
    ptr(0),
    size(0),
    allocSize(0)
{
    // Set asserts a non-null source and a positive size, so an empty source, or one allocated with
    // 0 bytes, has to bypass it and leaves the new blob without a block.
    if (rhs.IsValid() && rhs.size > 0)
        this->Set(rhs.ptr, rhs.size);
}

Blob::~Blob()
{
    this->Delete();
}

void
Blob::operator=(const Blob& rhs)
{
    if (this == &rhs)
        return;
    if (rhs.IsValid() && rhs.size > 0)
        this->Set(rhs.ptr, rhs.size);
    else
        this->Delete();
}

void
Blob::Delete()
{
    // An empty blob skips this branch, so destroying one needs no heap.
    if (this->IsValid()) {
        z_assert(0 != DataHeap);
        DataHeap->Free(this->ptr);
        this->ptr = 0;
        this->size = 0;
        this->allocSize = 0;
    }
}

void
Blob::Allocate(SizeT numBytes)
{
    z_assert(!this->IsValid());
    z_assert(0 != DataHeap);
    z_assert(numBytes >= 0);
    this->ptr = DataHeap->Alloc((size_t)numBytes);
    this->size = numBytes;
    this->allocSize = numBytes;
}

void
Blob::Set(const void* fromPtr, SizeT fromSize)
{
    z_assert((0 != fromPtr) && (fromSize > 0));
    // A 64-byte block given 16 bytes keeps allocSize 64 with size 16, so a later Set of 40 bytes
    // still fits. When the block is too small, Delete runs first because Allocate asserts an empty
    // blob.
    if (!this->IsValid() || (this->allocSize < fromSize)) {
        this->Delete();
        this->Allocate(fromSize);
    }
    this->size = fromSize;
    Memory::Copy(fromPtr, this->ptr, (size_t)fromSize);
}

void*
Blob::GetData() const
{
    z_assert(this->IsValid());
    return this->ptr;
}

SizeT
Blob::Size() const
{
    z_assert(this->IsValid());
    return this->size;
}

int
Blob::Compare(const Blob& rhs) const
{
    z_assert(0 != this->ptr);
    z_assert(0 != rhs.ptr);
    // Size decides before content: the two bytes FF FF compare less than the three bytes 00 00 00.
    if (this->size != rhs.size)
        return (this->size > rhs.size) ? 1 : -1;
    const unsigned char* a = (const unsigned char*)this->ptr;
    const unsigned char* b = (const unsigned char*)rhs.ptr;
    for (SizeT i = 0; i < this->size; i++) {
        if (a[i] != b[i])
            return (a[i] < b[i]) ? -1 : 1;
    }
    return 0;
}

IndexT
Blob::HashCode() const
{
    // FNV-1a
    uint32_t h = 2166136261u;
    const unsigned char* p = (const unsigned char*)this->ptr;
    for (SizeT i = 0; i < this->size; i++) {
        h ^= p[i];
        h *= 16777619u;
    }
    // Dropping the top bit keeps the value non-negative after the cast.
    return (IndexT)(h & 0x7fffffff);
}
} // namespace Util
