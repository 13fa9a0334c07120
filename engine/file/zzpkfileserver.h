#pragma once
//------------------------------------------------------------------------------
/**
    @class zZpkFileServer

    The file server that also reads mounted package archives: its file and
    directory objects look on disk first and in the archives second, in
    the order they were mounted. An archive "x/y.zpk" stands for the folder
    "x/<root directory>"; archives are read only.
*/
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zlist.h"

class zZpkTocEntry;

class zZpkFileServer : public zFileServer2
{
public:
    zZpkFileServer();

    zDirectory* NewDirectoryObject() override;
    zFile* NewFileObject() override;
    /// mounts one archive; false when it does not exist or is no archive
    virtual bool ParseZpkFile(const zString& path);
    /// mounts every archive with the extension in a folder; the count
    virtual int ParseDirectory(const zString& dirName, const zString& extension);
    /// mounts an archive again when it was mounted before
    bool AddZpkFile(const zString& rootPath, const zString& absFilename);
    /// the entry of an expanded path in the first archive that holds it
    zZpkTocEntry* FindTocEntry(const zString& absPath);

protected:
    virtual ~zZpkFileServer();

private:
    zList fileList;
};
