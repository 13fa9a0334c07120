//------------------------------------------------------------------------------
//  zvariable.cc
//------------------------------------------------------------------------------
#include "engine/variable/zvariable.h"
#include "engine/kernel/zutil.h"
#include "engine/mathlib/matrix44.h"
#include "foundation/memory/memory.h"
#include <cstring>
#include <new>

namespace
{
// Implements a tagged value that travels with an integer handle and owns its text or matrix. The
// union shares 16 bytes between its members, and the type tag decides which of them the typed
// accessors may touch and what Clear has to free. Copying goes through operator=, which clears the
// target and then lets Copy duplicate the owned data; Copy by itself expects a target already
// cleared. The setters change the value but not the type, so a variable keeps its type until it is
// cleared or assigned.
matrix44*
NewMatrix(const matrix44& m)
{
    return new (Memory::Alloc(Memory::ObjectHeap, sizeof(matrix44))) matrix44(m);
}
} // namespace

//------------------------------------------------------------------------------
zVariable::zVariable() : handle(InvalidHandle), type(Void), f4{ 0, 0, 0, 0 } {}
// The whole value area is zeroed first, so GetValueArea on an Int or Float variable reads zeros
// after the first element.
zVariable::zVariable(Handle h, int val) : handle(h), type(Int), f4{ 0, 0, 0, 0 } { this->intVal = val; }
zVariable::zVariable(Handle h, float val) : handle(h), type(Float), f4{ 0, 0, 0, 0 } { this->floatVal = val; }
// The object pointer is only borrowed: Clear does not free it, and copies share it.
zVariable::zVariable(Handle h, void* obj) : handle(h), type(Object), f4{ 0, 0, 0, 0 } { this->objectVal = obj; }

//------------------------------------------------------------------------------
zVariable::zVariable(Handle h, const float val[4], bool asVector4) :
    handle(h),
    type(asVector4 ? Vector4 : Float4),
    f4{ val[0], val[1], val[2], val[3] }
{
}

//------------------------------------------------------------------------------
zVariable::zVariable(Handle h, const char* str) :
    handle(h),
    type(String),
    f4{ 0, 0, 0, 0 }
{
    z_assert(str);
    // Clear and SetString release this text to StringDataHeap, so z_strdup must keep allocating
    // from that heap.
    this->stringVal = z_strdup(str);
}

//------------------------------------------------------------------------------
zVariable::zVariable(Handle h, const matrix44& m) :
    handle(h),
    type(Matrix),
    f4{ 0, 0, 0, 0 }
{
    this->matrixVal = NewMatrix(m);
}

//------------------------------------------------------------------------------
zVariable::zVariable(const zVariable& rhs) :
    handle(InvalidHandle),
    type(Void),
    f4{ 0, 0, 0, 0 }
{
    *this = rhs;
}

//------------------------------------------------------------------------------
zVariable::~zVariable()
{
    this->Clear();
}

//------------------------------------------------------------------------------
void
zVariable::operator=(const zVariable& rhs)
{
    if (&rhs == this)
    {
        return;
    }
    this->Clear();
    // Copy asserts a non-Void source, so for a Void one just the handle is taken over; the type is
    // already Void after Clear.
    if (Void != rhs.type)
    {
        this->Copy(rhs);
    }
    else
    {
        this->handle = rhs.handle;
    }
}

//------------------------------------------------------------------------------
void
zVariable::Clear()
{
    if ((String == this->type) && this->stringVal)
    {
        Memory::Free(Memory::StringDataHeap, this->stringVal);
    }
    else if ((Matrix == this->type) && this->matrixVal)
    {
        this->matrixVal->~matrix44();
        Memory::Free(Memory::ObjectHeap, this->matrixVal);
    }
    // Wiping the union also nulls the pointers, which Copy asserts, and keeps a second Clear from
    // freeing the same block twice.
    memset(this->f4, 0, sizeof(this->f4));
    this->handle = InvalidHandle;
    this->type = Void;
}

//------------------------------------------------------------------------------
void
zVariable::Copy(const zVariable& rhs)
{
    z_assert(Void != rhs.type);
    // Both pointers overlay the same bytes as the numbers, so a leftover non-zero int trips these
    // asserts too. Clear the target first.
    z_assert(0 == this->stringVal);
    z_assert(0 == this->matrixVal);
    this->handle = rhs.handle;
    this->type = rhs.type;
    switch (rhs.type)
    {
        case String:
            this->stringVal = rhs.stringVal ? z_strdup(rhs.stringVal) : 0;
            break;
        case Matrix:
            // Two variables must not share a matrix, since each frees its own in Clear.
            this->matrixVal = NewMatrix(*rhs.matrixVal);
            break;
        default:
            // Takes all 16 bytes, enough for numbers, vectors and the borrowed object pointer
            // alike.
            memcpy(this->f4, rhs.f4, sizeof(this->f4));
            break;
    }
}

//------------------------------------------------------------------------------
void zVariable::SetInt(int val) { z_assert(Int == this->type); this->intVal = val; }
int zVariable::GetInt() const { z_assert(Int == this->type); return this->intVal; }
void zVariable::SetFloat(float val) { z_assert(Float == this->type); this->floatVal = val; }
float zVariable::GetFloat() const { z_assert(Float == this->type); return this->floatVal; }
void zVariable::SetFloat4(const float val[4]) { z_assert(Float4 == this->type); memcpy(this->f4, val, sizeof(this->f4)); }
const float* zVariable::GetFloat4() const { z_assert(Float4 == this->type); return this->f4; }
void zVariable::SetVector4(const float val[4]) { z_assert(Vector4 == this->type); memcpy(this->f4, val, sizeof(this->f4)); }
const float* zVariable::GetVector4() const { z_assert(Vector4 == this->type); return this->f4; }
void zVariable::SetObj(void* obj) { z_assert(Object == this->type); this->objectVal = obj; }
void* zVariable::GetObj() const { z_assert(Object == this->type); return this->objectVal; }
const char* zVariable::GetString() const { z_assert(String == this->type); return this->stringVal; }
const matrix44& zVariable::GetMatrix() const { z_assert(Matrix == this->type); return *this->matrixVal; }

//------------------------------------------------------------------------------
void
zVariable::SetString(const char* str)
{
    z_assert(String == this->type);
    z_assert(str);
    // The copy is made before the old text is freed, because str may be this variable's own text,
    // as in SetString(GetString()).
    char* copy = z_strdup(str);
    if (this->stringVal)
    {
        Memory::Free(Memory::StringDataHeap, this->stringVal);
    }
    this->stringVal = copy;
}

//------------------------------------------------------------------------------
void
zVariable::SetMatrix(const matrix44& m)
{
    // The new value is assigned into the matrix allocated at construction or by Copy, so no memory
    // changes hands.
    z_assert(Matrix == this->type);
    *this->matrixVal = m;
}
