#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::ZipArchive

    One zip archive laid over the folder of the same name: the archive
    "/g/data.zip" holds entries "data/...", and stands for the folder
    "/g/data". The entry tree is read once at Setup; entries are read
    under the archive's lock.
*/
#include "foundation/io/archfs/archivebase.h"
#include "foundation/io/zipfs/zipdirentry.h"
#include "foundation/threading/criticalsection.h"

namespace IO
{
class ZipArchive : public ArchiveBase
{
    DeclareClass(ZipArchive);
public:
    /// names in the archive's directory must be shorter than this
    static const int MaxNameLength = 512;

    ZipArchive();
    virtual ~ZipArchive();

    /// open "<local path>.zip" and read its entry table
    bool Setup(const URI& archiveURI);
    void Discard();

    Util::Array<Util::String> ListFiles(const Util::String& dirPathInArchive, const Util::String& pattern) const;
    Util::Array<Util::String> ListDirectories(const Util::String& dirPathInArchive, const Util::String& pattern) const;
    /// the "zip" URI of a file below the archive's folder
    URI ConvertToZipURI(const URI& fileURI) const;
    /// an absolute local path relative to the archive's folder, or empty
    Util::String ConvertToPathInArchive(const Util::String& localPath) const;
    const ZipFileEntry* FindFileEntry(const Util::String& pathInArchive) const;
    const ZipDirEntry* FindDirEntry(const Util::String& pathInArchive) const;

private:
    bool ParseZipFile();
    void AddEntry(const Util::String& path);

    Util::String rootPath;
    void* zipFileHandle;
    ZipDirEntry rootEntry;
    Threading::CriticalSection critSect;
    int64_t archiveSize;
};
} // namespace IO
