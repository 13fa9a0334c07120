#pragma once
//------------------------------------------------------------------------------
/**
    @class zTclServer

    The script server on an embedded Tcl interpreter. Adds the commands
    new, delete, sel, psel, dir, get, exit, puts and exists, and bridges
    every word of the form "path.command" (or ".command", or a bare command
    name for the current working object) to the script commands of engine
    objects. Every script file, those of Tcl's "source" included, is read
    through the kernel file server, so assigns and package archives work.

    Writes object scripts in Tcl form: a three-line header naming the
    parser and the class, one line per command, "new" and "sel" lines for
    nested objects, and a two-line trailer.
*/
#include "engine/script/zscriptserver.h"

struct Tcl_Interp;
struct Tcl_Obj;
class zArg;

class zTclServer : public zScriptServer
{
public:
    zTclServer();

    bool Run(const char* str, zString& result) override;
    bool RunScript(const char* filename, zString& result) override;
    bool RunObjectScript(const char* filename, zString& result) override;
    zFile* WriteBegin(const char* filename, zRoot* obj) override;
    bool WriteBeginNewObject(zFile* file, zRoot* obj, zRoot* owner) override;
    bool WriteBeginSelObject(zFile* file, zRoot* obj, zRoot* owner) override;
    bool WriteCmd(zFile* file, zCmd* cmd) override;
    bool WriteEndObject(zFile* file, zRoot* obj, zRoot* owner) override;
    bool WriteEnd(zFile* file) override;
    zString Prompt() override;

    Tcl_Interp* GetInterp() const { return this->interp; }

    /// evaluates a script file read through the kernel file server
    static int EvalFile(Tcl_Interp* interp, const char* fileName);
    /// fills the invocation's inputs from Tcl words; false on a mismatch
    static bool GetInArgs(Tcl_Interp* interp, zCmd* cmd, int objc, Tcl_Obj* const objv[]);
    /// adds unknown (the object bridge), new and delete, restricted for
    /// remote peers, to an interpreter, and bounds it (recursion, the
    /// size of every command's words and result, no commands that
    /// allocate without bound, and the work of commands that take long
    /// on a small text); aliases add the other commands
    void AddRemoteCommands(Tcl_Interp* child);
    /// the bounds alone, for an interpreter whose object commands run
    /// elsewhere; chargesLoad (a data file's object scripts) counts what
    /// its variables keep toward the running load (zPersistServer::Charge)
    /// and words its refusals for a data file
    static void AddRemoteBounds(Tcl_Interp* child, bool chargesLoad = false);
    /// why a value a remote peer made is refused (nested too deep, too
    /// many elements, too big a number), or null
    static const char* CheckRemoteValue(Tcl_Obj* value);
    /// sets the invocation's outputs as the interpreter result
    static void PutOutArgs(Tcl_Interp* interp, zCmd* cmd);

protected:
    virtual ~zTclServer();

private:
    void WriteIndent(zFile* file);
    /// the object scripts' interpreter, made anew for each outermost load
    Tcl_Interp* GetObjectScriptInterp();
    static Tcl_Obj* NewArgObj(const zArg* arg);
    static Tcl_Obj* NewListObj(const zArg* arg);

    Tcl_Interp* interp;
    Tcl_Interp* objectInterp;  // the restricted child object scripts run in
    int indentLevel;
};
