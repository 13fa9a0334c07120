#pragma once
//------------------------------------------------------------------------------
/**
    @class zPriorityArray

    Keeps the N elements of highest priority seen so far, in the order they
    were taken in (not sorted). Once full, a new element replaces the one of
    smallest priority (the first of equals) only when its own priority is
    strictly greater.
*/
template<class TYPE, int N> class zPriorityArray
{
public:
    zPriorityArray() : numElements(0), minIndex(0) {}
    void Add(const TYPE& elm, float pri);
    int Size() const { return this->numElements; }
    const TYPE& operator[](int i) const { return this->elements[i]; }
    float GetPriorityAt(int i) const { return this->priorities[i]; }

private:
    void FindMin();

    TYPE elements[N];
    float priorities[N];
    int numElements;
    int minIndex;
};

//------------------------------------------------------------------------------
template<class TYPE, int N> void
zPriorityArray<TYPE, N>::Add(const TYPE& elm, float pri)
{
    if (this->numElements < N)
    {
        this->elements[this->numElements] = elm;
        this->priorities[this->numElements] = pri;
        if (++this->numElements == N)
        {
            this->FindMin();
        }
    }
    else if (pri > this->priorities[this->minIndex])
    {
        this->elements[this->minIndex] = elm;
        this->priorities[this->minIndex] = pri;
        this->FindMin();
    }
}

//------------------------------------------------------------------------------
template<class TYPE, int N> void
zPriorityArray<TYPE, N>::FindMin()
{
    this->minIndex = 0;
    for (int i = 1; i < this->numElements; i++)
    {
        if (this->priorities[i] < this->priorities[this->minIndex])
        {
            this->minIndex = i;
        }
    }
}
