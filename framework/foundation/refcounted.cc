//------------------------------------------------------------------------------
//  refcounted.cc
//------------------------------------------------------------------------------
#include "framework/foundation/refcounted.h"
#include "foundation/core/debug.h"
#include "foundation/memory/memory.h"
#include "foundation/threading/interlocked.h"

namespace Foundation
{

Rtti RefCounted::RTTI("Foundation::RefCounted", 0, 0, sizeof(RefCounted));

RefCounted::RefCounted() :
    refCount(0)
{
}

RefCounted::~RefCounted()
{
    z_assert(0 == this->refCount);
}

const Rtti*
RefCounted::GetRtti() const
{
    return &RefCounted::RTTI;
}

void
RefCounted::OnCreated()
{
}

void
RefCounted::AddRef()
{
    Threading::Interlocked::Increment(this->refCount);
}

void
RefCounted::Release()
{
    if (0 == Threading::Interlocked::Decrement(this->refCount))
    {
        delete this;
    }
}

bool
RefCounted::IsA(const Rtti& rtti) const
{
    return this->GetRtti()->IsDerivedFrom(rtti);
}

void
RefCounted::operator delete(void* p)
{
    // every record's instance memory is Object heap memory
    RefCounted::RTTI.FreeInstanceMemory(p);
}

} // namespace Foundation
