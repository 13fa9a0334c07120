//------------------------------------------------------------------------------
//  scriptserver.cc
//------------------------------------------------------------------------------
#include "framework/script/scriptserver.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/script/ztclserver.h"
#include <cstring>
#include <tcl.h>

namespace Script
{
FoundationImplementClass(Script::ScriptServer, Foundation::RefCounted);

ScriptServer* ScriptServer::Singleton = 0;

//------------------------------------------------------------------------------
ScriptServer::ScriptServer() :
    isOpen(false),
    interp(0),
    commandArray(128, 128)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

//------------------------------------------------------------------------------
ScriptServer::~ScriptServer()
{
    z_assert(!this->IsOpen());
    z_assert(this->commandArray.IsEmpty());
    Singleton = 0;
}

//------------------------------------------------------------------------------
ScriptServer*
ScriptServer::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
bool
ScriptServer::Open()
{
    z_assert(!this->IsOpen());
    zTclServer* tcl = 0;
    if (zKernelServer::HasInstance())
    {
        tcl = (zTclServer*)zKernelServer::Instance()->Lookup("/sys/servers/script");
    }
    this->interp = tcl ? tcl->GetInterp() : 0;
    z_assert(0 != this->interp);
    this->isOpen = true;
    return true;
}

//------------------------------------------------------------------------------
void
ScriptServer::Close()
{
    z_assert(this->IsOpen());
    while (!this->commandArray.IsEmpty())
    {
        this->UnregisterCommand(this->commandArray[0]->GetCommandName());
    }
    this->interp = 0;
    this->isOpen = false;
}

//------------------------------------------------------------------------------
/**
    Separators of the command-line parser, which also split a value unless
    it is quoted.
*/
static const char* const Separators = " \t\n=";

/// appends a word, quoted when the parser would split it; false when it
/// cannot be quoted (it holds a double quote)
static bool
AppendWord(zString& line, const char* w, int len)
{
    zString word;
    word.AppendRange(w, len);
    const bool split = (0 == len) || (0 != strpbrk(word.Get(), Separators)) || ('"' == *w);
    if (split)
    {
        if (0 != strchr(word.Get(), '"'))
        {
            return false;
        }
        line.Append("\"");
        line.Append(word);
        line.Append("\"");
    }
    else
    {
        line.Append(word);
    }
    line.Append(" ");
    return true;
}

//------------------------------------------------------------------------------
/**
    The command name, then name/value pairs. A word in a name's place may
    be "name=value"; it is split at its first '='. A lone "=" between a name
    and its value is a separator. Every other word is one name or one value,
    quoted when it holds blanks, tabs, newlines or '='.
*/
bool
ScriptServer::BuildCommandLine(int numWords, const char* const* words, zString& line)
{
    line.Clear();
    if (numWords > 0)
    {
        line.Append(words[0]);
        line.Append(" ");
    }
    bool expectName = true;
    for (int i = 1; i < numWords; i++)
    {
        const char* w = words[i];
        const char* eq = strchr(w, '=');
        if (expectName && eq && eq != w)
        {
            if (!AppendWord(line, w, (int)(eq - w)) || !AppendWord(line, eq + 1, (int)strlen(eq + 1)))
            {
                return false;
            }
        }
        else if (!expectName && 0 == strcmp(w, "="))
        {
            continue;
        }
        else
        {
            if (!AppendWord(line, w, (int)strlen(w)))
            {
                return false;
            }
            expectName = !expectName;
        }
    }
    return true;
}
//------------------------------------------------------------------------------
static int
Dispatch(ClientData clientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    z_assert(objc > 0);
    Util::Array<const char*> words;
    for (int i = 0; i < objc; i++)
    {
        words.Append(Tcl_GetString(objv[i]));
    }
    zString line;
    if (!ScriptServer::BuildCommandLine(objc, &words[0], line))
    {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("a word holds both a double quote and a blank or '='", -1));
        return TCL_ERROR;
    }
    Util::CmdLineArgs args(line);
    if (!args.IsValid())
    {
        Tcl_SetObjResult(interp, Tcl_NewStringObj(args.GetError().Get(), -1));
        return TCL_ERROR;
    }
    ScriptCommand* cmd = (ScriptCommand*)clientData;
    Ptr<ScriptCommand> keep = cmd;
    return cmd->Execute(args) ? TCL_OK : TCL_ERROR;
}

//------------------------------------------------------------------------------
void
ScriptServer::RegisterCommand(ScriptCommand* cmd)
{
    z_assert(this->IsOpen());
    z_assert(cmd);
    z_assert(!this->CommandExists(cmd->GetCommandName()));
    Tcl_CreateObjCommand(this->interp, cmd->GetCommandName().Get(), Dispatch, (ClientData)cmd, 0);
    this->commandArray.Append(cmd);
}

//------------------------------------------------------------------------------
void
ScriptServer::UnregisterCommand(const zString& name)
{
    z_assert(this->IsOpen());
    z_assert(this->CommandExists(name));
    for (int i = 0; i < this->commandArray.Size(); i++)
    {
        if (this->commandArray[i]->GetCommandName() == name)
        {
            Tcl_DeleteCommand(this->interp, name.Get());
            this->commandArray.EraseIndex(i);
            return;
        }
    }
}

//------------------------------------------------------------------------------
bool
ScriptServer::CommandExists(const zString& name) const
{
    for (int i = 0; i < this->commandArray.Size(); i++)
    {
        if (this->commandArray[i]->GetCommandName() == name)
        {
            return true;
        }
    }
    return false;
}
} // namespace Script
