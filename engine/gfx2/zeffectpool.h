#pragma once
//------------------------------------------------------------------------------
/**
    @class zEffectValue
    @class zEffectPool

    The value of one effect parameter, typed as the effect declares it, and
    the device's pool of values that effects declare `shared`: setting a
    shared parameter through any effect changes it for all of them.

    Every change takes a new stamp from one counter, so a GL program knows
    which of its uniforms it must send again.
*/
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "engine/gfx2/zeffectfile.h"
#include "engine/gfx2/ztexture2.h"
#include "engine/kernel/zref.h"

class zEffectValue
{
public:
    /// a value of the declaration's type, holding its default
    explicit zEffectValue(const zEffectFile::Param& decl);

    zEffectFile::ParamType GetType() const { return this->type; }
    /// elements (1 unless an array)
    int GetCount() const { return this->count; }
    /// writes n scalars (bool, int) from ints into elements from 0
    void SetInts(const int* v, int n);
    /// writes floats: n elements of the type's width (1, 4 or 16)
    void SetFloats(const float* v, int n);
    void SetTexture(zTexture2* t);
    const int* GetInts() const { return this->ints.data(); }
    const float* GetFloats() const { return this->floats.data(); }
    zTexture2* GetTexture() const { return this->texture.get_unsafe(); }
    /// the value as a render-state number (floats by their bits)
    uint32_t AsStateValue() const;
    uint64_t GetStamp() const { return this->stamp; }

private:
    void Touch();
    static uint64_t NextStamp();

    zEffectFile::ParamType type;
    int count;
    std::vector<int> ints;
    std::vector<float> floats;
    zRef<zTexture2> texture;
    uint64_t stamp;
};

//------------------------------------------------------------------------------
class zEffectPool
{
public:
    /// the pool's value of a shared parameter, made on first declaration;
    /// null when an earlier effect declared the name with another type
    zEffectValue* Declare(const zEffectFile::Param& decl);
    int GetNumValues() const { return (int)this->values.size(); }
    /// drops every value (device closed)
    void Clear() { this->values.clear(); }

private:
    std::map<std::string, zEffectValue> values;
};
