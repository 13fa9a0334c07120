#pragma once
//------------------------------------------------------------------------------
/**
    @class zZpkTocEntry
    @class zZpkToc
    @class zZpkFileWrapper

    The table of contents of a mounted package archive ("ZPK0"): a tree of
    directory and file entries under one root directory, which stands for
    a folder of the same name beside the archive. Names are found without
    regard to case; the entries keep their names as stored.
*/
#include <cstdint>
#include "engine/kernel/zhashlist.h"
#include "engine/util/zstring.h"

class zFile;
class zFileServer2;
class zZpkFileWrapper;

class zZpkTocEntry : public zHashNode
{
public:
    enum Type
    {
        DIR = 0,
        FILE = 1,
    };
    /// the hash name is the lower-case name, so lookups ignore case
    zZpkTocEntry(zZpkFileWrapper* wrapper, const char* rootPath, zZpkTocEntry* parent, const char* name, Type t, int offset, int length);
    ~zZpkTocEntry();

    zZpkTocEntry* AddDirEntry(const char* name);
    zZpkTocEntry* AddFileEntry(const char* name, int offset, int length);
    /// the child of that name, any case; the last added of equal names
    zZpkTocEntry* FindEntry(const char* name) const;
    zZpkTocEntry* GetFirstEntry() const;
    zZpkTocEntry* GetNextEntry(zZpkTocEntry* cur) const;
    /// root path, "/", and the names from the root directory down
    zString GetFullName() const;

    Type GetType() const { return this->type; }
    int GetFileOffset() const { return this->fileOffset; }
    int GetFileLength() const { return this->fileLength; }
    zZpkFileWrapper* GetFileWrapper() const { return this->fileWrapper; }
    zZpkTocEntry* GetParent() const { return this->parent; }
    const char* GetStoredName() const { return this->storedName.Get(); }

private:
    zZpkFileWrapper* fileWrapper;
    const char* rootPath;
    zZpkTocEntry* parent;
    Type type;
    int fileOffset;
    int fileLength;
    zHashList* entries;
    zString storedName;
};

class zZpkToc
{
public:
    enum { STACKSIZE = 16 };

    zZpkToc();
    ~zZpkToc();
    void SetRootPath(const char* path);
    const char* GetRootPath() const { return this->rootPath.Get(); }
    zZpkTocEntry* GetRootEntry() const { return this->rootDir; }
    zZpkTocEntry* GetCurrentDirEntry() const { return this->curDir; }
    /// null when the directory would break the format (nesting, a second root)
    zZpkTocEntry* BeginDirEntry(zZpkFileWrapper* wrapper, const char* name);
    bool EndDirEntry();
    /// null when no directory is open
    zZpkTocEntry* AddFileEntry(const char* name, int offset, int length);
    zZpkTocEntry* FindEntry(const char* absPath) const;
    /// the path after the root path and its separator, or null
    const char* GetRelPath(const char* absPath) const;

private:
    zZpkTocEntry* rootDir;
    zString rootPath;
    zZpkTocEntry* curDir;
    int curStackIndex;
    zZpkTocEntry* stack[STACKSIZE];
    bool rootClosed;
};

class zZpkFileWrapper : public zNode
{
public:
    enum { MaxNameLength = 511 };

    zZpkFileWrapper();
    ~zZpkFileWrapper();
    /// opens the archive and reads its table; false when it is no sound archive
    bool Open(zFileServer2* fs, const char* rootPath, const char* absFilename);
    void Close();
    bool IsOpen() const { return this->isOpen; }
    zFile* GetBinaryFile() const;
    zFile* GetAsciiFile() const;
    zZpkToc& GetToc() { return this->toc; }
    const zString& GetAbsFilename() const { return this->absFilename; }
    zZpkFileWrapper* GetSucc() const { return (zZpkFileWrapper*)zNode::GetSucc(); }

private:
    bool ReadHeader();
    bool ReadToc(int64_t fileSize);
    void ReleaseFiles();

    zString absFilename;
    zZpkToc toc;
    int dataOffset;
    bool isOpen;
    zFile* binaryFile;
    zFile* asciiFile;
};
