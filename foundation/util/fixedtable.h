/*
 * Keeps a grid in one heap block and hides the index arithmetic behind At, which Set also uses.
 * Whole-table work such as Copy, Fill and comparison ignores rows and runs over the flat block up
 * to Count(). Alloc and Delete manage the block through HeapArray, and Alloc requires an empty
 * table, so SetSize and assignment call Delete first.
 */
#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::FixedTable

    Two-dimensional table of fixed size, stored row after row: (x, y) is
    element x + y * width.
*/
#include "foundation/core/debug.h"
#include "foundation/util/heaparray.h"
#include "foundation/util/indextypes.h"

namespace Util
{
template<class TYPE> class FixedTable
{
public:
    FixedTable() : width(0), height(0), elements(0) {}
    FixedTable(SizeT w, SizeT h) : width(0), height(0), elements(0) { this->Alloc(w, h); }
    FixedTable(const FixedTable<TYPE>& rhs) : width(0), height(0), elements(0) { this->Copy(rhs); }
    ~FixedTable() { this->Delete(); }

    void operator=(const FixedTable<TYPE>& rhs);
    bool operator==(const FixedTable<TYPE>& rhs) const;

    /// allocate w * h elements; the table must be empty
    void Alloc(SizeT w, SizeT h);
    void SetSize(SizeT w, SizeT h);
    void Delete();
    SizeT Width() const { return this->width; }
    SizeT Height() const { return this->height; }
    TYPE& At(IndexT x, IndexT y) const;
    void Set(IndexT x, IndexT y, const TYPE& value) { this->At(x, y) = value; }
    void Fill(const TYPE& value);

private:
    void Copy(const FixedTable<TYPE>& src);
    // Zero for an empty table, so the loops that run up to it then do nothing.
    SizeT Count() const { return this->width * this->height; }

    // Width and height are both positive with a block present, or both zero with a null pointer.
    SizeT width;
    SizeT height;
    TYPE* elements;
};

//------------------------------------------------------------------------------
template<class TYPE> void
FixedTable<TYPE>::Alloc(SizeT w, SizeT h)
{
    z_assert(0 == this->elements);
    z_assert((w >= 0) && (h >= 0));
    // If either side is 0, both are stored as 0: after Alloc(5, 0) Width() is 0, not 5, and the
    // table equals any other empty one.
    if ((w > 0) && (h > 0))
    {
        this->elements = HeapArray::New<TYPE>(Memory::ObjectArrayHeap, w * h);
        this->width = w;
        this->height = h;
    }
    else
    {
        this->width = 0;
        this->height = 0;
    }
}

//------------------------------------------------------------------------------
template<class TYPE> void
FixedTable<TYPE>::SetSize(SizeT w, SizeT h)
{
    // Contents are dropped rather than rearranged, because a new width would give the elements
    // other positions.
    this->Delete();
    this->Alloc(w, h);
}

//------------------------------------------------------------------------------
template<class TYPE> void
FixedTable<TYPE>::Delete()
{
    // Count() is computed from width and height, so this call has to come before they are zeroed.
    HeapArray::Delete(Memory::ObjectArrayHeap, this->elements, this->Count());
    this->elements = 0;
    this->width = 0;
    this->height = 0;
}

//------------------------------------------------------------------------------
template<class TYPE> void
FixedTable<TYPE>::Copy(const FixedTable<TYPE>& src)
{
    this->Alloc(src.width, src.height);
    for (IndexT i = 0; i < this->Count(); i++)
    {
        // One flat index serves both tables because Alloc gave this one the same width, so the
        // rows line up.
        this->elements[i] = src.elements[i];
    }
}

//------------------------------------------------------------------------------
template<class TYPE> void
FixedTable<TYPE>::operator=(const FixedTable<TYPE>& rhs)
{
    // Assigning a table to itself must skip the Delete, which would free the very elements Copy is
    // about to read.
    if (this != &rhs)
    {
        this->Delete();
        this->Copy(rhs);
    }
}

//------------------------------------------------------------------------------
template<class TYPE> bool
FixedTable<TYPE>::operator==(const FixedTable<TYPE>& rhs) const
{
    // Comparing Count() would not be enough: 2 x 6 and 3 x 4 both hold 12 elements but in
    // different rows.
    if ((this->width != rhs.width) || (this->height != rhs.height))
    {
        return false;
    }
    for (IndexT i = 0; i < this->Count(); i++)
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
FixedTable<TYPE>::At(IndexT x, IndexT y) const
{
    // x needs its own check: with width 4, (4, 0) would compute element 4, which is really (0, 1).
    z_assert((x >= 0) && (x < this->width));
    z_assert(y < this->height);
    z_assert(y >= 0);
    z_assert(0 != this->elements);
    // With width 4, (1, 2) is element 1 + 2 * 4 = 9. Neighbours in x are adjacent in memory, so
    // loops run fastest with x innermost.
    return this->elements[x + y * this->width];
}

//------------------------------------------------------------------------------
template<class TYPE> void
FixedTable<TYPE>::Fill(const TYPE& value)
{
    for (IndexT i = 0; i < this->Count(); i++)
    {
        this->elements[i] = value;
    }
}
} // namespace Util
