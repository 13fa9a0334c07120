//------------------------------------------------------------------------------
//  Standard streams through file descriptors 0, 1 and 2.
//------------------------------------------------------------------------------
#include "platform/console/stdio.h"
#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace Platform
{
// Moves bytes directly between the caller's buffer and the process's standard descriptors. Output
// is repeated until the whole block is written, while input is polled first so that the caller
// never waits for it.
bool
StdWrite(StdStream stream, const char* data, size_t len)
{
    while (len > 0)
    {
        ssize_t n = write((int)stream, data, len);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            return false;
        }
        data += n;
        len -= (size_t)n;
    }
    return true;
}

bool
StdIsTerminal(StdStream stream)
{
    return 1 == isatty((int)stream);
}

long
StdinReadAvailable(char* buf, size_t bufSize)
{
    struct pollfd p;
    p.fd = STDIN_FILENO;
    p.events = POLLIN;
    p.revents = 0;
    // A timeout of 0 makes poll report the present state and return at once.
    int r = poll(&p, 1, 0);
    if (r < 0)
    {
        return errno == EINTR ? 0 : -1;
    }
    if (r == 0)
    {
        return 0;
    }
    if (p.revents & POLLNVAL)
    {
        return -1;
    }
    // Readable or hung up: a read now does not block.
    ssize_t n = read(STDIN_FILENO, buf, bufSize);
    if (n < 0)
    {
        return (errno == EINTR || errno == EAGAIN) ? 0 : -1;
    }
    // read gives 0 at end of input; that becomes -1, since 0 already means nothing is pending.
    // bufSize must therefore be above 0.
    return n == 0 ? -1 : (long)n;
}
} // namespace Platform
