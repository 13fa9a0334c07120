//------------------------------------------------------------------------------
//  zarg.cc
//------------------------------------------------------------------------------
#include "engine/kernel/zarg.h"
#include "engine/kernel/zutil.h"
#include "foundation/memory/memory.h"
#include <cstring>

//------------------------------------------------------------------------------
zArg::zArg() :
    type(Void),
    f4{ 0.0f, 0.0f, 0.0f, 0.0f },
    listLen(0)
{
}

//------------------------------------------------------------------------------
zArg::zArg(const zArg& rhs) :
    type(Void),
    f4{ 0.0f, 0.0f, 0.0f, 0.0f },
    listLen(0)
{
    *this = rhs;
}

//------------------------------------------------------------------------------
zArg::~zArg()
{
    // For an element of a list this runs as part of delete[] on the owning array, so nested lists
    // are freed level by level.
    this->Delete();
}

//------------------------------------------------------------------------------
void*
zArg::operator new[](size_t size)
{
    // Must use the same heap as operator delete[] below; arrays handed to SetL end up there, which
    // is why they have to come from new zArg[len].
    return Memory::Alloc(Memory::ObjectArrayHeap, size);
}

//------------------------------------------------------------------------------
void
zArg::operator delete[](void* p)
{
    Memory::Free(Memory::ObjectArrayHeap, p);
}

//------------------------------------------------------------------------------
void
zArg::Delete()
{
    // The type tag alone tells which union member is live, so it must still be the old one here.
    // Int, Float, Bool, Float4 and Object own no memory and fall to the default.
    switch (this->type)
    {
        case String:
            if (this->s)
            {
                Memory::Free(Memory::StringDataHeap, this->s);
            }
            break;
        case List:
            delete[] this->l;
            break;
        case Matrix44:
            z_assert(this->m44);
            Memory::Free(Memory::ObjectHeap, this->m44);
            break;
        default:
            break;
    }
    // f4 is the widest union member, so zeroing it clears any pointer just freed.
    this->f4 = { 0.0f, 0.0f, 0.0f, 0.0f };
    this->listLen = 0;
    // The object reference lives outside the union and has to be cleared separately.
    this->o.invalidate();
    // With the type back at Void, a second Delete frees nothing and every setter accepts the
    // argument again.
    this->type = Void;
}

//------------------------------------------------------------------------------
zArg&
zArg::operator=(const zArg& rhs)
{
    // Without this exit, assigning a string or list to itself would free the value before copying
    // it.
    if (&rhs == this)
    {
        return *this;
    }
    // Drops the old value when the type changes, and also for String and List, whose memory is
    // replaced rather than reused. Plain values of the same type are simply overwritten, and a
    // matrix assigned to a matrix keeps its block for the memcpy below.
    if ((this->type != rhs.type) || (String == rhs.type) || (List == rhs.type))
    {
        if (Matrix44 != rhs.type || Matrix44 != this->type)
        {
            this->Delete();
        }
    }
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
        case Object:
            this->o = rhs.o.get_unsafe();
            break;
        case Float4:
            this->f4 = rhs.f4;
            break;
        case String:
            this->s = rhs.s ? z_strdup(rhs.s) : 0;
            break;
        case List:
            // An empty list is stored as a null array with length 0.
            this->l = 0;
            if (rhs.listLen > 0)
            {
                this->l = new zArg[rhs.listLen];
                for (int k = 0; k < rhs.listLen; k++)
                {
                    // Recurses into this operator, so the copy is deep: a list holding the int 3
                    // and the string "a" gets its own array and its own "a", and inner lists are
                    // duplicated too.
                    this->l[k] = rhs.l[k];
                }
            }
            this->listLen = rhs.listLen;
            break;
        case Matrix44:
            z_assert(rhs.m44);
            // Any other previous type has become Void through Delete by now, so a block is
            // allocated just when none is held.
            if (Matrix44 != this->type)
            {
                this->m44 = (float*)Memory::Alloc(Memory::ObjectHeap, 16 * sizeof(float));
            }
            memcpy(this->m44, rhs.m44, 16 * sizeof(float));
            break;
    }
    // Set last, because the Matrix44 case above still needs the old type.
    this->type = rhs.type;
    return *this;
}

//------------------------------------------------------------------------------
void
zArg::Reset(char letter)
{
    // The setters assert that the argument is Void or already of the type chosen, so call Delete
    // first when the type may differ. An unknown letter leaves type and value as they were.
    switch (letter)
    {
        case 'b': this->SetB(false); break;
        case 'f': this->SetF(0.0f); break;
        case 'i': this->SetI(0); break;
        case 'l': this->SetL(0, 0); break;
        case 'o': this->SetO(0); break;
        case 's': this->SetS(0); break;
        default: break;
    }
}

//------------------------------------------------------------------------------
void
zArg::SetI(int val)
{
    // Changing type takes a Delete first: writing an int over a held string would overwrite the
    // only pointer to its text. The other setters keep the same rule.
    z_assert((Void == this->type) || (Int == this->type));
    this->type = Int;
    this->i = val;
}

//------------------------------------------------------------------------------
void
zArg::SetF(float val)
{
    z_assert((Void == this->type) || (Float == this->type));
    this->type = Float;
    this->f = val;
}

//------------------------------------------------------------------------------
void
zArg::SetS(const char* str)
{
    z_assert((Void == this->type) || (String == this->type));
    // The old text is freed before the new one is copied, so str must not be the pointer that GetS
    // returned for this argument.
    if ((String == this->type) && this->s)
    {
        Memory::Free(Memory::StringDataHeap, this->s);
    }
    this->type = String;
    this->s = str ? z_strdup(str) : 0;
}

//------------------------------------------------------------------------------
void
zArg::SetB(bool val)
{
    z_assert((Void == this->type) || (Bool == this->type));
    this->type = Bool;
    this->b = val;
}

//------------------------------------------------------------------------------
void
zArg::SetO(zRoot* obj)
{
    z_assert((Void == this->type) || (Object == this->type));
    this->type = Object;
    this->o = obj;
}

//------------------------------------------------------------------------------
void
zArg::SetL(zArg* list, int len)
{
    z_assert((Void == this->type) || (List == this->type));
    if (List == this->type)
    {
        // Destroys the previous array with all its elements; pointers obtained earlier through
        // GetL end here.
        delete[] this->l;
    }
    this->type = List;
    this->l = list;
    // The length is ignored for a null array: SetL(0, 5) stores length 0.
    this->listLen = list ? len : 0;
}

//------------------------------------------------------------------------------
void
zArg::SetF4(const zFloat4& val)
{
    z_assert((Void == this->type) || (Float4 == this->type));
    this->type = Float4;
    this->f4 = val;
}

//------------------------------------------------------------------------------
void
zArg::SetM44(const float* m)
{
    z_assert((Void == this->type) || (Matrix44 == this->type));
    z_assert(m);
    // The block is allocated on the first call and reused afterwards, so a pointer from GetM44
    // stays valid across further SetM44 calls and shows the new values.
    if (Matrix44 != this->type)
    {
        this->m44 = (float*)Memory::Alloc(Memory::ObjectHeap, 16 * sizeof(float));
        this->type = Matrix44;
    }
    memcpy(this->m44, m, 16 * sizeof(float));
}

//------------------------------------------------------------------------------
int
zArg::GetI() const
{
    z_assert(Int == this->type);
    return this->i;
}

//------------------------------------------------------------------------------
float
zArg::GetF() const
{
    z_assert(Float == this->type);
    return this->f;
}

//------------------------------------------------------------------------------
const char*
zArg::GetS() const
{
    z_assert(String == this->type);
    // May be null. The text stays owned by the argument and lasts until the next SetS, Delete or
    // assignment.
    return this->s;
}

//------------------------------------------------------------------------------
bool
zArg::GetB() const
{
    z_assert(Bool == this->type);
    return this->b;
}

//------------------------------------------------------------------------------
zRoot*
zArg::GetO() const
{
    z_assert(Object == this->type);
    return this->o.get_unsafe();
}

//------------------------------------------------------------------------------
int
zArg::GetL(zArg*& list) const
{
    z_assert(List == this->type);
    // Hands out the argument's own array, not a copy; the caller must not delete it. An empty list
    // gives null and 0.
    list = this->l;
    return this->listLen;
}

//------------------------------------------------------------------------------
const zFloat4&
zArg::GetF4() const
{
    z_assert(Float4 == this->type);
    return this->f4;
}

//------------------------------------------------------------------------------
const float*
zArg::GetM44() const
{
    z_assert(Matrix44 == this->type);
    return this->m44;
}
