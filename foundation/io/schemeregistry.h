#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::SchemeRegistry

    The process-wide table of URI schemes ("file", "http", "zip" ...) to
    the stream class that serves them. Every operation holds the
    registry's recursive lock.
*/
#include "foundation/core/refcounted.h"
#include "foundation/threading/criticalsection.h"
#include "foundation/util/array.h"
#include "foundation/util/dictionary.h"
#include "foundation/util/string.h"

namespace IO
{
class SchemeRegistry : public Core::RefCounted
{
    DeclareClass(SchemeRegistry);
public:
    SchemeRegistry();
    virtual ~SchemeRegistry();

    static SchemeRegistry* Instance();
    static bool HasInstance();

    void Setup();
    void Discard();
    bool IsValid() const;

    void RegisterUriScheme(const Util::String& uriScheme, const Core::Rtti& classRtti);
    void UnregisterUriScheme(const Util::String& uriScheme);
    bool IsUriSchemeRegistered(const Util::String& uriScheme) const;
    const Core::Rtti& GetStreamClassByUriScheme(const Util::String& uriScheme) const;
    Util::Array<Util::String> GetRegisteredUriSchemes() const;

private:
    static SchemeRegistry* Singleton;
    mutable Threading::CriticalSection critSect;
    Util::Dictionary<Util::String, const Core::Rtti*> schemeRegistry;
    bool isValid;
};
} // namespace IO
