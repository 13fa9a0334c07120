//------------------------------------------------------------------------------
//  archivebase.cc
//------------------------------------------------------------------------------
#include "foundation/io/archfs/archivebase.h"

#include "foundation/core/debug.h"

namespace IO
{
// Holds an archive's URI and valid flag between Setup and Discard and gives neutral answers to the
// rest: empty lists, and URIs and paths handed back unchanged. Setup and Discard must alternate,
// as each asserts the state the other leaves behind.
ImplementClass(IO::ArchiveBase, 'ARCB', Core::RefCounted);

ArchiveBase::ArchiveBase() : isValid(false)
{
}

ArchiveBase::~ArchiveBase()
{
    // The destructor does not discard by itself; the owner must call Discard before the last
    // reference goes.
    z_assert(!this->IsValid());
}

bool
ArchiveBase::Setup(const URI& archiveURI)
{
    z_assert(!this->IsValid());
    this->uri = archiveURI;
    this->isValid = true;
    return true;
}

void
ArchiveBase::Discard()
{
    z_assert(this->IsValid());
    // The uri stays set, so GetURI still answers afterwards.
    this->isValid = false;
}

Util::Array<Util::String>
ArchiveBase::ListFiles(const Util::String& dirPathInArchive, const Util::String& pattern) const
{
    return Util::Array<Util::String>();
}

Util::Array<Util::String>
ArchiveBase::ListDirectories(const Util::String& dirPathInArchive, const Util::String& pattern) const
{
    return Util::Array<Util::String>();
}

URI
ArchiveBase::ConvertToArchiveURI(const URI& fileURI) const
{
    return fileURI;
}

Util::String
ArchiveBase::ConvertToPathInArchive(const Util::String& localPath) const
{
    return localPath;
}
} // namespace IO
