#pragma once
//------------------------------------------------------------------------------
/**
    @class zResourceLoader

    The base of kernel objects that fill a resource in place of a file. A
    resource names its loader by object path; the resource calls
    InitResource before it makes its buffers (the loader sets the counts
    that size them) and Load after (the loader fills them). Both are false
    in the base.
*/
#include "engine/kernel/zroot.h"

class zResource;

class zResourceLoader : public zRoot
{
public:
    virtual bool InitResource(const char* name, zResource* callingResource);
    virtual bool Load(const char* name, zResource* callingResource);

protected:
    ~zResourceLoader() override;
};
