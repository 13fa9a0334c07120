//------------------------------------------------------------------------------
//  archivefilesystembase.cc
//------------------------------------------------------------------------------
#include "foundation/io/archfs/archivefilesystembase.h"

#include "foundation/core/debug.h"
#include "foundation/io/archfs/archive.h"
#include "foundation/io/assignregistry.h"

namespace IO
{
// Keeps the table of mounted archives and answers lookups in it. Mount sets an archive up and adds
// it under the key from MakeKey; IsMounted, FindArchive and Unmount work out the same key to find
// it again. The lock guards single table accesses and is not held while an archive is set up or
// discarded. Finding an archive by a file or directory inside it is left to overrides, on which
// the two Convert methods rely.
ImplementClass(IO::ArchiveFileSystemBase, 'AFSB', Core::RefCounted);

using Util::String;

ArchiveFileSystemBase* ArchiveFileSystemBase::Singleton = 0;

//------------------------------------------------------------------------------
ArchiveFileSystemBase::ArchiveFileSystemBase() : isValid(false)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

//------------------------------------------------------------------------------
ArchiveFileSystemBase::~ArchiveFileSystemBase()
{
    if (this->IsValid())
    {
        this->Discard();
    }
    z_assert(Singleton);
    Singleton = 0;
}

//------------------------------------------------------------------------------
ArchiveFileSystemBase* ArchiveFileSystemBase::Instance() { z_assert(0 != Singleton); return Singleton; }
bool ArchiveFileSystemBase::HasInstance() { return 0 != Singleton; }
bool ArchiveFileSystemBase::IsValid() const { return this->isValid; }

//------------------------------------------------------------------------------
void
ArchiveFileSystemBase::Setup()
{
    z_assert(!this->IsValid());
    this->isValid = true;
}

//------------------------------------------------------------------------------
void
ArchiveFileSystemBase::Discard()
{
    z_assert(this->IsValid());
    // Takes the first archive until the table is empty. The loop ends because Unmount erases the
    // entry; an index would not do, as the table shrinks with every round.
    for (;;)
    {
        this->critSect.Enter();
        Ptr<Archive> archive;
        if (this->archives.Size() > 0)
        {
            // This reference keeps the archive alive after the lock is released and its entry is
            // erased.
            archive = this->archives.ValueAtIndex(0);
        }
        this->critSect.Leave();
        if (!archive.isvalid())
        {
            break;
        }
        this->Unmount(archive);
    }
    this->isValid = false;
}

//------------------------------------------------------------------------------
String
ArchiveFileSystemBase::MakeKey(const URI& uri)
{
    // Resolving makes different spellings of one place share a key: with the standard assigns,
    // msh:x and export:meshes/x both lead to the same path. Without a registry the local path is
    // used as it stands.
    if (AssignRegistry::HasInstance())
    {
        return AssignRegistry::Instance()->ResolveAssigns(uri).LocalPath();
    }
    return uri.LocalPath();
}

//------------------------------------------------------------------------------
/**
    Mounts the archive "<uri>.zip"; null when it is missing or no zip.
*/
Ptr<Archive>
ArchiveFileSystemBase::Mount(const URI& uri)
{
    // Mounting the same place twice is a caller's error, also under another spelling, since
    // IsMounted compares keys.
    z_assert(!this->IsMounted(uri));
    String key = MakeKey(uri);
    Ptr<Archive> archive = Archive::Create();
    // Setup runs outside the lock, so lookups need not wait for it. The archive enters the table
    // only after success; otherwise the local reference is dropped and the caller gets null.
    if (archive->Setup(uri))
    {
        this->critSect.Enter();
        this->archives.Add(key, archive);
        this->critSect.Leave();
        return archive;
    }
    return Ptr<Archive>();
}

//------------------------------------------------------------------------------
void
ArchiveFileSystemBase::Unmount(const Ptr<Archive>& archive)
{
    z_assert(this->IsMounted(archive->GetURI()));
    // The key is worked out anew from the archive's URI, so the assigns in that URI must still
    // resolve as they did at Mount.
    String key = MakeKey(archive->GetURI());
    archive->Discard();
    this->critSect.Enter();
    this->archives.Erase(key);
    this->critSect.Leave();
}

//------------------------------------------------------------------------------
void
ArchiveFileSystemBase::Unmount(const URI& uri)
{
    z_assert(this->IsMounted(uri));
    // The local reference holds the archive while the other Unmount discards it and erases the
    // table's own.
    Ptr<Archive> archive = this->FindArchive(uri);
    this->Unmount(archive);
}

//------------------------------------------------------------------------------
bool
ArchiveFileSystemBase::IsMounted(const URI& uri) const
{
    String key = MakeKey(uri);
    this->critSect.Enter();
    bool result = this->archives.Contains(key);
    this->critSect.Leave();
    return result;
}

//------------------------------------------------------------------------------
Ptr<Archive>
ArchiveFileSystemBase::FindArchive(const URI& uri) const
{
    String key = MakeKey(uri);
    Ptr<Archive> result;
    this->critSect.Enter();
    IndexT i = this->archives.FindIndex(key);
    if (InvalidIndex != i)
    {
        // The reference is taken under the lock, so an Unmount right after it cannot destroy the
        // archive in the caller's hands. An unknown URI gives null.
        result = this->archives.ValueAtIndex(i);
    }
    this->critSect.Leave();
    return result;
}

//------------------------------------------------------------------------------
Util::Array<Ptr<Archive>>
ArchiveFileSystemBase::GetMountedArchives() const
{
    this->critSect.Enter();
    // A copy with its own references: the caller can walk it without the lock, but archives may be
    // unmounted meanwhile.
    Util::Array<Ptr<Archive>> result = this->archives.ValuesAsArray();
    this->critSect.Leave();
    return result;
}

//------------------------------------------------------------------------------
Ptr<Archive> ArchiveFileSystemBase::FindArchiveWithFile(const URI& uri) const { return Ptr<Archive>(); }
// As for files above, the base knows no contents and finds nothing; an override has to do the
// search.
Ptr<Archive> ArchiveFileSystemBase::FindArchiveWithDir(const URI& uri) const { return Ptr<Archive>(); }

//------------------------------------------------------------------------------
URI
ArchiveFileSystemBase::ConvertFileToArchiveURIIfExists(const URI& uri) const
{
    // Only "file" URIs can be redirected into an archive; any other scheme comes back unchanged.
    // The search is a virtual call, so with the base version alone this method returns its
    // argument.
    if (uri.Scheme() == "file")
    {
        Ptr<Archive> archive = this->FindArchiveWithFile(uri);
        if (archive.isvalid())
        {
            return archive->ConvertToZipURI(uri);
        }
    }
    return uri;
}

//------------------------------------------------------------------------------
URI
ArchiveFileSystemBase::ConvertDirToArchiveURIIfExists(const URI& uri) const
{
    if (uri.Scheme() == "file")
    {
        Ptr<Archive> archive = this->FindArchiveWithDir(uri);
        if (archive.isvalid())
        {
            return archive->ConvertToZipURI(uri);
        }
    }
    return uri;
}
} // namespace IO
