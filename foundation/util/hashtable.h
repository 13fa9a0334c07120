#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::HashTable

    A fixed number of buckets, each an array of key-value pairs sorted by
    key; the bucket of a key is its hash code modulo the bucket count.
    A key occurs at most once. Keys that are not integers or pointers
    provide a non-negative HashCode().
*/
#include <cstdint>
#include <type_traits>
#include "foundation/util/array.h"
#include "foundation/util/fixedarray.h"
#include "foundation/util/keyvaluepair.h"

namespace Util
{
/// non-negative hash code of a key
template<class KEYTYPE> inline IndexT
HashOf(const KEYTYPE& key)
{
    if constexpr (std::is_integral_v<KEYTYPE> || std::is_enum_v<KEYTYPE>)
    {
        return IndexT(uint32_t(key) & 0x7fffffff);
    }
    else if constexpr (std::is_pointer_v<KEYTYPE>)
    {
        return IndexT((uintptr_t(key) >> 4) & 0x7fffffff);
    }
    else
    {
        return key.HashCode();
    }
}

template<class KEYTYPE, class VALUETYPE> class HashTable
{
public:
    typedef KeyValuePair<KEYTYPE, VALUETYPE> PairType;

    explicit HashTable(SizeT numBuckets = 128);

    /// value of a present key
    VALUETYPE& operator[](const KEYTYPE& key) const;
    SizeT Size() const { return this->size; }
    bool IsEmpty() const { return 0 == this->size; }
    SizeT NumBuckets() const { return this->hashArray.Size(); }
    void Clear();
    void Add(const PairType& kvp);
    void Add(const KEYTYPE& key, const VALUETYPE& value) { this->Add(PairType(key, value)); }
    void Erase(const KEYTYPE& key);
    bool Contains(const KEYTYPE& key) const;
    /// all pairs, bucket after bucket, each bucket in key order
    Array<PairType> Content() const;

private:
    Array<PairType>& Bucket(const KEYTYPE& key) const;

    FixedArray<Array<PairType>> hashArray;
    SizeT size;
};

//------------------------------------------------------------------------------
template<class KEYTYPE, class VALUETYPE>
HashTable<KEYTYPE, VALUETYPE>::HashTable(SizeT numBuckets) :
    hashArray(numBuckets),
    size(0)
{
    z_assert(numBuckets > 0);
}

//------------------------------------------------------------------------------
template<class KEYTYPE, class VALUETYPE> Array<KeyValuePair<KEYTYPE, VALUETYPE>>&
HashTable<KEYTYPE, VALUETYPE>::Bucket(const KEYTYPE& key) const
{
    IndexT hashIndex = HashOf(key) % this->hashArray.Size();
    return this->hashArray[hashIndex];
}

//------------------------------------------------------------------------------
template<class KEYTYPE, class VALUETYPE> void
HashTable<KEYTYPE, VALUETYPE>::Clear()
{
    for (IndexT i = 0; i < this->hashArray.Size(); i++)
    {
        this->hashArray[i].Clear();
    }
    this->size = 0;
}

//------------------------------------------------------------------------------
template<class KEYTYPE, class VALUETYPE> void
HashTable<KEYTYPE, VALUETYPE>::Add(const PairType& kvp)
{
    z_assert(!this->Contains(kvp.Key()));
    this->Bucket(kvp.Key()).InsertSorted(kvp);
    this->size++;
}

//------------------------------------------------------------------------------
template<class KEYTYPE, class VALUETYPE> void
HashTable<KEYTYPE, VALUETYPE>::Erase(const KEYTYPE& key)
{
    z_assert(this->size > 0);
    Array<PairType>& bucket = this->Bucket(key);
    IndexT hashElementIndex = bucket.BinarySearchIndex(PairType(key));
    z_assert(InvalidIndex != hashElementIndex);
    bucket.EraseIndex(hashElementIndex);
    this->size--;
}

//------------------------------------------------------------------------------
template<class KEYTYPE, class VALUETYPE> bool
HashTable<KEYTYPE, VALUETYPE>::Contains(const KEYTYPE& key) const
{
    if (0 == this->size)
    {
        return false;
    }
    return InvalidIndex != this->Bucket(key).BinarySearchIndex(PairType(key));
}

//------------------------------------------------------------------------------
/**
    The key is compared even when its bucket holds a single pair, so a
    missing key is always caught.
*/
template<class KEYTYPE, class VALUETYPE> VALUETYPE&
HashTable<KEYTYPE, VALUETYPE>::operator[](const KEYTYPE& key) const
{
    Array<PairType>& bucket = this->Bucket(key);
    SizeT numHashElements = bucket.Size();
    z_assert(0 != numHashElements);
    IndexT hashElementIndex = bucket.BinarySearchIndex(PairType(key));
    z_assert(InvalidIndex != hashElementIndex);
    return bucket[hashElementIndex].Value();
}

//------------------------------------------------------------------------------
template<class KEYTYPE, class VALUETYPE> Array<KeyValuePair<KEYTYPE, VALUETYPE>>
HashTable<KEYTYPE, VALUETYPE>::Content() const
{
    Array<PairType> result;
    for (IndexT i = 0; i < this->hashArray.Size(); i++)
    {
        if (this->hashArray[i].Size() > 0)
        {
            result.AppendArray(this->hashArray[i]);
        }
    }
    return result;
}
} // namespace Util
