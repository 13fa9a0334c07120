#pragma once
//------------------------------------------------------------------------------
/**
    @class zShaderArg

    One typed shader value: bool, int, float, four floats, a 4x4 matrix or
    a texture. The texture is referenced without being owned; the
    reference empties itself when the texture dies.
*/
#include "engine/gfx2/ztexture2.h"
#include "engine/kernel/zref.h"
#include "engine/mathlib/matrix44.h"

class zShaderArg
{
public:
    enum Type
    {
        Void = 0,
        Bool = 1,
        Int = 2,
        Float = 3,
        Float4 = 4,
        Matrix44 = 5,
        Texture = 6,
    };
    struct F4
    {
        float x, y, z, w;
    };

    zShaderArg();
    explicit zShaderArg(bool b);
    explicit zShaderArg(int i);
    explicit zShaderArg(float f);
    explicit zShaderArg(const vector4& v);
    explicit zShaderArg(const matrix44& m);
    /// type Texture also for a null texture
    explicit zShaderArg(zTexture2* t);
    /// copies type, the whole value and the texture reference
    zShaderArg(const zShaderArg& rhs);
    /// copies the type and the value that belongs to it
    zShaderArg& operator=(const zShaderArg& rhs);
    /// same type and value; textures by identity; floats exactly
    bool operator==(const zShaderArg& rhs) const;
    bool operator!=(const zShaderArg& rhs) const { return !(*this == rhs); }

    Type GetType() const { return this->type; }
    void SetBool(bool b);
    bool GetBool() const { return this->value.b; }
    void SetInt(int i);
    int GetInt() const { return this->value.i; }
    void SetFloat(float f);
    float GetFloat() const { return this->value.f; }
    void SetFloat4(const F4& f);
    const F4& GetFloat4() const { return this->value.f4; }
    void SetVector4(const vector4& v);
    vector4 GetVector4() const { return vector4(this->value.f4.x, this->value.f4.y, this->value.f4.z, this->value.f4.w); }
    void SetMatrix44(const matrix44* m);
    /// the stored matrix
    matrix44 GetMatrix44() const;
    void SetTexture(zTexture2* t);
    /// the texture, or null
    zTexture2* GetTexture() const { return this->texture.get_unsafe(); }

private:
    Type type;
    union
    {
        bool b;
        int i;
        float f;
        F4 f4;
        float m[16];
    } value;
    zRef<zTexture2> texture;
};
