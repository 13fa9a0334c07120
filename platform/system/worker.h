#pragma once
//------------------------------------------------------------------------------
/**
    Worker processes: a copy of this process (fork, no exec) that runs one
    function and talks with its maker over a socket pair in framed
    messages. The maker may kill it at any moment, which is how work that
    cannot be interrupted from inside (one long call into a library) is cut
    off. The copy shares nothing afterwards: it holds no descriptor but its
    end of the pair and the standard streams, ends with its maker, and dies
    quietly on a fault (the maker sees its end of the pair close).

    Only the thread that forks runs in the copy, so its function must not
    wait for what other threads of the maker hold.
*/
#include <cstddef>
#include <cstdint>
#include <string>

namespace Platform
{
/// one end of a worker's socket pair: messages of a kind byte and a body
class WorkerLink
{
public:
    WorkerLink() {}
    explicit WorkerLink(int fd) : fd(fd) {}
    int GetFd() const { return this->fd; }
    bool IsOpen() const { return this->fd >= 0; }
    void Close();
    /// writes one message, waiting at most timeoutMs (negative: as long as
    /// it takes) for room; false when it did not go out whole
    bool Send(uint8_t kind, const std::string& body, int timeoutMs = -1);
    /// waits at most timeoutMs (negative: as long as it takes) for one
    /// whole message; 1 got one, 0 none yet (a partial one is kept for the
    /// next call), -1 the other end closed or sent a message over maxBody
    int Receive(int timeoutMs, uint8_t* kind, std::string* body, size_t maxBody);

private:
    int fd = -1;
    std::string buffer;
};

struct WorkerProcess
{
    int pid = -1;
    WorkerLink link;
    /// resident bytes when it started
    size_t residentAtStart = 0;
    /// the call that failed when StartWorker returned false (errno holds
    /// its error)
    const char* failed = 0;
};

/// forks a worker that runs body(its link, data) and ends with its result;
/// false when no process could be made. A growth above zero bounds the
/// memory it may map beyond what it was made with (allocations past it
/// fail; not in sanitizer builds, whose shadow memory it would count).
bool StartWorker(int (*body)(WorkerLink& link, void* data), void* data, WorkerProcess* out, size_t growth = 0);
/// kills the worker (whatever it is doing), reaps it and closes the link
void StopWorker(WorkerProcess* worker);
/// resident bytes of a process of this user; 0 when not known
size_t ProcessResidentBytes(int pid);
} // namespace Platform
