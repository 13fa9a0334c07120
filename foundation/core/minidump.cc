#include "foundation/core/minidump.h"
#include "platform/system/crashreport.h"
#include "platform/system/sysinfo.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Core
{
void
MiniDump::Setup()
{
    ::Platform::InstallFatalSignalHandlers(ExceptionCallback);
}

void
MiniDump::ExceptionCallback(int sig)
{
    WriteMiniDump(sig, 0);
}

bool
MiniDump::WriteMiniDump(int sig, const char* note, char* pathOut, size_t pathOutSize)
{
    if (pathOut && pathOutSize > 0)
    {
        pathOut[0] = 0;
    }
    // Test runs, whose death tests end in fatal errors by the dozen, turn
    // the reports off.
    const char* off = getenv("HALVANE_NO_CRASHREPORT");
    if (off && off[0])
    {
        return false;
    }
    char exe[512];
    if (!::Platform::ExecutablePath(exe, sizeof(exe)))
    {
        return false;
    }
    char folder[512];
    if (!UserFolder(folder, sizeof(folder)))
    {
        folder[0] = 0;
    }
    return WriteReport(exe, folder, sig, note, pathOut, pathOutSize);
}

bool
MiniDump::WriteReport(const char* exePath, const char* fallbackFolder, int sig, const char* note,
                      char* pathOut, size_t pathOutSize)
{
    const ::Platform::LocalTime t = ::Platform::GetLocalTime();
    char path[1024];
    bool written = ::Platform::CrashReportPath(exePath, 0, t, path, sizeof(path)) &&
                   ::Platform::WriteCrashReport(path, sig, note);
    if (!written && fallbackFolder && fallbackFolder[0] &&
        ::Platform::CrashReportPath(exePath, fallbackFolder, t, path, sizeof(path)))
    {
        ::Platform::MakeFolders(fallbackFolder);
        written = ::Platform::WriteCrashReport(path, sig, note);
    }
    if (!written)
    {
        return false;
    }
    ::Platform::WriteStderr("A crash report was written to '");
    ::Platform::WriteStderr(path);
    ::Platform::WriteStderr("'.\n");
    if (pathOut && pathOutSize > 0)
    {
        snprintf(pathOut, pathOutSize, "%s", path);
    }
    return true;
}

/// getenv only: it runs in the signal handler, where the platform's user
/// data folder (strings, the password database) may not be asked
bool
MiniDump::UserFolder(char* buf, size_t bufSize)
{
    const char* data = getenv("XDG_DATA_HOME");
    int n = -1;
    if (data && data[0] == '/')
    {
        n = snprintf(buf, bufSize, "%s/Halvane", data);
    }
    else
    {
        const char* home = getenv("HOME");
        if (0 == home || 0 == home[0])
        {
            return false;
        }
        n = snprintf(buf, bufSize, "%s/.local/share/Halvane", home);
    }
    return n > 0 && (size_t)n < bufSize;
}

Util::String
MiniDump::BuildFilename()
{
    char buf[1024];
    if (!BuildFilename(buf, sizeof(buf)))
    {
        return Util::String();
    }
    return Util::String(buf);
}

bool
MiniDump::BuildFilename(char* buf, size_t bufSize)
{
    if (bufSize > 0) buf[0] = 0;
    char exe[512];
    return ::Platform::ExecutablePath(exe, sizeof(exe)) &&
           ::Platform::CrashReportPath(exe, 0, ::Platform::GetLocalTime(), buf, bufSize);
}
} // namespace Core
