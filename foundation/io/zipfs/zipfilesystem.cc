//------------------------------------------------------------------------------
//  zipfilesystem.cc
//------------------------------------------------------------------------------
#include "foundation/io/zipfs/zipfilesystem.h"

#include "foundation/core/debug.h"
#include "foundation/io/archfs/archive.h"
#include "foundation/io/schemeregistry.h"
#include "foundation/io/zipfs/zipfilestream.h"

namespace IO
{
// Adds the "zip" scheme to the archive handling of the base class and finds out which mounted
// archive holds a path. Setup must run before "zip" URIs can reach ZipFileStream, and Discard
// takes the scheme away again before the base is torn down. Both public lookups share
// FindArchiveWith, which walks the archives table under critSect.
ImplementClass(IO::ZipFileSystem, 'ZPFS', IO::ArchiveFileSystemBase);

using Util::String;

ZipFileSystem* ZipFileSystem::Singleton = 0;

//------------------------------------------------------------------------------
ZipFileSystem::ZipFileSystem()
{
    z_assert(0 == Singleton);
    Singleton = this;
}

//------------------------------------------------------------------------------
ZipFileSystem::~ZipFileSystem()
{
    // Discard asserts IsValid, so an object that is not set up must skip it. Singleton is cleared
    // only after the teardown.
    if (this->IsValid())
    {
        this->Discard();
    }
    z_assert(Singleton);
    Singleton = 0;
}

//------------------------------------------------------------------------------
ZipFileSystem* ZipFileSystem::Instance() { z_assert(0 != Singleton); return Singleton; }
bool ZipFileSystem::HasInstance() { return 0 != Singleton; }

//------------------------------------------------------------------------------
void
ZipFileSystem::Setup()
{
    ArchiveFileSystemBase::Setup();
    SchemeRegistry::Instance()->RegisterUriScheme("zip", ZipFileStream::RTTI);
}

//------------------------------------------------------------------------------
void
ZipFileSystem::Discard()
{
    z_assert(this->IsValid());
    // At shutdown the registry may already be gone, so HasInstance is asked before Instance. The
    // second test keeps a scheme that is no longer registered from being removed twice.
    if (SchemeRegistry::HasInstance() && SchemeRegistry::Instance()->IsUriSchemeRegistered("zip"))
    {
        SchemeRegistry::Instance()->UnregisterUriScheme("zip");
    }
    ArchiveFileSystemBase::Discard();
}

//------------------------------------------------------------------------------
Ptr<Archive>
ZipFileSystem::FindArchiveWith(const URI& uri, bool dir) const
{
    String localPath = MakeKey(uri);
    Ptr<Archive> result;
    // A URI that gives no key ends here with a null result, before the lock is taken.
    if (localPath.IsEmpty())
    {
        return result;
    }
    this->critSect.Enter();
    for (IndexT i = 0; i < this->archives.Size(); i++)
    {
        const Ptr<Archive>& archive = this->archives.ValueAtIndex(i);
        String pathInArchive = archive->ConvertToPathInArchive(localPath);
        // An archive that yields no valid inner path is skipped and the walk goes on.
        if (pathInArchive.IsValid())
        {
            bool found = dir ? (0 != archive->FindDirEntry(pathInArchive))
                             : (0 != archive->FindFileEntry(pathInArchive));
            if (found)
            {
                result = archive;
                // Leaves the loop rather than the method, so that critSect.Leave below is still
                // reached.
                break;
            }
        }
    }
    this->critSect.Leave();
    return result;
}

//------------------------------------------------------------------------------
Ptr<Archive> ZipFileSystem::FindArchiveWithFile(const URI& uri) const { return this->FindArchiveWith(uri, false); }
Ptr<Archive> ZipFileSystem::FindArchiveWithDir(const URI& uri) const { return this->FindArchiveWith(uri, true); }
} // namespace IO
