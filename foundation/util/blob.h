#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::Blob

    An owned block of raw bytes, 16-byte aligned, from the blob data heap.
    Copying a blob copies its bytes; a blob never shrinks its block.
*/
#include "foundation/util/indextypes.h"

namespace Memory { class Heap; }

namespace Util
{
class Blob
{
public:
    /// create the blob data heap (foundation start-up)
    static void Setup();
    /// destroy the blob data heap (foundation exit)
    static void Shutdown();
    static bool IsSetup() { return 0 != DataHeap; }

    Blob();
    /// a copy of size bytes at ptr
    Blob(const void* ptr, SizeT size);
    Blob(const Blob& rhs);
    ~Blob();
    void operator=(const Blob& rhs);

    bool operator==(const Blob& rhs) const { return 0 == this->Compare(rhs); }
    bool operator!=(const Blob& rhs) const { return 0 != this->Compare(rhs); }
    bool operator<(const Blob& rhs) const { return this->Compare(rhs) < 0; }
    bool operator>(const Blob& rhs) const { return this->Compare(rhs) > 0; }
    bool operator<=(const Blob& rhs) const { return this->Compare(rhs) <= 0; }
    bool operator>=(const Blob& rhs) const { return this->Compare(rhs) >= 0; }

    bool IsValid() const { return 0 != this->ptr; }
    /// a new block of size bytes; the blob must be empty
    void Allocate(SizeT size);
    /// release the block
    void Delete();
    /// copy size bytes in, reusing the block when it is big enough
    void Set(const void* fromPtr, SizeT fromSize);
    void* GetData() const;
    SizeT Size() const;
    SizeT GetAllocatedSize() const { return this->allocSize; }
    /// larger size first, then the bytes unsigned: -1, 0 or 1
    int Compare(const Blob& rhs) const;
    /// non-negative hash of the bytes
    IndexT HashCode() const;

private:
    static Memory::Heap* DataHeap;

    void* ptr;
    SizeT size;
    SizeT allocSize;
};
} // namespace Util
