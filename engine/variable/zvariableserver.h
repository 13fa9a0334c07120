#pragma once
//------------------------------------------------------------------------------
/**
    @class zVariableServer

    Gives every variable name a handle, registered once for the program,
    and keeps the global variable context.
*/
#include <cstdint>
#include "engine/kernel/zroot.h"
#include "engine/util/zstring.h"
#include "engine/variable/zvariablecontext.h"

class zVariableServer : public zRoot
{
public:
    zVariableServer();
    static zVariableServer* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// registers a name with its code; an inconsistent pair is fatal
    zVariable::Handle DeclareVariable(const char* varName, uint32_t varFourCC);
    zVariable::Handle FindHandleByName(const char* name) const;
    zVariable::Handle FindHandleByFourCC(uint32_t fourcc) const;
    /// the handle of the name, registered when new
    zVariable::Handle GetVariableHandleByName(const char* name);
    /// the handle of the code, registered when new
    zVariable::Handle GetHandleByFourCC(uint32_t fourcc);
    /// the name, or null when it has none
    const char* GetVariableName(zVariable::Handle h) const;
    uint32_t GetVariableFourCC(zVariable::Handle h) const;
    int GetNumVariables() const { return this->registry.Size(); }
    /// name (null when empty) and code of the entry at the index
    const char* GetVariableAt(int index, uint32_t& fourcc) const;

    float GetFloatVariable(zVariable::Handle h) const;
    int GetIntVariable(zVariable::Handle h) const;
    const char* GetStringVariable(zVariable::Handle h) const;
    /// the value area of the variable as four floats
    const float* GetVectorVariable(zVariable::Handle h) const;
    void SetFloatVariable(zVariable::Handle h, float val);
    void SetIntVariable(zVariable::Handle h, int val);
    void SetVectorVariable(zVariable::Handle h, const float val[4]);
    void SetStringVariable(zVariable::Handle h, const char* val);
    zVariableContext& GetGlobalVariableContext() { return this->globalVariableContext; }

    /// four characters, the first in the lowest byte; others than letters
    /// and digits become blanks
    static uint32_t CodeFromText(const char* str);
    static const char* CodeToText(uint32_t code, char* buf, int bufSize);

protected:
    ~zVariableServer() override;

private:
    struct Entry
    {
        zString name;
        uint32_t fourcc = 0;
    };
    const zVariable& GlobalOrDie(zVariable::Handle h, const char* fmt) const;
    static zVariableServer* Singleton;
    Util::Array<Entry> registry;
    zVariableContext globalVariableContext;
};
