#pragma once
//------------------------------------------------------------------------------
/**
    @class Core::SysFunc

    Process-wide services: the lazy one-time set-up of the foundation, the
    orderly exit, the two system message boxes, sleeping and debugger output.
*/
namespace Core
{
class SystemInfo;

class SysFunc
{
public:
    /// one-time set-up; run by the first allocation and every type record
    static void Setup();
    /// true once Setup has started
    static bool IsSetup();
    /// orderly exit: string-atom tables, exit handlers, static destructors,
    /// blob heap, factory; never returns
    [[noreturn]] static void Exit(int exitCode);
    /// crash report, system error box ("ZEPHRA3 SYSTEM ERROR", naming the
    /// report), abort;
    /// the text goes to stderr as well unless the caller wrote it there
    [[noreturn]] static void Error(const char* error, bool textOnStderr = false);
    /// message box ("ZEPHRA3 MESSAGE"); returns when closed
    static void MessageBox(const char* msg, bool textOnStderr = false);
    /// sleep; the seconds are truncated to whole milliseconds, 0 yields
    static void Sleep(double sec);
    /// text to the debugger output
    static void DebugOut(const char* msg);
    /// true when the processor offers SSE and SSE2
    static bool HasSSE2();
    /// facts about the machine
    static const SystemInfo* GetSystemInfo();
    /// milliseconds Sleep waits for the given seconds
    static unsigned int SleepMilliseconds(double sec);
};
} // namespace Core
