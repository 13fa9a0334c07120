//------------------------------------------------------------------------------
//  zipfileentry.cc
//------------------------------------------------------------------------------
#include "foundation/io/zipfs/zipfileentry.h"

#include <minizip/unzip.h>
#include "foundation/core/debug.h"
#include "foundation/threading/criticalsection.h"

namespace IO
{
// deflate cannot expand data by more than about 1032:1
static const int64_t MaxCompressionRatio = 1032;

//------------------------------------------------------------------------------
ZipFileEntry::ZipFileEntry() :
    archiveCritSect(0), zipFileHandle(0), posInZipDir(0), numFile(0), uncompressedSize(0), plausibleSize(false)
{
}

//------------------------------------------------------------------------------
/**
    The sizes come from the archive's directory, which is outside input:
    they must fit the archive before they may size an allocation.
*/
void
ZipFileEntry::Setup(const Util::StringAtom& n, void* h, Threading::CriticalSection* critSect, int64_t archiveSize)
{
    z_assert(0 != h);
    // An entry is set up once; a second call would trip this assert.
    z_assert(0 == this->zipFileHandle);
    z_assert(0 != critSect);
    this->name = n;
    this->zipFileHandle = h;
    this->archiveCritSect = critSect;

    // The position pair is kept so that Read can jump straight back to this entry, whichever one
    // is current in the handle by then.
    unz_file_pos filePos;
    int res = unzGetFilePos((unzFile)h, &filePos);
    z_assert(UNZ_OK == res);
    this->posInZipDir = filePos.pos_in_zip_directory;
    this->numFile = filePos.num_of_file;

    unz_file_info fileInfo;
    res = unzGetCurrentFileInfo((unzFile)h, &fileInfo, 0, 0, 0, 0, 0, 0);
    z_assert(UNZ_OK == res);
    int64_t uncompressed = (int64_t)fileInfo.uncompressed_size;
    int64_t compressed = (int64_t)fileInfo.compressed_size;
    this->uncompressedSize = uncompressed;
    // The upper bound of 512 MB also keeps the size within an int, which GetFileSize and Read use.
    bool ok = (uncompressed >= 0) && (uncompressed <= MaxEntrySize) && (compressed >= 0) &&
              (compressed <= archiveSize);
    if (ok)
    {
        if (0 == fileInfo.compression_method)
        {
            // stored data may carry a 12-byte encryption header
            ok = (uncompressed <= compressed) && (compressed <= uncompressed + 12);
        }
        else
        {
            // With 100 compressed bytes, up to 100 * 1032 + 1024 = 104224 uncompressed bytes are
            // accepted. The product is taken in 64 bits, after the compressed size has been
            // bounded by the archive's.
            ok = uncompressed <= compressed * MaxCompressionRatio + 1024;
        }
    }
    // An entry that fails the test stays in the tree and can be found, but Read refuses it.
    this->plausibleSize = ok;
}

//------------------------------------------------------------------------------
bool
ZipFileEntry::Read(void* buf, int numBytes, const Util::String& password) const
{
    z_assert(0 != this->zipFileHandle);
    z_assert(0 != buf);
    z_assert(0 != this->archiveCritSect);
    z_assert(numBytes == (int)this->uncompressedSize);
    if (!this->plausibleSize)
    {
        return false;
    }
    unzFile h = (unzFile)this->zipFileHandle;
    // All entries of an archive share one handle, which has one current file. Seeking, opening,
    // reading and closing must therefore happen under a single hold of the lock, and every way out
    // has to release it.
    this->archiveCritSect->Enter();
    unz_file_pos filePos;
    filePos.pos_in_zip_directory = this->posInZipDir;
    filePos.num_of_file = this->numFile;
    if (UNZ_OK != unzGoToFilePos(h, &filePos))
    {
        this->archiveCritSect->Leave();
        return false;
    }
    int openRes;
    if (password.IsValid())
    {
        openRes = unzOpenCurrentFilePassword(h, password.AsCString());
    }
    else
    {
        openRes = unzOpenCurrentFile(h);
    }
    if (UNZ_OK != openRes)
    {
        this->archiveCritSect->Leave();
        return false;
    }
    int bytesRead = 0;
    // An empty entry is opened and closed without a read, and succeeds with 0 bytes.
    if (numBytes > 0)
    {
        bytesRead = unzReadCurrentFile(h, buf, (unsigned)numBytes);
    }
    // a fully read entry with a wrong checksum fails here
    int closeRes = unzCloseCurrentFile(h);
    this->archiveCritSect->Leave();
    // Both tests are needed: minizip checks the checksum only once the entry is read to its end,
    // so a short read can close without error and shows only in the count. A negative error code
    // from the read fails the count as well.
    return (UNZ_OK == closeRes) && (bytesRead == numBytes);
}
} // namespace IO
