/*
 * Links each class record to its parent's and enters it in the factory on construction. The
 * IsDerivedFrom overloads climb that chain from the record itself, so a class counts as derived
 * from itself. Create runs the stored creator.
 */
#include "foundation/core/rtti.h"
#include "foundation/core/factory.h"
#include "foundation/core/sysfunc.h"
#include "foundation/core/debug.h"
#include "foundation/memory/memory.h"
#include <cstring>

namespace Core
{
// The parent's address is stored but not followed here, because a parent record in another source
// file may not be constructed yet.
Rtti::Rtti(const char* className, Util::FourCC fcc, Creator creatorFunc, const Rtti* parentClass, int instSize) :
    parent(parentClass),
    fourCC(fcc),
    creator(creatorFunc),
    instanceSize(instSize)
{
    // Type records are the first objects of the process.
    SysFunc::Setup();

    z_assert(0 != className);
    z_assert_as(fcc.IsValid(), "fourCC.IsValid() != 0");
    // A record that is its own parent would make the climbs below endless.
    z_assert(parentClass != this);
    this->name = className;

    // A second record with a known code stays unregistered, unreported.
    Factory* factory = Factory::Instance();
    // Tested first because Register treats a known code as fatal. A known name under a new code
    // still is.
    if (!factory->ClassExists(this->fourCC))
    {
        factory->Register(this, this->name, this->fourCC);
    }
}

Rtti::~Rtti()
{
    this->name.Clear();
}

RefCounted*
Rtti::Create() const
{
    if (0 == this->creator)
    {
        z_error("Rtti::Create(): Trying to create instance of abstract class '%s'!", Core::QuotedText(this->name.AsCString()).Get());
    }
    return this->creator();
}

bool
Rtti::IsDerivedFrom(const Rtti& other) const
{
    for (const Rtti* cur = this; cur; cur = cur->parent)
    {
        if (cur == &other)
        {
            return true;
        }
    }
    return false;
}

bool
Rtti::IsDerivedFrom(const Util::String& className) const
{
    for (const Rtti* cur = this; cur; cur = cur->parent)
    {
        if (cur->name == className)
        {
            return true;
        }
    }
    return false;
}

bool
Rtti::IsDerivedFrom(Util::FourCC classFourCC) const
{
    // For a CoreServer record and 'REFC', 'CORS' fails first, then the parent matches.
    for (const Rtti* cur = this; cur; cur = cur->parent)
    {
        if (cur->fourCC == classFourCC)
        {
            return true;
        }
    }
    return false;
}

void*
Rtti::AllocInstanceMemory() const
{
    // Raw memory only; no constructor runs.
    return Memory::Alloc(Memory::ObjectHeap, (size_t)this->instanceSize);
}

void
Rtti::FreeInstanceMemory(void* ptr) const
{
    Memory::Free(Memory::ObjectHeap, ptr);
}
} // namespace Core
