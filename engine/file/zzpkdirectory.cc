//------------------------------------------------------------------------------
//  zzpkdirectory.cc
//------------------------------------------------------------------------------
#include "engine/file/zzpkdirectory.h"
#include "engine/file/zzpkfileserver.h"
#include "engine/file/zzpktoc.h"

namespace
{
// Lists either a disk folder or a directory inside a mounted archive behind one interface. Open
// tries the disk first and then the archives' table of contents, and isZpkDir records which of the
// two the later calls work on. In an archive directory curSearchEntry is the cursor; in a disk
// folder zDirectory holds the cursor, and CheckZpkEntry runs after each successful step to see
// whether the current file is a mounted archive. The cast here relies on the running file server
// being a zZpkFileServer.
zZpkFileServer*
Server()
{
    return (zZpkFileServer*)zFileServer2::Instance();
}
} // namespace

//------------------------------------------------------------------------------
zZpkDirectory::zZpkDirectory() :
    isZpkDir(false),
    isZpkEntry(false),
    tocEntry(0),
    curSearchEntry(0)
{
}

//------------------------------------------------------------------------------
zZpkDirectory::~zZpkDirectory()
{
    // Covers an archive directory left open; a disk folder is left to the base class destructor.
    if (this->isZpkDir)
    {
        z_printf("Warning: Directory destroyed before closing\n");
        this->Close();
    }
}

//------------------------------------------------------------------------------
bool
zZpkDirectory::Open(const zString& dirName)
{
    z_assert(dirName.IsValid());
    z_assert(!this->IsOpen());
    this->isZpkDir = false;
    this->isZpkEntry = false;
    this->tocEntry = 0;
    this->curSearchEntry = 0;
    if (zDirectory::Open(dirName))
    {
        // CheckZpkEntry reads the current disk entry, and an empty folder has none.
        if (!this->empty)
        {
            this->CheckZpkEntry();
        }
        return true;
    }
    zZpkTocEntry* e = Server()->FindTocEntry(Server()->ManglePath(dirName));
    // A table entry that is a file does not open as a directory.
    if (e && (zZpkTocEntry::DIR == e->GetType()))
    {
        this->isZpkDir = true;
        this->tocEntry = e;
        this->curSearchEntry = e->GetFirstEntry();
        // The base class field is set here by hand because zDirectory::Open failed.
        this->empty = (0 == this->curSearchEntry);
        return true;
    }
    return false;
}

//------------------------------------------------------------------------------
void
zZpkDirectory::Close()
{
    z_assert(this->IsOpen());
    if (this->isZpkDir)
    {
        this->isZpkDir = false;
        this->isZpkEntry = false;
        this->tocEntry = 0;
        this->curSearchEntry = 0;
        this->empty = true;
    }
    else
    {
        // In disk mode curSearchEntry may point at the archive entry shown for the current file,
        // so it is cleared along with the flag.
        this->isZpkEntry = false;
        this->curSearchEntry = 0;
        zDirectory::Close();
    }
}

//------------------------------------------------------------------------------
bool
zZpkDirectory::IsOpen() const
{
    return this->isZpkDir || zDirectory::IsOpen();
}

//------------------------------------------------------------------------------
bool
zZpkDirectory::IsEmpty() const
{
    z_assert(this->IsOpen());
    if (this->isZpkDir)
    {
        z_assert(this->tocEntry);
        // The table is asked again instead of the cursor, so the answer does not depend on how far
        // the listing has moved.
        return 0 == this->tocEntry->GetFirstEntry();
    }
    return zDirectory::IsEmpty();
}

//------------------------------------------------------------------------------
bool
zZpkDirectory::SetToFirstEntry()
{
    z_assert(this->IsOpen());
    if (this->isZpkDir)
    {
        z_assert(this->tocEntry);
        this->curSearchEntry = this->tocEntry->GetFirstEntry();
        return 0 != this->curSearchEntry;
    }
    bool found = zDirectory::SetToFirstEntry();
    if (found)
    {
        this->CheckZpkEntry();
    }
    return found;
}

//------------------------------------------------------------------------------
bool
zZpkDirectory::SetToNextEntry()
{
    z_assert(this->IsOpen());
    if (this->isZpkDir)
    {
        z_assert(this->tocEntry);
        // Stepping needs a current entry, so an empty archive directory must not be stepped: its
        // cursor is null and the assertion fires.
        z_assert(this->curSearchEntry);
        zZpkTocEntry* next = this->tocEntry->GetNextEntry(this->curSearchEntry);
        if (0 == next)
        {
            // At the end the cursor stays on the last entry, so GetEntryName and GetEntryType
            // still answer for it.
            return false;
        }
        this->curSearchEntry = next;
        return true;
    }
    bool found = zDirectory::SetToNextEntry();
    if (found)
    {
        this->CheckZpkEntry();
    }
    return found;
}

//------------------------------------------------------------------------------
zString
zZpkDirectory::GetEntryName()
{
    // Both flags mean that curSearchEntry holds the entry to report: the cursor of an archive
    // directory, or the archive that stands in for a disk file.
    if (this->isZpkDir || this->isZpkEntry)
    {
        z_assert(this->curSearchEntry);
        this->entryName = this->curSearchEntry->GetFullName();
        return this->entryName;
    }
    return zDirectory::GetEntryName();
}

//------------------------------------------------------------------------------
int
zZpkDirectory::GetEntryType() const
{
    if (this->isZpkDir || this->isZpkEntry)
    {
        z_assert(this->curSearchEntry);
        // The type comes from the table entry, so a mounted archive in a disk folder is reported
        // as a directory when its entry is one.
        return (zZpkTocEntry::DIR == this->curSearchEntry->GetType()) ? DIRECTORY : FILE;
    }
    return zDirectory::GetEntryType();
}

//------------------------------------------------------------------------------
void
zZpkDirectory::CheckZpkEntry()
{
    z_assert(!this->isZpkDir);
    // The result for the previous entry is dropped first; otherwise an ordinary file after an
    // archive would still be shown under the archive's name.
    this->curSearchEntry = 0;
    this->isZpkEntry = false;
    if (FILE == zDirectory::GetEntryType())
    {
        zString name = zDirectory::GetEntryName();
        if (name.GetExtension() == zString("zpk"))
        {
            zZpkTocEntry* e = Server()->FindTocEntry(name);
            // A zpk file with no entry in the table stays an ordinary disk file.
            if (e)
            {
                this->curSearchEntry = e;
                this->isZpkEntry = true;
            }
        }
    }
}
