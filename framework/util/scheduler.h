#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::Scheduler
    Spreads calls over a cycle: with n elements one is due every
    period / n seconds. A cycle may lag behind the target time or run ahead
    of it by at most one period.
*/
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"

namespace Util
{
template<class TYPE>
class Scheduler
{
public:
    void Add(TYPE* elm)
    {
        if (this->elements.IsEmpty())
        {
            this->nextIndex = 0;
        }
        this->elements.Append(elm);
    }
    /// absent elements are ignored
    void Remove(TYPE* elm)
    {
        IndexT i = this->elements.FindIndex(Ptr<TYPE>(elm));
        if (InvalidIndex == i)
        {
            return;
        }
        if (i < this->nextIndex)
        {
            this->nextIndex--;
        }
        this->elements.EraseIndex(i);
    }
    void SetPeriod(double p) { this->period = p; }
    double GetPeriod() const { return this->period; }
    void SetStartTime(double t) { this->startTime = t; }
    double GetStartTime() const { return this->startTime; }
    int GetNextIndex() const { return this->nextIndex; }
    const Array<Ptr<TYPE>>& GetElements() const { return this->elements; }
    /// an element is due strictly before targetTime
    bool HasElementsInLine(double targetTime) const
    {
        if (this->elements.IsEmpty())
        {
            return false;
        }
        return targetTime > this->startTime + this->nextIndex * this->period / this->elements.Size();
    }
    /// the next due element; begins a new cycle when this one is done
    TYPE* GetNext(double targetTime)
    {
        z_assert(this->HasElementsInLine(targetTime));
        if (this->nextIndex >= this->elements.Size())
        {
            double t = this->startTime + this->period;
            if (targetTime - this->period > t) t = targetTime - this->period;
            if (targetTime + this->period < t) t = targetTime + this->period;
            this->startTime = t;
            this->nextIndex = 0;
        }
        return this->elements[this->nextIndex++].get();
    }

private:
    double startTime = 0.0;
    double period = 2.0;
    int nextIndex = -1;
    Array<Ptr<TYPE>> elements;
};
} // namespace Util
