//------------------------------------------------------------------------------
//  stringbuffer.cc
//------------------------------------------------------------------------------
#include "foundation/util/stringbuffer.h"
#include <cstring>
#include "foundation/memory/memory.h"

namespace Util
{
// Packs texts one after another into heap chunks of a fixed size. Setup must come first, since
// AddString needs a current chunk; it copies to curPointer and calls AllocNewChunk when the room
// up to curEnd is short. Discard frees the chunks and returns the object to its state before
// Setup.
StringBuffer::StringBuffer() :
    chunkSize(0),
    curPointer(0),
    curEnd(0),
    allocSize(0)
{
}

StringBuffer::~StringBuffer()
{
    if (this->IsValid())
        this->Discard();
    this->chunks.Delete();
}

void
StringBuffer::Setup(SizeT size)
{
    z_assert(!this->IsValid());
    z_assert(size > 0);
    this->chunkSize = size;
    this->AllocNewChunk();
}

void
StringBuffer::Discard()
{
    z_assert(this->IsValid());
    for (IndexT i = 0; i < this->chunks.Size(); i++)
        Memory::Free(Memory::StringDataHeap, this->chunks[i]);
    this->chunks.Clear();
    this->chunkSize = 0;
    this->curPointer = 0;
    this->curEnd = 0;
    this->allocSize = 0;
}

void
StringBuffer::AllocNewChunk()
{
    char* chunk = (char*)Memory::Alloc(Memory::StringDataHeap, this->chunkSize);
    this->chunks.Append(chunk);
    this->allocSize += this->chunkSize;
    this->curPointer = chunk;
    this->curEnd = chunk + this->chunkSize;
}

const char*
StringBuffer::AddString(const char* str)
{
    z_assert(0 != str);
    z_assert(this->IsValid());
    size_t strLength = std::strlen(str) + 1;
    // The length includes the zero byte: with chunkSize 16 a text of 14 characters (15 bytes)
    // still shares a chunk, one of 15 (16 bytes) gets its own.
    if (strLength > (size_t)this->chunkSize - 1) {
        // beyond the chunk limit: a chunk of its own; the current chunk
        // goes on filling
        char* own = (char*)Memory::Alloc(Memory::StringDataHeap, strLength);
        std::memcpy(own, str, strLength);
        this->chunks.Append(own);
        this->allocSize += strLength;
        return own;
    }
    // A new chunk has room for sure, as longer texts were dealt with above; the rest of the old
    // chunk stays unused.
    if ((size_t)(this->curEnd - this->curPointer) <= strLength)
        this->AllocNewChunk();
    char* copy = this->curPointer;
    std::memcpy(copy, str, strLength);
    this->curPointer += strLength;
    return copy;
}
} // namespace Util
