#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::ZipFileSystem

    Zip archives over the plain file system: registers the "zip" scheme
    and finds the mounted archive that holds a file or directory (the
    first in key order).
*/
#include "foundation/io/archfs/archivefilesystembase.h"

namespace IO
{
class ZipFileSystem : public ArchiveFileSystemBase
{
    DeclareClass(ZipFileSystem);
public:
    ZipFileSystem();
    virtual ~ZipFileSystem();

    static ZipFileSystem* Instance();
    static bool HasInstance();

    virtual Ptr<Archive> FindArchiveWithFile(const URI& uri) const;
    virtual Ptr<Archive> FindArchiveWithDir(const URI& uri) const;

    void Setup();
    void Discard();

private:
    Ptr<Archive> FindArchiveWith(const URI& uri, bool dir) const;

    static ZipFileSystem* Singleton;
};
} // namespace IO
