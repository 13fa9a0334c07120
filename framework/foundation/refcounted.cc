//------------------------------------------------------------------------------
//  refcounted.cc
//------------------------------------------------------------------------------
#include "framework/foundation/refcounted.h"
#include "foundation/core/debug.h"

namespace Foundation
{

// Implements shared ownership, creation and type queries for framework objects. An object is built
// by Create, gets OnCreated, gains and loses owners through AddRef and Release, and deletes itself
// when the last one goes. Its memory comes from and returns to a type record, which keeps the live
// count. The code spells out by hand what FoundationImplementClass generates for subclasses,
// because this record is the root: its parent is null, which ends the walk up the ancestors.
Rtti RefCounted::RTTI("Foundation::RefCounted", RefCounted::FactoryCreator, 0, sizeof(RefCounted));

//------------------------------------------------------------------------------
RefCounted*
RefCounted::FactoryCreator()
{
    return RefCounted::Create();
}

//------------------------------------------------------------------------------
RefCounted*
RefCounted::Create()
{
    RefCounted* obj = new RefCounted();
    // OnCreated is virtual and runs after the constructor has finished. The generated Create of a
    // subclass does the same, so an override sees a complete object, which a call from the base
    // constructor could not offer.
    obj->OnCreated();
    return obj;
}

//------------------------------------------------------------------------------
bool
RefCounted::RegisterWithFactory()
{
    return Factory::RegisterClass(&RefCounted::RTTI, "Foundation::RefCounted");
}

//------------------------------------------------------------------------------
RefCounted::RefCounted() :
    refCount(0)
{
}

//------------------------------------------------------------------------------
RefCounted::~RefCounted()
{
    // Catches an object destroyed while somebody still owns it.
    z_assert(0 == this->refCount);
}

//------------------------------------------------------------------------------
const Rtti*
RefCounted::GetRtti() const
{
    return &RefCounted::RTTI;
}

//------------------------------------------------------------------------------
void
RefCounted::OnCreated()
{
}

//------------------------------------------------------------------------------
void
RefCounted::AddRef()
{
    this->refCount++;
}

//------------------------------------------------------------------------------
void
RefCounted::Release()
{
    // A fresh object has count 0, so Release without an earlier AddRef is an assertion, not a way
    // to discard it.
    z_assert(this->refCount > 0);
    if (0 == --this->refCount)
    {
        // From 2 the count drops to 1 and the object stays; from 1 it drops to 0 and ends here,
        // after which no member may be touched. The virtual destructor makes delete use the
        // operator delete of the real class, so the record that counted the instance uncounts it.
        delete this;
    }
}

//------------------------------------------------------------------------------
bool
RefCounted::IsA(const Rtti& rtti) const
{
    return this->GetRtti()->IsDerivedFrom(rtti);
}

//------------------------------------------------------------------------------
bool
RefCounted::IsInstanceOf(const Rtti& rtti) const
{
    // Comparing addresses is enough, as a class has a single record.
    return this->GetRtti() == &rtti;
}

//------------------------------------------------------------------------------
void*
RefCounted::operator new(size_t size)
{
    return RefCounted::RTTI.AllocInstanceMemory(size);
}

//------------------------------------------------------------------------------
void
RefCounted::operator delete(void* p)
{
    RefCounted::RTTI.FreeInstanceMemory(p);
}

} // namespace Foundation
