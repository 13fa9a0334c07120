//------------------------------------------------------------------------------
//  zipdirentry.cc
//------------------------------------------------------------------------------
#include "foundation/io/zipfs/zipdirentry.h"

#include "foundation/core/debug.h"

namespace IO
{
// Keeps the children of one archive directory in arrays, each with a dictionary from name to array
// index. Indices stay right when an array grows or the entry is copied; a pointer returned by an
// Add or Find method should not be kept across the next Add.
ZipDirEntry::ZipDirEntry() : fileEntries(0, 8), dirEntries(0, 8)
{
}

ZipFileEntry*
ZipDirEntry::AddFileEntry(const Util::StringAtom& n)
{
    this->fileEntries.Append(ZipFileEntry());
    // The name must be new here; ZipArchive::AddEntry looks it up before adding.
    this->fileIndexMap.Add(n, this->fileEntries.Size() - 1);
    return &this->fileEntries.Back();
}

ZipDirEntry*
ZipDirEntry::AddDirEntry(const Util::StringAtom& n)
{
    ZipDirEntry dirEntry;
    // A file entry, by contrast, gets its name later, in ZipFileEntry::Setup.
    dirEntry.SetName(n);
    this->dirEntries.Append(dirEntry);
    this->dirIndexMap.Add(n, this->dirEntries.Size() - 1);
    return &this->dirEntries.Back();
}

ZipFileEntry*
ZipDirEntry::FindFileEntry(const Util::StringAtom& n) const
{
    z_assert(n.IsValid());
    IndexT i = this->fileIndexMap.FindIndex(n);
    if (InvalidIndex == i)
    {
        return 0;
    }
    return &this->fileEntries[this->fileIndexMap.ValueAtIndex(i)];
}

ZipDirEntry*
ZipDirEntry::FindDirEntry(const Util::StringAtom& n) const
{
    z_assert(n.IsValid());
    IndexT i = this->dirIndexMap.FindIndex(n);
    if (InvalidIndex == i)
    {
        return 0;
    }
    return &this->dirEntries[this->dirIndexMap.ValueAtIndex(i)];
}
} // namespace IO
