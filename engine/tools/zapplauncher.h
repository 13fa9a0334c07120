#pragma once
//------------------------------------------------------------------------------
/**
    @class zAppLauncher

    Starts an outside program: LaunchWait starts it in a working folder and
    waits for its end; Launch starts it, or opens a document or address with
    the desktop's application, and returns at once. The program gets its
    arguments as a vector, one entry per argument; nothing goes through a
    shell. The executable and the working folder may begin with assigns.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"
#include "platform/system/process.h"

class zAppLauncher
{
public:
    zAppLauncher();

    /// LaunchWait starts the program without a console (no terminal I/O)
    void SetNoConsoleWindow(bool b) { this->noConsoleWindow = b; }
    bool GetNoConsoleWindow() const { return this->noConsoleWindow; }
    void SetExecutable(const zString& path) { this->exec = path; }
    const zString& GetExecutable() const { return this->exec; }
    void SetWorkingDirectory(const zString& path) { this->dir = path; }
    const zString& GetWorkingDirectory() const { return this->dir; }
    void SetArguments(const Util::Array<zString>& a) { this->args = a; }
    void AddArgument(const zString& a) { this->args.Append(a); }
    void ClearArguments() { this->args.Clear(); }
    const Util::Array<zString>& GetArguments() const { return this->args; }
    /// a document or address that Launch opens instead of the executable
    void SetShellTarget(const zString& t) { this->shellTarget = t; }
    const zString& GetShellTarget() const { return this->shellTarget; }
    /// Launch starts the program in a session and process group of its
    /// own, which ending it (Platform::EndChild) ends whole, its
    /// descendants included
    void SetOwnGroup(bool b) { this->ownGroup = b; }

    /// starts the executable and waits for its end; false when it cannot be
    /// started
    bool LaunchWait();
    /// opens the shell target, or starts the executable, without waiting;
    /// show command 0 (hidden) cuts the program off the terminal
    bool Launch(int showCommand);
    /// exit status of the last program LaunchWait waited for (128 plus the
    /// signal when a signal ended it), -1 before
    int GetExitCode() const { return this->exitCode; }
    /// process id of the program the last Launch started, 0 for none
    int GetProcessId() const { return this->processId; }
    /// the last Launch's road (of its own group), or why it did not start
    const Platform::SpawnReport& GetReport() const { return this->report; }

private:
    bool noConsoleWindow;
    bool ownGroup;
    zString exec;
    zString dir;
    Util::Array<zString> args;
    zString shellTarget;
    int exitCode;
    int processId;
    Platform::SpawnReport report;
};
