//------------------------------------------------------------------------------
//  socket.cc
//------------------------------------------------------------------------------
#include "platform/net/socket.h"
#include "platform/system/process.h"
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/tcp.h>
#include <dirent.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Platform
{
namespace
{
// Error code of the last failed call, kept per thread so one thread's failure can't overwrite
// another's. Success never resets it, so it means something only right after a call in this layer
// has reported failure. It holds errno values and, after SocketResolve, the layer's own SocketErr
// codes.
thread_local int LastError = 0;

// Has to run directly after the failing system call: any library call in between, even a close,
// may change errno.
void
Fail()
{
    LastError = errno;
}

// Port and address are copied unconverted, so a SockAddr must already hold network byte order.
// Port 80 comes from HostToNet16(80), which is 0x5000 on a little-endian machine. The family field
// of the argument isn't read; the result is AF_INET regardless.
sockaddr_in
ToSys(const SockAddr& a)
{
    sockaddr_in sa;
    memset(&sa, 0, sizeof(sa));
    sa.sin_family = AF_INET;
    sa.sin_port = a.port;
    sa.sin_addr.s_addr = a.addr;
    return sa;
}

// Maps the layer's option number to the pair that setsockopt and getsockopt take. On false, level
// and name stay unset, so callers must leave before using them.
bool
OptionLevelName(int option, int* level, int* name)
{
    switch (option)
    {
        case SockOptNoDelay:   *level = IPPROTO_TCP; *name = TCP_NODELAY; return true;
        case SockOptReuseAddr: *level = SOL_SOCKET; *name = SO_REUSEADDR; return true;
        case SockOptKeepAlive: *level = SOL_SOCKET; *name = SO_KEEPALIVE; return true;
        case SockOptBroadcast: *level = SOL_SOCKET; *name = SO_BROADCAST; return true;
        case SockOptSendBuf:   *level = SOL_SOCKET; *name = SO_SNDBUF; return true;
        case SockOptRecvBuf:   *level = SOL_SOCKET; *name = SO_RCVBUF; return true;
        case SockOptError:     *level = SOL_SOCKET; *name = SO_ERROR; return true;
        case SockOptType:      *level = SOL_SOCKET; *name = SO_TYPE; return true;
        default: return false;
    }
}
} // namespace

//------------------------------------------------------------------------------
int
SocketLastError()
{
    return LastError;
}

//------------------------------------------------------------------------------
int
SocketErrorIndex(int err)
{
    // Turns an error code into a small fixed index that doesn't depend on the platform's errno
    // numbers; a code without an entry gives 1. Errno values and the SocketErr look-up codes share
    // this switch, so they must stay distinct, or the case labels would clash.
    switch (err)
    {
        case 0: return 0;
        case EINTR: return 2;
        case EACCES: return 3;
        case EFAULT: return 4;
        case EINVAL: return 5;
        case EMFILE: case ENFILE: return 6;
        // On Linux EAGAIN has the same value as EWOULDBLOCK, so this label covers both; a second
        // label for EAGAIN would not compile.
        case EWOULDBLOCK: return 7;
        case EINPROGRESS: return 8;
        case EALREADY: return 9;
        case ENOTSOCK: case EBADF: return 10;
        case EDESTADDRREQ: return 11;
        case EMSGSIZE: return 12;
        case EPROTOTYPE: return 13;
        case ENOPROTOOPT: return 14;
        case EPROTONOSUPPORT: return 15;
        case ESOCKTNOSUPPORT: return 16;
        case EOPNOTSUPP: return 17;
        case EPFNOSUPPORT: return 18;
        case EAFNOSUPPORT: return 19;
        case EADDRINUSE: return 20;
        case EADDRNOTAVAIL: return 21;
        case ENETDOWN: return 22;
        case ENETUNREACH: return 23;
        case ENETRESET: return 24;
        case ECONNABORTED: return 25;
        case ECONNRESET: return 26;
        case ENOBUFS: case ENOMEM: return 27;
        case EISCONN: return 28;
        case ENOTCONN: return 29;
        case ESHUTDOWN: case EPIPE: return 30;
        case ETIMEDOUT: return 31;
        case ECONNREFUSED: return 32;
        case EHOSTDOWN: return 33;
        case EHOSTUNREACH: return 34;
        case EUSERS: return 35;
        case SocketErrHostNotFound: return 41;
        case SocketErrTryAgain: return 42;
        case SocketErrNoRecovery: return 43;
        case SocketErrNoData: return 44;
        default: return 1;
    }
}

bool SocketErrorIsWouldBlock(int err) { return (EWOULDBLOCK == err) || (EAGAIN == err); }
// Tells a connect that is still under way on a non-blocking socket from one that has failed.
// EINPROGRESS comes from the first call, EALREADY from a repeated one.
bool SocketErrorIsConnectPending(int err)
{
    return (EINPROGRESS == err) || (EALREADY == err) || SocketErrorIsWouldBlock(err);
}
bool SocketErrorIsConnected(int err) { return EISCONN == err; }
bool SocketErrorIsNotConnected(int err) { return ENOTCONN == err; }
bool SocketErrorIsMsgSize(int err) { return EMSGSIZE == err; }
bool SocketErrorIsAddrInUse(int err) { return EADDRINUSE == err; }

// The look-up codes are answered first because strerror_r knows only errno values.
std::string
SocketErrorText(int err)
{
    switch (err)
    {
        case SocketErrHostNotFound: return "host not found";
        case SocketErrTryAgain: return "name look-up failed for now";
        case SocketErrNoRecovery: return "name look-up failed";
        case SocketErrNoData: return "the name has no address";
        default: break;
    }
    char buf[128];
    // This relies on the GNU strerror_r, which returns the text and may leave buf untouched; so
    // the return value is used, not buf.
    std::string text = strerror_r(err, buf, sizeof(buf));
    // Lowers the first letter so the text can follow other words: "Connection refused" becomes
    // "connection refused". A second capital marks an abbreviation, which is left as it is.
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' && !(text.size() > 1 && text[1] >= 'A' && text[1] <= 'Z'))
    {
        text[0] = (char)(text[0] - 'A' + 'a');
    }
    return text;
}

//------------------------------------------------------------------------------
SocketHandle
SocketOpen(bool tcp)
{
    // Close-on-exec keeps the descriptor out of programs this process starts. An inherited copy
    // would hold the connection open after SocketClose, and the new program would show up as a
    // holder of the socket too.
    int s = tcp ? socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP)
                : socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (s < 0)
    {
        Fail();
        return InvalidSocket;
    }
    return s;
}

// Not retried on EINTR, unlike the transfer calls: Linux has freed the descriptor by then, and a
// second close could hit one that another thread has just been given.
bool
SocketClose(SocketHandle s)
{
    if (0 != close(s))
    {
        Fail();
        return false;
    }
    return true;
}

bool
SocketShutdown(SocketHandle s, int how)
{
    // Any value other than the receive and send constants shuts down both directions.
    int sysHow = (SocketShutdownRecv == how) ? SHUT_RD : (SocketShutdownSend == how) ? SHUT_WR : SHUT_RDWR;
    if (0 != shutdown(s, sysHow))
    {
        Fail();
        return false;
    }
    return true;
}

// Port 0 lets the kernel choose a free port; SocketLocalAddr then tells which one.
bool
SocketBind(SocketHandle s, const SockAddr& addr)
{
    sockaddr_in sa = ToSys(addr);
    if (0 != bind(s, (const sockaddr*)&sa, sizeof(sa)))
    {
        Fail();
        return false;
    }
    return true;
}

bool
SocketListen(SocketHandle s, int backlog)
{
    if (0 != listen(s, backlog))
    {
        Fail();
        return false;
    }
    return true;
}

int
SocketMaxBacklog()
{
    return SOMAXCONN;
}

// Waits for a connection on a blocking socket. On a non-blocking one with nothing pending it
// returns InvalidSocket, and SocketErrorIsWouldBlock holds for the stored error. The caller owns
// the returned handle; peer may be null.
SocketHandle
SocketAccept(SocketHandle s, SockAddr* peer)
{
    sockaddr_in sa;
    socklen_t len = sizeof(sa);
    memset(&sa, 0, sizeof(sa));
    int r;
    do
    {
        // The accepted socket doesn't inherit close-on-exec from the listening one, so the flag is
        // asked for again here.
        r = accept4(s, (sockaddr*)&sa, &len, SOCK_CLOEXEC);
    } while ((r < 0) && (EINTR == errno));
    if (r < 0)
    {
        Fail();
        return InvalidSocket;
    }
    if (peer)
    {
        memset(peer, 0, sizeof(*peer));
        // 2 is the value of AF_INET. Port and address stay in network order, so the result can go
        // straight back into SocketConnect or SocketBind.
        peer->family = 2;
        peer->port = sa.sin_port;
        peer->addr = sa.sin_addr.s_addr;
    }
    return r;
}

// On a non-blocking socket false is the usual first answer: check SocketErrorIsConnectPending on
// the stored error, wait with SocketSelect for writing, then read SockOptError for the outcome.
// There is no EINTR loop, because an interrupted connect carries on in the kernel and a repeat
// would report EALREADY.
bool
SocketConnect(SocketHandle s, const SockAddr& addr)
{
    sockaddr_in sa = ToSys(addr);
    if (0 != connect(s, (const sockaddr*)&sa, sizeof(sa)))
    {
        Fail();
        return false;
    }
    return true;
}

// May take fewer bytes than given, above all on a non-blocking socket; the caller sends the rest.
// With 1000 bytes and a result of 600, the next call starts at buf + 600 with 400.
int
SocketSend(SocketHandle s, const void* buf, int numBytes)
{
    ssize_t r;
    do
    {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE,
        // which ends the process by default; with it the call fails with EPIPE.
        r = send(s, buf, (size_t)numBytes, MSG_NOSIGNAL);
    } while ((r < 0) && (EINTR == errno));
    if (r < 0)
    {
        Fail();
        return -1;
    }
    return (int)r;
}

// On TCP 0 means the peer has finished sending, provided bufSize isn't 0. No data on a
// non-blocking socket is -1 with a would-block error instead.
int
SocketRecv(SocketHandle s, void* buf, int bufSize)
{
    ssize_t r;
    do
    {
        r = recv(s, buf, (size_t)bufSize, 0);
    } while ((r < 0) && (EINTR == errno));
    if (r < 0)
    {
        Fail();
        return -1;
    }
    return (int)r;
}

int
SocketPeek(SocketHandle s, void* buf, int bufSize)
{
    ssize_t r;
    do
    {
        // MSG_PEEK leaves the data queued for the next SocketRecv, and MSG_DONTWAIT keeps this one
        // call from waiting even on a blocking socket.
        r = recv(s, buf, (size_t)bufSize, MSG_PEEK | MSG_DONTWAIT);
    } while ((r < 0) && (EINTR == errno));
    if (r < 0)
    {
        // Nothing waiting is not an error here and leaves LastError alone. A finished TCP stream
        // also gives 0, so the result by itself doesn't tell the two apart.
        if ((EAGAIN == errno) || (EWOULDBLOCK == errno))
        {
            return 0;
        }
        Fail();
        return -1;
    }
    return (int)r;
}

// For TCP this is the number of unread bytes; for UDP, Linux gives the size of the next datagram,
// not the sum of all queued ones.
int
SocketBytesWaiting(SocketHandle s)
{
    int n = 0;
    if (0 != ioctl(s, FIONREAD, &n))
    {
        Fail();
        return -1;
    }
    return n;
}

bool
SocketSetBlocking(SocketHandle s, bool blocking)
{
    int flags = fcntl(s, F_GETFL, 0);
    if (flags < 0)
    {
        Fail();
        return false;
    }
    // Changes just the one bit of the flags read above; writing O_NONBLOCK alone would drop the
    // other status flags, such as O_APPEND or O_ASYNC.
    flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    if (0 != fcntl(s, F_SETFL, flags))
    {
        Fail();
        return false;
    }
    return true;
}

bool
SocketSetIntOption(SocketHandle s, int option, int value)
{
    int level, name;
    if (!OptionLevelName(option, &level, &name))
    {
        // No system call has failed at this point, so errno would be stale; the code is set by
        // hand.
        LastError = ENOPROTOOPT;
        return false;
    }
    if (0 != setsockopt(s, level, name, &value, sizeof(value)))
    {
        Fail();
        return false;
    }
    return true;
}

// Reading SockOptError also clears the pending error, so a second read gives 0. Linux doubles
// buffer sizes for its own bookkeeping: a send buffer set to 8192 reads back as 16384.
bool
SocketGetIntOption(SocketHandle s, int option, int* value)
{
    int level, name;
    if (!OptionLevelName(option, &level, &name))
    {
        LastError = ENOPROTOOPT;
        return false;
    }
    socklen_t len = sizeof(*value);
    if (0 != getsockopt(s, level, name, value, &len))
    {
        Fail();
        return false;
    }
    return true;
}

// Gives 1 for ready, 0 for not ready within the time and -1 on failure. The timeout goes to poll
// as it is: 0 only looks, a negative value waits without limit. A signal starts the wait again
// with the full timeout.
int
SocketSelect(SocketHandle s, bool forWrite, int timeoutMs)
{
    pollfd p;
    p.fd = s;
    p.events = forWrite ? POLLOUT : POLLIN;
    p.revents = 0;
    int r;
    do
    {
        r = poll(&p, 1, timeoutMs);
    } while ((r < 0) && (EINTR == errno));
    if (r < 0)
    {
        Fail();
        return -1;
    }
    if (0 == r)
    {
        return 0;
    }
    // poll reports a bad descriptor through revents and not as a failure, so errno says nothing
    // and EBADF is stored by hand.
    if (p.revents & POLLNVAL)
    {
        LastError = EBADF;
        return -1;
    }
    if (forWrite)
    {
        return (p.revents & POLLOUT) ? 1 : 0;
    }
    // a closed or broken connection reads as "data": the next recv tells
    return (p.revents & (POLLIN | POLLHUP | POLLERR)) ? 1 : 0;
}

bool
SocketLocalAddr(SocketHandle s, SockAddr* out)
{
    sockaddr_in sa;
    socklen_t len = sizeof(sa);
    if (0 != getsockname(s, (sockaddr*)&sa, &len))
    {
        Fail();
        return false;
    }
    memset(out, 0, sizeof(*out));
    out->family = 2;
    out->port = sa.sin_port;
    out->addr = sa.sin_addr.s_addr;
    return true;
}

// A plain query: an unconnected socket is an expected answer, so LastError isn't touched.
bool
SocketHasPeer(SocketHandle s)
{
    sockaddr_in sa;
    socklen_t len = sizeof(sa);
    return 0 == getpeername(s, (sockaddr*)&sa, &len);
}

//------------------------------------------------------------------------------
namespace
{
// TCP_ESTABLISHED, as the kernel numbers the states in its tables
const unsigned int EstablishedState = 1;
// Negative like -1, so a test for uid >= 0 rejects both, yet distinct from it: this is a definite
// "nobody", while -1 means the question went unanswered and another source should be tried.
const long NoHeldSocket = -2;

// The uid column of the table line whose local end is (addr, port) and
// whose remote end is (remAddr, remPort). Addresses are compared as the
// kernel prints them: the raw network-order word in hex. IPv6 lines take
// the IPv4-mapped form.
long
FindSocketOwner(const char* table, bool v6, uint32_t addr, uint16_t port, uint32_t remAddr, uint16_t remPort,
                unsigned long* outInode)
{
    FILE* f = fopen(table, "r");
    if (0 == f)
    {
        return -1;
    }
    char line[512];
    long uid = -1;
    bool header = true;
    // Stops at the first match, since uid turns non-negative there. A missing table, or one
    // without a match, gives -1.
    while ((uid < 0) && fgets(line, sizeof(line), f))
    {
        if (header)
        {
            header = false;
            continue;
        }
        char local[64], remote[64];
        unsigned int lport, rport, st;
        long owner;
        unsigned long inode = 0;
        // All seven stored fields must be read or the line is skipped. The starred ones (queues,
        // timer, retransmits, timeout) are passed over and don't count. The width 63 leaves room
        // for the terminator in the 64-byte arrays.
        if (7 != sscanf(line, " %*d: %63[0-9A-Fa-f]:%x %63[0-9A-Fa-f]:%x %x %*s %*s %*s %ld %*d %lu", local, &lport, remote,
                        &rport, &st, &owner, &inode))
        {
            continue;
        }
        if ((EstablishedState != st) || (0 == inode))
        {
            // a socket its program has let go of keeps the addresses a while
            // but no owner (it is listed as root's)
            continue;
        }
        const char* l = local;
        const char* r = remote;
        if (v6)
        {
            // ::ffff:a.b.c.d is printed as four words; the last holds the address
            if ((32 != strlen(local)) || (32 != strlen(remote)) ||
                (0 != strncmp(local, "0000000000000000FFFF0000", 24)) || (0 != strncmp(remote, "0000000000000000FFFF0000", 24)))
            {
                continue;
            }
            l = local + 24;
            r = remote + 24;
        }
        if ((8 != strlen(l)) || (8 != strlen(r)))
        {
            continue;
        }
        // Addresses are compared as raw network-order words, but ports as host-order numbers,
        // because the table prints port 80 as 0050. Hence the ports are passed in host order.
        if ((strtoul(l, 0, 16) == addr) && (lport == port) && (strtoul(r, 0, 16) == remAddr) && (rport == remPort))
        {
            uid = owner;
            *outInode = inode;
        }
    }
    fclose(f);
    return uid;
}

// The owner of one TCP socket, asked of the kernel by its addresses
// (sock_diag); NoHeldSocket when the kernel knows no connected socket
// that a program holds there, -1 when it does not answer that way.
long
AskSocketOwner(int family, uint32_t addr, uint16_t port, uint32_t remAddr, uint16_t remPort, unsigned long* outInode)
{
    int nl = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (nl < 0)
    {
        return -1;
    }
    struct
    {
        nlmsghdr hdr;
        inet_diag_req_v2 req;
    } msg;
    memset(&msg, 0, sizeof(msg));
    msg.hdr.nlmsg_len = sizeof(msg);
    msg.hdr.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    // Without a dump flag the kernel looks up exactly the one socket named by the addresses and
    // ports below, rather than listing them all.
    msg.hdr.nlmsg_flags = NLM_F_REQUEST;
    msg.req.sdiag_family = (uint8_t)family;
    msg.req.sdiag_protocol = IPPROTO_TCP;
    msg.req.idiag_states = ~0u;
    // The kernel wants these ports in network order, while the parameters are in host order, as
    // FindSocketOwner needs them.
    msg.req.id.idiag_sport = htons(port);
    msg.req.id.idiag_dport = htons(remPort);
    // The "no cookie" value makes the kernel match by addresses alone; a real cookie would have to
    // come from an earlier answer.
    msg.req.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    msg.req.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    if (AF_INET == family)
    {
        msg.req.id.idiag_src[0] = addr;
        msg.req.id.idiag_dst[0] = remAddr;
    }
    else
    {
        // the IPv4-mapped form ::ffff:a.b.c.d
        msg.req.id.idiag_src[2] = htonl(0xffff);
        msg.req.id.idiag_src[3] = addr;
        msg.req.id.idiag_dst[2] = htonl(0xffff);
        msg.req.id.idiag_dst[3] = remAddr;
    }
    sockaddr_nl kernel;
    memset(&kernel, 0, sizeof(kernel));
    kernel.nl_family = AF_NETLINK;
    long uid = -1;
    // Limits the wait for the answer to one second. On a timeout recv gives -1, the loop below is
    // not entered and uid stays -1, which sends PeerSocket on to the tables.
    timeval tv = { 1, 0 };
    setsockopt(nl, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    if (sizeof(msg) == sendto(nl, &msg, sizeof(msg), 0, (sockaddr*)&kernel, sizeof(kernel)))
    {
        alignas(nlmsghdr) char buf[8192];
        ssize_t n = recv(nl, buf, sizeof(buf), 0);
        // n > 0 has to be tested first: cast to unsigned, a failed recv's -1 would look like a
        // huge length. NLMSG_NEXT lowers n by each message it passes.
        for (nlmsghdr* h = (nlmsghdr*)buf; (n > 0) && NLMSG_OK(h, (unsigned)n); h = NLMSG_NEXT(h, n))
        {
            if ((SOCK_DIAG_BY_FAMILY == h->nlmsg_type) && (h->nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg))))
            {
                // only a connected socket that a program holds: one let go of
                // (closed, waiting out its time) is listed with root as owner
                // and may stand in front of a new one with the same addresses
                const inet_diag_msg* m = (const inet_diag_msg*)NLMSG_DATA(h);
                if ((EstablishedState == m->idiag_state) && (0 != m->idiag_inode))
                {
                    uid = (long)m->idiag_uid;
                    *outInode = m->idiag_inode;
                }
                else
                {
                    uid = NoHeldSocket;
                }
                break;
            }
            // ENOENT is the kernel's clear answer that no such socket exists. Any other error,
            // such as an unsupported request, leaves uid at -1 so that the tables get read.
            if ((NLMSG_ERROR == h->nlmsg_type) && (h->nlmsg_len >= NLMSG_LENGTH(sizeof(nlmsgerr))) &&
                (-ENOENT == ((const nlmsgerr*)NLMSG_DATA(h))->error))
            {
                uid = NoHeldSocket;
            }
            if ((NLMSG_ERROR == h->nlmsg_type) || (NLMSG_DONE == h->nlmsg_type))
            {
                break;
            }
        }
    }
    close(nl);
    return uid;
}
} // namespace

namespace
{
// the owner and the inode of the peer's own socket (its local end is our
// remote end); -1 when no program holds it on this machine
long
PeerSocket(SocketHandle s, unsigned long* inode)
{
    *inode = 0;
    // The peer's socket has the two ends swapped: what getpeername gives here is its local end,
    // and what getsockname gives is its remote end. That is the order in which the calls below
    // pass them.
    sockaddr_in self, peer;
    socklen_t len = sizeof(self);
    if (0 != getsockname(s, (sockaddr*)&self, &len))
    {
        Fail();
        return -1;
    }
    len = sizeof(peer);
    if ((0 != getpeername(s, (sockaddr*)&peer, &len)) || (AF_INET != peer.sin_family))
    {
        Fail();
        return -1;
    }
    uint32_t peerAddr = peer.sin_addr.s_addr;
    uint16_t peerPort = ntohs(peer.sin_port);
    uint32_t selfAddr = self.sin_addr.s_addr;
    uint16_t selfPort = ntohs(self.sin_port);
    // one question to the kernel (two when the peer's socket may be of
    // either family); the connection tables, read whole, only where that
    // cannot be asked
    long uid = AskSocketOwner(AF_INET, peerAddr, peerPort, selfAddr, selfPort, inode);
    if (uid >= 0)
    {
        return uid;
    }
    // A program may hold its end of an IPv4 connection in an IPv6 socket, which is filed under the
    // mapped address, so the other family is asked before giving up.
    long uid6 = AskSocketOwner(AF_INET6, peerAddr, peerPort, selfAddr, selfPort, inode);
    // Two definite "nobody" answers settle it with -1. If either question went unanswered, the
    // tables decide: for example -2 for IPv4 and -1 for IPv6 still leads to reading them.
    if ((uid6 >= 0) || ((NoHeldSocket == uid) && (NoHeldSocket == uid6)))
    {
        return (uid6 >= 0) ? uid6 : -1;
    }
    uid = FindSocketOwner("/proc/net/tcp", false, peerAddr, peerPort, selfAddr, selfPort, inode);
    if (uid < 0)
    {
        uid = FindSocketOwner("/proc/net/tcp6", true, peerAddr, peerPort, selfAddr, selfPort, inode);
    }
    return uid;
}

// true when the process's descriptors include the socket of that inode;
// *hidden set when they may not be read
bool
HoldsSocket(long pid, unsigned long inode, bool* hidden)
{
    char path[64];
    snprintf(path, sizeof(path), "/proc/%ld/fd", pid);
    // A process that has ended since the process table was read fails here with ENOENT and simply
    // counts as not holding the socket; only a refusal of access is noted in hidden.
    DIR* dir = opendir(path);
    if (0 == dir)
    {
        *hidden |= (EACCES == errno) || (EPERM == errno);
        return false;
    }
    char want[64];
    snprintf(want, sizeof(want), "socket:[%lu]", inode);
    bool held = false;
    while (!held)
    {
        dirent* e = readdir(dir);
        if (0 == e)
        {
            break;
        }
        char link[64], target[64];
        snprintf(link, sizeof(link), "/proc/%ld/fd/%s", pid, e->d_name);
        ssize_t n = readlink(link, target, sizeof(target) - 1);
        // readlink doesn't terminate its result, so the match needs both the first n characters
        // and the exact length; otherwise "socket:[12" would pass for "socket:[123]". The entries
        // "." and ".." are not links, so n is negative for them.
        held = (n > 0) && (0 == strncmp(target, want, (size_t)n)) && (strlen(want) == (size_t)n);
    }
    closedir(dir);
    return held;
}
} // namespace

// User id that owns the peer's end of a connection on this machine, or -1 when none is found. Root
// is 0, so callers must test for >= 0 and not for non-zero.
long
SocketPeerUid(SocketHandle s)
{
    unsigned long inode;
    return PeerSocket(s, &inode);
}

// Finds which process holds the peer's socket and places it relative to the leader's session. A
// holder that is found outranks an unreadable process; PeerHidden is returned only when no holder
// turned up and some descriptor list was refused.
PeerStanding
SocketPeerStanding(SocketHandle s, int leader)
{
    unsigned long inode = 0;
    if ((leader <= 0) || (PeerSocket(s, &inode) < 0) || (0 == inode))
    {
        return PeerOutside;
    }
    const std::vector<ProcessEntry> table = ReadProcessTable();
    bool hidden = false;
    // the leader, the program's keeper, is not dumpable and holds none of its sockets
    for (const ProcessEntry& p : table)
    {
        if ((p.session == (long)leader) && (p.pid != (long)leader) && HoldsSocket(p.pid, inode, &hidden))
        {
            return PeerInSession;
        }
    }
    // Second pass, for processes that started below the leader but have since moved to another
    // session. The result runs parallel to table, one flag per entry; members of the session were
    // already looked at above.
    const std::vector<bool> below = DescendsFrom(table, leader);
    for (size_t i = 0; i < table.size(); i++)
    {
        if (below[i] && (table[i].session != (long)leader) && HoldsSocket(table[i].pid, inode, &hidden))
        {
            return PeerLeftSession;
        }
    }
    return hidden ? PeerHidden : PeerOutside;
}

long
ProcessUid()
{
    return (long)getuid();
}

//------------------------------------------------------------------------------
bool
SocketGetHostName(char* buf, int bufSize)
{
    if (0 != gethostname(buf, (size_t)bufSize))
    {
        Fail();
        return false;
    }
    // POSIX leaves open whether a cut-off name is terminated, so the last byte is forced to zero.
    // bufSize must therefore be at least 1.
    buf[bufSize - 1] = 0;
    return true;
}

// Gives the distinct IPv4 addresses of a name in the resolver's order and in network byte order.
// The list is emptied first, so it is empty on failure, and true means it has at least one entry.
bool
SocketResolve(const char* name, std::vector<uint32_t>& outAddrs)
{
    outAddrs.clear();
    addrinfo hints;
    memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_INET;
    // Fixing the socket type keeps getaddrinfo from returning each address once per type (stream,
    // datagram, raw).
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = 0;
    int r = getaddrinfo(name, 0, &hints, &res);
    if (0 != r)
    {
        // getaddrinfo returns its own codes and not errno, so they are mapped to the SocketErr
        // values that SocketErrorIndex and SocketErrorText know. The list is allocated only on
        // success, so there is nothing to free on this path.
        switch (r)
        {
            case EAI_AGAIN: LastError = SocketErrTryAgain; break;
            case EAI_FAIL: LastError = SocketErrNoRecovery; break;
#ifdef EAI_NODATA
            case EAI_NODATA: LastError = SocketErrNoData; break;
#endif
            default: LastError = SocketErrHostNotFound; break;
        }
        return false;
    }
    for (addrinfo* ai = res; ai; ai = ai->ai_next)
    {
        if (AF_INET == ai->ai_family)
        {
            uint32_t a = ((const sockaddr_in*)ai->ai_addr)->sin_addr.s_addr;
            bool seen = false;
            for (uint32_t x : outAddrs)
            {
                seen = seen || (x == a);
            }
            if (!seen)
            {
                outAddrs.push_back(a);
            }
        }
    }
    freeaddrinfo(res);
    if (outAddrs.empty())
    {
        LastError = SocketErrNoData;
        return false;
    }
    return true;
}

// Result is in network order. Text that isn't an address gives 0xFFFFFFFF, the same value as
// 255.255.255.255. inet_addr also takes short forms: "127.1" is 127.0.0.1.
uint32_t
SocketInetAddr(const char* text)
{
    return inet_addr(text);
}

// On a little-endian machine these swap the bytes, 0x1234 becoming 0x3412; on a big-endian one
// they change nothing. Converting twice undoes the first conversion, so each value must be
// converted exactly once.
uint32_t HostToNet32(uint32_t v) { return htonl(v); }
uint16_t HostToNet16(uint16_t v) { return htons(v); }
uint32_t NetToHost32(uint32_t v) { return ntohl(v); }
uint16_t NetToHost16(uint16_t v) { return ntohs(v); }
} // namespace Platform
