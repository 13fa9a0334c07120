#pragma once
//------------------------------------------------------------------------------
/**
    @class zCmdLineArgs

    The program's argument array: entry 0 is the placeholder "invalid",
    then at most 63 arguments. An option is found by exact comparison; its
    value is the entry after it. A match at entry 0 counts as absent.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"

class zCmdLineArgs
{
public:
    enum { MaxArgs = 64 };

    /// only the placeholder
    zCmdLineArgs();
    /// from main's arguments; argv[0] becomes the placeholder
    zCmdLineArgs(int argc, const char* const* argv);

    int GetNumArgs() const { return this->args.Size(); }
    const zString& GetArg(int i) const { return this->args[i]; }
    /// index of the first entry equal to the name, 0 when absent
    int FindArg(const zString& name) const;
    bool HasArg(const zString& name) const { return this->FindArg(name) > 0; }
    /// the entry after the option, or the default when the option is
    /// absent or the last entry
    zString GetStringArg(const zString& name, const zString& def) const;
    /// the same, read as with atoi (a non-number reads as 0)
    int GetIntArg(const zString& name, int def) const;
    /// the same, read as a C-locale decimal (a non-number reads as 0)
    float GetFloatArg(const zString& name, float def) const;

private:
    Util::Array<zString> args;
};
