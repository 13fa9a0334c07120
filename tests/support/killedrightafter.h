#pragma once
//------------------------------------------------------------------------------
/**
    A step of the test run in a child process that is killed (SIGKILL) right
    after it: what the disk holds then is all that a crash, a kill or a
    power cut at that moment leaves. Nothing the child does afterwards (a
    leave, a destructor, the test's own end) can mend it.
*/
#include <gtest/gtest.h>
#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport
{
inline void
KilledRightAfter(const std::function<void()>& step)
{
    fflush(0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (0 == pid)
    {
        step();
        kill(getpid(), SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status) && SIGKILL == WTERMSIG(status)) << "the step ended on its own: " << status;
}
} // namespace TestSupport
