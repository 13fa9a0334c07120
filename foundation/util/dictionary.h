/*
 * Maps keys to values on top of one sorted Array of pairs. In normal use Add puts a pair at its
 * sorted position, and FindIndex bisects with a pair built from the key alone; operator[] and
 * Erase call FindIndex and then work on the index it returns. Between BeginBulkInsert and
 * EndBulkInsert the order is suspended, and the lookup, erase, clear and index methods assert that
 * this is not the case. Indices are positions in the sorted array, so a later insert or erase may
 * shift them.
 */
#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::Dictionary

    Key-value pairs kept sorted by key and searched by bisection. Equal keys
    may occur and stand side by side. A bulk insert appends unsorted and
    sorts once at the end; nothing may be looked up meanwhile.
*/
#include "foundation/util/array.h"
#include "foundation/util/keyvaluepair.h"

namespace Util
{
template<class KEYTYPE, class VALUETYPE> class Dictionary
{
public:
    typedef KeyValuePair<KEYTYPE, VALUETYPE> PairType;

    Dictionary() : inBulkInsert(false) {}
    Dictionary(const Dictionary& rhs);
    void operator=(const Dictionary& rhs);

    /// value of a present key
    VALUETYPE& operator[](const KEYTYPE& key) const;
    // Size, IsEmpty and Reserve do not depend on the order, so they also work during a bulk
    // insert, when Size counts the pairs appended so far.
    SizeT Size() const { return this->keyValuePairs.Size(); }
    bool IsEmpty() const { return this->keyValuePairs.IsEmpty(); }
    void Clear();
    void Reserve(SizeT num) { this->keyValuePairs.Reserve(num); }
    void BeginBulkInsert();
    void EndBulkInsert();
    void Add(const PairType& kvp);
    void Add(const KEYTYPE& key, const VALUETYPE& value) { this->Add(PairType(key, value)); }
    /// erase one pair with the key, keeping the order
    void Erase(const KEYTYPE& key);
    void EraseAtIndex(IndexT index);
    /// index of a pair with the key, or InvalidIndex
    IndexT FindIndex(const KEYTYPE& key) const;
    bool Contains(const KEYTYPE& key) const;
    const KEYTYPE& KeyAtIndex(IndexT index) const;
    VALUETYPE& ValueAtIndex(IndexT index) const;
    PairType& KeyValuePairAtIndex(IndexT index) const;
    Array<KEYTYPE> KeysAsArray() const;
    Array<VALUETYPE> ValuesAsArray() const;

private:
    Array<PairType> keyValuePairs;
    // True only between BeginBulkInsert and EndBulkInsert; while it is set the pairs may be out of
    // order and bisection could miss a present key.
    bool inBulkInsert;
};

//------------------------------------------------------------------------------
template<class KEYTYPE, class VALUETYPE>
Dictionary<KEYTYPE, VALUETYPE>::Dictionary(const Dictionary& rhs) :
    keyValuePairs(rhs.keyValuePairs),
    inBulkInsert(false)
{
    // An unsorted source would be copied with the flag off, and lookups in the copy would then
    // bisect unsorted pairs.
    z_assert(!rhs.inBulkInsert);
}

//------------------------------------------------------------------------------
template<class KEYTYPE, class VALUETYPE> void
Dictionary<KEYTYPE, VALUETYPE>::operator=(const Dictionary& rhs)
{
    z_assert(!this->inBulkInsert);
    z_assert(!rhs.inBulkInsert);
    // The flag needs no copying, since both sides were just asserted to be outside a bulk insert.
    this->keyValuePairs = rhs.keyValuePairs;
}

//------------------------------------------------------------------------------
template<class KEYTYPE, class VALUETYPE> void
Dictionary<KEYTYPE, VALUETYPE>::Clear()
{
    z_assert(!this->inBulkInsert);
    this->keyValuePairs.Clear();
}

//------------------------------------------------------------------------------
template<class KEYTYPE, class VALUETYPE> void
Dictionary<KEYTYPE, VALUETYPE>::BeginBulkInsert()
{
    z_assert(!this->inBulkInsert);
    this->inBulkInsert = true;
}

//------------------------------------------------------------------------------
template<class KEYTYPE, class VALUETYPE> void
Dictionary<KEYTYPE, VALUETYPE>::EndBulkInsert()
{
    z_assert(this->inBulkInsert);
    // Keys added as 5, 2, 9 stand in that order until here and become 2, 5, 9. Pairs present
    // before BeginBulkInsert are sorted along with the new ones.
    this->keyValuePairs.Sort();
    this->inBulkInsert = false;
}

//------------------------------------------------------------------------------
template<class KEYTYPE, class VALUETYPE> void
Dictionary<KEYTYPE, VALUETYPE>::Add(const PairType& kvp)
{
    // Neither branch looks for an existing key: adding a present key stores a second pair instead
    // of replacing the value. To overwrite a value, assign through operator[].
    if (this->inBulkInsert)
    {
        this->keyValuePairs.Append(kvp);
    }
    else
    {
        this->keyValuePairs.InsertSorted(kvp);
    }
}

//------------------------------------------------------------------------------
template<class KEYTYPE, class VALUETYPE> void
Dictionary<KEYTYPE, VALUETYPE>::Erase(const KEYTYPE& key)
{
    z_assert(!this->inBulkInsert);
    IndexT eraseIndex = this->FindIndex(key);
    // The key must be present. With several equal keys one pair goes per call and the others stay.
    z_assert(InvalidIndex != eraseIndex);
    this->keyValuePairs.EraseIndex(eraseIndex);
}

//------------------------------------------------------------------------------
template<class KEYTYPE, class VALUETYPE> void
Dictionary<KEYTYPE, VALUETYPE>::EraseAtIndex(IndexT index)
{
    z_assert(!this->inBulkInsert);
    // Erasing index 2 of 5 moves the pairs at 3 and 4 down by one, so a loop counting upwards must
    // not advance after an erase.
    this->keyValuePairs.EraseIndex(index);
}

//------------------------------------------------------------------------------
template<class KEYTYPE, class VALUETYPE> IndexT
Dictionary<KEYTYPE, VALUETYPE>::FindIndex(const KEYTYPE& key) const
{
    z_assert(!this->inBulkInsert);
    // With equal keys the result is one of them; a caller that wants them all must also look at
    // the neighbours on both sides.
    return this->keyValuePairs.BinarySearchIndex(PairType(key));
}

//------------------------------------------------------------------------------
template<class KEYTYPE, class VALUETYPE> bool
Dictionary<KEYTYPE, VALUETYPE>::Contains(const KEYTYPE& key) const
{
    z_assert(!this->inBulkInsert);
    // When the value is needed too, one FindIndex followed by ValueAtIndex saves the second
    // bisection that Contains and operator[] would cost.
    return (InvalidIndex != this->keyValuePairs.BinarySearchIndex(PairType(key)));
}

//------------------------------------------------------------------------------
template<class KEYTYPE, class VALUETYPE> VALUETYPE&
Dictionary<KEYTYPE, VALUETYPE>::operator[](const KEYTYPE& key) const
{
    IndexT keyValuePairIndex = this->FindIndex(key);
    // Unlike std::map, a missing key is not inserted here but trips the assertion.
    z_assert(InvalidIndex != keyValuePairIndex);
    return this->keyValuePairs[keyValuePairIndex].Value();
}

//------------------------------------------------------------------------------
template<class KEYTYPE, class VALUETYPE> const KEYTYPE&
Dictionary<KEYTYPE, VALUETYPE>::KeyAtIndex(IndexT index) const
{
    z_assert(!this->inBulkInsert);
    return this->keyValuePairs[index].Key();
}

//------------------------------------------------------------------------------
template<class KEYTYPE, class VALUETYPE> VALUETYPE&
Dictionary<KEYTYPE, VALUETYPE>::ValueAtIndex(IndexT index) const
{
    z_assert(!this->inBulkInsert);
    // The method is const yet hands out a writable reference; changing a value cannot disturb the
    // order, which rests on the keys.
    return this->keyValuePairs[index].Value();
}

//------------------------------------------------------------------------------
template<class KEYTYPE, class VALUETYPE> typename Dictionary<KEYTYPE, VALUETYPE>::PairType&
Dictionary<KEYTYPE, VALUETYPE>::KeyValuePairAtIndex(IndexT index) const
{
    z_assert(!this->inBulkInsert);
    // Storing a pair with a different key through this reference would break the order that
    // bisection needs; erase the pair and add a new one instead.
    return this->keyValuePairs[index];
}

//------------------------------------------------------------------------------
template<class KEYTYPE, class VALUETYPE> Array<KEYTYPE>
Dictionary<KEYTYPE, VALUETYPE>::KeysAsArray() const
{
    z_assert(!this->inBulkInsert);
    SizeT num = this->keyValuePairs.Size();
    Array<KEYTYPE> result(num, num);
    for (IndexT i = 0; i < num; i++)
    {
        // Keys come out in sorted order, and a key held by two pairs appears twice.
        result.Append(this->keyValuePairs[i].Key());
    }
    return result;
}

//------------------------------------------------------------------------------
template<class KEYTYPE, class VALUETYPE> Array<VALUETYPE>
Dictionary<KEYTYPE, VALUETYPE>::ValuesAsArray() const
{
    z_assert(!this->inBulkInsert);
    SizeT num = this->keyValuePairs.Size();
    Array<VALUETYPE> result(num, num);
    for (IndexT i = 0; i < num; i++)
    {
        // Values follow the order of their keys, so entry i belongs to entry i of KeysAsArray as
        // long as the dictionary did not change between the two calls.
        result.Append(this->keyValuePairs[i].Value());
    }
    return result;
}
} // namespace Util
