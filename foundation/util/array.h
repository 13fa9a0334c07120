/*
 * Stores values in one heap block and finds, sorts and erases them in place. size never exceeds
 * capacity, and elements is null while capacity is 0. Append and Insert ask Grow for room, which
 * picks the new capacity and leaves the reallocation to GrowTo; Insert and EraseIndex shift the
 * tail through Move. A reallocation invalidates iterators and references into the array.
 * BinarySearchIndex and InsertSorted need ascending order, which the caller keeps up, since
 * nothing records whether the array is sorted.
 */
#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::Array

    Growable array of values. Elements are copied in and out by assignment
    and live in one block on the Object Array Heap. When full the array grows
    to its grow size if empty, otherwise by half its capacity (16 when that
    half is 0, at most 65536 elements at a time).

    Every misuse is a fatal assertion.
*/
#include <algorithm>
#include <cstdint>
#include <utility>
#include "foundation/core/debug.h"
#include "foundation/util/heaparray.h"
#include "foundation/util/indextypes.h"

namespace Util
{
template<class TYPE> class Array
{
public:
    typedef TYPE* Iterator;

    /// grow 8, nothing allocated
    Array();
    /// given capacity; grow 0 means 16
    Array(SizeT initialCapacity, SizeT initialGrow);
    /// initialSize copies of value; grow 0 means 16
    Array(SizeT initialSize, SizeT initialGrow, const TYPE& initialValue);
    Array(const Array<TYPE>& rhs);
    Array(Array<TYPE>&& rhs) noexcept;
    ~Array();

    // There is no move form, so assigning a temporary copies its elements too.
    void operator=(const Array<TYPE>& rhs);
    // Const applies to the array's own fields and not to the elements, so a const array still
    // hands out writable references.
    TYPE& operator[](IndexT index) const;
    bool operator==(const Array<TYPE>& rhs) const;
    bool operator!=(const Array<TYPE>& rhs) const { return !(*this == rhs); }

    TYPE& Front() const;
    TYPE& Back() const;
    SizeT Size() const { return this->size; }
    SizeT Capacity() const { return this->capacity; }
    SizeT GetGrow() const { return this->grow; }
    bool IsEmpty() const { return 0 == this->size; }
    Iterator Begin() const { return this->elements; }
    Iterator End() const { return this->elements + this->size; }
    Iterator begin() const { return this->Begin(); }
    Iterator end() const { return this->End(); }

    void Append(const TYPE& elm);
    void AppendArray(const Array<TYPE>& rhs);
    /// make room for num more elements
    void Reserve(SizeT num);
    void Insert(IndexT index, const TYPE& elm);
    /// erase keeping the order of the rest
    void EraseIndex(IndexT index);
    /// erase by moving the last element into the gap
    void EraseIndexSwap(IndexT index);
    Iterator Erase(Iterator iter);
    /// reset every element, keep the block
    void Clear();
    /// size 0 without touching the elements
    void Reset();
    /// release the block
    void Delete();

    /// first element equal to elm, or null
    Iterator Find(const TYPE& elm) const;
    /// index of the first element equal to elm, or InvalidIndex
    IndexT FindIndex(const TYPE& elm) const;
    /// bisection in an ascending array; InvalidIndex when absent
    template<class KEYTYPE> IndexT BinarySearchIndex(const KEYTYPE& elm) const;
    /// insert into an ascending array after any equal elements
    IndexT InsertSorted(const TYPE& elm);
    /// ascending by <, not stable
    void Sort();

private:
    void Copy(const Array<TYPE>& src);
    void Grow();
    void GrowTo(SizeT newCapacity);
    void Move(IndexT fromIndex, IndexT toIndex);
    bool Holds(const TYPE* ptr) const;
    IndexT InsertAfterEqual(IndexT index, const TYPE& elm);

    // Sets the size of the first block Grow allocates; later steps follow from the capacity, but
    // it must stay above 0.
    SizeT grow;
    SizeT capacity;
    SizeT size;
    TYPE* elements;
};

//------------------------------------------------------------------------------
template<class TYPE>
Array<TYPE>::Array() :
    grow(8),
    capacity(0),
    size(0),
    elements(0)
{
}

//------------------------------------------------------------------------------
template<class TYPE>
Array<TYPE>::Array(SizeT initialCapacity, SizeT initialGrow) :
    grow(initialGrow),
    capacity(initialCapacity),
    size(0),
    elements(0)
{
    z_assert(initialCapacity >= 0);
    if (0 == this->grow)
    {
        this->grow = 16;
    }
    if (this->capacity > 0)
    {
        this->elements = HeapArray::New<TYPE>(Memory::ObjectArrayHeap, this->capacity);
    }
}

//------------------------------------------------------------------------------
template<class TYPE>
Array<TYPE>::Array(SizeT initialSize, SizeT initialGrow, const TYPE& initialValue) :
    grow(initialGrow),
    capacity(initialSize),
    size(initialSize),
    elements(0)
{
    z_assert(initialSize >= 0);
    if (0 == this->grow)
    {
        this->grow = 16;
    }
    if (initialSize > 0)
    {
        // Capacity equals size here, so the next Append already grows: 4 initial elements go to a
        // capacity of 6.
        this->elements = HeapArray::New<TYPE>(Memory::ObjectArrayHeap, this->capacity);
        for (IndexT i = 0; i < initialSize; i++)
        {
            this->elements[i] = initialValue;
        }
    }
}

//------------------------------------------------------------------------------
template<class TYPE>
Array<TYPE>::Array(const Array<TYPE>& rhs) :
    grow(0),
    capacity(0),
    size(0),
    elements(0)
{
    this->Copy(rhs);
}

//------------------------------------------------------------------------------
template<class TYPE>
Array<TYPE>::Array(Array<TYPE>&& rhs) noexcept :
    grow(rhs.grow),
    capacity(rhs.capacity),
    size(rhs.size),
    elements(rhs.elements)
{
    // The source gives up the block so that its destructor does not release it. Its grow value
    // stays, so it can be filled again.
    rhs.capacity = 0;
    rhs.size = 0;
    rhs.elements = 0;
}

//------------------------------------------------------------------------------
template<class TYPE>
Array<TYPE>::~Array()
{
    this->Delete();
}

//------------------------------------------------------------------------------
template<class TYPE> void
Array<TYPE>::Copy(const Array<TYPE>& src)
{
    z_assert(0 == this->elements);
    this->grow = src.grow;
    this->capacity = src.capacity;
    this->size = src.size;
    if (this->capacity > 0)
    {
        this->elements = HeapArray::New<TYPE>(Memory::ObjectArrayHeap, this->capacity);
        for (IndexT i = 0; i < this->size; i++)
        {
            this->elements[i] = src.elements[i];
        }
    }
}

//------------------------------------------------------------------------------
template<class TYPE> void
Array<TYPE>::Delete()
{
    this->grow = 0;
    // The heap call is given the capacity, so it has to run before the fields below are zeroed.
    HeapArray::Delete(Memory::ObjectArrayHeap, this->elements, this->capacity);
    this->elements = 0;
    this->capacity = 0;
    this->size = 0;
}

//------------------------------------------------------------------------------
template<class TYPE> void
Array<TYPE>::operator=(const Array<TYPE>& rhs)
{
    if (this == &rhs)
    {
        return;
    }
    // The present block is reused when rhs fits, and keeps its own capacity. Otherwise a block
    // with the capacity of rhs replaces it.
    if ((0 == this->capacity) || (this->capacity < rhs.size))
    {
        this->Delete();
        this->Copy(rhs);
        return;
    }
    z_assert(0 != this->elements);
    IndexT i;
    for (i = 0; i < rhs.size; i++)
    {
        this->elements[i] = rhs.elements[i];
    }
    for (; i < this->size; i++)
    {
        // Slots past the new size are reset so that they do not hold on to old values. Assigning 3
        // elements over 5 copies into 0 to 2 and resets 3 and 4.
        this->elements[i] = TYPE();
    }
    this->grow = rhs.grow;
    this->size = rhs.size;
}

//------------------------------------------------------------------------------
/**
    Callers sometimes pass an element of this very array; it must survive
    a reallocation.
*/
template<class TYPE> bool
Array<TYPE>::Holds(const TYPE* ptr) const
{
    uintptr_t p = (uintptr_t)ptr;
    uintptr_t b = (uintptr_t)this->elements;
    // The test spans the capacity, not just size. Integers are compared because the order of
    // pointers into unrelated blocks is unspecified in C++.
    return this->elements && (p >= b) && (p < b + sizeof(TYPE) * (size_t)this->capacity);
}

//------------------------------------------------------------------------------
template<class TYPE> void
Array<TYPE>::GrowTo(SizeT newCapacity)
{
    TYPE* newArray = HeapArray::New<TYPE>(Memory::ObjectArrayHeap, newCapacity);
    if (this->elements)
    {
        for (IndexT i = 0; i < this->size; i++)
        {
            newArray[i] = std::move(this->elements[i]);
        }
        HeapArray::Delete(Memory::ObjectArrayHeap, this->elements, this->capacity);
    }
    this->elements = newArray;
    this->capacity = newCapacity;
}

//------------------------------------------------------------------------------
template<class TYPE> void
Array<TYPE>::Grow()
{
    // Delete leaves grow at 0, so growing a deleted array stops here until an assignment supplies
    // a new value.
    z_assert(this->grow > 0);
    SizeT growBy;
    if (0 == this->capacity)
    {
        growBy = this->grow;
    }
    else
    {
        // From an empty array with grow 8 the capacities run 8, 12, 18, 27. A capacity of 1 halves
        // to 0 and becomes 17, and 200000 goes to 265536 through the limit.
        growBy = this->capacity >> 1;
        if (0 == growBy)
        {
            growBy = 16;
        }
        else if (growBy > 65536)
        {
            growBy = 65536;
        }
    }
    this->GrowTo(this->capacity + growBy);
}

//------------------------------------------------------------------------------
/**
    Moves the elements from fromIndex to the end so that they start at
    toIndex; vacated slots are reset.
*/
template<class TYPE> void
Array<TYPE>::Move(IndexT fromIndex, IndexT toIndex)
{
    z_assert(this->elements);
    // At least one element has to move. EraseIndex therefore handles the last element itself, and
    // Insert passes an index equal to size to Append.
    z_assert(fromIndex < this->size);
    z_assert((fromIndex >= 0) && (toIndex >= 0));
    if (fromIndex == toIndex)
    {
        return;
    }
    SizeT num = this->size - fromIndex;
    while (this->capacity < toIndex + num)
    {
        this->Grow();
    }
    IndexT i;
    if (toIndex < fromIndex)
    {
        // Front to back, so no source is overwritten before it is read. With 5 elements, Move(3,
        // 2) shifts 3 to 2 and 4 to 3, resets slot 4 and leaves size 4.
        for (i = 0; i < num; i++)
        {
            this->elements[toIndex + i] = std::move(this->elements[fromIndex + i]);
        }
        for (i = toIndex + num; i < this->size; i++)
        {
            this->elements[i] = TYPE();
        }
    }
    else
    {
        // Back to front for the same reason. With 5 elements, Move(2, 3) shifts 4 to 5, 3 to 4 and
        // 2 to 3, then resets slot 2 and sets size 6.
        for (i = num - 1; i >= 0; i--)
        {
            this->elements[toIndex + i] = std::move(this->elements[fromIndex + i]);
        }
        for (i = fromIndex; i < toIndex; i++)
        {
            this->elements[i] = TYPE();
        }
    }
    this->size = toIndex + num;
}

//------------------------------------------------------------------------------
template<class TYPE> void
Array<TYPE>::Append(const TYPE& elm)
{
    if (this->size == this->capacity)
    {
        if (this->Holds(&elm))
        {
            // Grow moves the elements out and releases the block elm refers to, so the value is
            // saved first.
            TYPE copy(elm);
            this->Grow();
            this->elements[this->size++] = std::move(copy);
            return;
        }
        this->Grow();
    }
    z_assert(this->elements);
    this->elements[this->size++] = elm;
}

//------------------------------------------------------------------------------
template<class TYPE> void
Array<TYPE>::AppendArray(const Array<TYPE>& rhs)
{
    // The count is taken once, so an array can be appended to itself: 1, 2 becomes 1, 2, 1, 2.
    // rhs.elements is read anew in each pass and so follows a reallocation.
    SizeT num = rhs.Size();
    for (IndexT i = 0; i < num; i++)
    {
        this->Append(rhs.elements[i]);
    }
}

//------------------------------------------------------------------------------
template<class TYPE> void
Array<TYPE>::Reserve(SizeT num)
{
    // num counts elements beyond the present size. With size 10 and capacity 12, Reserve(2) does
    // nothing and Reserve(5) allocates exactly 15, without the half step of Grow.
    z_assert(num > 0);
    SizeT neededCapacity = this->size + num;
    if (neededCapacity > this->capacity)
    {
        this->GrowTo(neededCapacity);
    }
}

//------------------------------------------------------------------------------
template<class TYPE> void
Array<TYPE>::Insert(IndexT index, const TYPE& elm)
{
    z_assert(index <= this->size);
    z_assert(index >= 0);
    if (index == this->size)
    {
        this->Append(elm);
    }
    else if (this->Holds(&elm))
    {
        // Move can shift or relocate the element elm refers to, so its value is saved even when no
        // reallocation follows.
        TYPE copy(elm);
        this->Move(index, index + 1);
        this->elements[index] = std::move(copy);
    }
    else
    {
        this->Move(index, index + 1);
        this->elements[index] = elm;
    }
}

//------------------------------------------------------------------------------
template<class TYPE> TYPE&
Array<TYPE>::operator[](IndexT index) const
{
    z_assert(this->elements && (index < this->size));
    z_assert(index >= 0);
    return this->elements[index];
}

//------------------------------------------------------------------------------
template<class TYPE> bool
Array<TYPE>::operator==(const Array<TYPE>& rhs) const
{
    // Capacity and grow take no part, so arrays with different spare room can be equal.
    if (rhs.size != this->size)
    {
        return false;
    }
    for (IndexT i = 0; i < this->size; i++)
    {
        if (!(this->elements[i] == rhs.elements[i]))
        {
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
template<class TYPE> TYPE&
Array<TYPE>::Front() const
{
    z_assert(this->elements && (this->size > 0));
    return this->elements[0];
}

//------------------------------------------------------------------------------
template<class TYPE> TYPE&
Array<TYPE>::Back() const
{
    z_assert(this->elements && (this->size > 0));
    return this->elements[this->size - 1];
}

//------------------------------------------------------------------------------
template<class TYPE> void
Array<TYPE>::EraseIndex(IndexT index)
{
    z_assert(this->elements && (index < this->size));
    z_assert(index >= 0);
    if (index == (this->size - 1))
    {
        this->elements[index] = TYPE();
        this->size--;
    }
    else
    {
        this->Move(index + 1, index);
    }
}

//------------------------------------------------------------------------------
template<class TYPE> void
Array<TYPE>::EraseIndexSwap(IndexT index)
{
    z_assert(this->elements && (index < this->size));
    z_assert(index >= 0);
    IndexT lastIndex = this->size - 1;
    // Skipped for the last element, which would be moved onto itself. Erasing index 1 from a, b,
    // c, d gives a, d, c.
    if (index < lastIndex)
    {
        this->elements[index] = std::move(this->elements[lastIndex]);
    }
    this->elements[lastIndex] = TYPE();
    this->size--;
}

//------------------------------------------------------------------------------
template<class TYPE> typename Array<TYPE>::Iterator
Array<TYPE>::Erase(Iterator iter)
{
    z_assert(this->elements && (iter >= this->elements) && (iter < (this->elements + this->size)));
    // Erasing does not reallocate, so iter stays valid and now points at the element that
    // followed, or equals End() after the last one was erased. A loop must not advance it after an
    // erase.
    this->EraseIndex(IndexT(iter - this->elements));
    return iter;
}

//------------------------------------------------------------------------------
template<class TYPE> void
Array<TYPE>::Clear()
{
    for (IndexT i = 0; i < this->size; i++)
    {
        // Assigning a default value lets an element drop what it holds, while the block stays for
        // reuse.
        this->elements[i] = TYPE();
    }
    this->size = 0;
}

//------------------------------------------------------------------------------
template<class TYPE> void
Array<TYPE>::Reset()
{
    // Old values stay in their slots until they are overwritten or the block is released, along
    // with whatever they hold.
    this->size = 0;
}

//------------------------------------------------------------------------------
template<class TYPE> typename Array<TYPE>::Iterator
Array<TYPE>::Find(const TYPE& elm) const
{
    IndexT index = this->FindIndex(elm);
    // Absence is null and not End(), so the result must be tested before use.
    return (InvalidIndex == index) ? 0 : this->elements + index;
}

//------------------------------------------------------------------------------
template<class TYPE> IndexT
Array<TYPE>::FindIndex(const TYPE& elm) const
{
    for (IndexT i = 0; i < this->size; i++)
    {
        if (this->elements[i] == elm)
        {
            return i;
        }
    }
    return InvalidIndex;
}

//------------------------------------------------------------------------------
/**
    num always counts the candidates lo..hi; the middle is chosen so that
    both halves shrink.
*/
template<class TYPE> template<class KEYTYPE> IndexT
Array<TYPE>::BinarySearchIndex(const KEYTYPE& elm) const
{
    SizeT num = this->size;
    if (0 == num)
    {
        return InvalidIndex;
    }
    IndexT lo = 0;
    IndexT hi = num - 1;
    while (lo <= hi)
    {
        SizeT half = num / 2;
        if (0 == half)
        {
            // One candidate is left. This is the sole place where the key is compared with ==; the
            // steps below need < in both directions.
            return (elm == this->elements[lo]) ? lo : InvalidIndex;
        }
        // With 5 candidates the middle is lo + 2, leaving 2 on both sides; with 4 it is lo + 1,
        // leaving 1 on the left and 2 on the right.
        IndexT mid = lo + ((num & 1) ? half : (half - 1));
        if (elm < this->elements[mid])
        {
            hi = mid - 1;
            num = (num & 1) ? half : (half - 1);
        }
        else if (this->elements[mid] < elm)
        {
            lo = mid + 1;
            num = half;
        }
        else
        {
            // Among equal elements this is whichever one the bisection meets, not the first:
            // searching 3 in 3, 3, 3 returns 1.
            return mid;
        }
    }
    return InvalidIndex;
}

//------------------------------------------------------------------------------
template<class TYPE> IndexT
Array<TYPE>::InsertAfterEqual(IndexT index, const TYPE& elm)
{
    // index must refer to an element equal to elm. The walk to the end of the run is linear:
    // adding 2 to 1, 2, 2, 3 enters with index 1 and inserts at 3.
    for (IndexT i = index + 1; i < this->size; i++)
    {
        if (!(this->elements[i] == elm))
        {
            this->Insert(i, elm);
            return i;
        }
    }
    this->Append(elm);
    return this->size - 1;
}

//------------------------------------------------------------------------------
template<class TYPE> IndexT
Array<TYPE>::InsertSorted(const TYPE& elm)
{
    SizeT num = this->size;
    if (0 == num)
    {
        this->Append(elm);
        return 0;
    }
    IndexT lo = 0;
    IndexT hi = num - 1;
    while (lo <= hi)
    {
        SizeT half = num / 2;
        if (0 != half)
        {
            IndexT mid = lo + ((num & 1) ? half : (half - 1));
            if (elm < this->elements[mid])
            {
                hi = mid - 1;
                num = (num & 1) ? half : (half - 1);
            }
            else if (this->elements[mid] < elm)
            {
                lo = mid + 1;
                num = half;
            }
            else
            {
                return this->InsertAfterEqual(mid, elm);
            }
        }
        else if (0 != num)
        {
            if (elm < this->elements[lo])
            {
                this->Insert(lo, elm);
                return lo;
            }
            else if (this->elements[lo] < elm)
            {
                this->Insert(lo + 1, elm);
                return lo + 1;
            }
            return this->InsertAfterEqual(lo, elm);
        }
        else
        {
            z_assert(0 == lo);
            this->Insert(lo, elm);
            return lo;
        }
    }
    // The loop ends when the left part runs out, and lo is then the first element greater than
    // elm. Adding 25 to 10, 20, 30, 40 passes mid 1, then mid 2, and inserts at 2.
    if (lo <= this->size)
    {
        this->Insert(lo, elm);
        return lo;
    }
    z_error("Array::InsertSorted: Can't happen!");
}

//------------------------------------------------------------------------------
template<class TYPE> void
Array<TYPE>::Sort()
{
    if (this->size > 1)
    {
        // std::sort requires that < be a strict weak ordering. Sorting moves values between slots,
        // so indices and iterators taken before may refer to other values afterwards.
        std::sort(this->Begin(), this->End(), [](const TYPE& a, const TYPE& b) { return a < b; });
    }
}

} // namespace Util
