#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::AssignRegistry

    The process-wide table of assigns (name to path). URIs resolve the
    assigns at the front of a text when they are split. Every operation
    holds the registry's recursive lock.
*/
#include "foundation/core/refcounted.h"
#include "foundation/io/assign.h"
#include "foundation/io/uri.h"
#include "foundation/threading/criticalsection.h"
#include "foundation/util/array.h"
#include "foundation/util/hashtable.h"

namespace IO
{
class AssignRegistry : public Core::RefCounted
{
    DeclareClass(AssignRegistry);
public:
    /// replacements done on one text before resolution gives up
    static const int MaxResolveDepth = 32;

    AssignRegistry();
    virtual ~AssignRegistry();

    static AssignRegistry* Instance();
    static bool HasInstance();

    void Setup();
    void Discard();
    bool IsValid() const;

    void SetAssign(const Assign& assign);
    bool HasAssign(const Util::String& assignName) const;
    Util::String GetAssign(const Util::String& assignName) const;
    void ClearAssign(const Util::String& assignName);
    Util::Array<Assign> GetAllAssigns() const;
    Util::String ResolveAssignsInString(const Util::String& uriString) const;
    URI ResolveAssigns(const URI& uri) const;

private:
    void SetupSystemAssigns();
    void SetupProjectAssigns();

    static AssignRegistry* Singleton;
    bool isValid;
    mutable Threading::CriticalSection critSect;
    Util::HashTable<Util::String, Util::String> assignTable;
};
} // namespace IO
