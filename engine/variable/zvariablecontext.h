#pragma once
//------------------------------------------------------------------------------
/**
    @class zVariableContext

    Typed values keyed by variable handle, searched linearly.
*/
#include "engine/variable/zvariable.h"
#include "foundation/util/array.h"

class zVariableContext
{
public:
    zVariableContext() {}
    zVariableContext(int capacity, int grow) : varArray(capacity, grow) {}
    /// the first variable with the handle, or null
    zVariable* GetVariable(zVariable::Handle h) const;
    /// overwrites the variable of the same handle, or appends a copy
    void SetVariable(const zVariable& var);
    /// appends a copy
    void AddVariable(const zVariable& var);
    int GetNumVariables() const { return this->varArray.Size(); }
    zVariable& GetVariableAt(int index) const { return this->varArray[index]; }
    void Clear() { this->varArray.Clear(); }

private:
    Util::Array<zVariable> varArray;
};

//------------------------------------------------------------------------------
inline zVariable*
zVariableContext::GetVariable(zVariable::Handle h) const
{
    for (int i = 0; i < this->varArray.Size(); i++)
    {
        if (this->varArray[i].GetHandle() == h)
        {
            return &this->varArray[i];
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
inline void
zVariableContext::AddVariable(const zVariable& var)
{
    zVariable copy;
    copy.Copy(var);
    this->varArray.Append(copy);
}

//------------------------------------------------------------------------------
inline void
zVariableContext::SetVariable(const zVariable& var)
{
    zVariable* v = this->GetVariable(var.GetHandle());
    if (v)
    {
        v->Clear();
        v->Copy(var);
    }
    else
    {
        this->AddVariable(var);
    }
}
