#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::CmdLineArgs

    One text command: a command name followed by name/value pairs, as in
    c a=1 b "x y=z". Blanks, tabs, newlines and '=' separate the tokens; a
    value holding any of them is quoted with double quotes.

    Lines come from outside (scripts, the remote tool link, the world
    database), so a malformed line is not fatal: IsValid is false and
    GetError tells why; such a set has no command name and no arguments.
    Asking by name for an argument that is not there is fatal: callers
    with optional or outside arguments test HasArg first.
*/
#include "engine/util/zstring.h"
#include "engine/mathlib/vector3.h"
#include "engine/mathlib/vector4.h"
#include "engine/mathlib/matrix44.h"
#include "foundation/util/array.h"

namespace Util
{
class CmdLineArgs
{
public:
    /// an invalid, empty set
    CmdLineArgs();
    /// parses the line at once
    explicit CmdLineArgs(const zString& line);

    /// parses a line; false for a malformed line (see GetError)
    bool Parse(const zString& line);
    /// true when the line parsed
    bool IsValid() const { return this->isValid; }
    /// why the line did not parse; empty when it did
    const zString& GetError() const { return this->error; }

    const zString& GetCmdLine() const { return this->line; }
    const zString& GetCmdName() const { return this->cmdName; }
    /// number of name/value pairs
    int GetNumArgs() const { return this->argNames.Size(); }
    const zString& GetArgName(int index) const { return this->argNames[index]; }
    /// true when a pair has the name
    bool HasArg(const zString& name) const;
    /// index of the first pair with the name; fatal when there is none
    int FindArg(const zString& name) const;

    const zString& GetString(const zString& name) const;
    int GetInt(const zString& name) const;
    float GetFloat(const zString& name) const;
    bool GetBool(const zString& name) const;
    vector3 GetVector3(const zString& name) const;
    vector4 GetVector4(const zString& name) const;
    matrix44 GetMatrix44(const zString& name) const;

    const zString& GetStringAtIndex(int index) const { return this->argValues[index]; }
    int GetIntAtIndex(int index) const;
    float GetFloatAtIndex(int index) const;
    bool GetBoolAtIndex(int index) const;
    vector3 GetVector3AtIndex(int index) const;
    vector4 GetVector4AtIndex(int index) const;
    matrix44 GetMatrix44AtIndex(int index) const;

private:
    zString line;
    zString cmdName;
    Util::Array<zString> argNames;
    Util::Array<zString> argValues;
    bool isValid;
    zString error;
};
} // namespace Util
