#pragma once
//------------------------------------------------------------------------------
/**
    @class zPersistServer

    Saves, clones and loads objects as object scripts. The tree and the
    kernel reach it only through the operations declared here; the script
    side of the kernel implements them.
*/
#include <cstdint>
#include "engine/kernel/zroot.h"

class zPersistServer : public zRoot
{
public:
    enum SaveMode
    {
        SaveModeFile = 0,
        SaveModeClone = 1,
    };
    /// begins saving or cloning an object under a name
    virtual bool BeginObject(zRoot* obj, const char* name) = 0;
    /// ends the object begun last
    virtual bool EndObject() = 0;
    virtual void SetSaveMode(int mode) = 0;
    virtual int GetSaveMode() const = 0;
    /// the outermost clone of the last clone operation
    virtual zRoot* GetClone() = 0;
    /// an invocation of the command with the id on the object
    virtual zCmd* GetCmd(zRoot* obj, uint32_t id) = 0;
    /// writes or runs an invocation taken with GetCmd
    virtual bool PutCmd(zCmd* cmd) = 0;
    /// loads an object script; an empty object name keeps the script's own
    virtual zRoot* LoadObject(const char* fileName, const char* objName) = 0;
};
