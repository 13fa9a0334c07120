#pragma once
//------------------------------------------------------------------------------
/**
    @class zZpkDirectory

    A folder on disk or, when the disk has none of that name, a directory
    of a mounted package archive. Listing a disk folder shows a mounted
    archive file ("*.zpk") as the archive entry of the same path.
*/
#include "engine/kernel/zdirectory.h"

class zZpkTocEntry;

class zZpkDirectory : public zDirectory
{
public:
    zZpkDirectory();
    virtual ~zZpkDirectory();

    bool Open(const zString& dirName) override;
    void Close() override;
    bool IsOpen() const override;
    bool IsEmpty() const override;
    bool SetToFirstEntry() override;
    bool SetToNextEntry() override;
    zString GetEntryName() override;
    int GetEntryType() const override;

private:
    void CheckZpkEntry();

    bool isZpkDir;
    bool isZpkEntry;
    zZpkTocEntry* tocEntry;
    zZpkTocEntry* curSearchEntry;
};
