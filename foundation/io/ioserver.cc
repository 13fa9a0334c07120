//------------------------------------------------------------------------------
//  ioserver.cc
//------------------------------------------------------------------------------
#include "foundation/io/ioserver.h"

#include "foundation/core/debug.h"
#include "foundation/io/archfs/archive.h"
#include "foundation/io/archfs/archivefilesystem.h"
#include "foundation/io/assignregistry.h"
#include "foundation/io/schemeregistry.h"
#include "foundation/io/win360/win360fswrapper.h"
#include "foundation/memory/memory.h"
#include "foundation/threading/criticalsection.h"
#include "foundation/util/crc.h"

namespace IO
{
ImplementClass(IO::IoServer, 'IOSV', Core::RefCounted);

using Util::String;
using Win360::Win360FSWrapper;

// One server per thread: each thread that needs Instance must create its own, while the registries
// and the archive file system behind it are shared by the whole process.
static thread_local IoServer* Singleton = 0;
// Shared by the servers of all threads, so it is read and written under ArchiveLock.
static bool StandardArchivesMounted = false;

// the locks that guard the creation of the shared objects
static Threading::CriticalSection& AssignRegistryLock()
{
    // A function-local static is built on first use, and C++ makes that thread-safe, so the lock
    // is ready even for a server created during static initialisation.
    static Threading::CriticalSection cs;
    return cs;
}
static Threading::CriticalSection& SchemeRegistryLock()
{
    static Threading::CriticalSection cs;
    return cs;
}
static Threading::CriticalSection& ArchiveLock()
{
    static Threading::CriticalSection cs;
    return cs;
}

//------------------------------------------------------------------------------
IoServer::IoServer() : archiveFileSystemEnabled(true)
{
    z_assert(0 == Singleton);
    Singleton = this;

    AssignRegistryLock().Enter();
    // Lookup and creation form one step under the lock; otherwise two threads starting their
    // servers together could both find no registry and create two. Setup runs inside it as well,
    // so no other server picks up a registry that is not set up yet.
    if (AssignRegistry::HasInstance())
    {
        this->assignRegistry = AssignRegistry::Instance();
    }
    else
    {
        this->assignRegistry = AssignRegistry::Create();
        this->assignRegistry->Setup();
    }
    AssignRegistryLock().Leave();

    SchemeRegistryLock().Enter();
    if (SchemeRegistry::HasInstance())
    {
        this->schemeRegistry = SchemeRegistry::Instance();
    }
    else
    {
        this->schemeRegistry = SchemeRegistry::Create();
        this->schemeRegistry->Setup();
    }
    SchemeRegistryLock().Leave();

    ArchiveLock().Enter();
    if (ArchiveFileSystem::HasInstance())
    {
        this->archiveFileSystem = ArchiveFileSystem::Instance();
    }
    else
    {
        z_assert(!StandardArchivesMounted);
        this->archiveFileSystem = ArchiveFileSystem::Create();
        this->archiveFileSystem->Setup();
    }
    ArchiveLock().Leave();
}

//------------------------------------------------------------------------------
IoServer::~IoServer()
{
    ArchiveLock().Enter();
    // A count of one means that this server holds the last reference, so the standard archives go
    // down with it; while other servers live, they stay mounted.
    bool unmount = StandardArchivesMounted && (1 == this->archiveFileSystem->GetRefCount());
    ArchiveLock().Leave();
    if (unmount)
    {
        // Must precede the release below, because unmounting goes through archiveFileSystem.
        this->UnmountStandardArchives();
    }
    ArchiveLock().Enter();
    // Each reference is dropped under the lock that guards its creation, so a constructor on
    // another thread cannot find the instance while it is being destroyed.
    this->archiveFileSystem = 0;
    ArchiveLock().Leave();
    AssignRegistryLock().Enter();
    this->assignRegistry = 0;
    AssignRegistryLock().Leave();
    SchemeRegistryLock().Enter();
    this->schemeRegistry = 0;
    SchemeRegistryLock().Leave();

    z_assert(Singleton);
    Singleton = 0;
}

//------------------------------------------------------------------------------
IoServer*
IoServer::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
bool
IoServer::HasInstance()
{
    return 0 != Singleton;
}

//------------------------------------------------------------------------------
bool
IoServer::IsArchiveFileSystemEnabled() const
{
    return this->archiveFileSystemEnabled;
}

//------------------------------------------------------------------------------
Ptr<Stream>
IoServer::CreateStream(const URI& uri) const
{
    z_assert(!uri.IsEmpty());
    z_assert(SchemeRegistry::Instance()->IsUriSchemeRegistered(uri.Scheme()));
    URI streamUri = uri;
    if (this->archiveFileSystemEnabled)
    {
        // A file that a mounted archive holds gets a URI with another scheme, and that scheme then
        // selects the stream class; callers open both kinds the same way.
        streamUri = this->archiveFileSystem->ConvertFileToArchiveURIIfExists(uri);
    }
    const Core::Rtti& rtti = SchemeRegistry::Instance()->GetStreamClassByUriScheme(streamUri.Scheme());
    Ptr<Stream> stream = (Stream*)rtti.Create();
    stream->SetURI(streamUri);
    return stream;
}

//------------------------------------------------------------------------------
/**
    The standard archive lies beside the bundled tree that "export" names:
    <home>/data.zip holds the entries data/...
*/
URI
IoServer::StandardArchiveURI()
{
    return URI("export:");
}

//------------------------------------------------------------------------------
void
IoServer::MountStandardArchives()
{
    ArchiveLock().Enter();
    z_assert(!StandardArchivesMounted);
    // The flag records that mounting was requested, not that it worked: MountArchive's result is
    // not examined, and the unmount therefore asks IsArchiveMounted first.
    StandardArchivesMounted = true;
    ArchiveLock().Leave();
    this->MountArchive(StandardArchiveURI());
}

//------------------------------------------------------------------------------
void
IoServer::UnmountStandardArchives()
{
    ArchiveLock().Enter();
    z_assert(StandardArchivesMounted);
    StandardArchivesMounted = false;
    ArchiveLock().Leave();
    URI uri = StandardArchiveURI();
    if (this->IsArchiveMounted(uri))
    {
        this->UnmountArchive(uri);
    }
}

//------------------------------------------------------------------------------
bool
IoServer::MountArchive(const URI& uri)
{
    return this->archiveFileSystem->Mount(uri).isvalid();
}

//------------------------------------------------------------------------------
void
IoServer::UnmountArchive(const URI& uri)
{
    this->archiveFileSystem->Unmount(uri);
}

//------------------------------------------------------------------------------
bool
IoServer::IsArchiveMounted(const URI& uri) const
{
    return this->archiveFileSystem->IsMounted(uri);
}

//------------------------------------------------------------------------------
/// the path of a URI that must be a "file" URI
static String
FilePath(const URI& uri)
{
    // Guards the calls that work on the disk alone; a URI of another scheme is a caller's error
    // and asserts.
    z_assert(uri.Scheme() == "file");
    String path = uri.GetHostAndLocalPath();
    z_assert(path.IsValid());
    return path;
}

//------------------------------------------------------------------------------
bool
IoServer::CreateDirectory(const URI& uri) const
{
    String path = FilePath(uri);
    Util::Array<String> missing;
    // Walks up from the wanted folder to the nearest one that exists and collects the missing ones
    // on the way. For c:/a/b with neither folder present, missing becomes c:/a/b, c:/a; a folder
    // that already exists leaves it empty and the result is true.
    while (path.IsValid() && !this->DirectoryExists(URI(path)))
    {
        missing.Append(path);
        // the parent: up to the last separator, trailing separators cut
        const char* p = path.AsCString();
        int len = path.Length();
        int end = len;
        // Without this cut the search would find the trailing separator itself: a/b/ would give
        // a/b, the same folder, as its parent instead of a.
        if (end > 0 && (p[end - 1] == '/' || p[end - 1] == '\\'))
        {
            end--;
        }
        int sep = -1;
        for (int i = end - 1; i >= 0; i--)
        {
            if (p[i] == '/' || p[i] == '\\' || p[i] == ':')
            {
                sep = i;
                break;
            }
        }
        int parentLen = sep + 1;
        // Drops the separators that end the parent: c:/a/b has sep 4 and parentLen 5, cut to 4 for
        // c:/a. From c:/a the cut also takes the colon and leaves c, the form that IsDeviceName is
        // given.
        while (parentLen > 0 && (p[parentLen - 1] == '/' || p[parentLen - 1] == '\\' || p[parentLen - 1] == ':'))
        {
            parentLen--;
        }
        String parent;
        parent.Set(p, parentLen);
        if (parent.IsEmpty())
        {
            // the root or the working folder, which always exist
            break;
        }
        // A parent equal to the path would loop forever, and a device is not a folder to be
        // created.
        if ((parent == path) || Win360FSWrapper::IsDeviceName(parent))
        {
            break;
        }
        path = parent;
    }
    if (path.IsEmpty())
    {
        return false;
    }
    // Runs backwards because the outermost folder was appended last and has to exist before those
    // inside it. A failure midway leaves the folders made so far.
    for (int i = missing.Size() - 1; i >= 0; i--)
    {
        if (!Win360FSWrapper::CreateDirectory(missing[i]))
        {
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
/**
    A file that does not open is reported and gives false: files come and
    go outside the program's control.
*/
bool
IoServer::CopyFile(const URI& fromUri, const URI& toUri, const FileKind& kind) const
{
    Ptr<Stream> src = this->CreateStream(fromUri);
    src->SetAccessMode(Stream::ReadAccess);
    if (!src->Open())
    {
        z_warning("IO::IoServer::CopyFile(): could not open source file '%s'\n", Core::QuotedText(fromUri.AsLogString().AsCString()).Get());
        return false;
    }
    // the size is tested before the target is touched
    if (!WholeFileFits(fromUri.AsLogString().AsCString(), (int64_t)src->GetSize(), kind))
    {
        src->Close();
        return false;
    }
    if (this->FileExists(toUri))
    {
        this->SetReadOnly(toUri, false);
    }
    Ptr<Stream> dst = this->CreateStream(toUri);
    dst->SetAccessMode(Stream::WriteAccess);
    if (!dst->Open())
    {
        z_warning("IO::IoServer::CopyFile(): could not open target file '%s'\n", Core::QuotedText(toUri.AsLogString().AsCString()).Get());
        src->Close();
        return false;
    }
    const int bufSize = 1048576;
    void* buffer = Memory::Alloc(Memory::ScratchHeap, bufSize);
    // a source that yields more than it reported stops at the bound
    int64_t copied = 0;
    while (!src->Eof() && (copied <= kind.maxBytes))
    {
        Stream::Size bytesRead = src->Read(buffer, bufSize);
        // Ends the loop when a read yields nothing though Eof has not been reported; otherwise it
        // would spin.
        if (bytesRead <= 0)
        {
            break;
        }
        copied += bytesRead;
        // The piece that crosses the bound is counted but not written. With maxBytes 1500000 and a
        // source that fills the buffer twice, the first read brings copied to 1048576 and is
        // written; the second brings it to 2097152, is skipped and ends the loop.
        if (copied <= kind.maxBytes)
        {
            dst->Write(buffer, bytesRead);
        }
    }
    Memory::Free(Memory::ScratchHeap, buffer);
    const bool written = !dst->HasWriteError() && (copied <= kind.maxBytes);
    dst->Close();
    src->Close();
    if (copied > kind.maxBytes)
    {
        WholeFileFits(fromUri.AsLogString().AsCString(), copied, kind);
        // Both streams are closed by now, since Windows generally refuses to delete an open file.
        // The truncated copy goes so that it cannot pass for a whole one.
        this->DeleteFile(toUri);
        return false;
    }
    // A failed write gives false but, unlike an overrun, leaves the partial target in place.
    if (!written)
    {
        z_warning("IO::IoServer::CopyFile(): '%s' could not be written whole\n", Core::QuotedText(toUri.AsLogString().AsCString()).Get());
    }
    return written;
}

//------------------------------------------------------------------------------
unsigned int
IoServer::ComputeFileCrc(const URI& uri) const
{
    Ptr<Stream> stream = this->CreateStream(uri);
    stream->SetAccessMode(Stream::ReadAccess);
    if (!stream->Open())
    {
        z_warning("IO::IoServer::ComputeFileCrc(): could not open file '%s'!\n", Core::QuotedText(uri.AsLogString().AsCString()).Get());
        // 0 stands for a file that did not open; since a checksum may also be 0, only the warning
        // tells the two apart.
        return 0;
    }
    Util::Crc crc;
    crc.Begin();
    const int bufSize = 65536;
    unsigned char* buffer = (unsigned char*)Memory::Alloc(Memory::ScratchHeap, bufSize);
    while (!stream->Eof())
    {
        Stream::Size bytesRead = stream->Read(buffer, bufSize);
        if (bytesRead <= 0)
        {
            break;
        }
        // The checksum accumulates over the pieces, and passing bytesRead keeps stale bytes behind
        // a short last piece out of it.
        crc.Compute(buffer, bytesRead);
    }
    Memory::Free(Memory::ScratchHeap, buffer);
    crc.End();
    unsigned int result = crc.GetResult();
    stream->Close();
    return result;
}

//------------------------------------------------------------------------------
bool
IoServer::DeleteFile(const URI& uri) const
{
    return Win360FSWrapper::DeleteFile(FilePath(uri));
}

//------------------------------------------------------------------------------
bool
IoServer::DeleteDirectory(const URI& uri) const
{
    return Win360FSWrapper::DeleteDirectory(FilePath(uri));
}

//------------------------------------------------------------------------------
bool
IoServer::FileExists(const URI& uri) const
{
    // Archives are asked before the disk, so a file packed in a mounted archive exists even
    // without a copy on disk.
    if (this->archiveFileSystemEnabled && this->archiveFileSystem->FindArchiveWithFile(uri).isvalid())
    {
        return true;
    }
    String path = uri.GetHostAndLocalPath();
    z_assert(path.IsValid());
    return Win360FSWrapper::FileExists(path);
}

//------------------------------------------------------------------------------
bool
IoServer::DirectoryExists(const URI& uri) const
{
    if (this->archiveFileSystemEnabled && (uri.Scheme() == "file") &&
        this->archiveFileSystem->FindArchiveWithDir(uri).isvalid())
    {
        return true;
    }
    String path = uri.GetHostAndLocalPath();
    z_assert(path.IsValid());
    return Win360FSWrapper::DirectoryExists(path);
}

//------------------------------------------------------------------------------
void
IoServer::SetReadOnly(const URI& uri, bool readOnly) const
{
    Win360FSWrapper::SetReadOnly(FilePath(uri), readOnly);
}

//------------------------------------------------------------------------------
bool
IoServer::IsReadOnly(const URI& uri) const
{
    z_assert(uri.Scheme() == "file");
    // A changed scheme means that the file would be read from an archive, and such a file counts
    // as read-only whatever the attribute of a disk copy says.
    if (this->archiveFileSystemEnabled &&
        (this->archiveFileSystem->ConvertFileToArchiveURIIfExists(uri).Scheme() != "file"))
    {
        return true;
    }
    return Win360FSWrapper::IsReadOnly(FilePath(uri));
}

//------------------------------------------------------------------------------
void
IoServer::SetFileWriteTime(const URI& uri, FileTime fileTime)
{
    Win360FSWrapper::SetFileWriteTime(FilePath(uri), fileTime);
}

//------------------------------------------------------------------------------
FileTime
IoServer::GetFileWriteTime(const URI& uri) const
{
    // No archive lookup here: the time is that of the file on disk, even when CreateStream would
    // read the packed one.
    return Win360FSWrapper::GetFileWriteTime(FilePath(uri));
}

//------------------------------------------------------------------------------
Util::Array<String>
IoServer::ListFiles(const URI& dirUri, const String& pattern) const
{
    z_assert(pattern.IsValid());
    if (this->archiveFileSystemEnabled)
    {
        // An archive that holds the folder answers alone; files of the same folder on disk are not
        // merged in. The folder's path is first converted to its form inside the archive.
        Ptr<Archive> archive = this->archiveFileSystem->FindArchiveWithDir(dirUri);
        if (archive.isvalid())
        {
            return archive->ListFiles(archive->ConvertToPathInArchive(dirUri.LocalPath()), pattern);
        }
    }
    return Win360FSWrapper::ListFiles(dirUri.GetHostAndLocalPath(), pattern);
}

//------------------------------------------------------------------------------
Util::Array<String>
IoServer::ListDirectories(const URI& dirUri, const String& pattern) const
{
    z_assert(pattern.IsValid());
    if (this->archiveFileSystemEnabled)
    {
        // As in ListFiles, the disk is listed only when the lookup is off or finds no archive with
        // this folder.
        Ptr<Archive> archive = this->archiveFileSystem->FindArchiveWithDir(dirUri);
        if (archive.isvalid())
        {
            return archive->ListDirectories(archive->ConvertToPathInArchive(dirUri.LocalPath()), pattern);
        }
    }
    return Win360FSWrapper::ListDirectories(dirUri.GetHostAndLocalPath(), pattern);
}
} // namespace IO
