//------------------------------------------------------------------------------
//  factory.cc
//------------------------------------------------------------------------------
#include "framework/foundation/factory.h"
#include "framework/foundation/refcounted.h"
#include "foundation/core/debug.h"

namespace Foundation
{
// Maps class names to type records and creates objects from them. Classes arrive through
// RegisterClass, mostly before main, and Create later looks up the record and lets it build the
// object. The pointer starts as a constant null, which is in place before dynamic initialisers
// run, so whichever registration comes first can create the factory through Instance and later
// ones find it.
Factory* Factory::Singleton = 0;

//------------------------------------------------------------------------------
Factory::Factory()
{
    this->nameTable.Reserve(512);
}

//------------------------------------------------------------------------------
Factory*
Factory::Instance()
{
    if (0 == Singleton)
    {
        Singleton = new Factory;
        z_assert(0 != Singleton);
    }
    return Singleton;
}

//------------------------------------------------------------------------------
void
Factory::Destroy()
{
    delete Singleton;
    // With the pointer null again, a later Instance call would make a new factory with an empty
    // table; the static registrations do not run a second time.
    Singleton = 0;
}

//------------------------------------------------------------------------------
/**
    Runs from static initialisers, possibly before the record itself is
    constructed: only its address is kept here.
*/
bool
Factory::RegisterClass(Rtti* rtti, const char* className)
{
    Factory* f = Instance();
    zString name(className);
    // FoundationRegisterClass expands in each unit that includes the header, so the same class can
    // arrive repeatedly. Included by three sources, it is added by the first and ignored for the
    // other two.
    if (!f->ClassExists(name))
    {
        f->Register(rtti, name);
    }
    // The value only serves to initialise the static bool of the macro, which is what makes the
    // call happen.
    return true;
}

//------------------------------------------------------------------------------
void
Factory::Register(Rtti* rtti, const zString& className)
{
    z_assert(0 != rtti);
    z_assert(!this->ClassExists(className));
    this->nameTable.Add(className, rtti);
}

//------------------------------------------------------------------------------
bool
Factory::ClassExists(const zString& className) const
{
    z_assert(className.IsValid());
    return this->nameTable.Contains(className);
}

//------------------------------------------------------------------------------
Rtti*
Factory::GetClassRtti(const zString& className) const
{
    IndexT i = this->nameTable.FindIndex(className);
    // An unknown name is an ordinary answer here, unlike in Create, so callers can probe for a
    // class.
    return (InvalidIndex == i) ? 0 : this->nameTable.ValueAtIndex(i);
}

//------------------------------------------------------------------------------
RefCounted*
Factory::Create(const zString& className) const
{
    z_assert(className.IsValid());
    if (!this->nameTable.Contains(className))
    {
        z_error("Factory::Create('%s'): unknown class name!", Core::QuotedText(className.Get()).Get());
    }
    Rtti* rtti = this->nameTable[className];
    z_assert(0 != rtti);
    // The object comes back with no owner; the caller has to take a reference before anything can
    // Release it.
    return rtti->Create();
}

} // namespace Foundation
