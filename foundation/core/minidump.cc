/*
 * Turns a fatal signal or error into a report file. Setup hooks ExceptionCallback to the signals;
 * it calls WriteMiniDump, which checks the environment, finds the executable and hands over to
 * WriteReport. Paths are built in fixed local buffers, and Util::String appears only in one
 * BuildFilename.
 */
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
    // Emptied first, so that each false return below leaves an empty path.
    if (pathOut && pathOutSize > 0)
    {
        pathOut[0] = 0;
    }
    // Test runs, whose death tests end in fatal errors by the dozen, turn
    // the reports off.
    const char* off = getenv("HALVANE_NO_CRASHREPORT");
    // An empty value counts as not set; any other text, even "0", turns reports off.
    if (off && off[0])
    {
        return false;
    }
    char exe[512];
    if (!::Platform::ExecutablePath(exe, sizeof(exe)))
    {
        return false;
    }
    return WriteReport(exe, sig, note, pathOut, pathOutSize);
}

/// a report that cannot be created is skipped without a word
bool
MiniDump::WriteReport(const char* exePath, int sig, const char* note, char* pathOut, size_t pathOutSize)
{
    if (pathOut && pathOutSize > 0)
    {
        pathOut[0] = 0;
    }
    char path[1024];
    if (!::Platform::CrashReportPath(exePath, ::Platform::GetLocalTime(), path, sizeof(path)) ||
        !::Platform::WriteCrashReport(path, sig, note))
    {
        return false;
    }
    ::Platform::WriteStderr("A crash report was written to '");
    ::Platform::WriteStderr(path);
    ::Platform::WriteStderr("'.\n");
    if (pathOut && pathOutSize > 0)
    {
        // A path too long for pathOut is cut short, and the result is still true.
        snprintf(pathOut, pathOutSize, "%s", path);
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
    // The clock is read on each call, so the name can differ from that of a report written
    // earlier.
    return ::Platform::ExecutablePath(exe, sizeof(exe)) &&
           ::Platform::CrashReportPath(exe, ::Platform::GetLocalTime(), buf, bufSize);
}
} // namespace Core
