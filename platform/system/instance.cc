//------------------------------------------------------------------------------
//  Single instance through flock and a UNIX socket.
//------------------------------------------------------------------------------
#include "platform/system/instance.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Platform
{
struct InstanceLock
{
    int lockFd;
    int sockFd;
    std::string sockPath;
};

namespace
{
const int MaxRequest = 512;

// a folder that only we can write into, or false
bool
PrivateFolder(const std::string& path)
{
    struct stat st;
    if (0 != lstat(path.c_str(), &st))
    {
        return false;
    }
    return S_ISDIR(st.st_mode) && (st.st_uid == getuid()) && (0 == (st.st_mode & 022));
}

// the name as a file name: anything but letters, digits, '.', '-' and '_'
// becomes '_', so no name leaves the folder
std::string
SafeName(const char* name)
{
    std::string s;
    for (const char* p = name; *p; p++)
    {
        char c = *p;
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '-' || c == '_';
        s += ok ? c : '_';
    }
    if (s.empty() || s[0] == '.')
    {
        s.insert(s.begin(), '_');
    }
    return s;
}

bool
SocketAddress(const std::string& path, struct sockaddr_un* addr)
{
    memset(addr, 0, sizeof(*addr));
    addr->sun_family = AF_UNIX;
    if (path.size() >= sizeof(addr->sun_path))
    {
        return false;
    }
    memcpy(addr->sun_path, path.c_str(), path.size() + 1);
    return true;
}

// waits for the descriptor to become readable; false on timeout or error
bool
WaitReadable(int fd, int timeoutMs)
{
    struct pollfd p = { fd, POLLIN, 0 };
    for (;;)
    {
        int r = poll(&p, 1, timeoutMs);
        if (r < 0 && errno == EINTR)
        {
            continue;
        }
        return r > 0;
    }
}

void
SendByte(int fd, char c)
{
    ssize_t r;
    do
    {
        r = send(fd, &c, 1, MSG_NOSIGNAL);
    } while (r < 0 && errno == EINTR);
}

// reads one request line (the window title) from a connected peer
bool
ReadRequest(int fd, std::string& title)
{
    char buf[MaxRequest];
    size_t len = 0;
    while (len < sizeof(buf))
    {
        if (!WaitReadable(fd, 200))
        {
            return false;
        }
        ssize_t r = recv(fd, buf + len, sizeof(buf) - len, 0);
        if (r < 0 && errno == EINTR)
        {
            continue;
        }
        if (r <= 0)
        {
            return false;
        }
        len += (size_t)r;
        if (void* nl = memchr(buf, '\n', len))
        {
            title.assign(buf, (const char*)nl - buf);
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
// the folder below an absolute base, made private when it is new; empty
// (with a message) when it exists but is not ours alone
std::string
OwnFolder(const char* base, const char* name)
{
    if (!base || base[0] != '/')
    {
        return std::string();
    }
    std::string dir = base;
    while (dir.size() > 1 && dir.back() == '/')
    {
        dir.pop_back();
    }
    dir += name;
    if (0 != mkdir(dir.c_str(), 0700) && errno != EEXIST)
    {
        return std::string();
    }
    if (!PrivateFolder(dir))
    {
        fprintf(stderr, "halvane: the folder '%s' belongs to another user or is open to others; not using it\n", dir.c_str());
        return std::string();
    }
    return dir;
}
} // namespace

//------------------------------------------------------------------------------
/**
    The user's runtime folder; else a private folder in the temporary
    folder; else, when someone else took that name, one in the user's
    cache folder, so the check still holds.
*/
std::string
InstanceFolder()
{
    const char* rt = getenv("XDG_RUNTIME_DIR");
    if (rt && rt[0] == '/' && PrivateFolder(rt))
    {
        return rt;
    }
    const char* tmp = getenv("TMPDIR");
    std::string uid = std::to_string((unsigned long)getuid());
    std::string dir = OwnFolder((tmp && tmp[0] == '/') ? tmp : "/tmp", ("/halvane-" + uid).c_str());
    if (dir.empty())
    {
        const char* cache = getenv("XDG_CACHE_HOME");
        std::string home = getenv("HOME") ? std::string(getenv("HOME")) + "/.cache" : std::string();
        std::string base = (cache && cache[0] == '/') ? std::string(cache) : home;
        if (!base.empty())
        {
            mkdir(base.c_str(), 0700);
            dir = OwnFolder(base.c_str(), "/halvane-instance");
        }
    }
    if (dir.empty())
    {
        fprintf(stderr, "halvane: no private folder for the single-instance check\n");
    }
    return dir;
}

//------------------------------------------------------------------------------
InstanceLock*
InstanceLockAcquire(const char* name, bool* alreadyRunning)
{
    *alreadyRunning = false;
    std::string dir = InstanceFolder();
    if (dir.empty())
    {
        return 0;
    }
    std::string base = dir + "/" + SafeName(name);
    std::string lockPath = base + ".lock";
    int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
    {
        return 0;
    }
    int r;
    do
    {
        r = flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0)
    {
        *alreadyRunning = (errno == EWOULDBLOCK);
        close(fd);
        return 0;
    }

    InstanceLock* lock = new InstanceLock;
    lock->lockFd = fd;
    lock->sockFd = -1;

    // We hold the lock, so a socket file left there is a dead copy's.
    struct sockaddr_un addr;
    std::string sockPath = base + ".sock";
    if (SocketAddress(sockPath, &addr))
    {
        unlink(sockPath.c_str());
        int s = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (s >= 0)
        {
            if (0 == bind(s, (struct sockaddr*)&addr, sizeof(addr)) && 0 == listen(s, 4))
            {
                lock->sockFd = s;
                lock->sockPath = sockPath;
            }
            else
            {
                close(s);
            }
        }
    }
    return lock;
}

//------------------------------------------------------------------------------
void
InstanceLockRelease(InstanceLock* lock)
{
    if (!lock)
    {
        return;
    }
    if (lock->sockFd >= 0)
    {
        unlink(lock->sockPath.c_str());
        close(lock->sockFd);
    }
    // closing the descriptor drops the flock; the lock file stays, removing
    // it would race with a copy that just opened it
    close(lock->lockFd);
    delete lock;
}

//------------------------------------------------------------------------------
int
InstanceLockPoll(InstanceLock* lock, InstanceRaiseFunc raise, void* context)
{
    if (!lock || lock->sockFd < 0)
    {
        return 0;
    }
    int answered = 0;
    for (;;)
    {
        int c = accept4(lock->sockFd, 0, 0, SOCK_CLOEXEC);
        if (c < 0)
        {
            if (errno == EINTR || errno == ECONNABORTED)
            {
                continue;
            }
            break;
        }
        struct ucred cred;
        socklen_t credLen = sizeof(cred);
        std::string title;
        bool raised = false;
        if (0 == getsockopt(c, SOL_SOCKET, SO_PEERCRED, &cred, &credLen) && cred.uid == getuid() &&
            ReadRequest(c, title))
        {
            raised = raise && raise(title.c_str(), context);
        }
        SendByte(c, raised ? '1' : '0');
        close(c);
        answered++;
    }
    return answered;
}

//------------------------------------------------------------------------------
bool
InstanceRequestRaise(const char* name, const char* windowTitle, int timeoutMs)
{
    std::string dir = InstanceFolder();
    struct sockaddr_un addr;
    if (dir.empty() || !SocketAddress(dir + "/" + SafeName(name) + ".sock", &addr))
    {
        return false;
    }
    // non-blocking: a running copy whose queue is full of requests is not
    // waited for (connect then fails at once)
    int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0)
    {
        return false;
    }
    bool raised = false;
    if (0 == connect(s, (struct sockaddr*)&addr, sizeof(addr)))
    {
        // one line: the title up to its first line feed, cut to fit
        std::string req(windowTitle ? windowTitle : "");
        req = req.substr(0, req.find('\n')).substr(0, MaxRequest - 1) + "\n";
        ssize_t r;
        do
        {
            r = send(s, req.c_str(), req.size(), MSG_NOSIGNAL);
        } while (r < 0 && errno == EINTR);
        char answer = 0;
        if (r == (ssize_t)req.size() && WaitReadable(s, timeoutMs) && 1 == recv(s, &answer, 1, 0))
        {
            raised = (answer == '1');
        }
    }
    close(s);
    return raised;
}
} // namespace Platform
