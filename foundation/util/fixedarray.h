/*
 * Owns a run of elements whose count changes only by replacing the whole block. Alloc and Delete
 * acquire and release the memory through HeapArray; the sizing constructor, SetSize, copying and
 * assignment are built on them, and the destructor ends with Delete. An empty array has a null
 * pointer and size 0, and Alloc asserts that null pointer, so Delete must come before Alloc on a
 * filled array.
 */
#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::FixedArray

    Array whose size is set once; the elements live in one block on the
    Object Array Heap.
*/
#include "foundation/core/debug.h"
#include "foundation/util/heaparray.h"
#include "foundation/util/indextypes.h"

namespace Util
{
template<class TYPE> class FixedArray
{
public:
    typedef TYPE* Iterator;

    FixedArray() : size(0), elements(0) {}
    explicit FixedArray(SizeT num) : size(0), elements(0) { this->Alloc(num); }
    FixedArray(const FixedArray<TYPE>& rhs) : size(0), elements(0) { this->Copy(rhs); }
    ~FixedArray() { this->Delete(); }

    void operator=(const FixedArray<TYPE>& rhs);
    TYPE& operator[](IndexT index) const;
    bool operator==(const FixedArray<TYPE>& rhs) const;
    bool operator!=(const FixedArray<TYPE>& rhs) const { return !(*this == rhs); }

    /// allocate num elements (none for 0 or less); the array must be empty
    void Alloc(SizeT num);
    /// release the elements and allocate num new ones
    void SetSize(SizeT num);
    /// release the elements
    void Delete();
    SizeT Size() const { return this->size; }
    bool IsEmpty() const { return 0 == this->size; }
    // In an empty array Begin and End are both null, so a loop over the range runs zero times.
    // Iterators are writable even from a const array, and Delete, SetSize or assignment from
    // another array invalidates them.
    Iterator Begin() const { return this->elements; }
    Iterator End() const { return this->elements + this->size; }
    Iterator begin() const { return this->Begin(); }
    Iterator end() const { return this->End(); }
    /// set every element to value
    void Fill(const TYPE& value);
    /// set num elements from first on to value
    void Fill(IndexT first, SizeT num, const TYPE& value);

private:
    void Copy(const FixedArray<TYPE>& src);

    SizeT size;
    TYPE* elements;
};

//------------------------------------------------------------------------------
template<class TYPE> void
FixedArray<TYPE>::Alloc(SizeT num)
{
    z_assert(0 == this->elements);
    // A count of 0 or less leaves the pointer null, so another Alloc may follow without Delete.
    if (num > 0)
    {
        this->elements = HeapArray::New<TYPE>(Memory::ObjectArrayHeap, num);
        this->size = num;
    }
    else
    {
        this->size = 0;
    }
}

//------------------------------------------------------------------------------
template<class TYPE> void
FixedArray<TYPE>::SetSize(SizeT num)
{
    // Old contents are not carried over, even when num equals the present size.
    this->Delete();
    this->Alloc(num);
}

//------------------------------------------------------------------------------
template<class TYPE> void
FixedArray<TYPE>::Delete()
{
    // The size must still hold the allocated count here, so the fields are reset only afterwards.
    HeapArray::Delete(Memory::ObjectArrayHeap, this->elements, this->size);
    this->elements = 0;
    this->size = 0;
}

//------------------------------------------------------------------------------
template<class TYPE> void
FixedArray<TYPE>::Copy(const FixedArray<TYPE>& src)
{
    z_assert(0 == this->elements);
    this->Alloc(src.size);
    for (IndexT i = 0; i < this->size; i++)
    {
        // Element-wise assignment runs TYPE's own operator=, which a raw memory copy would skip.
        this->elements[i] = src.elements[i];
    }
}

//------------------------------------------------------------------------------
template<class TYPE> void
FixedArray<TYPE>::operator=(const FixedArray<TYPE>& rhs)
{
    // Without this test a self-assignment would release the elements before Copy reads them.
    if (this != &rhs)
    {
        this->Delete();
        this->Copy(rhs);
    }
}

//------------------------------------------------------------------------------
template<class TYPE> TYPE&
FixedArray<TYPE>::operator[](IndexT index) const
{
    z_assert(this->elements && (index < this->size));
    // A negative index would pass the upper bound check alone.
    z_assert(index >= 0);
    return this->elements[index];
}

//------------------------------------------------------------------------------
template<class TYPE> bool
FixedArray<TYPE>::operator==(const FixedArray<TYPE>& rhs) const
{
    if (this->size != rhs.size)
    {
        return false;
    }
    for (IndexT i = 0; i < this->size; i++)
    {
        // Written with operator== so that TYPE need not supply operator!=. Two empty arrays never
        // get here and are equal.
        if (!(this->elements[i] == rhs.elements[i]))
        {
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
template<class TYPE> void
FixedArray<TYPE>::Fill(const TYPE& value)
{
    for (IndexT i = 0; i < this->size; i++)
    {
        this->elements[i] = value;
    }
}

//------------------------------------------------------------------------------
/**
    The range may end at the last element.
*/
template<class TYPE> void
FixedArray<TYPE>::Fill(IndexT first, SizeT num, const TYPE& value)
{
    z_assert((first >= 0) && (num >= 0));
    // With size 8, first 5 and num 3 give 8 and fill elements 5 to 7; first 6 and num 3 give 9 and
    // trip the assertion.
    z_assert((first + num) <= this->size);
    // The array must hold elements even when num is 0, whereas the other Fill does nothing on an
    // empty array.
    z_assert(0 != this->elements);
    for (IndexT i = first; i < (first + num); i++)
    {
        this->elements[i] = value;
    }
}
} // namespace Util
