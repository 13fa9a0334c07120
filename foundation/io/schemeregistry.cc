//------------------------------------------------------------------------------
//  schemeregistry.cc
//------------------------------------------------------------------------------
#include "foundation/io/schemeregistry.h"

#include "foundation/core/debug.h"
#include "foundation/core/factory.h"
#include "foundation/io/filestream.h"
#include "foundation/io/stream.h"

namespace IO
{
// Maps URI scheme names to stream classes, held as pointers to their runtime type objects. A
// single instance exists at a time: the constructor publishes it and the destructor withdraws it.
// Setup fills the table with the built-in schemes, after which others can be added, replaced or
// removed until Discard empties it. Public operations call each other while holding the lock, so
// the lock must stay recursive.
ImplementClass(IO::SchemeRegistry, 'SCRG', Core::RefCounted);

using Util::String;

SchemeRegistry* SchemeRegistry::Singleton = 0;

//------------------------------------------------------------------------------
SchemeRegistry::SchemeRegistry() : isValid(false)
{
    // A second registry would take over the pointer from the first, so creating one while another
    // lives asserts.
    z_assert(0 == Singleton);
    Singleton = this;
}

//------------------------------------------------------------------------------
SchemeRegistry::~SchemeRegistry()
{
    if (this->IsValid())
    {
        // Discard asserts a valid registry, hence the check for one that was never set up or is
        // already discarded.
        this->Discard();
    }
    z_assert(Singleton);
    Singleton = 0;
}

//------------------------------------------------------------------------------
SchemeRegistry*
SchemeRegistry::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
bool
SchemeRegistry::HasInstance()
{
    return 0 != Singleton;
}

//------------------------------------------------------------------------------
bool
SchemeRegistry::IsValid() const
{
    return this->isValid;
}

//------------------------------------------------------------------------------
/**
    The HTTP streams live in another module; they are registered when
    their classes are linked in.
*/
void
SchemeRegistry::Setup()
{
    this->critSect.Enter();
    // Setting up twice needs a Discard in between.
    z_assert(!this->IsValid());
    this->isValid = true;
    this->RegisterUriScheme("file", FileStream::RTTI);
    Core::Factory* factory = Core::Factory::Instance();
    // Looking the class up by name avoids a compile-time dependency on the HTTP module. Without
    // that class the scheme simply stays unregistered.
    if (factory->ClassExists("Http::HttpStream"))
    {
        this->RegisterUriScheme("http", *factory->GetClassRtti("Http::HttpStream"));
    }
    if (factory->ClassExists("Http::HttpNzStream"))
    {
        this->RegisterUriScheme("httpnz", *factory->GetClassRtti("Http::HttpNzStream"));
    }
    this->critSect.Leave();
}

//------------------------------------------------------------------------------
void
SchemeRegistry::Discard()
{
    this->critSect.Enter();
    z_assert(this->IsValid());
    this->isValid = false;
    this->schemeRegistry.Clear();
    this->critSect.Leave();
}

//------------------------------------------------------------------------------
void
SchemeRegistry::RegisterUriScheme(const String& uriScheme, const Core::Rtti& classRtti)
{
    this->critSect.Enter();
    z_assert(classRtti.IsDerivedFrom(Stream::RTTI));
    z_assert(uriScheme.IsValid());
    if (this->schemeRegistry.Contains(uriScheme))
    {
        // Registering a known scheme replaces its class. The lock is held across removal and
        // insertion, so other threads using the registry never find the scheme missing in between.
        this->UnregisterUriScheme(uriScheme);
    }
    // Only the address is stored, so the type object must outlive its entry.
    this->schemeRegistry.Add(uriScheme, &classRtti);
    this->critSect.Leave();
}

//------------------------------------------------------------------------------
void
SchemeRegistry::UnregisterUriScheme(const String& uriScheme)
{
    z_assert(uriScheme.IsValid());
    this->critSect.Enter();
    // Removing an unknown scheme is a caller error, unlike registering a known one.
    z_assert(this->schemeRegistry.Contains(uriScheme));
    this->schemeRegistry.Erase(uriScheme);
    this->critSect.Leave();
}

//------------------------------------------------------------------------------
bool
SchemeRegistry::IsUriSchemeRegistered(const String& uriScheme) const
{
    z_assert(uriScheme.IsValid());
    this->critSect.Enter();
    bool result = this->schemeRegistry.Contains(uriScheme);
    this->critSect.Leave();
    return result;
}

//------------------------------------------------------------------------------
const Core::Rtti&
SchemeRegistry::GetStreamClassByUriScheme(const String& uriScheme) const
{
    z_assert(uriScheme.IsValid());
    this->critSect.Enter();
    // The cast is there to use the dictionary's index operator from a const method; nothing is
    // meant to change. Ask IsUriSchemeRegistered first when the scheme may be unknown.
    const Core::Rtti* rtti = const_cast<Util::Dictionary<String, const Core::Rtti*>&>(this->schemeRegistry)[uriScheme];
    // The pointer was copied out under the lock, and it refers to the type object rather than to
    // the table, so later table changes don't affect the returned reference.
    this->critSect.Leave();
    return *rtti;
}

//------------------------------------------------------------------------------
Util::Array<String>
SchemeRegistry::GetRegisteredUriSchemes() const
{
    this->critSect.Enter();
    // Callers get their own array and can walk it without holding the lock.
    Util::Array<String> result = this->schemeRegistry.KeysAsArray();
    this->critSect.Leave();
    return result;
}
} // namespace IO
