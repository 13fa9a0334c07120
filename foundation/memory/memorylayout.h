#pragma once
//------------------------------------------------------------------------------
/**
    The 16-byte block layout shared by the typed and the private heaps.
    Internal to the memory module (and its tests).
*/
#include <cstddef>

namespace Memory
{
namespace Layout
{
typedef void* (*ReallocFunc)(void* raw, size_t size);

/// lay out a raw block of size + 16 bytes; returns the aligned block
void* Place(void* raw);
/// the raw block under an aligned one
void* RawOf(void* ptr);
/// resize through reallocFn keeping the contents, also when the new raw
/// block has other low address bits; null when reallocFn fails
void* Resize(void* ptr, size_t size, ReallocFunc reallocFn);
} // namespace Layout
} // namespace Memory
