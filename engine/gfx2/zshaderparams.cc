//------------------------------------------------------------------------------
//  zshaderparams.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zshaderparams.h"
#include <cstring>

namespace
{
// True for 0 to 165. It turns away NumParameters (166), InvalidParameter (167) and negative values
// cast to the enum, which would all index outside paramIndex.
bool
InRange(zShaderState::Param p)
{
    return (p >= 0) && (p < zShaderState::NumParameters);
}
} // namespace

//------------------------------------------------------------------------------
zShaderParams::zShaderParams()
{
    // memset writes the byte 0xFF, which reads back as -1 because the elements are one byte wide.
    // A wider element type still gives -1, but a marker other than -1 or 0 would need a loop.
    memset(this->paramIndex, -1, sizeof(this->paramIndex));
}

//------------------------------------------------------------------------------
void
zShaderParams::Clear()
{
    memset(this->paramIndex, -1, sizeof(this->paramIndex));
    // Index table and entries are reset together; a stale index would point past the end of the
    // empty vector.
    this->entries.clear();
}

//------------------------------------------------------------------------------
bool
zShaderParams::SetArg(zShaderState::Param p, const zShaderArg& arg)
{
    if (!InRange(p))
    {
        z_printf("zShaderParams::SetArg(): invalid shader parameter %d ignored\n", (int)p);
        return false;
    }
    // Position of p in entries, or -1 when the block does not hold it.
    int s = this->paramIndex[p];
    if (-1 == s)
    {
        // Checked just for a new parameter, so a full block still accepts new values for those it
        // holds. With 128 entries the highest position is 127, the largest an int8_t can hold;
        // raising MaxParams needs a wider index type.
        if ((int)this->entries.size() >= MaxParams)
        {
            z_printf("zShaderParams::SetArg(%s): more than %d parameters in one block, ignored\n",
                     zShaderState::ParamToString(p), (int)MaxParams);
            return false;
        }
        ParamAndArg e;
        e.param = p;
        e.arg = arg;
        this->entries.push_back(e);
        this->paramIndex[p] = (int8_t)(this->entries.size() - 1);
    }
    else
    {
        // Replaced in place, which keeps the order of first setting.
        this->entries[s].param = p;
        this->entries[s].arg = arg;
    }
    return true;
}

//------------------------------------------------------------------------------
const zShaderArg&
zShaderParams::GetArg(zShaderState::Param p) const
{
    if (!this->IsParameterValid(p))
    {
        // ParamToString accepts 0 to 165, so an invalid p gets a fixed text.
        z_error("zShaderParams::GetArg(%s) failed (wrong shader assigned?)!\n",
                InRange(p) ? zShaderState::ParamToString(p) : "invalid parameter");
    }
    return this->entries[this->paramIndex[p]].arg;
}

//------------------------------------------------------------------------------
bool
zShaderParams::IsParameterValid(zShaderState::Param p) const
{
    // The range test comes first because it guards the array access.
    return InRange(p) && (-1 != this->paramIndex[p]);
}
