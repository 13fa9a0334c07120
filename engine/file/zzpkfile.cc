//------------------------------------------------------------------------------
//  zzpkfile.cc
//------------------------------------------------------------------------------
#include "engine/file/zzpkfile.h"
#include "engine/file/zzpkfileserver.h"
#include "engine/file/zzpktoc.h"
#include <cstring>

namespace
{
// Reads a file from disk or, if the disk open fails, a member of a mounted archive, through the
// same zFile interface. Open decides which one and records it in isZpkFile; the other methods
// branch on that flag and pass disk files on to zFile. A member has no file handle of its own: it
// is a range, given by offset and length in its table entry, inside a file that the archive's
// wrapper supplies, and filePos is the position within that range. The cast relies on the running
// file server being a zZpkFileServer.
zZpkFileServer*
Server()
{
    return (zZpkFileServer*)zFileServer2::Instance();
}
} // namespace

//------------------------------------------------------------------------------
zZpkFile::zZpkFile() :
    tocEntry(0),
    isZpkFile(false),
    isAsciiAccess(false),
    filePos(0)
{
}

//------------------------------------------------------------------------------
zZpkFile::~zZpkFile()
{
    // The file is closed here while this class's Close still applies; in the base destructor the
    // overrides are no longer in effect.
    if (this->IsOpen())
    {
        this->Close();
    }
}

//------------------------------------------------------------------------------
bool
zZpkFile::Exists(const zString& fileName) const
{
    if (zFile::Exists(fileName))
    {
        return true;
    }
    zZpkTocEntry* e = Server()->FindTocEntry(Server()->ManglePath(fileName));
    // A directory entry of that name does not count as a file.
    return e && (zZpkTocEntry::FILE == e->GetType());
}

//------------------------------------------------------------------------------
bool
zZpkFile::Open(const zString& fileName, const zString& accessMode)
{
    z_assert(!this->IsOpen());
    z_assert(fileName.IsValid());
    z_assert(accessMode.IsValid());
    // The state is reset before the disk is tried, so an object used earlier for a member does not
    // treat a disk file as one.
    this->isZpkFile = false;
    this->isAsciiAccess = false;
    this->tocEntry = 0;
    this->filePos = 0;
    if (zFile::Open(fileName, accessMode))
    {
        return true;
    }
    bool read, write;
    // This is checked after the disk attempt, so write modes still work for disk files. For
    // members, a mode that cannot be parsed or that includes writing fails.
    if (!ParseAccessMode(accessMode.Get(), read, write) || write)
    {
        return false;
    }
    zZpkTocEntry* e = Server()->FindTocEntry(Server()->ManglePath(fileName));
    if (e && (zZpkTocEntry::FILE == e->GetType()))
    {
        this->tocEntry = e;
        this->isZpkFile = true;
        // Text access is the default; a b in either case anywhere in the mode selects binary. The
        // flag decides which of the wrapper's two files Read uses.
        this->isAsciiAccess = (0 == strchr(accessMode.Get(), 'b')) && (0 == strchr(accessMode.Get(), 'B'));
        // zFile::Open did not succeed, so the open state has to be set by hand.
        this->isOpen = true;
        return true;
    }
    return false;
}

//------------------------------------------------------------------------------
void
zZpkFile::Close()
{
    z_assert(this->IsOpen());
    if (this->isZpkFile)
    {
        this->tocEntry = 0;
        this->isZpkFile = false;
        this->isAsciiAccess = false;
        this->filePos = 0;
        this->isOpen = false;
    }
    else
    {
        zFile::Close();
    }
}

//------------------------------------------------------------------------------
int
zZpkFile::Write(const void* buffer, int numBytes)
{
    z_assert(this->IsOpen());
    if (this->isZpkFile)
    {
        z_error("zZpkFile: Writing to zpk files not supported!");
        return 0;
    }
    return zFile::Write(buffer, numBytes);
}

//------------------------------------------------------------------------------
int
zZpkFile::Read(void* buffer, int numBytes)
{
    z_assert(this->IsOpen());
    if (!this->isZpkFile)
    {
        return zFile::Read(buffer, numBytes);
    }
    z_assert(this->tocEntry);
    zZpkFileWrapper* wrapper = this->tocEntry->GetFileWrapper();
    z_assert(wrapper);
    zFile* file = this->isAsciiAccess ? wrapper->GetAsciiFile() : wrapper->GetBinaryFile();
    z_assert(file);
    int fileLength = this->tocEntry->GetFileLength();
    z_assert(this->filePos <= fileLength);
    // The request is cut to what is left of the member, so that a read does not run on into the
    // archive data behind it. With length 100 and position 90, a request for 32 bytes becomes 10.
    if (numBytes > (fileLength - this->filePos))
    {
        numBytes = fileLength - this->filePos;
    }
    // Covers the end of the member as well as a zero or negative request.
    if (numBytes <= 0)
    {
        return 0;
    }
    // The file belongs to the wrapper and its position may have been moved by another reader, so
    // each read seeks first. The archive position is the member's offset plus filePos: offset 4096
    // and position 90 give 4186.
    file->Seek(this->tocEntry->GetFileOffset() + this->filePos, START);
    int num = file->Read(buffer, numBytes);
    // The position moves by the number of bytes read, which may be less than was asked for.
    this->filePos += num;
    return num;
}

//------------------------------------------------------------------------------
int64_t
zZpkFile::Tell() const
{
    z_assert(this->IsOpen());
    return this->isZpkFile ? this->filePos : zFile::Tell();
}

//------------------------------------------------------------------------------
bool
zZpkFile::Seek(int64_t byteOffset, int origin)
{
    z_assert(this->IsOpen());
    if (!this->isZpkFile)
    {
        return zFile::Seek(byteOffset, origin);
    }
    z_assert(this->tocEntry);
    int64_t len = this->tocEntry->GetFileLength();
    int64_t target;
    switch (origin)
    {
        case CURRENT: target = (int64_t)this->filePos + byteOffset; break;
        case START: target = byteOffset; break;
        case END: target = len + byteOffset; break;
        // An unknown origin goes to the start of the member.
        default: target = 0; break;
    }
    // The target is held within 0 and the length, and the result is true even when it was cut.
    // With length 100, END and -10 give 90, START and 250 give 100, and CURRENT and -20 from
    // position 5 give 0.
    if (target >= len)
    {
        target = len;
    }
    if (target < 0)
    {
        target = 0;
    }
    // The narrowing loses nothing, because the target now lies between 0 and a length that came
    // from an int.
    this->filePos = (int)target;
    return true;
}

//------------------------------------------------------------------------------
bool
zZpkFile::Eof() const
{
    z_assert(this->IsOpen());
    if (!this->isZpkFile)
    {
        return zFile::Eof();
    }
    z_assert(this->tocEntry);
    // The end is reached as soon as the last byte has been read, without a failed read first; an
    // empty member is at its end right after Open.
    return this->filePos >= this->tocEntry->GetFileLength();
}

//------------------------------------------------------------------------------
int64_t
zZpkFile::GetSize() const
{
    z_assert(this->IsOpen());
    if (!this->isZpkFile)
    {
        return zFile::GetSize();
    }
    z_assert(this->tocEntry);
    return this->tocEntry->GetFileLength();
}

//------------------------------------------------------------------------------
zFileTime
zZpkFile::GetLastWriteTime() const
{
    z_assert(this->IsOpen());
    // Members report a time of 0, so callers that compare write times cannot detect a change in
    // them.
    return this->isZpkFile ? 0 : zFile::GetLastWriteTime();
}
