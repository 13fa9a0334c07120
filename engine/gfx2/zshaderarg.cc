//------------------------------------------------------------------------------
//  zshaderarg.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zshaderarg.h"
#include <cstring>

//------------------------------------------------------------------------------
zShaderArg::zShaderArg() : type(Void)
{
    // Clears the whole union, whose largest member is the matrix of 16 floats. The copy
    // constructor copies all of these bytes whatever the type is, so they need defined content
    // from the start.
    memset(&this->value, 0, sizeof(this->value));
}

// The typed constructors first delegate to the default one, so the bytes that a small value such
// as a bool does not cover are zero.
zShaderArg::zShaderArg(bool b) : zShaderArg() { this->SetBool(b); }
zShaderArg::zShaderArg(int i) : zShaderArg() { this->SetInt(i); }
zShaderArg::zShaderArg(float f) : zShaderArg() { this->SetFloat(f); }
zShaderArg::zShaderArg(const vector4& v) : zShaderArg() { this->SetVector4(v); }
zShaderArg::zShaderArg(const matrix44& m) : zShaderArg() { this->SetMatrix44(&m); }
zShaderArg::zShaderArg(zTexture2* t) : zShaderArg() { this->SetTexture(t); }

//------------------------------------------------------------------------------
zShaderArg::zShaderArg(const zShaderArg& rhs) : type(rhs.type)
{
    // Unlike the assignment, this takes the full union and the texture reference without looking
    // at the type.
    memcpy(&this->value, &rhs.value, sizeof(this->value));
    this->texture = rhs.texture;
}

//------------------------------------------------------------------------------
zShaderArg&
zShaderArg::operator=(const zShaderArg& rhs)
{
    // Just the member that belongs to the new type is copied below. The other bytes and, for types
    // other than Texture, the texture reference keep their former content, so call the getter that
    // matches GetType.
    this->type = rhs.type;
    switch (rhs.type)
    {
    case Void: break;
    case Bool: this->value.b = rhs.value.b; break;
    case Int: this->value.i = rhs.value.i; break;
    case Float: this->value.f = rhs.value.f; break;
    case Float4: this->value.f4 = rhs.value.f4; break;
    case Matrix44: memcpy(this->value.m, rhs.value.m, sizeof(this->value.m)); break;
    case Texture: this->texture = rhs.texture; break;
    default: z_error("zShaderArg::operator=(): Invalid argument type!");
    }
    return *this;
}

//------------------------------------------------------------------------------
bool
zShaderArg::operator==(const zShaderArg& rhs) const
{
    // Types are compared before values: Int 1 and Float 1.0 are different arguments.
    if (this->type != rhs.type)
    {
        return false;
    }
    switch (this->type)
    {
    case Void: return true;
    case Bool: return this->value.b == rhs.value.b;
    case Int: return this->value.i == rhs.value.i;
    case Float: return this->value.f == rhs.value.f;
    case Float4:
        return this->value.f4.x == rhs.value.f4.x && this->value.f4.y == rhs.value.f4.y &&
               this->value.f4.z == rhs.value.f4.z && this->value.f4.w == rhs.value.f4.w;
    case Matrix44:
        // Compares floats and not bytes, so 0.0 equals -0.0, while a matrix that holds a NaN is
        // unequal even to itself.
        for (int i = 0; i < 16; i++)
        {
            if (this->value.m[i] != rhs.value.m[i])
            {
                return false;
            }
        }
        return true;
    // Compares addresses, so two empty references are equal.
    case Texture: return this->texture.get_unsafe() == rhs.texture.get_unsafe();
    default: z_error("zShaderArg::operator==(): Invalid zShaderArg type!");
    }
}

//------------------------------------------------------------------------------
void
zShaderArg::SetBool(bool b)
{
    this->type = Bool;
    this->value.b = b;
}

void
zShaderArg::SetInt(int i)
{
    this->type = Int;
    this->value.i = i;
}

void
zShaderArg::SetFloat(float f)
{
    this->type = Float;
    this->value.f = f;
}

void
zShaderArg::SetFloat4(const F4& f)
{
    this->type = Float4;
    this->value.f4 = f;
}

void
zShaderArg::SetVector4(const vector4& v)
{
    this->type = Float4;
    // Gives the same type as SetFloat4; a value set through either one can be read with GetFloat4
    // or GetVector4.
    this->value.f4 = { v.x, v.y, v.z, v.w };
}

void
zShaderArg::SetMatrix44(const matrix44* m)
{
    this->type = Matrix44;
    // The 16 floats are copied, so the caller's matrix may change or go away afterwards. The
    // pointer is read without a check and must not be null.
    memcpy(this->value.m, m->m, sizeof(this->value.m));
}

matrix44
zShaderArg::GetMatrix44() const
{
    matrix44 m;
    memcpy(m.m, this->value.m, sizeof(this->value.m));
    return m;
}

void
zShaderArg::SetTexture(zTexture2* t)
{
    this->type = Texture;
    // A null texture still leaves the type at Texture, so "no texture" is a value of its own and
    // differs from Void.
    this->texture = t;
}
