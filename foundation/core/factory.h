#pragma once
//------------------------------------------------------------------------------
/**
    @class Core::Factory

    The registry of all type records, by class name and by four-character
    code; creates objects by either key. Process-wide, created on first use.
    Registration happens in static initialisers on the main thread, so the
    tables take no lock.
*/
#include "foundation/util/fourcc.h"
#include "foundation/util/string.h"
#include "foundation/util/hashtable.h"
#include "foundation/util/dictionary.h"

namespace Core
{
class Rtti;
class RefCounted;

class Factory
{
public:
    /// the factory, created on the first call
    static Factory* Instance();
    /// delete the factory when it exists
    static void Destroy();

    /// register a record; a known name or code is fatal
    void Register(const Rtti* rtti, const Util::String& className, Util::FourCC classFourCC);
    bool ClassExists(const Util::String& className) const;
    bool ClassExists(Util::FourCC classFourCC) const;
    const Rtti* GetClassRtti(const Util::String& className) const;
    const Rtti* GetClassRtti(Util::FourCC classFourCC) const;
    /// new object by class name or code; an unknown key is fatal
    RefCounted* Create(const Util::String& className) const;
    RefCounted* Create(Util::FourCC classFourCC) const;

private:
    Factory();
    ~Factory();
    const Rtti* Find(const Util::String& className) const;
    const Rtti* Find(Util::FourCC classFourCC) const;

    static Factory* Singleton;
    Util::HashTable<Util::String, const Rtti*> nameTable;
    Util::Dictionary<Util::FourCC, const Rtti*> fourccTable;
};
} // namespace Core
