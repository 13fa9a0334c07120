//------------------------------------------------------------------------------
//  zapplauncher.cc
//------------------------------------------------------------------------------
#include "engine/tools/zapplauncher.h"
#include "engine/kernel/zfileserver2.h"
#include "platform/system/process.h"

namespace
{
// the path with its assigns expanded; unchanged without a file server
zString
Expand(const zString& path)
{
    // The server test comes first so that a launcher also works where no file server was created;
    // paths with assigns then stay unexpanded.
    if (path.IsEmpty() || !zFileServer2::HasInstance())
    {
        return path;
    }
    return zFileServer2::Instance()->ManglePath(path);
}

std::vector<std::string>
ArgVector(const Util::Array<zString>& args)
{
    // Each argument is copied into a string of its own and keeps its place, so blanks inside one
    // do not split it.
    std::vector<std::string> v;
    for (IndexT i = 0; i < args.Size(); i++)
    {
        v.push_back(args[i].Get());
    }
    return v;
}
} // namespace

//------------------------------------------------------------------------------
zAppLauncher::zAppLauncher() :
    noConsoleWindow(false),
    ownGroup(false),
    exitCode(-1),
    processId(0)
{
}

//------------------------------------------------------------------------------
bool
zAppLauncher::LaunchWait()
{
    // An empty executable is a caller's error here, whereas Launch reports it and returns false.
    z_assert(!this->exec.IsEmpty());
    Platform::SpawnOptions options;
    options.workDir = Expand(this->dir).Get();
    options.detachConsole = this->noConsoleWindow;
    return Platform::SpawnAndWait(Expand(this->exec).Get(), ArgVector(this->args), options, &this->exitCode);
}

//------------------------------------------------------------------------------
bool
zAppLauncher::Launch(int showCommand)
{
    // Cleared before any return, so that a failed start or an opened document does not show the
    // previous program's id or report.
    this->processId = 0;
    this->report = Platform::SpawnReport();
    // A shell target takes precedence: executable, arguments, folder and group setting are then
    // not used.
    if (!this->shellTarget.IsEmpty())
    {
        return Platform::OpenDocument(this->shellTarget.Get());
    }
    if (this->exec.IsEmpty())
    {
        this->report.error = "no program named";
        return false;
    }
    Platform::SpawnOptions options;
    if (!this->dir.IsEmpty())
    {
        options.workDir = Expand(this->dir).Get();
    }
    // Decided by the show command alone; the noConsoleWindow setting applies to LaunchWait.
    options.detachConsole = (0 == showCommand);
    options.ownGroup = this->ownGroup;
    return Platform::SpawnDetached(Expand(this->exec).Get(), ArgVector(this->args), options, &this->processId,
                                   &this->report);
}
