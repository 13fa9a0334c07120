#pragma once
//------------------------------------------------------------------------------
/**
    @class zVariant

    A tagged value of one of ten types. Strings, matrices, blobs and GUIDs
    are owned heap objects; copying a variant copies them.
*/
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/vector3.h"
#include "engine/mathlib/vector4.h"
#include "engine/util/zguid.h"
#include "engine/util/zstring.h"

namespace Util
{
class Blob;
}

class zVariant
{
public:
    enum Type
    {
        Void = 0,
        Int = 1,
        Float = 2,
        Bool = 3,
        Vector3 = 4,
        Vector4 = 5,
        String = 6,
        Matrix44 = 7,
        Blob = 8,
        Guid = 9,
    };

    zVariant();
    zVariant(const zVariant& rhs);
    explicit zVariant(int val);
    explicit zVariant(float val);
    explicit zVariant(bool val);
    explicit zVariant(const vector3& val);
    explicit zVariant(const vector4& val);
    explicit zVariant(const zString& val);
    explicit zVariant(const char* val);
    explicit zVariant(const matrix44& val);
    explicit zVariant(const Util::Blob& val);
    explicit zVariant(const zGuid& val);
    ~zVariant();

    void operator=(const zVariant& rhs);
    /// releases the owned object; the type becomes Void
    void Delete();
    /// copies another variant into a Void one
    void Copy(const zVariant& rhs);

    Type GetType() const { return this->type; }
    int GetInt() const;
    float GetFloat() const;
    bool GetBool() const;
    const zString& GetString() const;
    const vector3& GetVector3() const;
    const vector4& GetVector4() const;
    const matrix44& GetMatrix44() const;
    const zGuid& GetGuid() const;
    const Util::Blob& GetBlob() const;
    /// the value as text, in the same forms as zString's
    zString ToString() const;

private:
    Type type;
    union
    {
        int i;
        float f;
        bool b;
        float v[4];
        zString* string;
        matrix44* m;
        Util::Blob* blob;
        zGuid* guid;
    };
};
