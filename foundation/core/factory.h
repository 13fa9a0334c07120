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
    void Register(const Rtti* rtti, const char* className, Util::FourCC classFourCC);
    bool ClassExists(const char* className) const;
    bool ClassExists(Util::FourCC classFourCC) const;
    const Rtti* GetClassRtti(const char* className) const;
    const Rtti* GetClassRtti(Util::FourCC classFourCC) const;
    /// new object by class name or code; an unknown key is fatal
    RefCounted* Create(const char* className) const;
    RefCounted* Create(Util::FourCC classFourCC) const;

private:
    Factory();
    ~Factory();
    const Rtti* Find(const char* className) const;
    const Rtti* Find(Util::FourCC classFourCC) const;

    static Factory* Singleton;
    struct Tables;
    Tables* tables;
};
} // namespace Core
