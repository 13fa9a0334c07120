#pragma once
//------------------------------------------------------------------------------
/**
    @class zFileNode

    A scriptable handle on one file: open, write texts, close. Files come
    from the current file server, so archive members open too.
*/
#include "engine/kernel/zroot.h"

class zFile;

class zFileNode : public zRoot
{
public:
    zFileNode();
    bool Open(const zString& fileName, const zString& accessMode);
    void Close();
    bool IsOpen() const { return 0 != this->file; }
    /// writes the text's bytes, no line end; false on a short write
    bool PutS(const zString& buffer);

protected:
    virtual ~zFileNode();

private:
    zFile* file;
};
