#pragma once
//------------------------------------------------------------------------------
/**
    @class Net::StdTcpClient

    The client end of a TCP connection. Write a request into the send
    stream and Send it whole; Recv collects what has arrived into the
    receive stream (on a blocking client it waits for the first bytes).
    A Send that fails re-connects once and goes on with the rest.
*/
#include "foundation/core/refcounted.h"
#include "foundation/io/stream.h"
#include "foundation/net/ipaddress.h"

namespace Net
{
class Socket;

class StdTcpClient : public Core::RefCounted
{
    DeclareClass(StdTcpClient);
public:
    enum Result
    {
        Error = 0,
        Success = 1,
        Connecting = 2,  // a non-blocking connection is under way
    };
    /// default bound of one Recv's data
    static const int DefaultMaxRecvSize = 64 * 1024 * 1024;

    StdTcpClient();
    virtual ~StdTcpClient();

    void SetServerAddress(const IpAddress& a) { this->serverAddress = a; }
    const IpAddress& GetServerAddress() const { return this->serverAddress; }
    void SetBlocking(bool b);
    bool IsBlocking() const { return this->blocking; }
    /// bound of the bytes one Recv collects; a peer that sends more is cut off
    void SetMaxRecvSize(int s) { this->maxRecvSize = s; }
    int GetMaxRecvSize() const { return this->maxRecvSize; }

    /// bound of a blocking Connect in ms; 0 waits as long as the system does
    void SetConnectTimeout(int ms) { this->connectTimeoutMs = ms; }
    int GetConnectTimeout() const { return this->connectTimeoutMs; }
    Result Connect();
    bool IsConnected() const;
    /// a socket is held (connected, under way, or closed by the peer)
    bool HasSocket() const { return this->socket.isvalid(); }
    /// wait up to timeoutMs for data (or the peer's close); false on time-out
    bool WaitForRecvData(int timeoutMs) const;
    void Disconnect();
    /// send the whole send stream, then empty it
    bool Send();
    /// receive what has arrived into the receive stream
    bool Recv();
    const Ptr<IO::Stream>& GetSendStream() const { return this->sendStream; }
    const Ptr<IO::Stream>& GetRecvStream() const { return this->recvStream; }

private:
    Ptr<Socket> socket;
    IpAddress serverAddress;
    bool blocking;
    int maxRecvSize;
    int connectTimeoutMs = 0;
    Ptr<IO::Stream> sendStream;
    Ptr<IO::Stream> recvStream;
};
} // namespace Net
