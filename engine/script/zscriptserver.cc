//------------------------------------------------------------------------------
//  zscriptserver.cc
//------------------------------------------------------------------------------
#include "engine/script/zscriptserver.h"
#include "engine/kernel/zclasspackage.h"
#include <cstdarg>

//------------------------------------------------------------------------------
zScriptServer::zScriptServer() :
    quitRequested(false),
    failOnError(true)
{
}

//------------------------------------------------------------------------------
zScriptServer::~zScriptServer()
{
}

//------------------------------------------------------------------------------
void
zScriptServer::ReportError(const char* fmt, ...)
{
    zString msg;
    va_list args;
    va_start(args, fmt);
    // Formatted once here and then handed on as an argument to "%s", so a percent sign in a
    // script's own text is not read as a directive a second time.
    msg.FormatWithArgs(fmt, args);
    va_end(args);
    if (this->failOnError)
    {
        z_error("%s", msg.Get());
    }
    else
    {
        z_printf("%s", msg.Get());
    }
}

// These defaults report failure and leave result as the caller passed it. A subclass inherits them
// for what it does not override: zBinScriptServer has no Run, so Run on it returns false.
bool zScriptServer::Run(const char*, zString&) { return false; }
bool zScriptServer::RunScript(const char*, zString&) { return false; }
zFile* zScriptServer::WriteBegin(const char*, zRoot*) { return 0; }
bool zScriptServer::WriteBeginNewObject(zFile*, zRoot*, zRoot*) { return false; }
bool zScriptServer::WriteBeginSelObject(zFile*, zRoot*, zRoot*) { return false; }
bool zScriptServer::WriteCmd(zFile*, zCmd*) { return false; }
bool zScriptServer::WriteEndObject(zFile*, zRoot*, zRoot*) { return false; }
bool zScriptServer::WriteEnd(zFile*) { return false; }

//------------------------------------------------------------------------------
bool
zScriptServer::Trigger()
{
    // Read before the flag is cleared, or the request would be lost: after "exit" the first call
    // returns false, the next true.
    bool result = !this->quitRequested;
    this->quitRequested = false;
    return result;
}

//------------------------------------------------------------------------------
zString
zScriptServer::Prompt()
{
    return zString();
}

// zTclServer names "zscriptserver" as its parent class, so the two strings must match.
zImplementClass("zscriptserver", zScriptServer, "zroot", nullptr)
