#pragma once
//------------------------------------------------------------------------------
/**
    Text crash reports: the signal (if any), a note and a backtrace of the
    calling thread, written to a file. Stands in for a minidump.
*/
#include <cstddef>
#include "platform/system/sysinfo.h"

namespace Platform
{
/// the report's path for an executable and a local time, beside it and
/// named after it less its last extension ("/opt/app.exe" at 14:05:09 on
/// 30 March 2010: "/opt/app_2010-03-30_14-05-09.dmp"); false (buf empty)
/// when it does not fit; safe to call from a signal handler
bool CrashReportPath(const char* exePath, const LocalTime& t, char* buf, size_t bufSize);
/// called on the faulting thread from the fatal-signal handler
typedef void (*FatalSignalCallback)(int sig);

/// install the callback for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT; after
/// it ran, the handler that was installed before takes over
void InstallFatalSignalHandlers(FatalSignalCallback callback);
/// give SIGABRT back to the action before the report's handler (the default
/// one, or a fuzzer's), so that a deliberate abort after a report has been
/// written does not write a second one; another handler stays
void ResetAbortHandler();
/// give every fatal signal back to the action installed before
/// InstallFatalSignalHandlers, so that a fuzzer installs its own
void RemoveFatalSignalHandlers();
/// write a crash report; sig 0 means no signal; false when the file cannot
/// be created; safe to call from a signal handler
bool WriteCrashReport(const char* path, int sig, const char* note);
/// write a text to stderr; safe to call from a signal handler
void WriteStderr(const char* text);
/// name of a fatal signal ("SIGSEGV"...), "signal" for others
const char* SignalName(int sig);
/// end the process abnormally
[[noreturn]] void Abort();
} // namespace Platform
