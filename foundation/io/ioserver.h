#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::IoServer

    The front door of the foundation's I/O, one per thread that does I/O.
    Creates streams by URI scheme ("file" URIs that a mounted archive
    holds go to the archive), copies and checksums files, and tests, lists,
    creates and deletes files and folders. The first server of the process
    creates the assign registry, the scheme registry and the archive file
    system; every server shares them.
*/
#include "foundation/core/refcounted.h"
#include "foundation/io/filetime.h"
#include "foundation/io/stream.h"
#include "foundation/io/uri.h"
#include "foundation/io/wholefile.h"
#include "foundation/util/array.h"
#include "foundation/util/string.h"

namespace IO
{
class ArchiveFileSystem;
class AssignRegistry;
class SchemeRegistry;

class IoServer : public Core::RefCounted
{
    DeclareClass(IoServer);
public:
    IoServer();
    virtual ~IoServer();

    /// the calling thread's server
    static IoServer* Instance();
    static bool HasInstance();

    /// a closed stream for the URI, of the class its scheme names
    Ptr<Stream> CreateStream(const URI& uri) const;

    /// mount the archive over the bundled tree ("export:", data.zip)
    void MountStandardArchives();
    void UnmountStandardArchives();
    bool MountArchive(const URI& uri);
    void UnmountArchive(const URI& uri);
    bool IsArchiveMounted(const URI& uri) const;
    bool IsArchiveFileSystemEnabled() const;

    /// create a folder and every missing parent
    bool CreateDirectory(const URI& uri) const;
    /// copy a file; false with a message when either end does not open or
    /// the source is past the kind's bound (then nothing is written)
    bool CopyFile(const URI& fromUri, const URI& toUri, const FileKind& kind = FileKinds::CopiedFile) const;
    /// checksum of a file (Util::Crc); 0 with a message when it does not open
    unsigned int ComputeFileCrc(const URI& uri) const;
    bool DeleteFile(const URI& uri) const;
    bool DeleteDirectory(const URI& uri) const;
    bool FileExists(const URI& uri) const;
    bool DirectoryExists(const URI& uri) const;
    void SetReadOnly(const URI& uri, bool readOnly) const;
    bool IsReadOnly(const URI& uri) const;
    void SetFileWriteTime(const URI& uri, FileTime fileTime);
    FileTime GetFileWriteTime(const URI& uri) const;
    /// file names in a folder, sorted by name
    Util::Array<Util::String> ListFiles(const URI& dirUri, const Util::String& pattern) const;
    /// sub-folder names in a folder, sorted by name
    Util::Array<Util::String> ListDirectories(const URI& dirUri, const Util::String& pattern) const;

private:
    static URI StandardArchiveURI();

    bool archiveFileSystemEnabled;
    Ptr<ArchiveFileSystem> archiveFileSystem;
    Ptr<AssignRegistry> assignRegistry;
    Ptr<SchemeRegistry> schemeRegistry;
};
} // namespace IO
