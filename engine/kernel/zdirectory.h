#pragma once
//------------------------------------------------------------------------------
/**
    @class zDirectory

    The listing of one folder: entries sorted by name, "." and ".." left
    out. Created closed by the file server (zFileServer2::NewDirectoryObject)
    and deleted by its holder. Names may begin with assigns.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"

class zDirectory
{
public:
    enum EntryType
    {
        FILE = 0,
        DIRECTORY = 1,
    };

    zDirectory();
    virtual ~zDirectory();

    virtual bool Open(const zString& dirName);
    virtual void Close();
    virtual bool IsOpen() const;
    virtual bool IsEmpty() const;
    virtual bool SetToFirstEntry();
    virtual bool SetToNextEntry();
    /// the folder path, "/" and the current entry's name
    virtual zString GetEntryName();
    virtual int GetEntryType() const;

protected:
    struct Entry
    {
        zString name;
        bool isDir;
    };
    bool empty;
    zString path;
    zString entryName;
    /// the listing of the running search
    Util::Array<Entry> entries;
    /// index of the current entry, -1 when no search runs
    int current;
};
