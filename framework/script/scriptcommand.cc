//------------------------------------------------------------------------------
//  scriptcommand.cc
//------------------------------------------------------------------------------
#include "framework/script/scriptcommand.h"

namespace Script
{
FoundationImplementClass(Script::ScriptCommand, Foundation::RefCounted);

bool
ScriptCommand::Execute(const Util::CmdLineArgs& args)
{
    return true;
}

zString
ScriptCommand::GetCommandName() const
{
    Util::Array<zString> tokens = this->GetClassName().Tokenize(":");
    z_assert(tokens.Size() == 2);
    return tokens[1];
}
} // namespace Script
