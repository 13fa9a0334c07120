#pragma once
//------------------------------------------------------------------------------
/**
    Starting other programs: posix_spawn with an argument vector, never
    through a shell, so no argument is ever split or interpreted.
*/
#include <string>
#include <vector>

namespace Platform
{
struct SpawnOptions
{
    /// folder the program starts in; empty: the caller's
    std::string workDir;
    /// standard input, output and error go to /dev/null (no console)
    bool detachConsole = false;
};

/// starts the program (a path; a name without '/' is searched in PATH)
/// with the arguments after argv[0], which is the program itself; waits for
/// its end; false when it could not be started; *exitCode is its exit
/// status, or 128 plus the signal that ended it
bool SpawnAndWait(const std::string& program, const std::vector<std::string>& args,
                  const SpawnOptions& options, int* exitCode);
/// starts the program without waiting; it is reaped by a later spawn or by
/// ReapChildren; false when it could not be started; *id (when given) its
/// process id
bool SpawnDetached(const std::string& program, const std::vector<std::string>& args,
                   const SpawnOptions& options, int* id = 0);
/// asks a program started by SpawnDetached that still runs to end
/// (SIGTERM), without waiting; ReapChildren reaps it; false when it is no
/// such program or has ended already
bool EndChild(int id);
/// reaps programs started by SpawnDetached that have ended; the number
/// still running
int ReapChildren();
/// opens a document or address with the desktop's default application
/// ("xdg-open" with the target as its one argument), without waiting
bool OpenDocument(const std::string& target);
} // namespace Platform
