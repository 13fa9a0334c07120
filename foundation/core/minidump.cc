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
    char state[512];
    if (!StateFolder(state, sizeof(state)))
    {
        state[0] = 0;
    }
    return WriteReport(exe, state, sig, note, pathOut, pathOutSize);
}

bool
MiniDump::WriteReport(const char* exePath, const char* fallbackFolder, int sig, const char* note,
                      char* pathOut, size_t pathOutSize)
{
    ::Platform::LocalTime t = ::Platform::GetLocalTime();
    char path[1024];
    if (!FormatFilename(exePath, t.year, t.month, t.day, t.hour, t.minute, t.second, path, sizeof(path)))
    {
        return false;
    }
    bool written = ::Platform::WriteCrashReport(path, sig, note);
    if (!written && fallbackFolder && fallbackFolder[0])
    {
        // the same file name in the state folder
        const char* sep = strrchr(path, '/');
        const char* name = sep ? sep + 1 : path;
        char fallback[1024];
        int n = snprintf(fallback, sizeof(fallback), "%s/%s", fallbackFolder, name);
        if (n > 0 && (size_t)n < sizeof(fallback))
        {
            ::Platform::MakeFolders(fallbackFolder);
            written = ::Platform::WriteCrashReport(fallback, sig, note);
            if (written)
            {
                memcpy(path, fallback, (size_t)n + 1);
            }
        }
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

bool
MiniDump::StateFolder(char* buf, size_t bufSize)
{
    const char* state = getenv("XDG_STATE_HOME");
    int n = -1;
    if (state && state[0] == '/')
    {
        n = snprintf(buf, bufSize, "%s/Halvane", state);
    }
    else
    {
        const char* home = getenv("HOME");
        if (0 == home || 0 == home[0])
        {
            return false;
        }
        n = snprintf(buf, bufSize, "%s/.local/state/Halvane", home);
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
