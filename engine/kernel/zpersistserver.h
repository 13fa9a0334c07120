#pragma once
//------------------------------------------------------------------------------
/**
    @class zPersistServer

    Saves, clones and loads objects as object scripts. The tree and the
    kernel reach it only through the operations declared here.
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
    virtual bool BeginObject(zRoot* obj, const char* name);
    /// ends the object begun last
    virtual bool EndObject();
    virtual void SetSaveMode(int mode);
    virtual int GetSaveMode() const;
    /// the outermost clone of the last clone operation
    virtual zRoot* GetClone();
    /// an invocation of the command with the id on the object
    virtual zCmd* GetCmd(zRoot* obj, uint32_t id);
    /// writes or runs an invocation taken with GetCmd
    virtual bool PutCmd(zCmd* cmd);
    /// loads an object script; an empty object name keeps the script's own
    virtual zRoot* LoadObject(const char* fileName, const char* objName);
};
