#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::StringBuffer

    Append-only store of zero-terminated texts in chunks from the String
    Data Heap. A copy never moves and never spans two chunks; it stays valid
    until Discard. A text too long for a chunk gets a chunk of its own, so
    the shared chunks are never overrun.
*/
#include "foundation/util/array.h"

namespace Util
{
class StringBuffer
{
public:
    StringBuffer();
    ~StringBuffer();

    /// allocate the first chunk
    void Setup(SizeT chunkSize);
    /// free every chunk
    void Discard();
    bool IsValid() const { return 0 != this->curPointer; }
    /// copy a text in, return the copy
    const char* AddString(const char* str);

    SizeT GetChunkSize() const { return this->chunkSize; }
    SizeT GetNumChunks() const { return this->chunks.Size(); }
    /// bytes taken from the heap, own chunks of long texts included
    size_t GetAllocatedSize() const { return this->allocSize; }

private:
    StringBuffer(const StringBuffer&) = delete;
    void operator=(const StringBuffer&) = delete;
    void AllocNewChunk();

    Array<char*> chunks;
    SizeT chunkSize;
    char* curPointer;
    char* curEnd;
    size_t allocSize;
};
} // namespace Util
