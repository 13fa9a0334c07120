#pragma once
//------------------------------------------------------------------------------
/**
    @class zRingBuffer

    A ring of elements of a capacity fixed once by SetCapacity. Add copies
    an element in; once the ring is full each new element drops the oldest.
    At counts from the oldest element kept.
*/
#include "foundation/core/debug.h"

template <class TYPE>
class zRingBuffer
{
public:
    zRingBuffer() : elements(0), capacity(0), size(0), oldest(0), head(0) {}
    ~zRingBuffer() { delete[] this->elements; }
    zRingBuffer(const zRingBuffer&) = delete;
    zRingBuffer& operator=(const zRingBuffer&) = delete;

    /// once, above 0
    void SetCapacity(int c)
    {
        z_assert(c > 0);
        z_assert(0 == this->elements);
        this->elements = new TYPE[c];
        this->capacity = c;
    }
    int GetCapacity() const { return this->capacity; }
    /// copies the element in; a full ring drops its oldest
    void Add(const TYPE& e)
    {
        z_assert(this->elements);
        this->elements[this->head] = e;
        this->head = (this->head + 1) % this->capacity;
        if (this->size < this->capacity)
        {
            this->size++;
        }
        else
        {
            this->oldest = (this->oldest + 1) % this->capacity;
        }
    }
    /// counted from the oldest element kept
    TYPE& At(int index) const
    {
        z_assert(this->elements && (index >= 0) && (index < this->size));
        return this->elements[(this->oldest + index) % this->capacity];
    }
    int Size() const { return this->size; }
    /// forgets the elements; their storage is kept
    void Clear()
    {
        this->size = 0;
        this->oldest = 0;
        this->head = 0;
    }

private:
    TYPE* elements;
    int capacity;
    int size;
    int oldest;
    int head;
};
