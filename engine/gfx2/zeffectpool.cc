//------------------------------------------------------------------------------
//  zeffectpool.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zeffectpool.h"
#include "foundation/core/debug.h"
#include <cstring>

namespace
{
// Keeps effect parameter values in integer or float arrays and shares some of them between effects
// by name. A value picks its storage from the declared type when it is built; the setters convert
// what they are given to that type, clip it to the storage size and then take a new stamp. A call
// whose data does not fit the type at all returns before the stamp changes. The pool makes a value
// on the first declaration of a name and hands the same object to later declarations that agree in
// type and element count.
int
Width(zEffectFile::ParamType t)
{
    switch (t)
    {
    case zEffectFile::Float4: return 4;
    case zEffectFile::Matrix44: return 16;
    default: return 1;
    }
}

bool
IsIntType(zEffectFile::ParamType t)
{
    return zEffectFile::Bool == t || zEffectFile::Int == t;
}
} // namespace

//------------------------------------------------------------------------------
zEffectValue::zEffectValue(const zEffectFile::Param& decl) :
    type(decl.type),
    count(decl.count > 0 ? decl.count : 1),
    stamp(NextStamp())
{
    // Counts scalars, not elements: float4[2] gives 2 * 4 = 8, a single float4x4 gives 16.
    int n = this->count * Width(this->type);
    if (IsIntType(this->type))
    {
        this->ints.assign(n, 0);
        // A default covers element 0 only; the other elements of an array stay 0.
        if (decl.hasDefault)
            this->ints[0] = (int)decl.value[0];
    }
    else if (zEffectFile::Texture != this->type && zEffectFile::TextureCube != this->type)
    {
        this->floats.assign(n, 0.0f);
        if (decl.hasDefault)
            memcpy(this->floats.data(), decl.value, Width(this->type) * sizeof(float));
    }
}

//------------------------------------------------------------------------------
uint64_t
zEffectValue::NextStamp()
{
    // main thread only, like the whole device
    static uint64_t counter = 0;
    // The increment comes first, so the first stamp is 1 and 0 is not given to any value.
    return ++counter;
}

void zEffectValue::Touch() { this->stamp = NextStamp(); }

//------------------------------------------------------------------------------
void
zEffectValue::SetInts(const int* v, int n)
{
    if (IsIntType(this->type))
    {
        int k = n < (int)this->ints.size() ? n : (int)this->ints.size();
        for (int i = 0; i < k; i++)
            this->ints[i] = (zEffectFile::Bool == this->type) ? (0 != v[i]) : v[i];
    }
    else if (zEffectFile::Float == this->type)
    {
        // Only plain floats accept integers here. Float4, matrix and texture values take the
        // branch below and keep both content and stamp.
        int k = n < this->count ? n : this->count;
        for (int i = 0; i < k; i++)
            this->floats[i] = (float)v[i];
    }
    else
    {
        return;
    }
    this->Touch();
}

//------------------------------------------------------------------------------
void
zEffectValue::SetFloats(const float* v, int n)
{
    if (IsIntType(this->type))
    {
        // a float set on an int or bool parameter converts element-wise
        int k = n < (int)this->ints.size() ? n : (int)this->ints.size();
        for (int i = 0; i < k; i++)
            this->ints[i] = (zEffectFile::Bool == this->type) ? (0.0f != v[i]) : (int)v[i];
    }
    else if (!this->floats.empty())
    {
        // Here n counts whole elements. Three elements sent to a float4[2] ask for 3 * 4 = 12
        // floats and are cut to the 8 that exist; one element leaves the second as it was.
        int k = n * Width(this->type);
        if (k > (int)this->floats.size())
            k = (int)this->floats.size();
        memcpy(this->floats.data(), v, k * sizeof(float));
    }
    else
    {
        return;
    }
    this->Touch();
}

//------------------------------------------------------------------------------
void
zEffectValue::SetTexture(zTexture2* t)
{
    if (zEffectFile::Texture != this->type && zEffectFile::TextureCube != this->type)
    {
        return;
    }
    this->texture = t;
    this->Touch();
}

//------------------------------------------------------------------------------
uint32_t
zEffectValue::AsStateValue() const
{
    if (!this->ints.empty())
    {
        return (uint32_t)this->ints[0];
    }
    if (!this->floats.empty())
    {
        uint32_t u;
        // Copies the bit pattern instead of converting, so 1.0f becomes 0x3F800000.
        memcpy(&u, &this->floats[0], sizeof(u));
        return u;
    }
    return 0;
}

//------------------------------------------------------------------------------
zEffectValue*
zEffectPool::Declare(const zEffectFile::Param& decl)
{
    auto it = this->values.find(decl.name);
    if (it == this->values.end())
    {
        // Map nodes do not move on later inserts, so the returned pointer holds until Clear. The
        // default of this first declaration is the one kept; later ones are not applied.
        it = this->values.emplace(decl.name, zEffectValue(decl)).first;
        return &it->second;
    }
    // Must match the constructor's rule, where count 0 (no array) is stored as 1.
    int count = decl.count > 0 ? decl.count : 1;
    if (it->second.GetType() != decl.type || it->second.GetCount() != count)
    {
        z_printf("zEffectPool: shared parameter '%s' declared as %s[%d] and as %s[%d]; kept apart\n",
                 Core::QuotedText(decl.name.c_str()).Get(), zEffectFile::TypeToString(it->second.GetType()), it->second.GetCount(),
                 zEffectFile::TypeToString(decl.type), count);
        return 0;
    }
    return &it->second;
}
