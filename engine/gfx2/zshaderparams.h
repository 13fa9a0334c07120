#pragma once
//------------------------------------------------------------------------------
/**
    @class zShaderParams

    A small set of shader arguments keyed by parameter, with constant-time
    lookup. Entries keep the order in which their parameters were first
    set; they are only removed all together by Clear. A block holds at most
    MaxParams distinct parameters.
*/
#include <cstdint>
#include <vector>
#include "engine/gfx2/zshaderarg.h"
#include "engine/gfx2/zshaderstate.h"

class zShaderParams
{
public:
    enum { MaxParams = 128 };
    struct ParamAndArg
    {
        zShaderState::Param param = zShaderState::InvalidParameter;
        zShaderArg arg;
    };

    zShaderParams();
    /// forgets every argument
    void Clear();
    /// stores a copy of arg under p; false (with a message) for a parameter
    /// outside 0..165 or a 129th distinct parameter
    bool SetArg(zShaderState::Param p, const zShaderArg& arg);
    /// the argument of p; a parameter the block does not hold is fatal
    const zShaderArg& GetArg(zShaderState::Param p) const;
    /// true when the block holds an argument for p (false for invalid p)
    bool IsParameterValid(zShaderState::Param p) const;
    int GetNumValidParams() const { return (int)this->entries.size(); }
    zShaderState::Param GetParamByIndex(int i) const { return this->entries.at(i).param; }
    const zShaderArg& GetArgByIndex(int i) const { return this->entries.at(i).arg; }

private:
    int8_t paramIndex[zShaderState::NumParameters];
    std::vector<ParamAndArg> entries;
};
