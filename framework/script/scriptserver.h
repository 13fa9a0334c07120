#pragma once
//------------------------------------------------------------------------------
/**
    @class Script::ScriptServer

    Adds framework commands to the engine's Tcl interpreter. A call's words
    are joined into one command line (a word in a name's place may be
    "name=value"; any other word holding blanks, tabs, newlines or '=' is
    quoted, so it stays one name or value), parsed into a
    Util::CmdLineArgs and handed to the command's Execute. A call whose
    words do not form name/value pairs fails with a Tcl error that says so.
    A singleton.
*/
#include "framework/script/scriptcommand.h"

struct Tcl_Interp;

namespace Script
{
class ScriptServer : public Foundation::RefCounted
{
    FoundationDeclareClass(ScriptServer);
public:
    ScriptServer();
    /// the server; asserts that it exists
    static ScriptServer* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// takes the interpreter of the engine's Tcl server
    bool Open();
    /// unregisters every command
    void Close();
    bool IsOpen() const { return this->isOpen; }
    /// adds the command's Tcl command
    void RegisterCommand(ScriptCommand* cmd);
    /// removes a command by name
    void UnregisterCommand(const zString& name);
    bool CommandExists(const zString& name) const;

    /// the command line of a call's words, as handed to the parser; false
    /// when a word cannot be written into it (a quote inside a word that
    /// also holds a separator)
    static bool BuildCommandLine(int numWords, const char* const* words, zString& line);

protected:
    ~ScriptServer() override;

private:
    static ScriptServer* Singleton;
    bool isOpen;
    Tcl_Interp* interp;
    Util::Array<Ptr<ScriptCommand>> commandArray;
};
} // namespace Script
