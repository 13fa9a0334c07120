#pragma once
//------------------------------------------------------------------------------
/**
    @class zEnv

    A named global value: one typed argument at a path of the object tree.
    The first set fixes the type for the object's lifetime. Saves itself as
    one set command.
*/
#include "engine/kernel/zarg.h"
#include "engine/kernel/zroot.h"

class zEnv : public zRoot
{
public:
    zEnv() {}
    bool SaveCmds(zPersistServer* ps) override;

    zArg::Type GetType() const { return this->value.GetType(); }
    /// "int", "float", "string", "bool", "object", "float4" or "void"
    const char* GetTypeName() const;
    /// true when the value is Void or of that type, so it may be set so
    bool Accepts(zArg::Type t) const { return (zArg::Void == this->GetType()) || (t == this->GetType()); }

    void SetI(int i) { this->value.SetI(i); }
    void SetF(float f) { this->value.SetF(f); }
    void SetS(const char* s) { this->value.SetS(s); }
    void SetB(bool b) { this->value.SetB(b); }
    void SetO(zRoot* o) { this->value.SetO(o); }
    void SetF4(const zFloat4& f4) { this->value.SetF4(f4); }
    int GetI() const { return this->value.GetI(); }
    float GetF() const { return this->value.GetF(); }
    const char* GetS() const { return this->value.GetS(); }
    bool GetB() const { return this->value.GetB(); }
    zRoot* GetO() const { return this->value.GetO(); }
    const zFloat4& GetF4() const { return this->value.GetF4(); }

protected:
    virtual ~zEnv() {}

private:
    zArg value;
};
