#include "foundation/core/sysfunc.h"
#include "foundation/core/debug.h"
#include "foundation/core/exithandler.h"
#include "foundation/core/factory.h"
#include "foundation/core/minidump.h"
#include "foundation/core/setuphooks.h"
#include "foundation/core/systeminfo.h"
#include "foundation/memory/memory.h"
#include "foundation/threading/thread.h"
#include "platform/system/crashreport.h"
#include "platform/system/messagebox.h"
#include "platform/system/sysinfo.h"
#include "platform/threading/thread.h"
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Core
{
static bool SetupCalled = false;
static bool ExitRequested = false;
static std::atomic<int> ErrorsInProgress(0);

// Runs after the static destructors of an orderly exit.
static void
LateExit()
{
    if (ExitRequested)
    {
        SetupHooks::DestroyBlobDataHeap();
        Factory::Destroy();
    }
}

void
SysFunc::Setup()
{
    if (SetupCalled)
    {
        return;
    }
    // Set first: the steps below allocate, and each allocation calls Setup.
    SetupCalled = true;

    Threading::Thread::SetMyThreadName("MainThread");
    Memory::SetupHeaps();
    SetupHooks::CreateBlobDataHeap();
    SetupHooks::StartSocketLayer();
    MiniDump::Setup();
    SetupHooks::CreateGlobalStringAtomTable();
    SetupHooks::CreateThreadStringAtomTable();
    atexit(LateExit);

    if (!HasSSE2())
    {
        z_error("no SSE/SSE2 support on this CPU. XNA-Math was compiled with SSE/SSE2 support\n");
    }
}

bool
SysFunc::IsSetup()
{
    return SetupCalled;
}

void
SysFunc::Exit(int exitCode)
{
    SetupHooks::DestroyGlobalStringAtomTable();
    SetupHooks::DestroyThreadStringAtomTable();
    for (ExitHandler* h = ExitHandler::FirstHandler(); h; h = h->Next())
    {
        h->OnExit();
    }
    // exit() runs the static destructors, then LateExit.
    ExitRequested = true;
    exit(exitCode);
}

void
SysFunc::Error(const char* error, bool textOnStderr)
{
    if (ErrorsInProgress.fetch_add(1) > 0)
    {
        // A second fatal error while the first is reported (another thread,
        // or a fault in the report itself): end at once.
        ::Platform::ResetAbortHandler();
        ::Platform::Abort();
    }
    const char* text = error ? error : "";
    if (!textOnStderr)
    {
        ::Platform::WriteStderr(text);
        size_t len = strlen(text);
        if (0 == len || text[len - 1] != '\n')
        {
            ::Platform::WriteStderr("\n");
        }
    }
    // The report first, so that the box can say where it is.
    char report[1024];
    static char boxText[8192];
    if (MiniDump::WriteMiniDump(0, error, report, sizeof(report)))
    {
        snprintf(boxText, sizeof(boxText), "%s\n\nA crash report was written to '%s'.", text, report);
        text = boxText;
    }
    ::Platform::ShowMessageBox("ZEPHRA3 SYSTEM ERROR", text, false, true);
    // The report is written; abort must not write another.
    ::Platform::ResetAbortHandler();
    ::Platform::Abort();
}

void
SysFunc::MessageBox(const char* msg, bool textOnStderr)
{
    ::Platform::ShowMessageBox("ZEPHRA3 MESSAGE", msg ? msg : "", true, textOnStderr);
}

unsigned int
SysFunc::SleepMilliseconds(double sec)
{
    double ms = sec * 1000.0;
    if (!(ms > 0.0))
    {
        return 0;
    }
    if (ms >= 2147483647.0)
    {
        return 2147483647u;
    }
    return (unsigned int)(int)ms;
}

void
SysFunc::Sleep(double sec)
{
    ::Platform::SleepMilliseconds(SleepMilliseconds(sec));
}

void
SysFunc::DebugOut(const char* msg)
{
    ::Platform::DebugOutput(msg ? msg : "");
}

bool
SysFunc::HasSSE2()
{
    return ::Platform::HasSSE2();
}

const SystemInfo*
SysFunc::GetSystemInfo()
{
    // Built on first use: type records and locks in static initialisers
    // may ask before a plain static would be initialised.
    static const SystemInfo info;
    return &info;
}
} // namespace Core
