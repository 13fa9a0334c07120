//------------------------------------------------------------------------------
//  zcmdlineargs.cc
//------------------------------------------------------------------------------
#include "engine/util/zcmdlineargs.h"
#include "platform/cnumber.h"
#include <cstdlib>

// Copies the program's arguments behind a placeholder and looks options up by name; the typed
// getters use FindArg and read the entry after the match, or return the caller's default.
zCmdLineArgs::zCmdLineArgs()
{
    this->args.Append("invalid");
}

zCmdLineArgs::zCmdLineArgs(int argc, const char* const* argv)
{
    this->args.Append("invalid");
    // Starts at 1 to skip the program name. The placeholder counts towards MaxArgs; further
    // arguments are dropped.
    for (int i = 1; i < argc && this->args.Size() < MaxArgs; i++)
    {
        this->args.Append(argv[i]);
    }
}

int
zCmdLineArgs::FindArg(const zString& name) const
{
    for (int i = 1; i < this->args.Size(); i++)
    {
        if (this->args[i] == name)
        {
            return i;
        }
    }
    // 0 is free to mean absent, as the search starts behind the placeholder.
    return 0;
}

zString
zCmdLineArgs::GetStringArg(const zString& name, const zString& def) const
{
    int i = this->FindArg(name);
    // With 3 entries and the option at 2, 3 < 3 fails and the default is returned.
    if (i > 0 && i + 1 < this->args.Size())
    {
        return this->args[i + 1];
    }
    return def;
}

int
zCmdLineArgs::GetIntArg(const zString& name, int def) const
{
    int i = this->FindArg(name);
    return (i > 0 && i + 1 < this->args.Size()) ? atoi(this->args[i + 1].Get()) : def;
}

float
zCmdLineArgs::GetFloatArg(const zString& name, float def) const
{
    int i = this->FindArg(name);
    return (i > 0 && i + 1 < this->args.Size()) ? (float)Platform::StrToDoubleC(this->args[i + 1].Get(), 0) : def;
}
