#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::ArchiveFileSystem

    The archive file system that the first I/O server creates: the zip
    file system.
*/
#include "foundation/io/zipfs/zipfilesystem.h"

namespace IO
{
class ArchiveFileSystem : public ZipFileSystem
{
    DeclareClass(ArchiveFileSystem);
public:
    ArchiveFileSystem();
    virtual ~ArchiveFileSystem();

    static ArchiveFileSystem* Instance();
    static bool HasInstance();

private:
    static ArchiveFileSystem* Singleton;
};
} // namespace IO
