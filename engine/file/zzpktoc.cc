//------------------------------------------------------------------------------
//  zzpktoc.cc
//------------------------------------------------------------------------------
#include "engine/file/zzpktoc.h"
#include "engine/kernel/zfile.h"
#include "engine/kernel/zfileserver2.h"
#include <cstring>
#include <cctype>

namespace
{
// compares n characters (all when n < 0) without regard to ASCII case
bool
CaseEqual(const char* a, const char* b, int n)
{
    // With a negative n the loop ends only at a difference or at the shared terminator. With n >=
    // 0 it compares a prefix: "Data/x" and "data" are equal for n = 4.
    for (int i = 0; (n < 0) || (i < n); i++)
    {
        // The cast keeps characters above 127 from reaching tolower as negative values, for which
        // it is undefined.
        int ca = tolower((unsigned char)a[i]);
        int cb = tolower((unsigned char)b[i]);
        if (ca != cb)
        {
            return false;
        }
        // Both strings end here, since ca equals cb. Going on would read past their terminators.
        if (0 == ca)
        {
            return true;
        }
    }
    return true;
}

zString
Lower(const char* name)
{
    zString s(name);
    s.ToLower();
    return s;
}

// The codes are written with the first letter in the highest byte, while ReadInt takes the lowest
// byte first. CodeZPK0 is 0x5A504B30, so the file starts with the bytes 30 4B 50 5A, which read
// "0KPZ".
const uint32_t CodeZPK0 = ('Z' << 24) | ('P' << 16) | ('K' << 8) | '0';
const uint32_t CodeDIR = ('D' << 24) | ('I' << 16) | ('R' << 8) | '_';
const uint32_t CodeFILE = ('F' << 24) | ('I' << 16) | ('L' << 8) | 'E';
const uint32_t CodeDEND = ('D' << 24) | ('E' << 16) | ('N' << 8) | 'D';
} // namespace

//------------------------------------------------------------------------------
zZpkTocEntry::zZpkTocEntry(zZpkFileWrapper* wrapper, const char* root, zZpkTocEntry* par, const char* name, Type t, int offset, int length) :
    zHashNode(Lower(name).Get()),
    fileWrapper(wrapper),
    rootPath(root),
    parent(par),
    type(t),
    fileOffset(offset),
    fileLength(length),
    entries(0),
    storedName(name)
{
}

//------------------------------------------------------------------------------
zZpkTocEntry::~zZpkTocEntry()
{
    // A directory owns its children, so deleting the root entry frees the whole tree by recursion.
    // Each child is unlinked by RemHead before its deletion, as the assertion at the end demands.
    // The root itself is never put in a list.
    if (this->entries)
    {
        while (zZpkTocEntry* e = (zZpkTocEntry*)this->entries->RemHead())
        {
            delete e;
        }
        delete this->entries;
        this->entries = 0;
    }
    z_assert(!this->IsLinked());
}

//------------------------------------------------------------------------------
zZpkTocEntry*
zZpkTocEntry::AddDirEntry(const char* name)
{
    z_assert(DIR == this->type);
    // The list is made with the first child, so files and empty directories carry none. The other
    // methods therefore treat a null list as "no children".
    if (0 == this->entries)
    {
        this->entries = new zHashList(32);
    }
    // The child shares the raw rootPath pointer of its parent, which leads back to the string in
    // zZpkToc. That string must stay unchanged for as long as entries exist.
    zZpkTocEntry* e = new zZpkTocEntry(this->fileWrapper, this->rootPath, this, name, DIR, 0, 0);
    this->entries->AddTail(e);
    return e;
}

//------------------------------------------------------------------------------
zZpkTocEntry*
zZpkTocEntry::AddFileEntry(const char* name, int offset, int length)
{
    z_assert(DIR == this->type);
    if (0 == this->entries)
    {
        this->entries = new zHashList(32);
    }
    // The offset is stored as given. ReadToc passes the position from the start of the archive
    // file, not the one relative to the data block.
    zZpkTocEntry* e = new zZpkTocEntry(this->fileWrapper, this->rootPath, this, name, FILE, offset, length);
    this->entries->AddTail(e);
    return e;
}

//------------------------------------------------------------------------------
zZpkTocEntry*
zZpkTocEntry::FindEntry(const char* name) const
{
    z_assert(DIR == this->type);
    if (0 == this->entries)
    {
        return 0;
    }
    // The name is lowered just as the constructor lowers the hash name. Without that, a lookup of
    // "Readme.TXT" would miss the stored key "readme.txt".
    return (zZpkTocEntry*)this->entries->Find(Lower(name).Get());
}

//------------------------------------------------------------------------------
zZpkTocEntry*
zZpkTocEntry::GetFirstEntry() const
{
    z_assert(DIR == this->type);
    return this->entries ? (zZpkTocEntry*)this->entries->GetHead() : 0;
}

//------------------------------------------------------------------------------
zZpkTocEntry*
zZpkTocEntry::GetNextEntry(zZpkTocEntry* cur) const
{
    z_assert(DIR == this->type);
    z_assert(cur);
    return (zZpkTocEntry*)cur->GetSucc();
}

//------------------------------------------------------------------------------
zString
zZpkTocEntry::GetFullName() const
{
    const zZpkTocEntry* chain[zZpkToc::STACKSIZE];
    int num = 0;
    // The parents are collected from this entry upwards, so the array holds the names in reverse
    // and the second loop runs backwards. For root path "c:/game" and a file "a.txt" in root
    // directory "data", chain is { a.txt, data } and the result is "c:/game/data/a.txt".
    for (const zZpkTocEntry* e = this; e && (num < zZpkToc::STACKSIZE); e = e->parent)
    {
        chain[num++] = e;
    }
    zString name;
    if (this->rootPath)
    {
        name = this->rootPath;
        name.Append("/");
    }
    for (int i = num - 1; i >= 0; i--)
    {
        name.Append(chain[i]->storedName);
        if (i > 0)
        {
            name.Append("/");
        }
    }
    return name;
}

//------------------------------------------------------------------------------
zZpkToc::zZpkToc() :
    rootDir(0),
    curDir(0),
    curStackIndex(0),
    rootClosed(false)
{
    memset(this->stack, 0, sizeof(this->stack));
}

//------------------------------------------------------------------------------
zZpkToc::~zZpkToc()
{
    // Deleting the root entry frees all entries below it; curDir and the stack only point into
    // that tree and own nothing.
    delete this->rootDir;
    this->rootDir = 0;
}

//------------------------------------------------------------------------------
void
zZpkToc::SetRootPath(const char* path)
{
    // This has to come before the first BeginDirEntry, because the root entry takes the pointer to
    // this string and hands it on to its children.
    z_assert(path);
    this->rootPath = path;
}

//------------------------------------------------------------------------------
zZpkTocEntry*
zZpkToc::BeginDirEntry(zZpkFileWrapper* wrapper, const char* name)
{
    // At most STACKSIZE directories may be open at once. The check precedes the creation of the
    // entry, so a refusal leaves the tree and the stack as they were.
    if (this->curStackIndex >= STACKSIZE)
    {
        return 0;
    }
    zZpkTocEntry* e;
    // An open directory takes the new one as its child. With none open, the new one can only be
    // the root, and only while there is no root yet.
    if (this->curDir)
    {
        e = this->curDir->AddDirEntry(name);
    }
    else
    {
        if (this->rootDir)
        {
            return 0;    // a second top-level directory
        }
        e = new zZpkTocEntry(wrapper, this->rootPath.Get(), 0, name, zZpkTocEntry::DIR, 0, 0);
        this->rootDir = e;
    }
    // The directory that was open is saved, null in the case of the root. EndDirEntry brings it
    // back, so closing the root leaves curDir null and later files are refused.
    this->stack[this->curStackIndex++] = this->curDir;
    this->curDir = e;
    return e;
}

//------------------------------------------------------------------------------
bool
zZpkToc::EndDirEntry()
{
    // A closing record without an open directory changes nothing and is reported by false.
    if (0 == this->curStackIndex)
    {
        return false;
    }
    this->curDir = this->stack[--this->curStackIndex];
    return true;
}

//------------------------------------------------------------------------------
zZpkTocEntry*
zZpkToc::AddFileEntry(const char* name, int offset, int length)
{
    if (0 == this->curDir)
    {
        return 0;
    }
    return this->curDir->AddFileEntry(name, offset, length);
}

//------------------------------------------------------------------------------
const char*
zZpkToc::GetRelPath(const char* absPath) const
{
    int rootLen = this->rootPath.Length();
    int len = (int)strlen(absPath);
    // The path must be longer than the root path by a separator and at least one more character.
    // For root path "c:/game" (7 characters) the shortest accepted length is 9, and "c:/game/data"
    // gives "data".
    if ((len < rootLen + 2) || !CaseEqual(absPath, this->rootPath.Get(), rootLen))
    {
        return 0;
    }
    return absPath + rootLen + 1;
}

//------------------------------------------------------------------------------
/**
    Walks the path below the root path: "." stays, ".." goes up (not
    above the root), every other part names a child. Case is ignored.
*/
zZpkTocEntry*
zZpkToc::FindEntry(const char* absPath) const
{
    // An archive whose table holds no directory has no root entry, so every lookup in it misses.
    if (0 == this->rootDir)
    {
        return 0;
    }
    const char* rel = this->GetRelPath(absPath);
    if (0 == rel)
    {
        return 0;
    }
    zString relPath(rel);
    Util::Array<zString> parts = relPath.Tokenize("/\\");
    // The first part has to name the root directory itself. The root is in no hash list, so it is
    // compared here directly by its stored name.
    if (parts.IsEmpty() || !CaseEqual(parts[0].Get(), this->rootDir->GetStoredName(), -1))
    {
        return 0;
    }
    zZpkTocEntry* cur = this->rootDir;
    for (int i = 1; i < (int)parts.Size(); i++)
    {
        const char* p = parts[i].Get();
        if (0 == strcmp(p, "."))
        {
            continue;
        }
        if (0 == strcmp(p, ".."))
        {
            // The parent of the root entry is null, so a path that climbs above the root ends in
            // the null check below. "data/sub/../a.txt" goes from data to sub, back to data, and
            // then to a.txt.
            cur = cur->GetParent();
        }
        else
        {
            // A file has no children, and FindEntry asserts on one, so a path that goes on below a
            // file is a miss.
            cur = (zZpkTocEntry::DIR == cur->GetType()) ? cur->FindEntry(p) : 0;
        }
        if (0 == cur)
        {
            return 0;
        }
    }
    return cur;
}

//------------------------------------------------------------------------------
zZpkFileWrapper::zZpkFileWrapper() :
    dataOffset(0),
    isOpen(false),
    binaryFile(0),
    asciiFile(0)
{
}

//------------------------------------------------------------------------------
zZpkFileWrapper::~zZpkFileWrapper()
{
    // After a failed Open isOpen is still false and the files are already released, so Close and
    // its assertions are skipped.
    if (this->isOpen)
    {
        this->Close();
    }
    z_assert(!this->IsLinked());
}

//------------------------------------------------------------------------------
void
zZpkFileWrapper::ReleaseFiles()
{
    // This also serves a half finished Open: an object that was created but never opened is
    // released without a Close. The pointers are set to null, so a second call does nothing.
    for (zFile** f : { &this->binaryFile, &this->asciiFile })
    {
        if (*f)
        {
            if ((*f)->IsOpen())
            {
                (*f)->Close();
            }
            (*f)->Release();
            *f = 0;
        }
    }
}

//------------------------------------------------------------------------------
void
zZpkFileWrapper::Close()
{
    // Only the files are given up; the table keeps its entries. A wrapper therefore serves for one
    // Open, since a further one would meet the root directory that is already there.
    z_assert(this->isOpen);
    z_assert(this->binaryFile && this->binaryFile->IsOpen());
    z_assert(this->asciiFile && this->asciiFile->IsOpen());
    this->ReleaseFiles();
    this->isOpen = false;
}

//------------------------------------------------------------------------------
zFile*
zZpkFileWrapper::GetBinaryFile() const
{
    // The wrapper keeps ownership of the file, and everyone who reads through it shares one file
    // position.
    z_assert(this->isOpen);
    z_assert(this->binaryFile && this->binaryFile->IsOpen());
    return this->binaryFile;
}

//------------------------------------------------------------------------------
zFile*
zZpkFileWrapper::GetAsciiFile() const
{
    z_assert(this->isOpen);
    z_assert(this->asciiFile && this->asciiFile->IsOpen());
    return this->asciiFile;
}

//------------------------------------------------------------------------------
namespace
{
bool
ReadInt(zFile* f, int32_t& v)
{
    unsigned char b[4];
    if (4 != f->Read(b, 4))
    {
        return false;
    }
    // The value is put together byte by byte, lowest first, so the result does not depend on the
    // byte order of the machine. The bytes 10 01 00 00 (hex) give 0x110, which is 272.
    v = (int32_t)((uint32_t)b[0] | ((uint32_t)b[1] << 8) | ((uint32_t)b[2] << 16) | ((uint32_t)b[3] << 24));
    return true;
}

bool
ReadName(zFile* f, char* buf)
{
    unsigned char b[2];
    if (2 != f->Read(b, 2))
    {
        return false;
    }
    // The length is 16 bits, low byte first: 05 01 (hex) is 261. Zero and anything above
    // MaxNameLength are refused before a byte of the name is read into the buffer.
    int len = b[0] | (b[1] << 8);
    if ((len < 1) || (len > zZpkFileWrapper::MaxNameLength))
    {
        return false;
    }
    if (len != f->Read(buf, len))
    {
        return false;
    }
    buf[len] = 0;
    // names are single path elements
    return (strlen(buf) == (size_t)len) && !strchr(buf, '/') && !strchr(buf, '\\');
}
} // namespace

//------------------------------------------------------------------------------
bool
zZpkFileWrapper::ReadHeader()
{
    int32_t magic, blockLen, dataOff;
    // The reads depend on their order: code, block length, data offset. The block length is read
    // only to get past it. The upper limit of the data offset leaves room for the 8 added below,
    // so the sum cannot overflow an int.
    if (!ReadInt(this->binaryFile, magic) || ((uint32_t)magic != CodeZPK0) ||
        !ReadInt(this->binaryFile, blockLen) || !ReadInt(this->binaryFile, dataOff) || (dataOff < 0) ||
        (dataOff > 0x7ffffff0))
    {
        return false;
    }
    // Data offsets in the archive count from behind an 8 byte block head. A stored 100 makes
    // dataOffset 108, to which each file's own offset is added.
    this->dataOffset = dataOff + 8;
    return true;
}

//------------------------------------------------------------------------------
/**
    Reads records until one of another code or the end of the file.
    Records that break the format refuse the whole archive: a bad name, a
    file outside any directory or beyond the end of the archive, a second
    root, nesting deeper than the table allows.
*/
bool
zZpkFileWrapper::ReadToc(int64_t fileSize)
{
    char name[MaxNameLength + 1];
    for (;;)
    {
        int32_t code, len;
        // Running out of bytes at a record head is a normal end of the table, not an error. The
        // record length is read to move past it; how much follows is decided by the code alone.
        if (!ReadInt(this->binaryFile, code) || !ReadInt(this->binaryFile, len))
        {
            return true;
        }
        if ((uint32_t)code == CodeDIR)
        {
            if (!ReadName(this->binaryFile, name) || !this->toc.BeginDirEntry(this, name))
            {
                return false;
            }
        }
        else if ((uint32_t)code == CodeDEND)
        {
            // The result is not looked at: a surplus closing record is passed over and does not
            // refuse the archive.
            this->toc.EndDirEntry();
        }
        else if ((uint32_t)code == CodeFILE)
        {
            int32_t offset, length;
            if (!ReadInt(this->binaryFile, offset) || !ReadInt(this->binaryFile, length) ||
                !ReadName(this->binaryFile, name))
            {
                return false;
            }
            // The sum is formed in 64 bits, so that large 32-bit values cannot wrap before the
            // range check. With dataOffset 108, offset 20 and length 50 the file covers bytes 128
            // to 177, and the archive must have at least 178 bytes.
            int64_t start = (int64_t)this->dataOffset + offset;
            // an entry's place is an int to the table, whatever the archive's size
            if ((offset < 0) || (length < 0) || ((start + length) > fileSize) || ((start + length) > INT32_MAX))
            {
                return false;
            }
            if (!this->toc.AddFileEntry(name, (int)start, length))
            {
                return false;
            }
        }
        else
        {
            // Any other code marks the end of the table, and what follows is left unread.
            return true;
        }
    }
}

//------------------------------------------------------------------------------
bool
zZpkFileWrapper::Open(zFileServer2* fs, const char* rootPath, const char* absFile)
{
    z_assert(!this->isOpen);
    z_assert(fs && rootPath && absFile);
    this->absFilename = absFile;
    // The qualified calls make plain file objects of the base server, not the archive-aware ones
    // of a derived server. The archive itself is thus read from disk, without a search through
    // mounted archives.
    this->binaryFile = fs->zFileServer2::NewFileObject();
    this->asciiFile = fs->zFileServer2::NewFileObject();
    z_assert(this->binaryFile);
    z_assert(this->asciiFile);
    if (!this->binaryFile->Open(absFile, "rb"))
    {
        z_printf("zZpkFileWrapper: could not open file '%s' in read binary mode!\n", Core::QuotedText(absFile).Get());
        this->ReleaseFiles();
        return false;
    }
    if (!this->asciiFile->Open(absFile, "r"))
    {
        z_printf("zZpkFileWrapper: could not open file '%s' in ascii binary mode!\n", Core::QuotedText(absFile).Get());
        this->ReleaseFiles();
        return false;
    }
    // The root path must be set before ReadToc creates entries, since they keep a pointer to it.
    this->toc.SetRootPath(rootPath);
    if (!this->ReadHeader())
    {
        z_printf("Error reading header in zpk file '%s'\n", Core::QuotedText(absFile).Get());
        z_printf("zZpkFileWrapper: could not parse table of contents in file '%s'!\n", Core::QuotedText(absFile).Get());
        this->ReleaseFiles();
        return false;
    }
    // ReadToc goes on where ReadHeader stopped in the binary file. After a failure the table may
    // be partly filled, so the wrapper is to be thrown away, as AddZpkFile does.
    if (!this->ReadToc(this->binaryFile->GetSize()))
    {
        z_printf("zZpkFileWrapper: broken record in the table of contents of '%s'\n", Core::QuotedText(absFile).Get());
        z_printf("zZpkFileWrapper: could not parse table of contents in file '%s'!\n", Core::QuotedText(absFile).Get());
        this->ReleaseFiles();
        return false;
    }
    // This is set only after every step has succeeded. The file getters assert on it, and the
    // destructor uses it to choose whether to call Close.
    this->isOpen = true;
    return true;
}
