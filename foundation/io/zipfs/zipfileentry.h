#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::ZipFileEntry

    One file of a zip archive: its name, its place in the central directory
    and its sizes. Read decompresses the whole entry under the archive's
    lock.
*/
#include <cstdint>
#include "foundation/util/string.h"
#include "foundation/util/stringatom.h"

namespace Threading { class CriticalSection; }

namespace IO
{
class ZipFileEntry
{
public:
    /// entries above this size are refused
    static const int64_t MaxEntrySize = 512 * 1024 * 1024;

    ZipFileEntry();

    /// set up from minizip's current entry
    void Setup(const Util::StringAtom& name, void* zipFileHandle, Threading::CriticalSection* critSect,
               int64_t archiveSize);
    /// decompress the whole entry; false on any failure
    bool Read(void* buf, int numBytes, const Util::String& password) const;

    const Util::StringAtom& GetName() const { return this->name; }
    int GetFileSize() const { return (int)this->uncompressedSize; }
    /// false when the directory's sizes cannot be those of a sound entry
    bool HasPlausibleSize() const { return this->plausibleSize; }

    // ordering by name, for sorted arrays
    bool operator==(const ZipFileEntry& rhs) const { return this->name == rhs.name; }
    bool operator<(const ZipFileEntry& rhs) const { return this->name < rhs.name; }
    bool operator>(const ZipFileEntry& rhs) const { return this->name > rhs.name; }

private:
    Threading::CriticalSection* archiveCritSect;
    Util::StringAtom name;
    void* zipFileHandle;
    unsigned long posInZipDir;
    unsigned long numFile;
    int64_t uncompressedSize;
    bool plausibleSize;
};
} // namespace IO
