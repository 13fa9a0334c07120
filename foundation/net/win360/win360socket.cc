//------------------------------------------------------------------------------
//  win360socket.cc
//------------------------------------------------------------------------------
#include "foundation/net/win360/win360socket.h"
#include "foundation/core/debug.h"
#include "foundation/net/socket.h"

namespace Win360
{
// Wraps one platform socket handle and turns platform failures into a stored error code with a
// text. Open creates the handle or SetSock adopts one, Close gives it back, and most other calls
// assert that it is there. A server goes through Bind, Listen and Accept, a client from Open
// straight to Connect. Most operations clear the stored error first and, on failure, store the new
// one and log it. InitNetwork has to run before the first socket is constructed.
ImplementClass(Win360::Win360Socket, 'XSCK', Core::RefCounted);

bool Win360Socket::NetworkInitialized = false;

namespace
{
// Indexed by ErrorCode, so the order has to match the enum and the index that
// Platform::SocketErrorIndex returns; a text inserted in the middle shifts the meaning of those
// after it. A missing text would compile and leave a null pointer at the end.
const char* const ErrorTexts[Win360Socket::NumErrorCodes] = {
    "No error.",
    "Unknown error (not mapped by Win360Socket class).",
    "Interrupted function call.",
    "Permission denied.",
    "Bad address.",
    "Invalid argument.",
    "Too many open files (sockets).",
    "Operation would block.",
    "Operation now in progress.",
    "Operation already in progress.",
    "Socket operation on non-socket.",
    "Destination address required",
    "Message too long.",
    "Protocol wrong type for socket.",
    "Bad protocal option.",
    "Protocol not supported.",
    "Socket type not supported.",
    "Operation not supported.",
    "Protocol family not supported.",
    "Address family not supported by protocol family.",
    "Address already in use.",
    "Cannot assign requested address.",
    "Network is down.",
    "Network is unreachable.",
    "Network dropped connection on reset.",
    "Software caused connection abort.",
    "Connection reset by peer.",
    "No buffer space available.",
    "Socket is already connected.",
    "Socket is not connected.",
    "Cannot send after socket shutdown.",
    "Connection timed out.",
    "Connection refused.",
    "Host is down.",
    "No route to host.",
    "Too many processes.",
    "Network subsystem is unavailable.",
    "Winsock.dll version out of range.",
    "Successful WSAStartup not yet performed.",
    "Graceful shutdown in progress.",
    "Class type not found.",
    "Host not found.",
    "Nonauthoritative host not found.",
    "This is a nonrecoverable error.",
    "Valid name, no data record of requested type.",
};
} // namespace

//------------------------------------------------------------------------------
Win360Socket::Win360Socket() :
    error(ErrorNone),
    sock(Platform::InvalidSocket),
    isBlocking(true),
    isBound(false)
{
    z_assert(NetworkInitialized);
}

Win360Socket::~Win360Socket()
{
    if (this->IsOpen())
    {
        this->Close();
    }
}

//------------------------------------------------------------------------------
/**
    BSD sockets need no start-up; the flag keeps the order of set-up
    checkable.
*/
void
Win360Socket::InitNetwork()
{
    // May run only once; a second call trips this assertion.
    z_assert(!NetworkInitialized);
    NetworkInitialized = true;
}

bool
Win360Socket::IsNetworkInitialized()
{
    return NetworkInitialized;
}

//------------------------------------------------------------------------------
bool
Win360Socket::Open(Protocol protocol)
{
    z_assert(!this->IsOpen());
    this->ClearError();
    bool tcp = true;
    switch (protocol)
    {
        case TCP: tcp = true; break;
        case UDP: tcp = false; break;
        default: z_error("Invalid socket type!");
    }
    this->sock = Platform::SocketOpen(tcp);
    if (Platform::InvalidSocket == this->sock)
    {
        this->SetToLastWSAError();
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
void
Win360Socket::Close()
{
    z_assert(this->IsOpen());
    this->ClearError();
    // Shutdown makes sense only with a peer, so listening and never connected sockets go straight
    // to closing.
    if (this->IsConnected())
    {
        if (!Platform::SocketShutdown(this->sock, Platform::SocketShutdownBoth))
        {
            this->SetToLastWSAError();
            // The peer can vanish between the check and the shutdown; that is a normal end and is
            // not logged.
            if (ErrorNotConnected != this->error)
            {
                z_printf("Win360Socket::Close(): shutdown() failed with '%s'.\n", Core::QuotedText(this->GetErrorString().AsCString()).Get());
            }
        }
    }
    if (!Platform::SocketClose(this->sock))
    {
        this->SetToLastWSAError();
        z_printf("Win360Socket::Close(): closesocket() failed with '%s'.\n", Core::QuotedText(this->GetErrorString().AsCString()).Get());
    }
    // Given up even when closing failed, so the destructor does not close the same handle again.
    this->sock = Platform::InvalidSocket;
}

//------------------------------------------------------------------------------
void
Win360Socket::SetBoolOption(int option, bool value)
{
    z_assert(this->IsOpen());
    this->ClearError();
    if (!Platform::SocketSetIntOption(this->sock, option, value ? 1 : 0))
    {
        this->SetToLastWSAError();
        z_printf("Win360Socket::SetBoolOption(): setsockopt() failed with '%s'!\n", Core::QuotedText(this->GetErrorString().AsCString()).Get());
    }
}

bool
Win360Socket::GetBoolOption(int option)
{
    z_assert(this->IsOpen());
    this->ClearError();
    int v = 0;
    if (!Platform::SocketGetIntOption(this->sock, option, &v))
    {
        this->SetToLastWSAError();
        z_printf("Win360Socket::GetBoolOption(): getsockopt() failed with '%s'!\n", Core::QuotedText(this->GetErrorString().AsCString()).Get());
        // An option that is off gives false as well; only the stored error, cleared above, tells
        // the two apart.
        return false;
    }
    return 0 != v;
}

void
Win360Socket::SetIntOption(int option, int value)
{
    z_assert(this->IsOpen());
    this->ClearError();
    if (!Platform::SocketSetIntOption(this->sock, option, value))
    {
        this->SetToLastWSAError();
        z_printf("Win360Socket::SetIntOption(): setsockopt() failed with '%s'!\n", Core::QuotedText(this->GetErrorString().AsCString()).Get());
    }
}

int
Win360Socket::GetIntOption(int option)
{
    z_assert(this->IsOpen());
    this->ClearError();
    int v = 0;
    if (!Platform::SocketGetIntOption(this->sock, option, &v))
    {
        this->SetToLastWSAError();
        z_printf("Win360Socket::GetIntOption(): getsockopt() failed with '%s'!\n", Core::QuotedText(this->GetErrorString().AsCString()).Get());
        return 0;
    }
    return v;
}

void
Win360Socket::SetBlocking(bool b)
{
    z_assert(this->IsOpen());
    this->ClearError();
    if (!Platform::SocketSetBlocking(this->sock, b))
    {
        this->SetToLastWSAError();
        z_printf("Win360Socket::SetBlocking(): fcntl() failed with '%s'!\n", Core::QuotedText(this->GetErrorString().AsCString()).Get());
    }
    // Connect and Recv use this copy to interpret a platform error, and Accept hands it on to new
    // sockets.
    this->isBlocking = b;
}

//------------------------------------------------------------------------------
bool
Win360Socket::Bind()
{
    z_assert(this->IsOpen());
    z_assert(!this->IsBound());
    this->ClearError();
    if (!Platform::SocketBind(this->sock, this->addr.GetSockAddr()))
    {
        this->SetToLastWSAError();
        z_printf("Win360Socket::Bind(): bind() failed with '%s'!\n", Core::QuotedText(this->GetErrorString().AsCString()).Get());
        return false;
    }
    // Listen and Accept require this flag, while Connect asserts that it is not set.
    this->isBound = true;
    return true;
}

bool
Win360Socket::Listen()
{
    z_assert(this->IsOpen());
    z_assert(this->IsBound());
    this->ClearError();
    if (!Platform::SocketListen(this->sock, Platform::SocketMaxBacklog()))
    {
        this->SetToLastWSAError();
        z_printf("Win360Socket::Listen(): listen() failed with '%s'!\n", Core::QuotedText(this->GetErrorString().AsCString()).Get());
        return false;
    }
    return true;
}

bool
Win360Socket::Accept(Ptr<Net::Socket>& outSocket)
{
    z_assert(this->IsOpen());
    z_assert(this->IsBound());
    this->ClearError();
    // Cleared first so that a failed accept cannot leave the caller with an earlier socket.
    outSocket = 0;
    Platform::SockAddr peer;
    Platform::SocketHandle s = Platform::SocketAccept(this->sock, &peer);
    if (Platform::InvalidSocket == s)
    {
        this->SetToLastWSAError();
        z_printf("Win360Socket::Accept(): accept() failed with '%s'!\n", Core::QuotedText(this->GetErrorString().AsCString()).Get());
        return false;
    }
    Ptr<Net::Socket> newSocket = Net::Socket::Create();
    newSocket->SetAddress(Net::IpAddress(peer));
    // From here the new object owns the handle and closes it in its destructor. This has to come
    // before SetBlocking, which asserts an open handle.
    newSocket->SetSock(s);
    newSocket->SetBlocking(this->isBlocking);
    outSocket = newSocket;
    return true;
}

//------------------------------------------------------------------------------
/**
    On a non-blocking socket a connection that is under way gives
    WouldBlock, one that is complete gives Success.
*/
Win360Socket::Result
Win360Socket::Connect()
{
    z_assert(this->IsOpen());
    z_assert(!this->IsBound());
    this->ClearError();
    if (Platform::SocketConnect(this->sock, this->addr.GetSockAddr()))
    {
        return Success;
    }
    // Fetched once, right after the failure, because further platform calls could change the last
    // error; both tests and the stored code use this value.
    int err = Platform::SocketLastError();
    if (!this->isBlocking)
    {
        if (Platform::SocketErrorIsConnectPending(err))
        {
            return WouldBlock;
        }
        // Calling Connect again is a way to poll: the first call gives WouldBlock, and one made
        // after completion lands here as already connected.
        if (Platform::SocketErrorIsConnected(err))
        {
            return Success;
        }
    }
    this->SetWSAError(err);
    z_printf("Win360Socket::Connect(): connect() failed with '%s'!\n", Core::QuotedText(this->GetErrorString().AsCString()).Get());
    return Error;
}

//------------------------------------------------------------------------------
bool
Win360Socket::IsConnected()
{
    z_assert(this->IsOpen());
    // A time-out of 0 only samples the state. The stored error is not cleared first, so a
    // successful query leaves an earlier one in place.
    int r = Platform::SocketSelect(this->sock, true, 0);
    if (r < 0)
    {
        this->SetToLastWSAError();
        z_printf("Win360Socket::IsConnected(): select() failed with '%s'!\n", Core::QuotedText(this->GetErrorString().AsCString()).Get());
        return false;
    }
    // a socket that never connected, or whose connect failed, is writable
    // here too: only one with a peer counts
    return (r > 0) && Platform::SocketHasPeer(this->sock);
}

bool
Win360Socket::HasRecvData()
{
    z_assert(this->IsOpen());
    // Readable covers more than data: a closed peer counts too, and the Recv that follows then
    // gives Closed. On a listening socket it means a waiting connection.
    int r = Platform::SocketSelect(this->sock, false, 0);
    if (r < 0)
    {
        this->SetToLastWSAError();
        z_printf("Win360Socket::HasRecvData(): select() failed with '%s'!\n", Core::QuotedText(this->GetErrorString().AsCString()).Get());
        return false;
    }
    return r > 0;
}

//------------------------------------------------------------------------------
Win360Socket::Result
Win360Socket::Send(const void* buf, int numBytes, int& bytesSent)
{
    z_assert(this->IsOpen());
    z_assert(0 != buf);
    this->ClearError();
    bytesSent = 0;
    // A stream socket may take only part of the buffer. If 5000 of 8192 bytes are taken, the
    // result is Success with bytesSent 5000, and the caller has to go on from there.
    int r = Platform::SocketSend(this->sock, buf, numBytes);
    if (r < 0)
    {
        int err = Platform::SocketLastError();
        // Returned whatever isBlocking says, without a log line or a stored error.
        if (Platform::SocketErrorIsWouldBlock(err))
        {
            return WouldBlock;
        }
        this->SetWSAError(err);
        z_printf("Win360Socket::Send(): send() failed with '%s'\n", Core::QuotedText(this->GetErrorString().AsCString()).Get());
        return Error;
    }
    bytesSent = r;
    return Success;
}

Win360Socket::Result
Win360Socket::Recv(void* buf, int bufSize, int& bytesReceived)
{
    z_assert(this->IsOpen());
    z_assert(0 != buf);
    this->ClearError();
    bytesReceived = 0;
    int r = Platform::SocketRecv(this->sock, buf, bufSize);
    // On a TCP connection zero bytes mean that the peer has finished sending, which is an end and
    // not an error; nothing is stored or logged.
    if (0 == r)
    {
        return Closed;
    }
    if (r < 0)
    {
        int err = Platform::SocketLastError();
        // A message longer than the buffer counts as received: the buffer is full, so a 1024-byte
        // buffer reports 1024, and the result does not show that the message was cut.
        if (Platform::SocketErrorIsMsgSize(err))
        {
            bytesReceived = bufSize;
            return Success;
        }
        // Nothing to read is normal only in non-blocking mode; on a blocking socket the same code
        // is stored, logged and returned as Error.
        if (!this->isBlocking && Platform::SocketErrorIsWouldBlock(err))
        {
            return WouldBlock;
        }
        this->SetWSAError(err);
        z_printf("Win360Socket::Recv(): recv() failed with '%s'\n", Core::QuotedText(this->GetErrorString().AsCString()).Get());
        return Error;
    }
    bytesReceived = r;
    return Success;
}

Win360Socket::Result
Win360Socket::SendTo(const void*, int, const Net::IpAddress&, int&)
{
    z_error("Win360Socket::SendTo(): IMPLEMENT ME!");
}

Win360Socket::Result
Win360Socket::RecvFrom(void*, int, Net::IpAddress&, int&)
{
    z_error("Win360Socket::RecvFrom(): IMPLEMENT ME!");
}

//------------------------------------------------------------------------------
uint16_t
Win360Socket::GetLocalPort() const
{
    Platform::SockAddr a;
    if (this->IsOpen() && Platform::SocketLocalAddr(this->sock, &a))
    {
        // The platform address holds the port in network order. Port 80 is the bytes 0x00 0x50,
        // which a little-endian machine would read as 20480 without the conversion. After a bind
        // to port 0 this gives the port the system chose.
        return Platform::NetToHost16(a.port);
    }
    return 0;
}

//------------------------------------------------------------------------------
void
Win360Socket::SetSock(Platform::SocketHandle s)
{
    z_assert(Platform::InvalidSocket != s);
    // An object already holding a handle would lose it unclosed. The blocking flag is not read
    // from the adopted handle, so the caller sets the mode afterwards, as Accept does.
    z_assert(!this->IsOpen());
    this->sock = s;
}

//------------------------------------------------------------------------------
void
Win360Socket::SetToLastWSAError()
{
    // Call this directly after the failing platform call, before another one replaces the last
    // error.
    this->error = WSAErrorToErrorCode(Platform::SocketLastError());
}

void
Win360Socket::SetWSAError(int err)
{
    this->error = WSAErrorToErrorCode(err);
}

Win360Socket::ErrorCode
Win360Socket::WSAErrorToErrorCode(int err)
{
    // The cast relies on SocketErrorIndex counting in the order of ErrorCode, which is also the
    // order of ErrorTexts.
    return (ErrorCode)Platform::SocketErrorIndex(err);
}

Util::String
Win360Socket::ErrorAsString(ErrorCode err)
{
    if ((err < 0) || (err >= NumErrorCodes))
    {
        z_error("Win360Socket::ErrorAsString(): unhandled error code!");
    }
    return ErrorTexts[err];
}

Util::String
Win360Socket::WSAErrorToString(int err)
{
    return ErrorAsString(WSAErrorToErrorCode(err));
}
} // namespace Win360
