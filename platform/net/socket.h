#pragma once
//------------------------------------------------------------------------------
/**
    IPv4 sockets over BSD sockets.

    A socket handle of -1 means "not open". Every call that fails stores an
    error number for the calling thread, read back with SocketLastError:
    the system's errno for socket calls, or one of the resolver numbers
    below for name look-ups. Sends never raise SIGPIPE. Non-blocking mode
    goes through fcntl.

    Addresses and ports in SockAddr are in network byte order, the same
    16-byte layout the engine has always used (family 2 = IPv4).
*/
#include <cstdint>
#include <string>
#include <vector>

namespace Platform
{
typedef int SocketHandle;
const SocketHandle InvalidSocket = -1;

struct SockAddr
{
    uint16_t family;   // 2: IPv4
    uint16_t port;     // network order
    uint32_t addr;     // network order
    uint8_t zero[8];
};
static_assert(sizeof(SockAddr) == 16, "socket address must be 16 bytes");

/// resolver failures (not errno values)
enum
{
    SocketErrHostNotFound = 11001,
    SocketErrTryAgain = 11002,
    SocketErrNoRecovery = 11003,
    SocketErrNoData = 11004,
};

/// option numbers (the classic numbering); NoDelay is at the TCP level
enum SocketOption
{
    SockOptNoDelay = 0x0001,
    SockOptReuseAddr = 0x0004,
    SockOptKeepAlive = 0x0008,
    SockOptBroadcast = 0x0020,
    SockOptSendBuf = 0x1001,
    SockOptRecvBuf = 0x1002,
    SockOptError = 0x1007,
    SockOptType = 0x1008,
};

enum SocketShutdownHow
{
    SocketShutdownRecv = 0,
    SocketShutdownSend = 1,
    SocketShutdownBoth = 2,
};

/// the error number of the calling thread's last failed socket call
int SocketLastError();
/// the error-table index (0..44) of an error number, 1 when it has none
int SocketErrorIndex(int err);
/// true for the "would block" numbers
bool SocketErrorIsWouldBlock(int err);
/// true for the numbers of a non-blocking connect that is under way
bool SocketErrorIsConnectPending(int err);
/// true for "already connected"
bool SocketErrorIsConnected(int err);
/// true for "not connected"
bool SocketErrorIsNotConnected(int err);
/// true for "message too long"
bool SocketErrorIsMsgSize(int err);
/// true for "address in use" (another socket holds the port)
bool SocketErrorIsAddrInUse(int err);
/// the system's text of an error number, its first letter small
/// ("address already in use")
std::string SocketErrorText(int err);

/// a new TCP (stream) or UDP (datagram) socket, or InvalidSocket
SocketHandle SocketOpen(bool tcp);
bool SocketClose(SocketHandle s);
bool SocketShutdown(SocketHandle s, int how);
bool SocketBind(SocketHandle s, const SockAddr& addr);
bool SocketListen(SocketHandle s, int backlog);
/// the largest listen backlog
int SocketMaxBacklog();
/// the accepted socket or InvalidSocket; the peer's address into peer
SocketHandle SocketAccept(SocketHandle s, SockAddr* peer);
bool SocketConnect(SocketHandle s, const SockAddr& addr);
/// bytes sent, or -1
int SocketSend(SocketHandle s, const void* buf, int numBytes);
/// bytes received (0: the peer closed), or -1
int SocketRecv(SocketHandle s, void* buf, int bufSize);
/// copies waiting bytes without taking them and without waiting; bytes
/// copied (0: none waits, or the peer closed), or -1
int SocketPeek(SocketHandle s, void* buf, int bufSize);
/// bytes that wait to be received, or -1
int SocketBytesWaiting(SocketHandle s);
bool SocketSetBlocking(SocketHandle s, bool blocking);
bool SocketSetIntOption(SocketHandle s, int option, int value);
bool SocketGetIntOption(SocketHandle s, int option, int* value);
/// wait up to timeoutMs (0: just look) for the socket to become readable
/// (or closed) or writable; 1 ready, 0 not, -1 failure
int SocketSelect(SocketHandle s, bool forWrite, int timeoutMs);
/// the address a socket is bound to (port 0 binds pick one)
bool SocketLocalAddr(SocketHandle s, SockAddr* out);
/// true when the socket has a connected peer
bool SocketHasPeer(SocketHandle s);
/// the user id that owns the other end of a connection on this machine,
/// read from the kernel's connection table; -1 when no program holds it
/// there (a peer on another machine, a connection that is already gone,
/// or one its server has not accepted yet)
long SocketPeerUid(SocketHandle s);
/// who holds the other end of a connection on this machine, as seen from
/// a session (found by the peer socket's inode among the processes'
/// descriptors: the kernel keeps no peer process for TCP)
enum PeerStanding
{
    /// a process of the session holds it
    PeerInSession,
    /// only a descendant of the session's leader that has left the
    /// session (a session of its own) holds it
    PeerLeftSession,
    /// none of the session's processes whose descriptors may be read
    /// holds it, and one of them hides its descriptors (it made itself
    /// not dumpable)
    PeerHidden,
    /// nothing that started in the session holds it
    PeerOutside
};
/// the standing of the peer towards the session whose leader is given.
/// No process can join a session it was not born in, so a process of it
/// descends from its leader and stays of the session until it leaves
PeerStanding SocketPeerStanding(SocketHandle s, int leader);
/// the user id this process runs as
long ProcessUid();

/// the machine's host name
bool SocketGetHostName(char* buf, int bufSize);
/// every IPv4 address of a host name, network order, in resolver order
bool SocketResolve(const char* name, std::vector<uint32_t>& outAddrs);
/// a dotted text to an address (network order); all ones when ill-formed
uint32_t SocketInetAddr(const char* text);

uint32_t HostToNet32(uint32_t v);
uint16_t HostToNet16(uint16_t v);
uint32_t NetToHost32(uint32_t v);
uint16_t NetToHost16(uint16_t v);
} // namespace Platform
