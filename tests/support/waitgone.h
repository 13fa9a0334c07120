#pragma once
//------------------------------------------------------------------------------
/**
    Waiting for a process to end, through its pidfd: no clock but a hang
    guard of two minutes, or the longest the caller allows. A child started through the platform's process
    calls is reaped once it has ended.
*/
#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>
#include "platform/system/process.h"

namespace TestSupport
{
/// true once the process has ended (or was gone already), within ms
inline bool
WaitGone(int pid, int ms = 120000)
{
    int fd = (int)syscall(SYS_pidfd_open, pid, 0);
    if (fd < 0)
    {
        return ESRCH == errno;
    }
    pollfd p = { fd, POLLIN, 0 };
    int r = poll(&p, 1, ms < 0 ? 0 : ms);
    close(fd);
    Platform::ReapChildren();
    return 1 == r;
}

/// a process's ids from the outermost PID namespace this process sees to
/// its own (one id where it has no namespace of its own); empty when gone
inline std::vector<int>
NamespaceIds(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::vector<int> ids;
    for (std::string line; std::getline(in, line);)
    {
        if (0 == line.compare(0, 6, "NSpid:"))
        {
            std::istringstream rest(line.substr(6));
            for (int id = 0; rest >> id;)
            {
                ids.push_back(id);
            }
        }
    }
    return ids;
}

/// the id a process of this one's tree, that has the id inside inside
/// its own PID namespace, has here (a started program writes its ids as
/// it sees them); inside itself when there is no such process
inline int
OuterPid(int inside)
{
    const std::vector<Platform::ProcessEntry> table = Platform::ReadProcessTable();
    const std::vector<bool> below = Platform::DescendsFrom(table, (long)getpid());
    for (size_t i = 0; i < table.size(); i++)
    {
        const std::vector<int> ids = below[i] ? NamespaceIds((int)table[i].pid) : std::vector<int>();
        if ((ids.size() > 1) && (ids.back() == inside))
        {
            return (int)table[i].pid;
        }
    }
    return inside;
}

/// the id a process has inside its own PID namespace (its id here where
/// it has none)
inline int
InnerPid(int pid)
{
    const std::vector<int> ids = NamespaceIds(pid);
    return ids.empty() ? pid : ids.back();
}

/// whether the process lives in a PID namespace other than this one's
inline bool
InOwnPidNamespace(int pid)
{
    return NamespaceIds(pid).size() > 1;
}
} // namespace TestSupport
