#pragma once
//------------------------------------------------------------------------------
/**
    @class Win360::Win360Socket

    A TCP or UDP socket over the platform's socket layer. Failures set the
    socket's error code and print one line; misuse is fatal. A handle of
    -1 means "not open".
*/
#include "foundation/core/refcounted.h"
#include "foundation/net/ipaddress.h"

namespace Net
{
class Socket;
}

namespace Win360
{
class Win360Socket : public Core::RefCounted
{
    DeclareClass(Win360Socket);
public:
    enum Protocol
    {
        TCP = 0,
        UDP = 1,
    };
    enum Result
    {
        Error = 0,
        Success = 1,
        WouldBlock = 2,  // Connect: the connection is under way
        Closed = 3,      // Recv: the peer closed the connection
    };
    enum ErrorCode
    {
        ErrorNone = 0,
        ErrorUnknown,
        ErrorInterrupted,
        ErrorPermissionDenied,
        ErrorBadAddress,
        ErrorInvalidArgument,
        ErrorTooManyOpenFiles,
        ErrorWouldBlock,
        ErrorInProgress,
        ErrorAlreadyInProgress,
        ErrorNotASocket,
        ErrorDestAddrRequired,
        ErrorMsgTooLong,
        ErrorInvalidProtocol,
        ErrorBadProtocolOption,
        ErrorProtocolNotSupported,
        ErrorSocketTypeNotSupported,
        ErrorOperationNotSupported,
        ErrorProtFamilyNotSupported,
        ErrorAddrFamilyNotSupported,
        ErrorAddrInUse,
        ErrorAddrNotAvailable,
        ErrorNetDown,
        ErrorNetUnreachable,
        ErrorNetReset,
        ErrorConnectionAborted,
        ErrorConnectionReset,
        ErrorNoBufferSpace,
        ErrorIsConnected,
        ErrorNotConnected,
        ErrorIsShutdown,
        ErrorIsTimedOut,
        ErrorConnectionRefused,
        ErrorHostDown,
        ErrorHostUnreachable,
        ErrorTooManyProcesses,
        ErrorSystemNotReady,
        ErrorVersionNotSupported,
        ErrorNotInitialized,
        ErrorDisconnecting,
        ErrorTypeNotFound,
        ErrorHostNotFound,
        ErrorTryAgain,
        ErrorNoRecovery,
        ErrorNoData,

        NumErrorCodes
    };
    /// option numbers for Set/GetBoolOption and Set/GetIntOption
    enum
    {
        OptNoDelay = Platform::SockOptNoDelay,
        OptReuseAddr = Platform::SockOptReuseAddr,
        OptKeepAlive = Platform::SockOptKeepAlive,
        OptBroadcast = Platform::SockOptBroadcast,
        OptSendBuf = Platform::SockOptSendBuf,
        OptRecvBuf = Platform::SockOptRecvBuf,
    };

    Win360Socket();
    virtual ~Win360Socket();

    /// start the socket layer once
    static void InitNetwork();
    static bool IsNetworkInitialized();

    bool Open(Protocol protocol);
    void Close();
    bool IsOpen() const { return Platform::InvalidSocket != this->sock; }

    void SetAddress(const Net::IpAddress& a) { this->addr = a; }
    const Net::IpAddress& GetAddress() const { return this->addr; }

    void SetBoolOption(int option, bool value);
    bool GetBoolOption(int option);
    void SetIntOption(int option, int value);
    int GetIntOption(int option);
    void SetReUseAddr(bool b) { this->SetBoolOption(OptReuseAddr, b); }
    void SetNoDelay(bool b) { this->SetBoolOption(OptNoDelay, b); }
    void SetBlocking(bool b);
    bool IsBlocking() const { return this->isBlocking; }

    bool Bind();
    bool IsBound() const { return this->isBound; }
    bool Listen();
    bool Accept(Ptr<Net::Socket>& outSocket);
    Result Connect();
    /// a peer is connected and the socket can be written now
    bool IsConnected();
    /// data waits, or the peer closed
    bool HasRecvData();
    Result Send(const void* buf, int numBytes, int& bytesSent);
    Result Recv(void* buf, int bufSize, int& bytesReceived);
    Result SendTo(const void* buf, int numBytes, const Net::IpAddress& to, int& bytesSent);
    Result RecvFrom(void* buf, int bufSize, Net::IpAddress& from, int& bytesReceived);

    ErrorCode GetErrorCode() const { return this->error; }
    Util::String GetErrorString() const { return ErrorAsString(this->error); }

    void ClearError() { this->error = ErrorNone; }
    void SetToLastWSAError();
    void SetWSAError(int err);
    static ErrorCode WSAErrorToErrorCode(int err);
    static Util::String ErrorAsString(ErrorCode err);
    static Util::String WSAErrorToString(int err);

    /// the port the socket is bound to, host order (0 when unknown)
    uint16_t GetLocalPort() const;
    /// take over an accepted handle
    void SetSock(Platform::SocketHandle s);
    Platform::SocketHandle GetSock() const { return this->sock; }

protected:
    static bool NetworkInitialized;
    ErrorCode error;
    Platform::SocketHandle sock;
    Net::IpAddress addr;
    bool isBlocking;
    bool isBound;
};
} // namespace Win360
