#pragma once
//------------------------------------------------------------------------------
/**
    @class Threading::Interlocked

    Atomic operations on 32-bit values (sequentially consistent).
*/
namespace Threading
{
class Interlocked
{
public:
    /// increment, return the new value
    static int Increment(volatile int& var)
    {
        return __atomic_add_fetch(&var, 1, __ATOMIC_SEQ_CST);
    }
    /// decrement, return the new value
    static int Decrement(volatile int& var)
    {
        return __atomic_sub_fetch(&var, 1, __ATOMIC_SEQ_CST);
    }
    /// add, return the new value
    static int Add(volatile int& var, int add)
    {
        return __atomic_add_fetch(&var, add, __ATOMIC_SEQ_CST);
    }
    /// store exchange when var holds comparand; return the previous value
    static int CompareExchange(volatile int* dest, int exchange, int comparand)
    {
        __atomic_compare_exchange_n(dest, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
        return comparand;
    }
    /// store value, return the previous one
    static int Exchange(volatile int* dest, int value)
    {
        return __atomic_exchange_n(dest, value, __ATOMIC_SEQ_CST);
    }
};
} // namespace Threading
