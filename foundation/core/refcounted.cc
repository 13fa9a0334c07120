/*
 * Answers class questions through the virtual GetRtti, so a call through a base pointer uses the
 * record of the object's actual class.
 */
#include "foundation/core/refcounted.h"
#include "foundation/core/debug.h"

ImplementRootClass(Core::RefCounted, 'REFC');

namespace Core
{
RefCounted::RefCounted() :
    refCount(0)
{
}

RefCounted::~RefCounted()
{
    // Only the last Release may destroy an object; deleting it while a Ptr still holds it ends
    // here.
    z_assert(0 == this->refCount);
}

bool
RefCounted::IsA(const Rtti& rtti) const
{
    return this->GetRtti()->IsDerivedFrom(rtti);
}

bool
RefCounted::IsA(const Util::String& className) const
{
    return this->GetRtti()->IsDerivedFrom(className);
}

bool
RefCounted::IsA(Util::FourCC classFourCC) const
{
    return this->GetRtti()->IsDerivedFrom(classFourCC);
}

bool
RefCounted::IsInstanceOf(const Rtti& rtti) const
{
    return this->GetRtti() == &rtti;
}

const Util::String&
RefCounted::GetClassName() const
{
    return this->GetRtti()->GetName();
}

Util::FourCC
RefCounted::GetClassFourCC() const
{
    return this->GetRtti()->GetFourCC();
}
} // namespace Core
