/*
 * Add does the sorting work: it scans for the slot and inserts there, so the pairs are in order
 * after each call and Find can halve its range with no sort step. The index getters see that same
 * order. Element pointers are stored and handed back as they are; nothing here deletes them.
 */
#pragma once
//------------------------------------------------------------------------------
/**
    @class zKeyArray

    Pairs of key and element kept in ascending key order, found by
    bisection.
*/
#include "foundation/util/array.h"

class zKeyArray
{
public:
    // A grow of 0 becomes 16; other values are passed on unchanged.
    zKeyArray(int capacity, int grow) : elements(capacity, grow ? grow : 16) {}
    /// adds behind any equal keys
    void Add(int key, void* elm);
    /// the element of the key; false when absent
    bool Find(int key, void*& elm) const;
    int Size() const { return this->elements.Size(); }
    int GetKeyAt(int index) const;
    void* GetElementAt(int index) const;

private:
    struct Pair
    {
        int key = 0;
        void* elm = 0;
    };
    Util::Array<Pair> elements;
};

//------------------------------------------------------------------------------
inline void
zKeyArray::Add(int key, void* elm)
{
    int i = 0;
    // With keys 1, 3, 3, 5 a new 3 stops at the 5 and goes in at index 3.
    while ((i < this->elements.Size()) && (this->elements[i].key <= key))
    {
        i++;
    }
    Pair p;
    p.key = key;
    p.elm = elm;
    this->elements.Insert(i, p);
}

//------------------------------------------------------------------------------
inline bool
zKeyArray::Find(int key, void*& elm) const
{
    if (0 == this->elements.Size())
    {
        return false;
    }
    z_assert(this->elements.Size() > 0);
    int lo = 0;
    int hi = this->elements.Size() - 1;
    while (lo <= hi)
    {
        // Never forms lo + hi, which could overflow an int; lo 2 and hi 5 give mid 3.
        int mid = lo + (hi - lo) / 2;
        int k = this->elements[mid].key;
        if (k == key)
        {
            // Among equal keys this is whichever the bisection meets first, not necessarily the
            // first added.
            elm = this->elements[mid].elm;
            return true;
        }
        if (k < key)
        {
            lo = mid + 1;
        }
        else
        {
            hi = mid - 1;
        }
    }
    // elm still holds the caller's value here.
    return false;
}

//------------------------------------------------------------------------------
inline int
zKeyArray::GetKeyAt(int index) const
{
    z_assert((index >= 0) && (index < this->elements.Size()));
    return this->elements[index].key;
}

//------------------------------------------------------------------------------
inline void*
zKeyArray::GetElementAt(int index) const
{
    z_assert((index >= 0) && (index < this->elements.Size()));
    return this->elements[index].elm;
}
