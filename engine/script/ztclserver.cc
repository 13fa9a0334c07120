//------------------------------------------------------------------------------
//  ztclserver.cc
//------------------------------------------------------------------------------
#include "engine/script/ztclserver.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zcmdproto.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/kernel/zutil.h"
#include "foundation/core/debug.h"
#include "platform/window/window.h"
#include <tcl.h>
#include <tclTomMath.h>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace
{
const char* const CommandNames[] = {
    "puts", "unknown", "new", "delete", "sel", "psel", "get", "exit", "dir", "exists", "source",
};

zKernelServer*
Kernel()
{
    return zKernelServer::Instance();
}

int
SetError(Tcl_Interp* interp, const char* text)
{
    Tcl_SetObjResult(interp, Tcl_NewStringObj(text, -1));
    return TCL_ERROR;
}

int
SetResult(Tcl_Interp* interp, const zString& text)
{
    Tcl_SetObjResult(interp, Tcl_NewStringObj(text.Get(), text.Length()));
    return TCL_OK;
}

// an object script that made its load keep more than the load may: a limit
// no catch can pass ends it, as its time limit does
int
StopForMemory(Tcl_Interp* interp)
{
    Tcl_LimitSetCommands(interp, 0);
    Tcl_LimitTypeSet(interp, TCL_LIMIT_COMMANDS);
    return SetError(interp, "the load keeps more than it may");
}

//------------------------------------------------------------------------------
int
tclcmd_New(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (3 != objc)
    {
        return SetError(interp, "Syntax is 'name = new class name'");
    }
    zRoot* o = Kernel()->NewNoFail(Tcl_GetString(objv[1]), Tcl_GetString(objv[2]));
    if (0 == o)
    {
        Tcl_ResetResult(interp);
        return TCL_ERROR;
    }
    return SetResult(interp, o->GetFullName());
}

//------------------------------------------------------------------------------
int
tclcmd_Delete(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (2 != objc)
    {
        return SetError(interp, "Syntax is 'delete name'");
    }
    const char* path = Tcl_GetString(objv[1]);
    zRoot* o = Kernel()->Lookup(path);
    if (0 == o)
    {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("Object '%s' does not exist.", path));
        return TCL_ERROR;
    }
    // the root and the servers running this script stay
    for (zRoot* r = (zRoot*)data; r; r = r->GetParent())
    {
        if (r == o)
        {
            Tcl_SetObjResult(interp, Tcl_ObjPrintf("Object '%s' cannot be deleted.", path));
            return TCL_ERROR;
        }
    }
    o->Release();
    Tcl_ResetResult(interp);
    return TCL_OK;
}

//------------------------------------------------------------------------------
int
tclcmd_Sel(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (2 != objc)
    {
        return SetError(interp, "Syntax is 'name = sel name'");
    }
    const char* path = Tcl_GetString(objv[1]);
    zRoot* o = Kernel()->Lookup(path);
    if (0 == o)
    {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("Object '%s' does not exist.", path));
        return TCL_ERROR;
    }
    Kernel()->SetCwd(o);
    return SetResult(interp, o->GetFullName());
}

//------------------------------------------------------------------------------
int
tclcmd_Psel(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (1 != objc)
    {
        return SetError(interp, "Syntax is 'name = psel'");
    }
    return SetResult(interp, Kernel()->GetCwd()->GetFullName());
}

//------------------------------------------------------------------------------
int
tclcmd_Dir(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (1 != objc)
    {
        return SetError(interp, "Syntax is 'dir'");
    }
    zString names;
    for (zRoot* c = Kernel()->GetCwd()->GetHead(); c; c = c->GetSucc())
    {
        names.Append(c->GetName());
        names.Append(" ");
    }
    return SetResult(interp, names);
}

//------------------------------------------------------------------------------
int
tclcmd_Get(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (2 != objc)
    {
        return SetError(interp, "Syntax is 'name = get filename'");
    }
    const char* fileName = Tcl_GetString(objv[1]);
    zRoot* o = Kernel()->Load(fileName);
    if (0 == o)
    {
        char buf[512];
        snprintf(buf, sizeof(buf), "Could not load object '%s'", fileName);
        return SetError(interp, buf);
    }
    return SetResult(interp, o->GetFullName());
}

//------------------------------------------------------------------------------
int
tclcmd_Exit(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (1 != objc)
    {
        return SetError(interp, "Syntax is 'exit'");
    }
    ((zTclServer*)data)->SetQuitRequested(true);
    Tcl_ResetResult(interp);
    return TCL_OK;
}

//------------------------------------------------------------------------------
/**
    puts ?options...? text: "-nonewline" among the options drops the
    newline; any other option (a channel name) is ignored.
*/
int
tclcmd_Puts(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (objc < 2)
    {
        Tcl_ResetResult(interp);
        return TCL_OK;
    }
    bool newline = true;
    for (int i = 1; i < objc - 1; i++)
    {
        if (0 == strcmp("-nonewline", Tcl_GetString(objv[i])))
        {
            newline = false;
        }
    }
    const char* text = Tcl_GetString(objv[objc - 1]);
    z_printf("%s%s", text, newline ? "\n" : "");
    Tcl_SetObjResult(interp, objv[objc - 1]);
    return TCL_OK;
}

//------------------------------------------------------------------------------
int
tclcmd_Exists(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (2 != objc)
    {
        return SetError(interp, "Syntax is 'exists name'");
    }
    bool found = 0 != Kernel()->Lookup(Tcl_GetString(objv[1]));
    return SetResult(interp, found ? "1" : "0");
}

//------------------------------------------------------------------------------
/**
    source ?-encoding name? fileName, read through the kernel file server.
    Script files are UTF-8; the encoding option is accepted and ignored.
*/
int
tclcmd_Source(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if ((2 != objc) && !((4 == objc) && (0 == strcmp("-encoding", Tcl_GetString(objv[1])))))
    {
        return SetError(interp, "wrong # args: should be \"source ?-encoding name? fileName\"");
    }
    return zTclServer::EvalFile(interp, Tcl_GetString(objv[objc - 1]));
}

//------------------------------------------------------------------------------
/**
    Tcl's own library (clock, package, parray, ...) defines procedures on
    first use through auto_load, which its "unknown" would call. When the
    word can be loaded so, runs it and sets code; false otherwise.
*/
bool
AutoLoad(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], int& code)
{
    static int depth = 0;
    Tcl_CmdInfo info;
    if ((depth > 0) || !Tcl_GetCommandInfo(interp, "auto_load", &info))
    {
        return false;
    }
    depth++;
    Tcl_Obj* call[2] = { Tcl_NewStringObj("auto_load", -1), objv[1] };
    Tcl_IncrRefCount(call[0]);
    int loaded = 0;
    bool ok = (TCL_OK == Tcl_EvalObjv(interp, 2, call, TCL_EVAL_GLOBAL)) &&
              (TCL_OK == Tcl_GetBooleanFromObj(0, Tcl_GetObjResult(interp), &loaded)) && loaded;
    Tcl_DecrRefCount(call[0]);
    if (ok)
    {
        code = Tcl_EvalObjv(interp, objc - 1, objv + 1, 0);
    }
    depth--;
    return ok;
}

//------------------------------------------------------------------------------
/**
    The object-command bridge, called by Tcl for every word that names no
    Tcl command: "path.command args...". For a remote peer, commands with
    host access are refused and Tcl's library is not loaded; an object
    script reaches only the object being loaded (zPersistServer::MayRun).
*/
enum Access
{
    LocalAccess,   // the program's own scripts
    ObjectScript,  // object scripts read from data: only the object loaded
    RemoteAccess,  // remote peers: no host access, no system changes
};

int
ObjectCommand(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], Access access)
{
    const bool remote = (RemoteAccess == access);
    if (objc < 2)
    {
        return SetError(interp, "No command.");
    }
    char word[512];
    z_strncpy(word, Tcl_GetString(objv[1]), sizeof(word));

    // the separating dot; dots of "./" and "../" steps stay in the path
    char* dot = strchr(word, '.');
    while (dot && (('.' == dot[1]) || ('/' == dot[1])))
    {
        dot = strchr(dot + 1, '.');
    }
    const char* objPath = "";
    const char* cmdName = word;
    if (dot)
    {
        *dot = 0;
        objPath = word;
        cmdName = dot + 1;
    }
    zKernelServer* ks = Kernel();
    zRoot* obj = objPath[0] ? ks->Lookup(objPath) : ks->GetCwd();
    if (0 == obj)
    {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("Object '%s' does not exist.", objPath));
        return TCL_ERROR;
    }
    if (0 == cmdName[0])
    {
        return SetError(interp, "No command.");
    }
    char msg[1024];
    zCmdProto* proto = obj->GetClass()->FindCmdByName(cmdName);
    if (0 == proto)
    {
        if (dot)
        {
            snprintf(msg, sizeof(msg), "Object '%s' doesn't accept command '%s'", obj->GetFullName().Get(), cmdName);
            z_printf("*** Object '%s' doesn't accept command '%s'\n", Core::QuotedText(obj->GetFullName().Get()).Get(),
                     Core::QuotedText(cmdName).Get());
        }
        else
        {
            // a procedure of the Tcl library, loaded on first use (not for
            // a remote peer: it would run in the master interpreter)
            int code;
            if ((LocalAccess == access) && AutoLoad(interp, objc, objv, code))
            {
                return code;
            }
            snprintf(msg, sizeof(msg), "unknown command '%s'", word);
        }
        return SetError(interp, msg);
    }
    if (ObjectScript == access)
    {
        // data reaches only the object it builds: anything else is skipped
        // with a message, and the script goes on
        zPersistServer* ps = ks->GetPersistServer();
        if (!ps->MayRun(obj, proto))
        {
            zString what = obj->GetFullName();
            what.Append(".");
            what.Append(cmdName);
            ps->Refuse(what.Get());
            Tcl_ResetResult(interp);
            return TCL_OK;
        }
    }
    if (remote && proto->HasHostAccess())
    {
        snprintf(msg, sizeof(msg), "command '%s' is not available over the remote link", cmdName);
        z_printf("*** command '%s' is not available over the remote link\n", Core::QuotedText(cmdName).Get());
        return SetError(interp, msg);
    }
    if (remote && ks->IsSystemObject(obj) && ks->ChangesObject(obj, proto))
    {
        snprintf(msg, sizeof(msg), "Object '%s' cannot be changed over the remote link", obj->GetFullName().Get());
        z_printf("*** Object '%s' cannot be changed over the remote link\n", Core::QuotedText(obj->GetFullName().Get()).Get());
        return SetError(interp, msg);
    }
    zCmd* cmd = proto->NewCmd();
    if (LocalAccess != access)
    {
        cmd->SetRestricted();
    }
    if (!zTclServer::GetInArgs(interp, cmd, objc - 2, objv + 2))
    {
        snprintf(msg, sizeof(msg), "Broken input args, object '%s', command '%s'", obj->GetFullName().Get(), cmdName);
        z_printf("*** Broken input args, object '%s', command '%s'\n", Core::QuotedText(obj->GetFullName().Get()).Get(), Core::QuotedText(cmdName).Get());
        proto->RelCmd(cmd);
        return SetError(interp, msg);
    }
    if ((ObjectScript == access) && !ks->GetPersistServer()->ChargeCmd(cmd))
    {
        proto->RelCmd(cmd);
        return StopForMemory(interp);
    }
    obj->Dispatch(cmd);
    if (cmd->HasFailed())
    {
        snprintf(msg, sizeof(msg), "Object '%s', command '%s': %s", obj->GetFullName().Get(), cmdName, cmd->GetError());
        z_printf("*** Object '%s', command '%s': %s\n", Core::QuotedText(obj->GetFullName().Get()).Get(), Core::QuotedText(cmdName).Get(),
                 Core::QuotedText(cmd->GetError()).Get());
        proto->RelCmd(cmd);
        return SetError(interp, msg);
    }
    zTclServer::PutOutArgs(interp, cmd);
    proto->RelCmd(cmd);
    return TCL_OK;
}

int
tclcmd_Unknown(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    return ObjectCommand(interp, objc, objv, LocalAccess);
}

int
tclcmd_RemoteUnknown(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    return ObjectCommand(interp, objc, objv, RemoteAccess);
}

int
tclcmd_ObjectScriptUnknown(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    return ObjectCommand(interp, objc, objv, ObjectScript);
}

//------------------------------------------------------------------------------
/**
    Whether a file lies inside the data tree (the folder "home:" names),
    by its resolved path: no ".." or link leads out of it.
*/
bool
InDataTree(const char* fileName)
{
    zFileServer2* fs = zFileServer2::Instance();
    std::error_code ec;
    std::filesystem::path home = std::filesystem::weakly_canonical(fs->ManglePath("home:").Get(), ec);
    if (ec || home.empty())
    {
        return false;
    }
    std::filesystem::path file = std::filesystem::weakly_canonical(fs->ManglePath(fileName).Get(), ec);
    if (ec || !file.is_absolute())
    {
        return false;
    }
    auto h = home.begin();
    auto f = file.begin();
    for (; h != home.end(); ++h, ++f)
    {
        if (h->empty())
        {
            // the trailing separator of a folder
            continue;
        }
        if ((f == file.end()) || (*h != *f))
        {
            return false;
        }
    }
    return true;
}

// source for object scripts: files of the data tree only
int
tclcmd_ObjectScriptSource(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if ((2 != objc) && !((4 == objc) && (0 == strcmp("-encoding", Tcl_GetString(objv[1])))))
    {
        return SetError(interp, "wrong # args: should be \"source ?-encoding name? fileName\"");
    }
    const char* fileName = Tcl_GetString(objv[objc - 1]);
    if (!InDataTree(fileName))
    {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("object scripts source only files of the data tree, not '%s'", fileName));
        return TCL_ERROR;
    }
    return zTclServer::EvalFile(interp, fileName);
}

// "new" of the class in objv[1] at a path already resolved and checked
int
NewAtPath(ClientData data, Tcl_Interp* interp, Tcl_Obj* const objv[], const zString& absPath)
{
    Tcl_Obj* args[3] = { objv[0], objv[1], Tcl_NewStringObj(absPath.Get(), absPath.Length()) };
    Tcl_IncrRefCount(args[2]);
    int code = tclcmd_New(data, interp, 3, args);
    Tcl_DecrRefCount(args[2]);
    return code;
}

// a refused request of an object script: reported, and the script goes on
int
RefuseInObjectScript(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], const char* why = zPersistServer::OutsideLoad)
{
    zString what;
    for (int i = 0; i < objc; i++)
    {
        if (i > 0)
        {
            what.Append(" ");
        }
        what.Append(Tcl_GetString(objv[i]));
    }
    Kernel()->GetPersistServer()->Refuse(what.Get(), why);
    Tcl_ResetResult(interp);
    return TCL_OK;
}

// an object script creates and deletes only inside the object it builds
int
tclcmd_ObjectScriptNew(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (3 != objc)
    {
        return tclcmd_New(data, interp, objc, objv);
    }
    zString absPath;
    const char* why = 0;
    zPersistServer* ps = Kernel()->GetPersistServer();
    if (!ps->MayCreate(Tcl_GetString(objv[1]), Tcl_GetString(objv[2]), absPath, why))
    {
        return RefuseInObjectScript(interp, objc, objv, why);
    }
    // the object and the plain parents made on the way
    int missing = 0;
    Kernel()->LookupExisting(absPath.Get(), missing);
    for (int i = 0; i < missing; i++)
    {
        if (!ps->ChargeObject((i + 1 < missing) ? "zroot" : Tcl_GetString(objv[1])))
        {
            return StopForMemory(interp);
        }
    }
    return NewAtPath(data, interp, objv, absPath);
}

int
tclcmd_ObjectScriptDelete(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (2 == objc)
    {
        zRoot* o = Kernel()->Lookup(Tcl_GetString(objv[1]));
        if (o && !Kernel()->GetPersistServer()->MayDelete(o))
        {
            return RefuseInObjectScript(interp, objc, objv);
        }
    }
    return tclcmd_Delete(data, interp, objc, objv);
}

// an object script defers nothing: a script run later would run outside
// its load (after), or in another file's (update, vwait, and the event
// loops and timers of interpreters of its own)
const char* const ObjectScriptDeferrals[] = { "after", "update", "vwait", "interp" };

int
tclcmd_ObjectScriptDeferral(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    return RefuseInObjectScript(interp, objc, objv);
}

// the deepest object a remote peer may create, counted from the root
const int RemoteMaxDepth = 64;

// a remote peer creates no servers (they are single instances), nothing
// inside the system tree, and no deep chains
int
tclcmd_RemoteNew(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (3 == objc)
    {
        const char* className = Tcl_GetString(objv[1]);
        const char* path = Tcl_GetString(objv[2]);
        if (strstr(className, "server"))
        {
            Tcl_SetObjResult(interp, Tcl_ObjPrintf("class '%s' is not available over the remote link", className));
            return TCL_ERROR;
        }
        // the checks and the creation see one path, its steps resolved,
        // so that no spelling leads elsewhere than it was checked for
        zString absPath;
        if (!Kernel()->ResolvePath(path, absPath))
        {
            Tcl_SetObjResult(interp, Tcl_ObjPrintf("Object path '%s' is not valid.", path));
            return TCL_ERROR;
        }
        int missing = 0;
        zRoot* parent = Kernel()->LookupExisting(absPath.Get(), missing);
        if (parent && (missing > 0))
        {
            if ((parent != Kernel()->GetRoot()) && Kernel()->IsSystemObject(parent))
            {
                Tcl_SetObjResult(interp, Tcl_ObjPrintf("Object '%s' cannot be created over the remote link.", path));
                return TCL_ERROR;
            }
            if (zKernelServer::GetDepth(parent) + missing > RemoteMaxDepth)
            {
                Tcl_SetObjResult(interp, Tcl_ObjPrintf("Object '%s' lies too deep.", path));
                return TCL_ERROR;
            }
        }
        return NewAtPath(data, interp, objv, absPath);
    }
    return tclcmd_New(data, interp, objc, objv);
}

// nor deletes the system objects or an object the program's saved working
// objects lie in
int
tclcmd_RemoteDelete(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (2 == objc)
    {
        const char* path = Tcl_GetString(objv[1]);
        zRoot* o = Kernel()->Lookup(path);
        if (o && Kernel()->IsSystemObject(o))
        {
            Tcl_SetObjResult(interp, Tcl_ObjPrintf("Object '%s' cannot be deleted.", path));
            return TCL_ERROR;
        }
        if (o && Kernel()->HoldsInCwdStack(o))
        {
            Tcl_SetObjResult(interp, Tcl_ObjPrintf("Object '%s' is in use.", path));
            return TCL_ERROR;
        }
    }
    return tclcmd_Delete(data, interp, objc, objv);
}

//------------------------------------------------------------------------------
//  Bounds of a remote peer's interpreter: Tcl stops the process when a
//  value outgrows 2 GB and overflows the stack on deep recursion, so a
//  peer gets neither big values nor deep nesting. A word may hold what
//  one packet can carry, so a text of substitutions stays far below that.
//  Tcl checks its time limit only between commands, so a single command
//  must stay short as well: the words of every command and the value it
//  returns are checked, and the commands whose work grows faster than
//  their input have their input bounded by the work it would take.
//  Commands are known by their token, so renaming or qualifying one
//  does not pass its check by.
//------------------------------------------------------------------------------
const int RemoteRecursionLimit = 64;
const Tcl_WideInt RemoteMaxWordBytes = 32 * 1024;
const Tcl_WideInt RemoteMaxCommandBytes = 1024 * 1024;
const int RemoteMaxListElements = 4096;
const int RemoteMaxListDepth = 32;
// words of one command (an expanded list is as many words)
const int RemoteMaxWords = 1024;
// bits of a big integer: turning one into text takes time by its square
const int RemoteMaxBignumBits = 4096;
// digits in a row: reading them as a number takes time by their square
const int RemoteMaxDigitRun = 1240;
// multiplications in one expression: each adds its operand's bits
const int RemoteMaxProducts = 4;
// stars of a glob pattern whose subjects are not known here
const int RemoteMaxPatternStars = 2;
// work of one glob or character-set match: the subject's length to the
// power of the pattern's stars, times the pattern's length (Tcl takes up
// to 100 ns for each)
const double RemoteMaxMatchWork = 5e5;
// a regular expression's size with its bounded repetitions multiplied out,
// and its text
const int RemoteMaxRegexpWeight = 100;
const int RemoteMaxRegexpBytes = 1024;
// the subject of a regexp that collects every match
const int RemoteMaxAllSubjectBytes = 8 * 1024;
// separators in a namespace name: deep namespaces take long to make and
// are torn down recursively
const int RemoteMaxNamespaceDepth = 16;

// commands a peer does not get: they multiply their input, outlive the
// text, or make interpreters without its limits
const char* const RemoteHiddenCommands[] = {
    "lrepeat", "format", "binary", "::tcl::binary::format", "::tcl::string::repeat", "::tcl::string::map",
    "regsub", "interp", "after", "::tcl::mathop::**", "::tcl::mathop::<<", "zlib",
};

// "**" and "<<" make big numbers that hold the frame beyond any time limit
const char* const ExpressionOperators[] = { "**", "<<" };

// the ensembles, and the namespaces of their commands, that match glob
// patterns against subjects not given in the words
const char* const PatternEnsembles[] = { "array", "info", "namespace", "dict" };

/// the commands a peer's words are checked for, by token
struct RemoteCommands
{
    Tcl_Command expr = 0, ifCmd = 0, whileCmd = 0, forCmd = 0;
    Tcl_Command match = 0, first = 0, last = 0, trim = 0, trimLeft = 0, trimRight = 0;
    Tcl_Command split = 0, join = 0, lsearch = 0, switchCmd = 0, regexp = 0;
    Tcl_Command append = 0, lappend = 0, dictAppend = 0, dictLappend = 0, namespaceEval = 0;
    Tcl_Command set = 0, lset = 0, arraySet = 0, dictSet = 0, proc = 0, variable = 0, traceCmd = 0;
    std::vector<Tcl_Command> patterns;
    // an object script's, of a data file: what its variables grow by counts
    // toward its load, and its refusals speak of the data file
    bool chargesLoad = false;

    void Find(Tcl_Interp* interp)
    {
        auto find = [interp](const char* name) { return Tcl_FindCommand(interp, name, 0, TCL_GLOBAL_ONLY); };
        this->expr = find("::expr");
        this->ifCmd = find("::if");
        this->whileCmd = find("::while");
        this->forCmd = find("::for");
        this->match = find("::tcl::string::match");
        this->first = find("::tcl::string::first");
        this->last = find("::tcl::string::last");
        this->trim = find("::tcl::string::trim");
        this->trimLeft = find("::tcl::string::trimleft");
        this->trimRight = find("::tcl::string::trimright");
        this->split = find("::split");
        this->join = find("::join");
        this->lsearch = find("::lsearch");
        this->switchCmd = find("::switch");
        this->regexp = find("::regexp");
        this->append = find("::append");
        this->lappend = find("::lappend");
        this->dictAppend = find("::tcl::dict::append");
        this->dictLappend = find("::tcl::dict::lappend");
        this->namespaceEval = find("::tcl::namespace::eval");
        this->set = find("::set");
        this->lset = find("::lset");
        this->arraySet = find("::tcl::array::set");
        this->dictSet = find("::tcl::dict::set");
        this->proc = find("::proc");
        this->variable = find("::variable");
        this->traceCmd = find("::trace");
        for (const char* e : PatternEnsembles)
        {
            if (Tcl_Command c = find(e))
            {
                this->patterns.push_back(c);
            }
            std::string script = std::string("info commands ::tcl::") + e + "::*";
            if (TCL_OK == Tcl_EvalEx(interp, script.c_str(), -1, TCL_EVAL_GLOBAL))
            {
                int n = 0;
                Tcl_Obj** names = 0;
                if (TCL_OK == Tcl_ListObjGetElements(0, Tcl_GetObjResult(interp), &n, &names))
                {
                    for (int i = 0; i < n; i++)
                    {
                        if (Tcl_Command c = find(Tcl_GetString(names[i])))
                        {
                            this->patterns.push_back(c);
                        }
                    }
                }
            }
            Tcl_ResetResult(interp);
        }
    }
    bool IsPatternCommand(Tcl_Command c) const
    {
        for (Tcl_Command p : this->patterns)
        {
            if (p == c)
            {
                return true;
            }
        }
        return false;
    }
};

void
DeleteRemoteCommands(ClientData data)
{
    delete (RemoteCommands*)data;
}

int
CountStars(const char* s)
{
    int n = 0;
    for (const char* p = s; *p; p++)
    {
        // a run of stars matches as one
        if (('*' == *p) && ('*' != p[1]))
        {
            n++;
        }
    }
    return n;
}

/// the longest run of decimal digits, or of hexadecimal ones after "0x",
/// over one or more pieces of text
struct DigitRun
{
    int longest = 0;
    int run = 0;
    bool hex = false;
    char prev = 0;
    void Feed(const char* s, Tcl_WideInt len)
    {
        int longestRun = this->longest, n = this->run;
        bool inHex = this->hex;
        char before = this->prev;
        for (Tcl_WideInt i = 0; i < len; i++)
        {
            const char ch = s[i];
            const bool dec = (unsigned char)(ch - '0') < 10;
            if (dec || (inHex && ((unsigned char)((ch | 0x20) - 'a') < 6)))
            {
                n++;
                longestRun = (n > longestRun) ? n : longestRun;
            }
            else
            {
                inHex = (('x' == ch) || ('X' == ch)) && (1 == n) && ('0' == before);
                n = 0;
            }
            before = ch;
        }
        this->longest = longestRun;
        this->run = n;
        this->hex = inHex;
        this->prev = before;
    }
};

// The value types checked, known by name (not every type is registered);
// once one is seen its pointer is kept, so later checks compare pointers.
enum ValueType { ListType, DictType, BignumType, IntType, WideIntType, DoubleType, BooleanType, NumValueTypes };
const char* const ValueTypeNames[NumValueTypes] = { "list", "dict", "bignum", "int", "wideInt", "double", "boolean" };
const Tcl_ObjType* KnownTypes[NumValueTypes] = {};

bool
IsOfType(const Tcl_Obj* obj, ValueType type)
{
    const Tcl_ObjType* t = obj->typePtr;
    if (!t)
    {
        return false;
    }
    if (KnownTypes[type])
    {
        return t == KnownTypes[type];
    }
    if (t->name && (0 == strcmp(t->name, ValueTypeNames[type])))
    {
        KnownTypes[type] = t;
        return true;
    }
    return false;
}

const char* CheckValue(Tcl_Obj* obj, int depth, int& budget, Tcl_WideInt& bytes);

// why a list or dict value is refused: nesting deeper than the limit
// (values without text build their text recursively), or more elements,
// counted through every level, than the budget (so the check itself stays
// cheap)
const char*
CheckContainer(Tcl_Obj* obj, int depth, int& budget, Tcl_WideInt& bytes)
{
    if (depth >= RemoteMaxListDepth)
    {
        return "list nested too deep for the remote link";
    }
    if (IsOfType(obj, DictType))
    {
        Tcl_DictSearch search;
        Tcl_Obj* key = 0;
        Tcl_Obj* value = 0;
        int done = 1;
        if (TCL_OK != Tcl_DictObjFirst(0, obj, &search, &key, &value, &done))
        {
            return 0;
        }
        const char* why = 0;
        for (; !done && !why; Tcl_DictObjNext(&search, &key, &value, &done))
        {
            budget -= 2;
            why = (budget < 0) ? "list too large for the remote link" : CheckValue(value, depth + 1, budget, bytes);
            why = why ? why : CheckValue(key, depth + 1, budget, bytes);
        }
        Tcl_DictObjDone(&search);
        return why;
    }
    int n = 0;
    Tcl_Obj** elements = 0;
    if (TCL_OK != Tcl_ListObjGetElements(0, obj, &n, &elements))
    {
        return 0;
    }
    budget -= n;
    if (budget < 0)
    {
        return "list too large for the remote link";
    }
    for (int i = 0; i < n; i++)
    {
        if (const char* why = CheckValue(elements[i], depth + 1, budget, bytes))
        {
            return why;
        }
    }
    return 0;
}

// why a text is refused: too long, or a number too long to read
const char*
CheckText(Tcl_Obj* obj, Tcl_WideInt& bytes)
{
    bytes += obj->length;
    if (obj->length > RemoteMaxWordBytes)
    {
        return "value too large for the remote link";
    }
    if (obj->length <= RemoteMaxDigitRun)
    {
        return 0;
    }
    DigitRun digits;
    digits.Feed(obj->bytes, obj->length);
    return (digits.longest > RemoteMaxDigitRun) ? "number too long for the remote link" : 0;
}

const char*
CheckValue(Tcl_Obj* obj, int depth, int& budget, Tcl_WideInt& bytes)
{
    if (IsOfType(obj, ListType) || IsOfType(obj, DictType))
    {
        return CheckContainer(obj, depth, budget, bytes);
    }
    if (obj->bytes)
    {
        // The words' own texts are checked by the caller. An element's text
        // came from a word or a result checked when it was made, or is part
        // of one: its size is counted, its digits are not read again.
        if (depth > 0)
        {
            bytes += obj->length;
            if (obj->length > RemoteMaxWordBytes)
            {
                return "value too large for the remote link";
            }
        }
        return 0;
    }
    if (obj->typePtr && obj->typePtr->updateStringProc && !IsOfType(obj, BignumType) && !IsOfType(obj, IntType) &&
        !IsOfType(obj, WideIntType) && !IsOfType(obj, DoubleType) && !IsOfType(obj, BooleanType))
    {
        // a text held in another form (characters, bytes): its text is
        // what the size is known by
        Tcl_GetString(obj);
        bytes += obj->length;
        return (obj->length > RemoteMaxWordBytes) ? "value too large for the remote link" : 0;
    }
    if (IsOfType(obj, BignumType))
    {
        mp_int big;
        if (TCL_OK == Tcl_GetBignumFromObj(0, obj, &big))
        {
            int bits = mp_count_bits(&big);
            mp_clear(&big);
            if (bits > RemoteMaxBignumBits)
            {
                return "number too large for the remote link";
            }
        }
    }
    return 0;
}

// why a word (or a command's result) is refused, or null; adds its size to
// the command's bytes
const char*
CheckRemoteWord(Tcl_Obj* obj, Tcl_WideInt& bytes)
{
    if (obj->bytes)
    {
        if (const char* why = CheckText(obj, bytes))
        {
            return why;
        }
    }
    int budget = RemoteMaxListElements;
    return CheckValue(obj, 0, budget, bytes);
}

// the length of a word's text, made if it has none
Tcl_WideInt
TextLength(Tcl_Obj* obj)
{
    int len = 0;
    Tcl_GetStringFromObj(obj, &len);
    return len;
}

// work of matching a glob pattern against a subject of n characters
double
MatchWork(Tcl_Obj* pattern, double n)
{
    int m = 0;
    const char* p = Tcl_GetStringFromObj(pattern, &m);
    // a star that ends the pattern matches at once
    int stars = CountStars(p);
    if ((m > 0) && ('*' == p[m - 1]))
    {
        stars--;
    }
    return (stars > 0) ? std::pow(n > 1.0 ? n : 1.0, stars) * m : n + m;
}

// a peer's regular expression: none that refers back to its groups, and a
// small one once its bounded repetitions are multiplied out
const char*
CheckRegexp(Tcl_Obj* pattern)
{
    int len = 0;
    const char* p = Tcl_GetStringFromObj(pattern, &len);
    if (len > RemoteMaxRegexpBytes)
    {
        return "a regular expression longer than the remote link takes";
    }
    // the size of each open group and of the last atom
    std::vector<double> groups(1, 0.0);
    std::vector<double> lastOfGroup(1, 0.0);
    double last = 0.0;
    for (int i = 0; i < len; i++)
    {
        const char ch = p[i];
        if ('\\' == ch)
        {
            if ((i + 1 < len) && (p[i + 1] >= '1') && (p[i + 1] <= '9'))
            {
                return "a regular expression with back references is not available over the remote link";
            }
            i++;
            last = 1.0;
            groups.back() += last;
        }
        else if ('[' == ch)
        {
            // a bracket expression is one atom; "]" right after "[" or "[^" belongs to it
            int j = i + 1;
            if ((j < len) && ('^' == p[j])) j++;
            if ((j < len) && (']' == p[j])) j++;
            while ((j < len) && (']' != p[j]))
            {
                // [:class:], [.x.] and [=x=] hold a "]" of their own
                if (('[' == p[j]) && (j + 1 < len) && ((':' == p[j + 1]) || ('.' == p[j + 1]) || ('=' == p[j + 1])))
                {
                    const char close = p[j + 1];
                    j += 2;
                    while ((j + 1 < len) && !((close == p[j]) && (']' == p[j + 1]))) j++;
                    j += 2;
                    continue;
                }
                j++;
            }
            i = j;
            last = 1.0;
            groups.back() += last;
        }
        else if ('(' == ch)
        {
            groups.push_back(0.0);
        }
        else if (')' == ch)
        {
            if (groups.size() > 1)
            {
                last = groups.back() > 1.0 ? groups.back() : 1.0;
                groups.pop_back();
                groups.back() += last;
            }
        }
        else if ('{' == ch)
        {
            // {m}, {m,} or {m,n}: the last atom m or n times
            double bound = 0.0;
            int j = i + 1;
            bool digits = false;
            while ((j < len) && (((p[j] >= '0') && (p[j] <= '9')) || (',' == p[j])))
            {
                if (',' != p[j])
                {
                    double v = 0.0;
                    while ((j < len) && (p[j] >= '0') && (p[j] <= '9')) v = v * 10.0 + (p[j++] - '0');
                    bound = v > bound ? v : bound;
                    digits = true;
                    continue;
                }
                j++;
            }
            if (digits && (j < len) && ('}' == p[j]))
            {
                // {m,} is as many as wanted: counted as one more
                const bool open = (',' == p[j - 1]);
                const double times = (open ? bound + 1.0 : bound);
                groups.back() += last * (times - 1.0);
                last *= times;
                i = j;
            }
            else
            {
                last = 1.0;
                groups.back() += last;
            }
        }
        else if (('|' == ch) || ('*' == ch) || ('+' == ch) || ('?' == ch) || ('^' == ch) || ('$' == ch))
        {
        }
        else
        {
            last = 1.0;
            groups.back() += last;
        }
        for (double g : groups)
        {
            if (g > RemoteMaxRegexpWeight)
            {
                return "a regular expression larger than the remote link takes";
            }
        }
        if (last > RemoteMaxRegexpWeight)
        {
            return "a regular expression larger than the remote link takes";
        }
    }
    return 0;
}

// the words that are expressions
bool
IsExpressionWord(const RemoteCommands& rc, Tcl_Command cmd, int objc, Tcl_Obj* const objv[], int i)
{
    if (cmd == rc.expr)
    {
        return true;
    }
    if (cmd == rc.whileCmd)
    {
        return 1 == i;
    }
    if (cmd == rc.forCmd)
    {
        return 2 == i;
    }
    if (cmd == rc.ifCmd)
    {
        return (1 == i) || ((i > 1) && (0 == strcmp(Tcl_GetString(objv[i - 1]), "elseif")));
    }
    return false;
}

const char*
CheckExpression(Tcl_Obj* word)
{
    const char* s = Tcl_GetString(word);
    for (const char* op : ExpressionOperators)
    {
        if (strstr(s, op))
        {
            return op;
        }
    }
    return 0;
}

int
CountProducts(const char* s)
{
    int n = 0;
    for (const char* p = s; *p; p++)
    {
        n += ('*' == *p) ? 1 : 0;
    }
    return n;
}

// the first word after the options of a command whose options start with
// "-" and end with "--"; the options taking a value are named
int
FirstAfterOptions(int objc, Tcl_Obj* const objv[], int from, std::initializer_list<const char*> withValue)
{
    int i = from;
    while (i < objc)
    {
        const char* w = Tcl_GetString(objv[i]);
        if ('-' != w[0])
        {
            break;
        }
        if (0 == strcmp(w, "--"))
        {
            return i + 1;
        }
        bool takesValue = false;
        for (const char* v : withValue)
        {
            takesValue = takesValue || (0 == strcmp(w, v));
        }
        i += takesValue ? 2 : 1;
    }
    return i;
}

bool
HasOption(int objc, Tcl_Obj* const objv[], int from, int to, const char* option)
{
    for (int i = from; (i < to) && (i < objc); i++)
    {
        if (0 == strcmp(Tcl_GetString(objv[i]), option))
        {
            return true;
        }
    }
    return false;
}

// why a command whose work grows faster than its input is refused
const char*
CheckWork(const RemoteCommands& rc, Tcl_Interp* interp, Tcl_Command cmd, int objc, Tcl_Obj* const objv[])
{
    static const char* const tooMuch = "a match that takes more work than the remote link allows";
    if ((cmd == rc.match) && (objc >= 3))
    {
        if (MatchWork(objv[objc - 2], (double)TextLength(objv[objc - 1])) > RemoteMaxMatchWork)
        {
            return tooMuch;
        }
    }
    else if ((cmd == rc.trim) || (cmd == rc.trimLeft) || (cmd == rc.trimRight) || (cmd == rc.split) ||
             (cmd == rc.first) || (cmd == rc.last))
    {
        // every character of the subject against every one of the set (or needle)
        if ((objc >= 3) && ((double)TextLength(objv[1]) * (double)TextLength(objv[2]) > RemoteMaxMatchWork * 20.0))
        {
            return tooMuch;
        }
    }
    else if ((cmd == rc.lsearch) && (objc >= 3))
    {
        const bool regexp = HasOption(objc, objv, 1, objc - 2, "-regexp");
        const bool glob = !regexp && !HasOption(objc, objv, 1, objc - 2, "-exact") &&
                          !HasOption(objc, objv, 1, objc - 2, "-sorted");
        if (regexp)
        {
            return CheckRegexp(objv[objc - 1]);
        }
        int n = 0;
        Tcl_Obj** elements = 0;
        if (glob && (TCL_OK == Tcl_ListObjGetElements(0, objv[objc - 2], &n, &elements)))
        {
            double work = 0.0;
            for (int i = 0; i < n; i++)
            {
                work += MatchWork(objv[objc - 1], (double)TextLength(elements[i]));
            }
            if (work > RemoteMaxMatchWork)
            {
                return tooMuch;
            }
        }
    }
    else if ((cmd == rc.switchCmd) && (objc >= 3))
    {
        const int at = FirstAfterOptions(objc, objv, 1, { "-matchvar", "-indexvar" });
        const bool regexp = HasOption(objc, objv, 1, at, "-regexp");
        const bool glob = HasOption(objc, objv, 1, at, "-glob");
        if ((regexp || glob) && (at + 1 < objc))
        {
            const double n = (double)TextLength(objv[at]);
            // the patterns: one list word of pairs, or pairs of words
            int count = objc - at - 1;
            Tcl_Obj* const* words = objv + at + 1;
            Tcl_Obj** listed = 0;
            if (1 == count)
            {
                if (TCL_OK != Tcl_ListObjGetElements(0, objv[at + 1], &count, &listed))
                {
                    return 0;
                }
                words = listed;
            }
            double work = 0.0;
            for (int i = 0; i < count; i += 2)
            {
                if (regexp)
                {
                    if (const char* why = CheckRegexp(words[i]))
                    {
                        return why;
                    }
                }
                else
                {
                    work += MatchWork(words[i], n);
                }
            }
            if (work > RemoteMaxMatchWork)
            {
                return tooMuch;
            }
        }
    }
    else if (cmd == rc.regexp)
    {
        const int at = FirstAfterOptions(objc, objv, 1, { "-start" });
        if (at < objc)
        {
            if (const char* why = CheckRegexp(objv[at]))
            {
                return why;
            }
        }
        if (HasOption(objc, objv, 1, at, "-all") && (at + 1 < objc) && (TextLength(objv[at + 1]) > RemoteMaxAllSubjectBytes))
        {
            return "a subject too long for every match over the remote link";
        }
    }
    else if ((cmd == rc.join) && (objc >= 2))
    {
        int n = 0;
        Tcl_Obj** elements = 0;
        if (TCL_OK == Tcl_ListObjGetElements(0, objv[1], &n, &elements))
        {
            Tcl_WideInt total = (objc >= 3 && n > 1) ? (Tcl_WideInt)(n - 1) * TextLength(objv[2]) : (Tcl_WideInt)n;
            for (int i = 0; (i < n) && (total <= RemoteMaxWordBytes); i++)
            {
                total += TextLength(elements[i]);
            }
            if (total > RemoteMaxWordBytes)
            {
                return "value too large for the remote link";
            }
        }
    }
    else if (((cmd == rc.append) || (cmd == rc.lappend)) && (objc >= 3))
    {
        // what the variable will hold: its text and the words, checked as one
        Tcl_Obj* now = Tcl_ObjGetVar2(interp, objv[1], 0, 0);
        DigitRun digits;
        Tcl_WideInt total = 0;
        if (now)
        {
            int len = 0;
            const char* s = (cmd == rc.append) ? Tcl_GetStringFromObj(now, &len) : 0;
            if (s)
            {
                digits.Feed(s, len);
            }
            int n = 0;
            if ((cmd == rc.lappend) && (TCL_OK == Tcl_ListObjLength(0, now, &n)) && (n + objc - 2 > RemoteMaxListElements))
            {
                return "list too large for the remote link";
            }
            total += len;
        }
        for (int i = 2; (cmd == rc.append) && (i < objc); i++)
        {
            int len = 0;
            const char* s = Tcl_GetStringFromObj(objv[i], &len);
            digits.Feed(s, len);
            total += len;
        }
        if (total > RemoteMaxWordBytes)
        {
            return "value too large for the remote link";
        }
        if (digits.longest > RemoteMaxDigitRun)
        {
            return "number too long for the remote link";
        }
    }
    else if ((cmd == rc.dictAppend) || (cmd == rc.dictLappend))
    {
        // the element grows by what is appended: a whole word's worth at most
        Tcl_Obj* now = (objc >= 2) ? Tcl_ObjGetVar2(interp, objv[1], 0, 0) : 0;
        if (now && (TextLength(now) > RemoteMaxWordBytes))
        {
            return "value too large for the remote link";
        }
    }
    else if ((cmd == rc.namespaceEval) && (objc >= 2))
    {
        int depth = 0;
        for (const char* p = Tcl_GetString(objv[1]); (p = strstr(p, "::")); p += 2)
        {
            depth++;
        }
        if (depth > RemoteMaxNamespaceDepth)
        {
            return "a namespace too deep for the remote link";
        }
    }
    return 0;
}

// what a command that stores into a variable makes the interpreter keep:
// a value set counts by what it adds to the variable's, the others by
// their words (shared values count once for each time they are stored)
int64_t
StoredBytes(const RemoteCommands& rc, Tcl_Interp* interp, Tcl_Command cmd, int objc, Tcl_Obj* const objv[])
{
    if ((cmd == rc.set) && (3 == objc))
    {
        Tcl_Obj* now = Tcl_ObjGetVar2(interp, objv[1], 0, 0);
        const int64_t grows = TextLength(objv[2]) - (now ? TextLength(now) : -TextLength(objv[1]) - 64);
        return (grows > 0) ? grows : 0;
    }
    // procedures, namespaces, variables and traces keep their words
    const bool keepsAll = (cmd == rc.proc) || (cmd == rc.variable) || (cmd == rc.traceCmd) || (cmd == rc.namespaceEval);
    if (keepsAll || (cmd == rc.append) || (cmd == rc.lappend) || (cmd == rc.lset) || (cmd == rc.arraySet) ||
        (cmd == rc.dictSet) || (cmd == rc.dictAppend) || (cmd == rc.dictLappend))
    {
        int64_t bytes = 0;
        for (int i = keepsAll ? 1 : 2; i < objc; i++)
        {
            bytes += TextLength(objv[i]) + 16;
        }
        return bytes;
    }
    return 0;
}

// A refusal in an object script of a data file: no remote link is
// involved, so the reason speaks of the data file and names the command;
// a value beyond its bound says the bound.
int
Refuse(const RemoteCommands& rc, Tcl_Interp* interp, const char* why, Tcl_Obj* command, const char* part = "a word")
{
    if (!rc.chargesLoad)
    {
        return SetError(interp, why);
    }
    std::string text(why);
    const std::string link = "the remote link";
    for (size_t at; std::string::npos != (at = text.find("over " + link));)
    {
        text.replace(at, link.size() + 5, "in a data file");
    }
    for (size_t at; std::string::npos != (at = text.find(link));)
    {
        text.replace(at, link.size(), "a data file");
    }
    const char* name = command ? Tcl_GetString(command) : "?";
    const std::string quoted(Core::QuotedText(name).Get());
    if (0 == strcmp(why, "value too large for the remote link"))
    {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("%s of '%s' too large for a data file: it holds more than %lld bytes",
                                               part, quoted.c_str(), (long long)RemoteMaxWordBytes));
        return TCL_ERROR;
    }
    if (0 == strcmp(why, "values too large for the remote link"))
    {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("the words of '%s' too large for a data file: they hold more than %lld "
                                               "bytes", quoted.c_str(), (long long)RemoteMaxCommandBytes));
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("%s (%s of '%s')", text.c_str(), part, quoted.c_str()));
    return TCL_ERROR;
}

// after each command: the value it made is within the bounds as well
int
CheckRemoteResult(ClientData data[], Tcl_Interp* interp, int result)
{
    Tcl_Obj* command = (Tcl_Obj*)data[1];
    if ((TCL_OK == result) || (TCL_RETURN == result))
    {
        Tcl_WideInt bytes = 0;
        if (const char* why = CheckRemoteWord(Tcl_GetObjResult(interp), bytes))
        {
            result = Refuse(*(const RemoteCommands*)data[0], interp, why, command, "the result");
        }
    }
    Tcl_DecrRefCount(command);
    return result;
}

int
RemoteTrace(ClientData data, Tcl_Interp* interp, int, const char*, Tcl_Command cmd, int objc, Tcl_Obj* const objv[])
{
    const RemoteCommands& rc = *(const RemoteCommands*)data;
    if (objc > RemoteMaxWords)
    {
        return Refuse(rc, interp, "too many words for the remote link", objv[0]);
    }
    Tcl_WideInt bytes = 0;
    for (int i = 0; i < objc; i++)
    {
        if (const char* why = CheckRemoteWord(objv[i], bytes))
        {
            return Refuse(rc, interp, why, objv[0]);
        }
    }
    if (bytes > RemoteMaxCommandBytes)
    {
        return Refuse(rc, interp, "values too large for the remote link", objv[0]);
    }
    for (int i = 1; i < objc; i++)
    {
        if (IsExpressionWord(rc, cmd, objc, objv, i))
        {
            if (const char* op = CheckExpression(objv[i]))
            {
                const std::string why = std::string("the operator ") + op + " is not available over the remote link";
                return Refuse(rc, interp, why.c_str(), objv[0]);
            }
            if (CountProducts(Tcl_GetString(objv[i])) > RemoteMaxProducts)
            {
                return Refuse(rc, interp, "an expression of more products than the remote link takes", objv[0]);
            }
        }
    }
    if (rc.IsPatternCommand(cmd))
    {
        for (int i = 1; i < objc; i++)
        {
            if (CountStars(Tcl_GetString(objv[i])) > RemoteMaxPatternStars)
            {
                return Refuse(rc, interp, "a pattern of more stars than the remote link takes", objv[0]);
            }
        }
    }
    if (const char* why = CheckWork(rc, interp, cmd, objc, objv))
    {
        return Refuse(rc, interp, why, objv[0], "the value");
    }
    if (rc.chargesLoad && !Kernel()->GetPersistServer()->Charge(StoredBytes(rc, interp, cmd, objc, objv)))
    {
        return StopForMemory(interp);
    }
    // the command's name, for a data file's refusal of its result
    Tcl_IncrRefCount(objv[0]);
    Tcl_NRAddCallback(interp, CheckRemoteResult, (ClientData)&rc, objv[0], 0, 0);
    return TCL_OK;
}

//------------------------------------------------------------------------------
// Tcl's own treatment of a "return" at the top of a sourced file.
int
UpdateReturnCode(Tcl_Interp* interp, int code)
{
    if (TCL_RETURN != code)
    {
        return code;
    }
    Tcl_Obj* opts = Tcl_GetReturnOptions(interp, code);
    Tcl_IncrRefCount(opts);
    Tcl_Obj* key = Tcl_NewStringObj("-level", -1);
    Tcl_IncrRefCount(key);
    Tcl_Obj* levelObj = 0;
    int level = 1;
    if ((TCL_OK == Tcl_DictObjGet(0, opts, key, &levelObj)) && levelObj)
    {
        Tcl_GetIntFromObj(0, levelObj, &level);
    }
    Tcl_Obj* newOpts = Tcl_DuplicateObj(opts);
    Tcl_IncrRefCount(newOpts);
    Tcl_DictObjPut(0, newOpts, key, Tcl_NewIntObj(level > 0 ? level - 1 : 0));
    code = Tcl_SetReturnOptions(interp, newOpts);
    Tcl_DecrRefCount(newOpts);
    Tcl_DecrRefCount(key);
    Tcl_DecrRefCount(opts);
    return code;
}

// sets the name "info script" reports; returns the one before, with a reference
Tcl_Obj*
SwapScriptName(Tcl_Interp* interp, Tcl_Obj* name)
{
    Tcl_Obj* objv[3] = { Tcl_NewStringObj("::info", -1), Tcl_NewStringObj("script", -1), name };
    for (int i = 0; i < 3; i++)
    {
        Tcl_IncrRefCount(objv[i]);
    }
    Tcl_InterpState state = Tcl_SaveInterpState(interp, TCL_OK);
    Tcl_Obj* old = 0;
    if (TCL_OK == Tcl_EvalObjv(interp, 2, objv, TCL_EVAL_GLOBAL))
    {
        old = Tcl_GetObjResult(interp);
        Tcl_IncrRefCount(old);
    }
    Tcl_EvalObjv(interp, 3, objv, TCL_EVAL_GLOBAL);
    Tcl_RestoreInterpState(interp, state);
    for (int i = 0; i < 3; i++)
    {
        Tcl_DecrRefCount(objv[i]);
    }
    return old;
}
} // namespace

//------------------------------------------------------------------------------
zTclServer::zTclServer() :
    interp(0),
    objectInterp(0),
    indentLevel(0)
{
    static bool tclReady = false;
    if (!tclReady)
    {
        Tcl_FindExecutable(0);
        tclReady = true;
    }
    this->interp = Tcl_CreateInterp();
    z_assert(this->interp);
    // the Tcl library is optional: without it the core commands remain
    if (TCL_OK != Tcl_Init(this->interp))
    {
        Tcl_ResetResult(this->interp);
    }
    Tcl_CreateObjCommand(this->interp, "puts", tclcmd_Puts, this, 0);
    Tcl_CreateObjCommand(this->interp, "unknown", tclcmd_Unknown, this, 0);
    Tcl_CreateObjCommand(this->interp, "new", tclcmd_New, this, 0);
    Tcl_CreateObjCommand(this->interp, "delete", tclcmd_Delete, this, 0);
    Tcl_CreateObjCommand(this->interp, "sel", tclcmd_Sel, this, 0);
    Tcl_CreateObjCommand(this->interp, "psel", tclcmd_Psel, this, 0);
    Tcl_CreateObjCommand(this->interp, "get", tclcmd_Get, this, 0);
    Tcl_CreateObjCommand(this->interp, "exit", tclcmd_Exit, this, 0);
    Tcl_CreateObjCommand(this->interp, "dir", tclcmd_Dir, this, 0);
    Tcl_CreateObjCommand(this->interp, "exists", tclcmd_Exists, this, 0);
    Tcl_CreateObjCommand(this->interp, "source", tclcmd_Source, this, 0);
}

//------------------------------------------------------------------------------
const char*
zTclServer::CheckRemoteValue(Tcl_Obj* value)
{
    Tcl_WideInt bytes = 0;
    return CheckRemoteWord(value, bytes);
}

//------------------------------------------------------------------------------
/**
    Gives a (safe) interpreter the object commands for remote peers: they
    run in that interpreter; the bridge refuses host-access commands, new
    refuses servers and delete the system objects.
*/
void
zTclServer::AddRemoteCommands(Tcl_Interp* child)
{
    z_assert(child);
    Tcl_CreateObjCommand(child, "unknown", tclcmd_RemoteUnknown, this, 0);
    Tcl_CreateObjCommand(child, "new", tclcmd_RemoteNew, this, 0);
    Tcl_CreateObjCommand(child, "delete", tclcmd_RemoteDelete, this, 0);
    AddRemoteBounds(child);
}

void
zTclServer::AddRemoteBounds(Tcl_Interp* child, bool chargesLoad)
{
    z_assert(child);
    for (const char* name : RemoteHiddenCommands)
    {
        Tcl_DeleteCommand(child, name);
    }
    // bytecode written by hand would pass by the trace below
    if (Tcl_Namespace* ns = Tcl_FindNamespace(child, "::tcl::unsupported", 0, 0))
    {
        Tcl_DeleteNamespace(ns);
    }
    Tcl_SetRecursionLimit(child, RemoteRecursionLimit);
    // every command goes through the check (no inline compilation)
    RemoteCommands* commands = new RemoteCommands;
    commands->Find(child);
    commands->chargesLoad = chargesLoad;
    Tcl_CreateObjTrace(child, 0, 0, RemoteTrace, commands, DeleteRemoteCommands);
}

//------------------------------------------------------------------------------
/**
    The safe child object scripts run in: the object commands (aliases of
    the master's), the object bridge and new and delete held to the object
    being loaded, a source for files of the data tree, and no deferred
    scripts; no files, processes or loading; each command's words and work
    bounded as a remote peer's are.
*/
Tcl_Interp*
zTclServer::GetObjectScriptInterp()
{
    if (this->objectInterp)
    {
        return this->objectInterp;
    }
    Tcl_Interp* child = Tcl_CreateSlave(this->interp, "zobjectscript", 1);
    if (0 == child)
    {
        return 0;
    }
    // a single command stays short, as a remote peer's does: the time
    // limit is checked only between commands
    AddRemoteBounds(child, true);
    for (const char* cmd : { "sel", "psel", "dir", "exists", "puts" })
    {
        Tcl_CreateAlias(child, cmd, this->interp, cmd, 0, 0);
    }
    Tcl_CreateObjCommand(child, "new", tclcmd_ObjectScriptNew, this, 0);
    Tcl_CreateObjCommand(child, "delete", tclcmd_ObjectScriptDelete, this, 0);
    Tcl_CreateObjCommand(child, "unknown", tclcmd_ObjectScriptUnknown, this, 0);
    Tcl_CreateObjCommand(child, "source", tclcmd_ObjectScriptSource, this, 0);
    for (const char* cmd : ObjectScriptDeferrals)
    {
        Tcl_CreateObjCommand(child, cmd, tclcmd_ObjectScriptDeferral, this, 0);
    }
    this->objectInterp = child;
    return child;
}

//------------------------------------------------------------------------------
namespace
{
/// the clock of the object script running: Tcl checks the interpreter's
/// time limit between commands; the limit stands a slice ahead and, each
/// time it is reached, moves on a slice unless the script's time is up or
/// the program is asked to end, which stops the script
struct ObjectScriptClock
{
    Tcl_Time deadline;
    bool quit = false;
};
const long ObjectScriptSliceUs = 50000;

Tcl_Time
TimeAfter(const Tcl_Time& t, long us)
{
    Tcl_Time r;
    r.sec = t.sec + us / 1000000;
    r.usec = t.usec + us % 1000000;
    if (r.usec >= 1000000)
    {
        r.sec++;
        r.usec -= 1000000;
    }
    return r;
}

bool
Earlier(const Tcl_Time& a, const Tcl_Time& b)
{
    return (a.sec < b.sec) || ((a.sec == b.sec) && (a.usec < b.usec));
}

void
ObjectScriptLimitReached(ClientData data, Tcl_Interp* interp)
{
    ObjectScriptClock* clock = (ObjectScriptClock*)data;
    if (Platform::QuitRequested())
    {
        clock->quit = true;
        return;
    }
    Tcl_Time now;
    Tcl_GetTime(&now);
    if (!Earlier(now, clock->deadline))
    {
        return;
    }
    Tcl_Time next = TimeAfter(now, ObjectScriptSliceUs);
    Tcl_LimitSetTime(interp, Earlier(next, clock->deadline) ? &next : &clock->deadline);
}

/// what a load makes the program hold is measured every few commands,
/// whichever commands made it (one command's values are bounded, so a few
/// cannot take much); past the bound the limit stays where it is and the
/// script ends, as it does when a command's own count is past it
const int HeapCheckCommands = 32;

/// bytes Tcl's allocator holds free for reuse in its caches (of threaded
/// builds): freed values stay there and count as the heap in use, so a
/// load that takes them back makes the heap grow by less than it holds
int64_t
TclFreeBlockBytes()
{
    Tcl_DString info;
    Tcl_DStringInit(&info);
    Tcl_GetMemoryInfo(&info);
    int64_t bytes = 0;
    int nCaches = 0;
    const char** caches = 0;
    if (TCL_OK == Tcl_SplitList(0, Tcl_DStringValue(&info), &nCaches, &caches))
    {
        for (int i = 0; i < nCaches; i++)
        {
            int nBuckets = 0;
            const char** buckets = 0;
            if (TCL_OK == Tcl_SplitList(0, caches[i], &nBuckets, &buckets))
            {
                // the cache's name, then "size free ..." for each bucket
                for (int b = 1; b < nBuckets; b++)
                {
                    unsigned long size = 0;
                    long numFree = 0;
                    if ((2 == sscanf(buckets[b], "%lu %ld", &size, &numFree)) && (numFree > 0))
                    {
                        bytes += (int64_t)size * numFree;
                    }
                }
                Tcl_Free((char*)buckets);
            }
        }
        Tcl_Free((char*)caches);
    }
    Tcl_DStringFree(&info);
    return bytes;
}

/// Tcl's free bytes when the outermost load began
int64_t TclFreeAtLoadStart = 0;

bool
ChargeObjectScriptHeap()
{
    const int64_t reused = TclFreeAtLoadStart - TclFreeBlockBytes();
    return Kernel()->GetPersistServer()->ChargeHeap(reused);
}

void
ObjectScriptHeapCheck(ClientData, Tcl_Interp* interp)
{
    if (ChargeObjectScriptHeap())
    {
        Tcl_LimitSetCommands(interp, Tcl_LimitGetCommands(interp) + HeapCheckCommands);
    }
}

void
WatchObjectScriptHeap(Tcl_Interp* interp)
{
    TclFreeAtLoadStart = TclFreeBlockBytes();
    Tcl_EvalEx(interp, "info cmdcount", -1, 0);
    int count = 0;
    Tcl_GetIntFromObj(0, Tcl_GetObjResult(interp), &count);
    Tcl_ResetResult(interp);
    Tcl_LimitAddHandler(interp, TCL_LIMIT_COMMANDS, ObjectScriptHeapCheck, 0, 0);
    Tcl_LimitSetCommands(interp, count + HeapCheckCommands);
    Tcl_LimitSetGranularity(interp, TCL_LIMIT_COMMANDS, 1);
    Tcl_LimitTypeSet(interp, TCL_LIMIT_COMMANDS);
}
} // namespace

//------------------------------------------------------------------------------
bool
zTclServer::RunObjectScript(const char* filename, zString& result)
{
    z_assert(filename);
    result.Clear();
    Tcl_Interp* child = this->GetObjectScriptInterp();
    if (0 == child)
    {
        this->ReportError("*** could not make the interpreter for object script %s.\n", Core::QuotedText(filename).Get());
        return false;
    }
    Tcl_Preserve(child);
    // a load inside a load runs on the outer script's clock
    const bool timed = !Tcl_LimitTypeEnabled(child, TCL_LIMIT_TIME);
    const int limitMs = Kernel()->GetPersistServer()->GetScriptTimeLimit();
    ObjectScriptClock clock;
    if (timed)
    {
        Tcl_Time now;
        Tcl_GetTime(&now);
        clock.deadline = TimeAfter(now, (long)limitMs * 1000L);
        Tcl_Time first = TimeAfter(now, ObjectScriptSliceUs);
        Tcl_LimitSetTime(child, Earlier(first, clock.deadline) ? &first : &clock.deadline);
        Tcl_LimitAddHandler(child, TCL_LIMIT_TIME, ObjectScriptLimitReached, &clock, 0);
        Tcl_LimitTypeSet(child, TCL_LIMIT_TIME);
        WatchObjectScriptHeap(child);
    }
    int code = EvalFile(child, filename);
    const bool stopped = timed && Tcl_LimitExceeded(child);
    if (timed)
    {
        Tcl_LimitRemoveHandler(child, TCL_LIMIT_TIME, ObjectScriptLimitReached, &clock);
        Tcl_LimitTypeReset(child, TCL_LIMIT_TIME);
        Tcl_LimitRemoveHandler(child, TCL_LIMIT_COMMANDS, ObjectScriptHeapCheck, 0);
        Tcl_LimitTypeReset(child, TCL_LIMIT_COMMANDS);
        // what the last commands made
        ChargeObjectScriptHeap();
    }
    result = Tcl_GetString(Tcl_GetObjResult(child));
    int line = Tcl_GetErrorLine(child);
    Tcl_ResetResult(child);
    Tcl_Release(child);
    if (timed)
    {
        // what the file left in its interpreter (variables, procedures,
        // commands it renamed) goes with it; the next file starts afresh
        Tcl_DeleteInterp(child);
        this->objectInterp = 0;
    }
    if (Kernel()->GetPersistServer()->IsOverLoadMemoryLimit())
    {
        // the persist server reports it once for the outermost load
        result.Clear();
        return false;
    }
    // the closing line of the outermost load comes out past its message quota
    std::optional<Core::MessageQuotaExempt> closing;
    if (timed)
    {
        closing.emplace();
    }
    if (stopped)
    {
        // the time is up whatever the script made of the error; the load
        // goes on with the object as far as the script built it
        if (clock.quit)
        {
            z_printf("*** %s: stopped: the program is asked to end\n", Core::QuotedText(filename).Get());
        }
        else
        {
            z_printf("*** %s: stopped: its script ran longer than %d ms\n", Core::QuotedText(filename).Get(), limitMs);
        }
        result.Clear();
        return true;
    }
    if (TCL_ERROR == code)
    {
        this->ReportError("*** Tcl error '%s' in file %s line %d.\n", Core::QuotedText(result.Get()).Get(),
                          Core::QuotedText(filename).Get(), line);
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
zTclServer::~zTclServer()
{
    if (this->objectInterp)
    {
        Tcl_DeleteInterp(this->objectInterp);
        this->objectInterp = 0;
    }
    for (const char* name : CommandNames)
    {
        Tcl_DeleteCommand(this->interp, name);
    }
    Tcl_DeleteInterp(this->interp);
    this->interp = 0;
}

//------------------------------------------------------------------------------
bool
zTclServer::Run(const char* str, zString& result)
{
    z_assert(str);
    result.Clear();
    int code = Tcl_EvalEx(this->interp, str, -1, TCL_EVAL_DIRECT);
    result = Tcl_GetString(Tcl_GetObjResult(this->interp));
    if (TCL_ERROR == code)
    {
        this->ReportError("*** Tcl error '%s'\n", Core::QuotedText(result.Get()).Get());
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zTclServer::RunScript(const char* filename, zString& result)
{
    z_assert(filename);
    result.Clear();
    int code = EvalFile(this->interp, filename);
    result = Tcl_GetString(Tcl_GetObjResult(this->interp));
    if (TCL_ERROR == code)
    {
        this->ReportError("*** Tcl error '%s' in file %s line %d.\n", Core::QuotedText(result.Get()).Get(), Core::QuotedText(filename).Get(), Tcl_GetErrorLine(this->interp));
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
/**
    Reads the whole file through the kernel file server and evaluates it
    as Tcl's "source" would. A file that cannot be opened or read whole is
    a Tcl error.
*/
int
zTclServer::EvalFile(Tcl_Interp* interp, const char* fileName)
{
    z_assert(zKernelServer::HasInstance());
    z_assert(zFileServer2::HasInstance());
    std::string text;
    bool opened = false;
    if (!zFileServer2::Instance()->ReadWholeFile(fileName, IO::FileKinds::Script, text, &opened))
    {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf(opened ? "Tcl_Eval(): could not read tcl script '%s'\n"
                                                      : "Tcl_Eval(): could not open tcl script '%s'\n",
                                               fileName));
        return TCL_ERROR;
    }
    static_assert(IO::FileKinds::Script.maxBytes <= INT_MAX, "Tcl takes an int length");
    const int size = (int)text.size();
    const char* buf = text.c_str();

    Tcl_Obj* name = Tcl_NewStringObj(fileName, -1);
    Tcl_IncrRefCount(name);
    Tcl_Obj* oldName = SwapScriptName(interp, name);
    int code = Tcl_EvalEx(interp, buf, size, 0);
    std::string().swap(text);
    code = UpdateReturnCode(interp, code);
    if (TCL_ERROR == code)
    {
        char msg[256];
        snprintf(msg, sizeof(msg), "\n    (file \"%.150s\" line %d)", fileName, Tcl_GetErrorLine(interp));
        Tcl_AddErrorInfo(interp, msg);
    }
    if (oldName)
    {
        Tcl_Obj* prev = SwapScriptName(interp, oldName);
        if (prev)
        {
            Tcl_DecrRefCount(prev);
        }
        Tcl_DecrRefCount(oldName);
    }
    Tcl_DecrRefCount(name);
    return code;
}

//------------------------------------------------------------------------------
bool
zTclServer::GetInArgs(Tcl_Interp* interp, zCmd* cmd, int objc, Tcl_Obj* const objv[])
{
    if (objc != cmd->GetNumInArgs())
    {
        return false;
    }
    cmd->Rewind();
    for (int i = 0; i < objc; i++)
    {
        zArg* arg = cmd->In();
        switch (arg->GetType())
        {
            case zArg::Int:
            {
                int v;
                if (TCL_OK != Tcl_GetIntFromObj(0, objv[i], &v))
                {
                    return false;
                }
                arg->SetI(v);
                break;
            }
            case zArg::Float:
            {
                double v;
                // a value a float cannot hold is refused, not cut
                if ((TCL_OK != Tcl_GetDoubleFromObj(0, objv[i], &v)) || !std::isfinite(v) || (fabs(v) > FLT_MAX))
                {
                    return false;
                }
                arg->SetF((float)v);
                break;
            }
            case zArg::String:
            {
                const char* s = Tcl_GetString(objv[i]);
                arg->SetS(0 == strcmp(":null:", s) ? 0 : s);
                break;
            }
            case zArg::Bool:
            {
                int v;
                if (TCL_OK != Tcl_GetBooleanFromObj(0, objv[i], &v))
                {
                    return false;
                }
                arg->SetB(0 != v);
                break;
            }
            case zArg::Object:
            {
                const char* s = Tcl_GetString(objv[i]);
                zRoot* o = 0;
                if (0 != strcmp("null", s))
                {
                    o = zKernelServer::Instance()->Lookup(s);
                    if (0 == o)
                    {
                        z_printf("could not lookup '%s' as object!\n", Core::QuotedText(s).Get());
                        return false;
                    }
                }
                arg->SetO(o);
                break;
            }
            case zArg::List:
                z_printf("List values aren't acceptable in arguments.");
                return false;
            case zArg::Float4:
            case zArg::Matrix44:
                z_error("zTclServer::_getInArg(): unsupported data type!");
                return false;
            default:
                return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
Tcl_Obj*
zTclServer::NewListObj(const zArg* arg)
{
    Tcl_Obj* list = Tcl_NewListObj(0, 0);
    zArg* elements = 0;
    int num = arg->GetL(elements);
    for (int i = 0; i < num; i++)
    {
        zArg::Type t = elements[i].GetType();
        if (zArg::Void == t)
        {
            continue;
        }
        if ((zArg::Float4 == t) || (zArg::Matrix44 == t))
        {
            z_error("zTclServer _putOutListArg(): unsupported argument type!");
        }
        Tcl_ListObjAppendElement(0, list, NewArgObj(&elements[i]));
    }
    return list;
}

//------------------------------------------------------------------------------
Tcl_Obj*
zTclServer::NewArgObj(const zArg* arg)
{
    switch (arg->GetType())
    {
        case zArg::Int:
            return Tcl_NewIntObj(arg->GetI());
        case zArg::Float:
            return Tcl_NewDoubleObj(arg->GetF());
        case zArg::String:
            return Tcl_NewStringObj(arg->GetS() ? arg->GetS() : ":null:", -1);
        case zArg::Bool:
            return Tcl_NewStringObj(arg->GetB() ? "true" : "false", -1);
        case zArg::Object:
            if (arg->GetO())
            {
                zString n = arg->GetO()->GetFullName();
                return Tcl_NewStringObj(n.Get(), n.Length());
            }
            return Tcl_NewStringObj("null", -1);
        case zArg::List:
            return NewListObj(arg);
        case zArg::Float4:
        case zArg::Matrix44:
            z_error("zTclServer::_putOutArgs(): unsupported data type!");
            return 0;
        default:
            return Tcl_NewObj();
    }
}

//------------------------------------------------------------------------------
void
zTclServer::PutOutArgs(Tcl_Interp* interp, zCmd* cmd)
{
    Tcl_ResetResult(interp);
    cmd->Rewind();
    int num = cmd->GetNumOutArgs();
    if (1 == num)
    {
        zArg* arg = cmd->Out();
        if (zArg::Void != arg->GetType())
        {
            Tcl_SetObjResult(interp, NewArgObj(arg));
        }
        return;
    }
    Tcl_Obj* result = Tcl_NewListObj(0, 0);
    for (int i = 0; i < num; i++)
    {
        zArg* arg = cmd->Out();
        if (zArg::Void != arg->GetType())
        {
            Tcl_ListObjAppendElement(0, result, NewArgObj(arg));
        }
    }
    Tcl_SetObjResult(interp, result);
}

//------------------------------------------------------------------------------
//  The object-script writer.
//------------------------------------------------------------------------------
void
zTclServer::WriteIndent(zFile* file)
{
    for (int i = 0; i < this->indentLevel; i++)
    {
        file->PutS("\t");
    }
}

//------------------------------------------------------------------------------
zFile*
zTclServer::WriteBegin(const char* filename, zRoot* obj)
{
    z_assert(filename && obj);
    zFile* file = zFileServer2::Instance()->NewFileObject();
    if (!file->Open(filename, "w"))
    {
        z_printf("zTclServer::WriteBegin(): failed to open file '%s' for writing!\n", Core::QuotedText(filename).Get());
        file->Release();
        return 0;
    }
    this->indentLevel = 0;
    char buf[512];
    snprintf(buf, sizeof(buf), "# $parser:ztclserver$ $class:%s$\n", obj->GetClass()->GetName());
    file->PutS("# ---\n");
    file->PutS(buf);
    file->PutS("# ---\n");
    return file;
}

//------------------------------------------------------------------------------
bool
zTclServer::WriteBeginNewObject(zFile* file, zRoot* obj, zRoot* owner)
{
    z_assert(file && obj && owner);
    this->WriteIndent(file);
    zString line("new ");
    line.Append(obj->GetClass()->GetName());
    line.Append(" ");
    line.Append(obj->GetName());
    line.Append("\n");
    file->PutS(line);
    return this->WriteBeginSelObject(file, obj, owner);
}

//------------------------------------------------------------------------------
bool
zTclServer::WriteBeginSelObject(zFile* file, zRoot* obj, zRoot* owner)
{
    z_assert(file && obj && owner);
    this->indentLevel++;
    this->WriteIndent(file);
    zString line("sel ");
    line.Append(owner->GetRelPath(obj));
    line.Append("\n");
    file->PutS(line);
    return true;
}

//------------------------------------------------------------------------------
bool
zTclServer::WriteCmd(zFile* file, zCmd* cmd)
{
    z_assert(file && cmd);
    zString line(".");
    line.Append(cmd->GetProto()->GetName());
    cmd->Rewind();
    int num = cmd->GetNumInArgs();
    for (int i = 0; i < num; i++)
    {
        zArg* arg = cmd->In();
        line.Append(" ");
        char buf[64];
        switch (arg->GetType())
        {
            case zArg::Int:
                snprintf(buf, sizeof(buf), "%d", arg->GetI());
                line.Append(buf);
                break;
            case zArg::Float:
                snprintf(buf, sizeof(buf), "%.6f", arg->GetF());
                line.Append(buf);
                break;
            case zArg::String:
            {
                line.Append("\"");
                for (const char* s = arg->GetS() ? arg->GetS() : ""; *s; s++)
                {
                    if (strchr("\\\"$[]", *s))
                    {
                        line.Append("\\");
                    }
                    line.AppendRange(s, 1);
                }
                line.Append("\"");
                break;
            }
            case zArg::Bool:
                line.Append(arg->GetB() ? "true" : "false");
                break;
            case zArg::Object:
                line.Append(arg->GetO() ? arg->GetO()->GetFullName() : zString("null"));
                break;
            default:
                line.Append("???");
                break;
        }
    }
    line.Append("\n");
    this->WriteIndent(file);
    return file->PutS(line);
}

//------------------------------------------------------------------------------
bool
zTclServer::WriteEndObject(zFile* file, zRoot* obj, zRoot* owner)
{
    z_assert(file && obj && owner);
    this->indentLevel--;
    this->WriteIndent(file);
    zString line("sel ");
    line.Append(obj->GetRelPath(owner));
    line.Append("\n");
    return file->PutS(line);
}

//------------------------------------------------------------------------------
bool
zTclServer::WriteEnd(zFile* file)
{
    z_assert(file);
    file->PutS("# ---\n");
    file->PutS("# Eof\n");
    file->Close();
    file->Release();
    return 0 == this->indentLevel;
}

//------------------------------------------------------------------------------
zString
zTclServer::Prompt()
{
    zString p = zKernelServer::Instance()->GetCwd()->GetFullName();
    p.Append("> ");
    return p;
}

zImplementClass("ztclserver", zTclServer, "zscriptserver", nullptr)
