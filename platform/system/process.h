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
    /// SpawnDetached only: the program runs in a session and process group
    /// of its own under a keeper process, a child of this one, that reaps
    /// it and takes in whatever it leaves behind; EndChild, or the end of
    /// this process, ends the program, its session, its group and every
    /// such descendant. Where the kernel lets this user make a user and
    /// PID namespace and use it (map its ids), the keeper is the first
    /// process of a PID namespace of its own (with a /proc of its own
    /// where the kernel allows), which the kernel ends whole when the
    /// keeper ends; the program's ids inside differ from those this
    /// process sees. Elsewhere (a namespace refused, or made but its maps
    /// refused, which is then not tried again) the keeper is a subreaper,
    /// and one that is gone, or does not end in time once told, is
    /// replaced by this process: the session and group of one gone are
    /// ended, and the whole tree of one there
    bool ownGroup = false;
};

/// how SpawnDetached kept a program of its own group
enum KeptRoad
{
    /// not of its own group, or not started
    KeptPlain,
    /// its keeper is the first process of a PID namespace of its own
    KeptInNamespace,
    /// its keeper is a subreaper, without namespaces
    KeptBySubreaper
};
/// what SpawnDetached tells beside its answer
struct SpawnReport
{
    KeptRoad road = KeptPlain;
    /// KeptBySubreaper: why no namespace is used, the call the kernel
    /// refused and its error ("unshare: Operation not permitted")
    std::string roadWhy;
    /// not started: the call that failed and its error ("fork: Resource
    /// temporarily unavailable")
    std::string error;
};

/// starts the program (a path; a name without '/' is searched in PATH)
/// with the arguments after argv[0], which is the program itself; waits for
/// its end; false when it could not be started; *exitCode is its exit
/// status, or 128 plus the signal that ended it
bool SpawnAndWait(const std::string& program, const std::vector<std::string>& args,
                  const SpawnOptions& options, int* exitCode);
/// starts the program without waiting; it is reaped by a later spawn or by
/// ReapChildren; false when it could not be started; *id (when given) its
/// process id, *report (when given) its road or why it did not start
bool SpawnDetached(const std::string& program, const std::vector<std::string>& args,
                   const SpawnOptions& options, int* id = 0, SpawnReport* report = 0);
/// asks a program started by SpawnDetached that still runs to end,
/// without waiting; ReapChildren reaps it; false when it is no such
/// program or has ended already. A plain child gets SIGTERM. One of its own
/// group is given EndGrace to end by itself, then its group and every
/// descendant get SIGTERM, and whatever is left after KillGrace SIGKILL.
bool EndChild(int id);
/// milliseconds an ended program of its own group has to end by itself
/// and then after SIGTERM
const int EndGrace = 3000;
const int KillGrace = 2000;
/// whether programs started with ownGroup get a PID namespace where the
/// kernel allows one (the default); false takes the road of a kernel that
/// refuses, for tests of that road (true does not try again a namespace
/// found unusable)
void AllowPidNamespaces(bool allow);
/// the keeper of a program started with ownGroup that is not yet reaped,
/// which leads the program's session and process group; 0 when there is
/// none
int ChildGroup(int id);

/// one live process of the process table
struct ProcessEntry
{
    long pid = 0;
    long ppid = 0;
    long group = 0;
    long session = 0;
    /// clock ticks after boot
    unsigned long long start = 0;
    char state = 0;
};
/// every process that has not ended (zombies are left out), as this
/// process's view of the process table shows them
std::vector<ProcessEntry> ReadProcessTable();
/// for each entry of the table, whether it descends from the ancestor by
/// the table's parent links; a parent that started after its child is an
/// id taken again, no parent
std::vector<bool> DescendsFrom(const std::vector<ProcessEntry>& table, long ancestor);
/// reaps programs started by SpawnDetached that have ended (for one of
/// its own group: once nothing of it is left); the number still running
int ReapChildren();
/// makes this process not dumpable: no other process of its user traces
/// it or reads its memory, and the kernel writes no core dump (its own
/// crash report stays). Not in sanitizer builds, whose leak check traces
/// the process at its end
void KeepMemoryPrivate();
/// opens a document or address with the desktop's default application
/// ("xdg-open" with the target as its one argument), without waiting
bool OpenDocument(const std::string& target);
} // namespace Platform
