//------------------------------------------------------------------------------
//  cmdlineargs.cc
//------------------------------------------------------------------------------
#include "framework/util/cmdlineargs.h"
#include "foundation/core/debug.h"
#include "platform/cnumber.h"
#include <cstdlib>

namespace Util
{

//------------------------------------------------------------------------------
CmdLineArgs::CmdLineArgs() :
    isValid(false)
{
}

//------------------------------------------------------------------------------
CmdLineArgs::CmdLineArgs(const zString& l) :
    isValid(false)
{
    this->Parse(l);
}

//------------------------------------------------------------------------------
bool
CmdLineArgs::Parse(const zString& l)
{
    // The line is stored before it is checked, so GetCmdLine and the FindArg message can quote it
    // even when it is malformed. Name, pairs and error are cleared so that a reused object keeps
    // nothing from the previous line.
    this->line = l;
    this->cmdName.Clear();
    this->argNames.Clear();
    this->argValues.Clear();
    this->error.Clear();
    Util::Array<zString> tokens = l.Tokenize(" \t\n=", '"');
    // A valid line has an odd number of tokens: one command name plus two for each argument. The
    // line c a=1 b "x y=z" gives c, a, 1, b and x y=z, which is five. Zero is even as well, so a
    // line without tokens is refused here and tokens[0] below exists.
    if (0 == (tokens.Size() & 1))
    {
        this->isValid = false;
        this->error.Format("CmdLineArgs::Parse(): invalid command line %s\n"
                           "(must be command name, followed by name/value pairs!", Core::QuotedText(l.Get()).Get());
        return false;
    }
    this->cmdName = tokens[0];
    // The odd count guarantees that i + 1 stays in range. With five tokens, i takes 1 and 3. Both
    // arrays grow together, so one index addresses a name and its value.
    for (int i = 1; i < tokens.Size(); i += 2)
    {
        this->argNames.Append(tokens[i]);
        this->argValues.Append(tokens[i + 1]);
    }
    this->isValid = true;
    return true;
}

//------------------------------------------------------------------------------
bool
CmdLineArgs::HasArg(const zString& name) const
{
    return InvalidIndex != this->argNames.FindIndex(name);
}

//------------------------------------------------------------------------------
int
CmdLineArgs::FindArg(const zString& name) const
{
    z_assert(name.IsValid());
    IndexT i = this->argNames.FindIndex(name);
    if (InvalidIndex == i)
    {
        // An absent name ends here, so the getters by name do not go on to index argValues with
        // InvalidIndex.
        z_error("CmdLine: arg '%s' not found in line '%s'!", Core::QuotedText(name.Get()).Get(), Core::QuotedText(this->line.Get()).Get());
    }
    return i;
}

//------------------------------------------------------------------------------
/**
    The numbers of a vector or matrix value, split at comma, blank and tab;
    exactly num of them are required.
*/
static void
ReadFloats(const zString& text, float* out, int num)
{
    Util::Array<zString> tokens = text.Tokenize(", \t");
    // The count is checked before the loop, which reads num tokens without looking at the size
    // again. The default case serves the matrix, the one caller that asks for 16.
    switch (num)
    {
        case 3: z_assert_as(tokens.Size() == 3, "tokens.Size() == 3"); break;
        case 4: z_assert_as(tokens.Size() == 4, "tokens.Size() == 4"); break;
        default: z_assert_as(tokens.Size() == 16, "tokens.Size() == 16"); break;
    }
    for (int i = 0; i < num; i++)
    {
        out[i] = (float)Platform::StrToDoubleC(tokens[i].Get(), 0);
    }
}

//------------------------------------------------------------------------------
int
CmdLineArgs::GetIntAtIndex(int index) const
{
    // atoi stops at the first character that is not part of a whole number, so "12.7" gives 12 and
    // "abc" gives 0 without an error.
    return atoi(this->argValues[index].Get());
}

float
CmdLineArgs::GetFloatAtIndex(int index) const
{
    return (float)Platform::StrToDoubleC(this->argValues[index].Get(), 0);
}

bool
CmdLineArgs::GetBoolAtIndex(int index) const
{
    return this->argValues[index].AsBool();
}

vector3
CmdLineArgs::GetVector3AtIndex(int index) const
{
    float f[3];
    ReadFloats(this->argValues[index], f, 3);
    return vector3(f[0], f[1], f[2]);
}

vector4
CmdLineArgs::GetVector4AtIndex(int index) const
{
    float f[4];
    ReadFloats(this->argValues[index], f, 4);
    return vector4(f[0], f[1], f[2], f[3]);
}

matrix44
CmdLineArgs::GetMatrix44AtIndex(int index) const
{
    float f[16];
    ReadFloats(this->argValues[index], f, 16);
    return matrix44(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7],
                    f[8], f[9], f[10], f[11], f[12], f[13], f[14], f[15]);
}

//------------------------------------------------------------------------------
const zString& CmdLineArgs::GetString(const zString& name) const { return this->argValues[this->FindArg(name)]; }
// The getters by name look up the index with FindArg and leave the conversion to the matching
// AtIndex method. When a name occurs twice, the first pair answers.
int CmdLineArgs::GetInt(const zString& name) const { return this->GetIntAtIndex(this->FindArg(name)); }
float CmdLineArgs::GetFloat(const zString& name) const { return this->GetFloatAtIndex(this->FindArg(name)); }
bool CmdLineArgs::GetBool(const zString& name) const { return this->GetBoolAtIndex(this->FindArg(name)); }
vector3 CmdLineArgs::GetVector3(const zString& name) const { return this->GetVector3AtIndex(this->FindArg(name)); }
vector4 CmdLineArgs::GetVector4(const zString& name) const { return this->GetVector4AtIndex(this->FindArg(name)); }
matrix44 CmdLineArgs::GetMatrix44(const zString& name) const { return this->GetMatrix44AtIndex(this->FindArg(name)); }

} // namespace Util
