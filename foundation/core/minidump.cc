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
        return false;
    }
    return WriteReport(exe, folder, sig, note, pathOut, pathOutSize);
}

/// the report's path: its name after the executable, in the folder
bool
MiniDump::ReportPath(const char* exePath, const char* folder, char* buf, size_t bufSize)
{
    ::Platform::LocalTime t = ::Platform::GetLocalTime();
    char named[1024];
    if (!FormatFilename(exePath, t.year, t.month, t.day, t.hour, t.minute, t.second, named, sizeof(named)))
    {
        return false;
    }
    const char* sep = strrchr(named, '/');
    const int n = snprintf(buf, bufSize, "%s/%s", folder, sep ? sep + 1 : named);
    return n > 0 && (size_t)n < bufSize;
}

bool
MiniDump::WriteReport(const char* exePath, const char* folder, int sig, const char* note,
                      char* pathOut, size_t pathOutSize)
{
    if (0 == folder || 0 == folder[0])
    {
        return false;
    }
    char path[1024];
    if (!ReportPath(exePath, folder, path, sizeof(path)))
    {
        return false;
    }
    ::Platform::MakeFolders(folder);
    if (!::Platform::WriteCrashReport(path, sig, note))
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

bool
MiniDump::FormatFilename(const char* exePath, int year, int month, int day,
                         int hour, int minute, int second, char* buf, size_t bufSize)
{
    if (0 == bufSize)
    {
        return false;
    }
    buf[0] = 0;
    if (0 == exePath || 0 == exePath[0])
    {
        return false;
    }
    const char* sep = strrchr(exePath, '/');
    if (0 == sep) sep = strrchr(exePath, '\\');
    if (0 == sep) sep = strrchr(exePath, ':');
    const char* base = sep ? sep + 1 : exePath;
    size_t folderLen = (size_t)(base - exePath);
    const char* dot = strrchr(base, '.');
    size_t baseLen = dot ? (size_t)(dot - base) : strlen(base);

    char timeStr[64];
    snprintf(timeStr, sizeof(timeStr), "%04d-%02d-%02d_%02d-%02d-%02d", year, month, day, hour, minute, second);
    int n = snprintf(buf, bufSize, "%.*s%.*s_%s.dmp", (int)folderLen, exePath, (int)baseLen, base, timeStr);
    if (n < 0 || (size_t)n >= bufSize)
    {
        buf[0] = 0;
        return false;
    }
    return true;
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
    char folder[512];
    if (!::Platform::ExecutablePath(exe, sizeof(exe)) || !UserFolder(folder, sizeof(folder)))
    {
        return false;
    }
    if (!ReportPath(exe, folder, buf, bufSize))
    {
        if (bufSize > 0) buf[0] = 0;
        return false;
    }
    return true;
}
} // namespace Core
