//------------------------------------------------------------------------------
//  Starting programs through posix_spawn.
//------------------------------------------------------------------------------
#include "platform/system/process.h"
#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Platform
{
namespace
{
std::mutex DetachedLock;
std::vector<pid_t> Detached;

bool
Spawn(const std::string& program, const std::vector<std::string>& args, const SpawnOptions& options, pid_t* pid)
{
    if (program.empty())
    {
        return false;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
    {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(0);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!options.workDir.empty())
    {
        posix_spawn_file_actions_addchdir_np(&actions, options.workDir.c_str());
    }
    if (options.detachConsole)
    {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    int r;
    if (program.find('/') == std::string::npos)
    {
        r = posix_spawnp(pid, program.c_str(), &actions, 0, argv.data(), environ);
    }
    else
    {
        r = posix_spawn(pid, program.c_str(), &actions, 0, argv.data(), environ);
    }
    posix_spawn_file_actions_destroy(&actions);
    return 0 == r;
}
} // namespace

//------------------------------------------------------------------------------
bool
SpawnAndWait(const std::string& program, const std::vector<std::string>& args, const SpawnOptions& options,
             int* exitCode)
{
    pid_t pid;
    ReapChildren();
    if (!Spawn(program, args, options, &pid))
    {
        return false;
    }
    int status = 0;
    pid_t r;
    do
    {
        r = waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    if (exitCode)
    {
        if (r != pid)
        {
            *exitCode = -1;
        }
        else if (WIFEXITED(status))
        {
            *exitCode = WEXITSTATUS(status);
        }
        else
        {
            *exitCode = 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        }
    }
    return true;
}

//------------------------------------------------------------------------------
bool
SpawnDetached(const std::string& program, const std::vector<std::string>& args, const SpawnOptions& options, int* id)
{
    pid_t pid;
    ReapChildren();
    if (!Spawn(program, args, options, &pid))
    {
        return false;
    }
    std::lock_guard<std::mutex> guard(DetachedLock);
    Detached.push_back(pid);
    if (id)
    {
        *id = (int)pid;
    }
    return true;
}

//------------------------------------------------------------------------------
/**
    Only a child not yet reaped is signalled: its id cannot have been
    taken by another process.
*/
bool
EndChild(int id)
{
    std::lock_guard<std::mutex> guard(DetachedLock);
    for (size_t i = 0; i < Detached.size(); i++)
    {
        if (Detached[i] != (pid_t)id || id <= 0)
        {
            continue;
        }
        int status;
        pid_t r = waitpid(Detached[i], &status, WNOHANG);
        if (r == Detached[i] || (r < 0 && errno == ECHILD))
        {
            Detached[i] = Detached.back();
            Detached.pop_back();
            return false;
        }
        return 0 == kill(Detached[i], SIGTERM);
    }
    return false;
}

//------------------------------------------------------------------------------
int
ReapChildren()
{
    std::lock_guard<std::mutex> guard(DetachedLock);
    for (size_t i = 0; i < Detached.size();)
    {
        int status;
        pid_t r = waitpid(Detached[i], &status, WNOHANG);
        if (r == Detached[i] || (r < 0 && errno == ECHILD))
        {
            Detached[i] = Detached.back();
            Detached.pop_back();
        }
        else
        {
            i++;
        }
    }
    return (int)Detached.size();
}

//------------------------------------------------------------------------------
bool
OpenDocument(const std::string& target)
{
    if (target.empty())
    {
        return false;
    }
    // a target that starts with '-' would read as an option
    std::string arg = (target[0] == '-') ? "./" + target : target;
    SpawnOptions options;
    options.detachConsole = true;
    return SpawnDetached("xdg-open", { arg }, options);
}
} // namespace Platform
