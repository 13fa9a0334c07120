/*
 * Packs flags into 32-bit words and offers single-bit access beside whole-word set operations.
 * Construction clears the words; after that SetBit, ClearBit and IsSet turn an index into a word
 * and a mask, while comparison, IsNull and the & and | operators walk the words without looking at
 * single bits. The words live inside the object, so there is no heap memory to manage.
 */
#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::BitField

    A fixed set of NUMBITS bits; bit i lives in word i / 32 at position
    i mod 32.
*/
#include <cstdint>
#include "foundation/core/debug.h"

namespace Util
{
template<unsigned int NUMBITS> class BitField
{
public:
    BitField() { this->Clear(); }

    bool operator==(const BitField<NUMBITS>& rhs) const;
    bool operator!=(const BitField<NUMBITS>& rhs) const { return !(*this == rhs); }
    BitField<NUMBITS> operator&(const BitField<NUMBITS>& rhs) const;
    BitField<NUMBITS> operator|(const BitField<NUMBITS>& rhs) const;

    /// true when no bit is set
    bool IsNull() const;
    void Clear();
    void SetBit(unsigned int i);
    void ClearBit(unsigned int i);
    bool IsSet(unsigned int i) const;

private:
    // Rounds up to whole words: 32 bits need (32 + 31) / 32 = 1 word, 33 bits need 64 / 32 = 2.
    static const unsigned int size = (NUMBITS + 31) / 32;
    uint32_t bits[size];
};

//------------------------------------------------------------------------------
template<unsigned int NUMBITS> bool
BitField<NUMBITS>::operator==(const BitField<NUMBITS>& rhs) const
{
    // Whole words can be compared because the padding above bit NUMBITS - 1 in the last word stays
    // zero; a stray bit there would make equal sets differ and would also upset IsNull.
    for (unsigned int i = 0; i < size; i++)
    {
        if (this->bits[i] != rhs.bits[i])
        {
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
template<unsigned int NUMBITS> BitField<NUMBITS>
BitField<NUMBITS>::operator&(const BitField<NUMBITS>& rhs) const
{
    BitField<NUMBITS> res;
    for (unsigned int i = 0; i < size; i++)
    {
        res.bits[i] = this->bits[i] & rhs.bits[i];
    }
    return res;
}

//------------------------------------------------------------------------------
template<unsigned int NUMBITS> BitField<NUMBITS>
BitField<NUMBITS>::operator|(const BitField<NUMBITS>& rhs) const
{
    BitField<NUMBITS> res;
    for (unsigned int i = 0; i < size; i++)
    {
        res.bits[i] = this->bits[i] | rhs.bits[i];
    }
    return res;
}

//------------------------------------------------------------------------------
template<unsigned int NUMBITS> bool
BitField<NUMBITS>::IsNull() const
{
    for (unsigned int i = 0; i < size; i++)
    {
        if (this->bits[i] != 0)
        {
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
template<unsigned int NUMBITS> void
BitField<NUMBITS>::Clear()
{
    for (unsigned int i = 0; i < size; i++)
    {
        this->bits[i] = 0;
    }
}

//------------------------------------------------------------------------------
template<unsigned int NUMBITS> void
BitField<NUMBITS>::SetBit(unsigned int i)
{
    z_assert(i < NUMBITS);
    // For i = 37 this is word 1 and mask 1u << 5 = 0x20. The literal is unsigned so that position
    // 31 gives 0x80000000 without touching a sign bit.
    this->bits[i / 32] |= (1u << (i % 32));
}

//------------------------------------------------------------------------------
template<unsigned int NUMBITS> void
BitField<NUMBITS>::ClearBit(unsigned int i)
{
    z_assert(i < NUMBITS);
    // The inverted mask has a single zero, so the other 31 bits of the word keep their values.
    this->bits[i / 32] &= ~(1u << (i % 32));
}

//------------------------------------------------------------------------------
template<unsigned int NUMBITS> bool
BitField<NUMBITS>::IsSet(unsigned int i) const
{
    z_assert(i < NUMBITS);
    return 0 != (this->bits[i / 32] & (1u << (i % 32)));
}
} // namespace Util
