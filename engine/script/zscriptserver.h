#pragma once
//------------------------------------------------------------------------------
/**
    @class zScriptServer

    The one interface of all scripting: run a text, run a file, write
    object scripts, report an exit request, give an input prompt. The base
    class does nothing; subclasses implement a language or a format.

    With fail on error set (the default) a script error ends the program;
    cleared, the error is printed and the call reports failure.
*/
#include "engine/kernel/zroot.h"

class zFile;

class zScriptServer : public zRoot
{
public:
    zScriptServer();

    virtual bool Run(const char* str, zString& result);
    virtual bool RunScript(const char* filename, zString& result);
    /// runs an object script read from data, without access to the host
    /// beyond the object tree; by default as RunScript
    virtual bool RunObjectScript(const char* filename, zString& result) { return this->RunScript(filename, result); }
    /// opens the file of an object script and writes its header
    virtual zFile* WriteBegin(const char* filename, zRoot* obj);
    virtual bool WriteBeginNewObject(zFile* file, zRoot* obj, zRoot* owner);
    virtual bool WriteBeginSelObject(zFile* file, zRoot* obj, zRoot* owner);
    virtual bool WriteCmd(zFile* file, zCmd* cmd);
    virtual bool WriteEndObject(zFile* file, zRoot* obj, zRoot* owner);
    /// writes the trailer, closes and releases the file
    virtual bool WriteEnd(zFile* file);
    /// false once after an exit request, else true
    virtual bool Trigger();
    virtual zString Prompt();

    void SetFailOnError(bool b) { this->failOnError = b; }
    bool GetFailOnError() const { return this->failOnError; }
    void SetQuitRequested(bool b) { this->quitRequested = b; }
    bool GetQuitRequested() const { return this->quitRequested; }

protected:
    virtual ~zScriptServer();
    /// a script error: fatal with fail on error, else printed
    void ReportError(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

    bool quitRequested;
    bool failOnError;
};
