#pragma once
//------------------------------------------------------------------------------
/**
    Waiting for a process to end, through its pidfd: no clock but a hang
    guard of two minutes, or the longest the caller allows. A child started through the platform's process
    calls is reaped once it has ended.
*/
#include <cerrno>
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
} // namespace TestSupport
