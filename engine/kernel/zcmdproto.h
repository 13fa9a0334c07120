#pragma once
//------------------------------------------------------------------------------
/**
    @class zCmdProto

    The prototype of a script command, parsed from a definition such as
    "v_setvector3attr_sfff": output letters, name, input letters. Hands out
    its own invocation and copies of it while that one is in use.
*/
#include <cstdint>
#include "engine/kernel/zhashnode.h"
#include "engine/kernel/zclass.h"

class zCmd;

class zCmdProto : public zHashNode
{
public:
    zCmdProto(const char* protoDef, uint32_t id);
    virtual ~zCmdProto();
    static void* operator new(size_t size);
    static void operator delete(void* p);

    /// runs the command on an object
    virtual bool Dispatch(void* obj, zCmd* cmd) = 0;

    uint32_t GetId() const { return this->id; }
    const char* GetProtoDef() const { return this->protoDef.Get(); }
    int GetNumInArgs() const { return this->numInArgs; }
    int GetNumOutArgs() const { return this->numOutArgs; }
    int GetNumArgs() const { return this->numInArgs + this->numOutArgs; }
    zCmdProto* GetSucc() const { return (zCmdProto*)zHashNode::GetSucc(); }
    zCmd* NewCmd();
    void RelCmd(zCmd* cmd);
    /// the command reads or writes files, changes assigns, starts
    /// processes or runs script text; refused over the remote link
    void SetHostAccess(bool b) { this->hostAccess = b; }
    bool HasHostAccess() const { return this->hostAccess; }

    /// parses a definition; false when it is invalid
    static bool Parse(const char* protoDef, char* outLetters, char* name, char* inLetters);

private:
    uint32_t id;
    unsigned char numInArgs;
    unsigned char numOutArgs;
    bool cmdLocked;
    bool hostAccess = false;
    zCmd* cmdTemplate;
    zString protoDef;
};

/// a command prototype whose handler is a C++ function
class zCmdProtoNative : public zCmdProto
{
public:
    zCmdProtoNative(const char* protoDef, uint32_t id, zCmdHandler proc) : zCmdProto(protoDef, id), cmd_proc(proc) {}
    bool Dispatch(void* obj, zCmd* cmd) override;

private:
    zCmdHandler cmd_proc;
};
