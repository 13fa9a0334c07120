//------------------------------------------------------------------------------
//  zvariant.cc
//------------------------------------------------------------------------------
#include "engine/util/zvariant.h"
#include "foundation/memory/memory.h"
#include "foundation/util/blob.h"
#include <cstring>
#include <new>

namespace
{
// Holds one value of a chosen type in a small union and manages the heap objects behind the larger
// ones. A type tag says which union member is live: the constructors set it, the getters assert
// it, and Copy and Delete switch on it to duplicate or release the right object. Assignment runs
// Delete and then Copy, since Copy accepts only a Void target. Strings use plain new and delete,
// while matrices, GUIDs and blobs go through the two object heap helpers, so allocation and
// release must stay paired per type.
template<class T> T*
NewOnObjectHeap(const T& val)
{
    void* mem = Memory::Alloc(Memory::ObjectHeap, sizeof(T));
    return new (mem) T(val);
}

// Undoes NewOnObjectHeap: the destructor has to run by hand because the memory came from
// Memory::Alloc and not from plain new. obj must not be null.
template<class T> void
FreeOnObjectHeap(T* obj)
{
    obj->~T();
    Memory::Free(Memory::ObjectHeap, obj);
}
} // namespace

//------------------------------------------------------------------------------
zVariant::zVariant() : type(Void), v{ 0, 0, 0, 0 } {}
// Starts as Void because Copy asserts that the target owns nothing.
zVariant::zVariant(const zVariant& rhs) : type(Void), v{ 0, 0, 0, 0 } { this->Copy(rhs); }
// All 16 bytes are cleared before the member is written, so the bytes a smaller member leaves
// uncovered are zero.
zVariant::zVariant(int val) : type(Int), v{ 0, 0, 0, 0 } { this->i = val; }
zVariant::zVariant(float val) : type(Float), v{ 0, 0, 0, 0 } { this->f = val; }
zVariant::zVariant(bool val) : type(Bool), v{ 0, 0, 0, 0 } { this->b = val; }
zVariant::zVariant(const vector3& val) : type(Vector3), v{ val.x, val.y, val.z, 0 } {}
zVariant::zVariant(const vector4& val) : type(Vector4), v{ val.x, val.y, val.z, val.w } {}
zVariant::zVariant(const zString& val) : type(String), v{ 0, 0, 0, 0 } { this->string = new zString(val); }
zVariant::zVariant(const char* val) : type(String), v{ 0, 0, 0, 0 } { this->string = new zString(val); }
zVariant::zVariant(const matrix44& val) : type(Matrix44), v{ 0, 0, 0, 0 } { this->m = NewOnObjectHeap(val); }
zVariant::zVariant(const zGuid& val) : type(Guid), v{ 0, 0, 0, 0 } { this->guid = NewOnObjectHeap(val); }

//------------------------------------------------------------------------------
zVariant::zVariant(const Util::Blob& val) :
    type(Blob),
    v{ 0, 0, 0, 0 }
{
    // An invalid source still yields an allocated, empty blob, because Delete and GetBlob rely on
    // a non-null pointer whenever the type is Blob.
    this->blob = NewOnObjectHeap(Util::Blob());
    if (val.IsValid())
    {
        this->blob->Set(val.GetData(), val.Size());
    }
}

//------------------------------------------------------------------------------
zVariant::~zVariant()
{
    this->Delete();
}

//------------------------------------------------------------------------------
void
zVariant::operator=(const zVariant& rhs)
{
    // Self-assignment has to be skipped: Delete would release the very object that Copy is about
    // to read.
    if (&rhs != this)
    {
        this->Delete();
        this->Copy(rhs);
    }
}

//------------------------------------------------------------------------------
void
zVariant::Delete()
{
    switch (this->type)
    {
        case String:
            z_assert(this->string);
            delete this->string;
            break;
        case Matrix44:
            z_assert(this->m);
            FreeOnObjectHeap(this->m);
            break;
        case Guid:
            z_assert(this->guid);
            FreeOnObjectHeap(this->guid);
            break;
        case Blob:
            z_assert(this->blob);
            this->blob->Delete();
            FreeOnObjectHeap(this->blob);
            break;
        default:
            break;
    }
    // Clearing the value together with the tag leaves the state Copy expects. A second Delete,
    // such as the destructor's after an explicit call, then finds Void and frees nothing.
    memset(this->v, 0, sizeof(this->v));
    this->type = Void;
}

//------------------------------------------------------------------------------
void
zVariant::Copy(const zVariant& rhs)
{
    // Overwriting a live pointer here would leak it, so callers must run Delete first or start
    // from a fresh variant.
    z_assert(Void == this->type);
    this->type = rhs.type;
    switch (rhs.type)
    {
        case Void:
            break;
        case Int:
            this->i = rhs.i;
            break;
        case Float:
            this->f = rhs.f;
            break;
        case Bool:
            this->b = rhs.b;
            break;
        case Vector3:
            // Copies 12 of the 16 bytes; the fourth float keeps the zero left by the constructor
            // or Delete.
            memcpy(this->v, rhs.v, 3 * sizeof(float));
            break;
        case Vector4:
            memcpy(this->v, rhs.v, 4 * sizeof(float));
            break;
        case String:
            // The copy gets its own object, so releasing one variant does not leave the other with
            // a dangling pointer.
            this->string = new zString(*rhs.string);
            break;
        case Matrix44:
            this->m = NewOnObjectHeap(*rhs.m);
            break;
        case Guid:
            this->guid = NewOnObjectHeap(*rhs.guid);
            break;
        case Blob:
            this->blob = NewOnObjectHeap(Util::Blob());
            if (rhs.blob->IsValid())
            {
                this->blob->Set(rhs.blob->GetData(), rhs.blob->Size());
            }
            break;
        default:
            z_error("Variant::Copy(): invalid type!");
    }
}

//------------------------------------------------------------------------------
int
zVariant::GetInt() const
{
    // The typed getters do not convert: an Int variant holding 3 asserts in GetFloat instead of
    // giving 3.0.
    z_assert(Int == this->type);
    return this->i;
}

//------------------------------------------------------------------------------
float
zVariant::GetFloat() const
{
    z_assert(Float == this->type);
    return this->f;
}

//------------------------------------------------------------------------------
bool
zVariant::GetBool() const
{
    z_assert(Bool == this->type);
    return this->b;
}

//------------------------------------------------------------------------------
const zString&
zVariant::GetString() const
{
    z_assert(String == this->type);
    // The reference points to the object this variant owns and dies with the next Delete or
    // assignment.
    return *this->string;
}

//------------------------------------------------------------------------------
const vector3&
zVariant::GetVector3() const
{
    z_assert(Vector3 == this->type);
    // Reads the float array in place as a vector, which relies on vector3 being laid out as three
    // consecutive floats x, y, z.
    return *(const vector3*)this->v;
}

//------------------------------------------------------------------------------
const vector4&
zVariant::GetVector4() const
{
    z_assert(Vector4 == this->type);
    return *(const vector4*)this->v;
}

//------------------------------------------------------------------------------
const matrix44&
zVariant::GetMatrix44() const
{
    z_assert(Matrix44 == this->type);
    return *this->m;
}

//------------------------------------------------------------------------------
const zGuid&
zVariant::GetGuid() const
{
    z_assert(Guid == this->type);
    return *this->guid;
}

//------------------------------------------------------------------------------
const Util::Blob&
zVariant::GetBlob() const
{
    z_assert(Blob == this->type);
    return *this->blob;
}

//------------------------------------------------------------------------------
zString
zVariant::ToString() const
{
    zString s;
    // Numbers, vectors and matrices are formatted by zString's own converters; Void and Blob have
    // no text form and raise an error.
    switch (this->type)
    {
        case Int:
            return zString::FromInt(this->i);
        case Float:
            return zString::FromFloat(this->f);
        case Bool:
            return zString::FromBool(this->b);
        case Vector3:
            return zString::FromVector3(vector3(this->v[0], this->v[1], this->v[2]));
        case Vector4:
            return zString::FromVector4(vector4(this->v[0], this->v[1], this->v[2], this->v[3]));
        case String:
            return *this->string;
        case Matrix44:
            return zString::FromMatrix44(*this->m);
        case Guid:
            return this->guid->AsString();
        case Void:
            z_error("zVariant: Void can't be converted to String!");
        case Blob:
            z_error("zVariant: Blob can't be converted to String!");
        default:
            z_error("zVariant: unknown type can't be converted to String!");
    }
    return s;
}
