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
MiniDump::WriteMiniDump(int sig, const char* note)
{
    // Test runs, whose death tests end in fatal errors by the dozen, turn
    // the reports off.
    const char* off = getenv("HALVANE_NO_CRASHREPORT");
    if (off && off[0])
    {
        return false;
    }
    char path[1024];
    if (!BuildFilename(path, sizeof(path)))
    {
        return false;
    }
    return ::Platform::WriteCrashReport(path, sig, note);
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
    char exe[512];
    if (!::Platform::ExecutablePath(exe, sizeof(exe)))
    {
        if (bufSize > 0) buf[0] = 0;
        return false;
    }
    ::Platform::LocalTime t = ::Platform::GetLocalTime();
    return FormatFilename(exe, t.year, t.month, t.day, t.hour, t.minute, t.second, buf, bufSize);
}
} // namespace Core
