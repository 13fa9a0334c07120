#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::ZipDirEntry

    One directory of a zip archive: its files and sub-directories in the
    order of the archive's directory, each found by exact name.
*/
#include "foundation/io/zipfs/zipfileentry.h"
#include "foundation/util/array.h"
#include "foundation/util/dictionary.h"
#include "foundation/util/string.h"

namespace IO
{
class ZipDirEntry
{
public:
    ZipDirEntry();

    void SetName(const Util::String& n) { this->name = n; }
    const Util::String& GetName() const { return this->name; }

    /// append an empty file entry under the name
    ZipFileEntry* AddFileEntry(const Util::String& name);
    /// append a directory entry under the name
    ZipDirEntry* AddDirEntry(const Util::String& name);
    ZipFileEntry* FindFileEntry(const Util::String& name) const;
    ZipDirEntry* FindDirEntry(const Util::String& name) const;

    const Util::Array<ZipFileEntry>& GetFileEntries() const { return this->fileEntries; }
    const Util::Array<ZipDirEntry>& GetDirEntries() const { return this->dirEntries; }

    // ordering by name, for sorted arrays
    bool operator==(const ZipDirEntry& rhs) const { return this->name == rhs.name; }
    bool operator<(const ZipDirEntry& rhs) const { return this->name < rhs.name; }
    bool operator>(const ZipDirEntry& rhs) const { return this->name > rhs.name; }

private:
    Util::String name;
    Util::Array<ZipFileEntry> fileEntries;
    Util::Array<ZipDirEntry> dirEntries;
    Util::Dictionary<Util::String, IndexT> fileIndexMap;
    Util::Dictionary<Util::String, IndexT> dirIndexMap;
};
} // namespace IO
