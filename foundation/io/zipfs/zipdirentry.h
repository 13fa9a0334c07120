#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::ZipDirEntry

    One directory of a zip archive: its files and sub-directories in the
    order of the archive's directory, each found by its name atom (exact,
    letter case included).
*/
#include "foundation/io/zipfs/zipfileentry.h"
#include "foundation/util/array.h"
#include "foundation/util/dictionary.h"
#include "foundation/util/string.h"
#include "foundation/util/stringatom.h"

namespace IO
{
class ZipDirEntry
{
public:
    ZipDirEntry();

    void SetName(const Util::StringAtom& n) { this->name = n; }
    const Util::StringAtom& GetName() const { return this->name; }

    /// append an empty file entry under the name
    ZipFileEntry* AddFileEntry(const Util::StringAtom& name);
    /// append a directory entry under the name
    ZipDirEntry* AddDirEntry(const Util::StringAtom& name);
    ZipFileEntry* FindFileEntry(const Util::StringAtom& name) const;
    ZipDirEntry* FindDirEntry(const Util::StringAtom& name) const;

    const Util::Array<ZipFileEntry>& GetFileEntries() const { return this->fileEntries; }
    const Util::Array<ZipDirEntry>& GetDirEntries() const { return this->dirEntries; }

    // ordering by name, for sorted arrays
    bool operator==(const ZipDirEntry& rhs) const { return this->name == rhs.name; }
    bool operator<(const ZipDirEntry& rhs) const { return this->name < rhs.name; }
    bool operator>(const ZipDirEntry& rhs) const { return this->name > rhs.name; }

private:
    Util::StringAtom name;
    Util::Array<ZipFileEntry> fileEntries;
    Util::Array<ZipDirEntry> dirEntries;
    Util::Dictionary<Util::StringAtom, IndexT> fileIndexMap;
    Util::Dictionary<Util::StringAtom, IndexT> dirIndexMap;
};
} // namespace IO
