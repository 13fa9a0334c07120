#pragma once
//------------------------------------------------------------------------------
/**
    @class Foundation::Factory

    Creates framework objects by namespace-qualified class name. It knows
    only the classes that opt in with FoundationRegisterClass; any other
    name is a fatal error. Created on first use (during static
    initialisation in practice), destroyed by the program's entry function.
*/
#include "engine/util/zstring.h"
#include "foundation/util/dictionary.h"

namespace Foundation
{
class Rtti;
class RefCounted;

class Factory
{
public:
    /// the factory, created on the first call
    static Factory* Instance();
    /// deletes the factory
    static void Destroy();
    /// registers a record under its class name unless the name is known;
    /// answers true in both cases
    static bool RegisterClass(Rtti* rtti, const char* className);

    /// registers a record; a known name is fatal
    void Register(Rtti* rtti, const zString& className);
    bool ClassExists(const zString& className) const;
    /// the record of a registered name, or null
    Rtti* GetClassRtti(const zString& className) const;
    /// new object of a registered class, reference count 0; an unknown
    /// name is fatal
    RefCounted* Create(const zString& className) const;

private:
    Factory();

    static Factory* Singleton;
    Util::Dictionary<zString, Rtti*> nameTable;
};
} // namespace Foundation
