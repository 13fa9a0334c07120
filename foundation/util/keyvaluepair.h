#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::KeyValuePair

    A key with a value. Every comparison looks at the keys only.
*/
namespace Util
{
template<class KEYTYPE, class VALUETYPE> class KeyValuePair
{
public:
    KeyValuePair() : keyData(), valueData() {}
    KeyValuePair(const KEYTYPE& k, const VALUETYPE& v) : keyData(k), valueData(v) {}
    /// a pair to search with; the value is default
    explicit KeyValuePair(const KEYTYPE& k) : keyData(k), valueData() {}

    bool operator==(const KeyValuePair& rhs) const { return this->keyData == rhs.keyData; }
    bool operator!=(const KeyValuePair& rhs) const { return !(this->keyData == rhs.keyData); }
    bool operator<(const KeyValuePair& rhs) const { return this->keyData < rhs.keyData; }
    bool operator>(const KeyValuePair& rhs) const { return rhs.keyData < this->keyData; }
    bool operator<=(const KeyValuePair& rhs) const { return !(rhs.keyData < this->keyData); }
    bool operator>=(const KeyValuePair& rhs) const { return !(this->keyData < rhs.keyData); }

    const KEYTYPE& Key() const { return this->keyData; }
    VALUETYPE& Value() { return this->valueData; }
    const VALUETYPE& Value() const { return this->valueData; }

private:
    KEYTYPE keyData;
    VALUETYPE valueData;
};
} // namespace Util
