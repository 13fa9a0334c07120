//------------------------------------------------------------------------------
//  archivefilesystem.cc
//------------------------------------------------------------------------------
#include "foundation/io/archfs/archivefilesystem.h"

#include "foundation/core/debug.h"

namespace IO
{
// Tracks the one ArchiveFileSystem: the constructor records it, the destructor clears it, and
// Instance asserts that it exists, so ask HasInstance where it may not.
ImplementClass(IO::ArchiveFileSystem, 'ARFS', IO::ZipFileSystem);

ArchiveFileSystem* ArchiveFileSystem::Singleton = 0;

ArchiveFileSystem::ArchiveFileSystem()
{
    z_assert(0 == Singleton);
    Singleton = this;
}

ArchiveFileSystem::~ArchiveFileSystem()
{
    // Discard here, ahead of the base destructors, while virtual calls still reach the overrides
    // this class has.
    if (this->IsValid())
    {
        this->Discard();
    }
    z_assert(Singleton);
    Singleton = 0;
}

ArchiveFileSystem* ArchiveFileSystem::Instance() { z_assert(0 != Singleton); return Singleton; }
bool ArchiveFileSystem::HasInstance() { return 0 != Singleton; }
} // namespace IO
