#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::ArchiveFileSystemBase

    The table of mounted archives, keyed by the archive URI's resolved
    local path (without ".zip") in byte order, with its lock.
*/
#include "foundation/core/refcounted.h"
#include "foundation/io/uri.h"
#include "foundation/threading/criticalsection.h"
#include "foundation/util/array.h"
#include "foundation/util/dictionary.h"

namespace IO
{
class Archive;

class ArchiveFileSystemBase : public Core::RefCounted
{
    DeclareClass(ArchiveFileSystemBase);
public:
    ArchiveFileSystemBase();
    virtual ~ArchiveFileSystemBase();

    static ArchiveFileSystemBase* Instance();
    static bool HasInstance();

    virtual Ptr<Archive> Mount(const URI& uri);
    virtual void Unmount(const Ptr<Archive>& archive);
    virtual void Unmount(const URI& uri);
    virtual Ptr<Archive> FindArchiveWithFile(const URI& uri) const;
    virtual Ptr<Archive> FindArchiveWithDir(const URI& uri) const;

    void Setup();
    void Discard();
    bool IsValid() const;
    bool IsMounted(const URI& uri) const;
    Ptr<Archive> FindArchive(const URI& uri) const;
    Util::Array<Ptr<Archive>> GetMountedArchives() const;
    URI ConvertFileToArchiveURIIfExists(const URI& uri) const;
    URI ConvertDirToArchiveURIIfExists(const URI& uri) const;

protected:
    /// the table key of a URI: its local path with assigns resolved
    static Util::String MakeKey(const URI& uri);

    mutable Threading::CriticalSection critSect;
    Util::Dictionary<Util::String, Ptr<Archive>> archives;
    bool isValid;

private:
    static ArchiveFileSystemBase* Singleton;
};
} // namespace IO
