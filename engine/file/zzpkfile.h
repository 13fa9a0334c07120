#pragma once
//------------------------------------------------------------------------------
/**
    @class zZpkFile

    A file on disk or, when the disk has none of that name, a member of a
    mounted package archive. Members are read only: opening one with a
    write mode fails.
*/
#include "engine/kernel/zfile.h"

class zZpkTocEntry;

class zZpkFile : public zFile
{
public:
    zZpkFile();
    virtual ~zZpkFile();

    bool Exists(const zString& fileName) const override;
    bool Open(const zString& fileName, const zString& accessMode) override;
    void Close() override;
    int Write(const void* buffer, int numBytes) override;
    int Read(void* buffer, int numBytes) override;
    int64_t Tell() const override;
    bool Seek(int64_t byteOffset, int origin) override;
    bool Eof() const override;
    int64_t GetSize() const override;
    zFileTime GetLastWriteTime() const override;

    bool IsArchiveMember() const { return this->isZpkFile; }

private:
    zZpkTocEntry* tocEntry;
    bool isZpkFile;
    bool isAsciiAccess;
    int filePos;
};
