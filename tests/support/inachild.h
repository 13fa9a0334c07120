#pragma once
//------------------------------------------------------------------------------
/**
    A step of the test run in a child process given a bound of seconds: a
    library that waits on what stands in a file's place fails the test on
    the bound, and the waiting child is killed. The step's line comes back
    through a pipe; the child ends with _exit, so nothing of the test
    process's own end runs twice.
*/
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport
{
inline const char* const PastTheBound = "(still waiting when the bound came)";

/// the step's line, or PastTheBound when it did not end within the seconds
inline std::string
InAChild(const std::function<std::string()>& step, double seconds)
{
    int fds[2];
    if (0 != pipe2(fds, O_CLOEXEC))
        return "no pipe";
    const pid_t pid = fork();
    if (0 == pid)
    {
        close(fds[0]);
        const std::string line = step();
        (void)!write(fds[1], line.data(), line.size());
        _exit(0);
    }
    close(fds[1]);
    std::string said;
    bool done = pid < 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        pollfd p = { fds[0], POLLIN, 0 };
        const int ready = left > 0 ? poll(&p, 1, (int)left) : 0;
        if (ready < 0 && EINTR == errno)
            continue;
        if (ready <= 0)
            break;
        char buf[512];
        const ssize_t n = read(fds[0], buf, sizeof(buf));
        if (n < 0 && EINTR == errno)
            continue;
        done = n <= 0;
        if (n > 0)
            said.append(buf, (size_t)n);
    }
    close(fds[0]);
    if (pid > 0)
    {
        if (!done)
            kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    return done ? said : PastTheBound;
}
} // namespace TestSupport
