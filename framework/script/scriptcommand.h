#pragma once
//------------------------------------------------------------------------------
/**
    @class Script::ScriptCommand

    A Tcl command written in C++. A concrete command is a class named
    "Namespace::Name"; Name is the Tcl command. A call's words arrive as one
    Util::CmdLineArgs: the command name and name/value pairs.
*/
#include "framework/foundation/refcounted.h"
#include "framework/util/cmdlineargs.h"

namespace Script
{
class ScriptCommand : public Foundation::RefCounted
{
    FoundationDeclareClass(ScriptCommand);
public:
    /// runs the command; false makes the Tcl call fail. The base does nothing.
    virtual bool Execute(const Util::CmdLineArgs& args);
    /// the class part of the class name
    zString GetCommandName() const;
};
} // namespace Script
