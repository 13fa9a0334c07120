#pragma once
//------------------------------------------------------------------------------
/**
    @class Net::StdTcpClientConnection

    The server end of one accepted TCP connection, polled by its server:
    Recv never waits; Success means data is in the receive stream,
    WouldBlock that nothing new came, Closed or Error that the connection
    is to be dropped. A peer that sends more than the receive bound
    between two polls is cut off (Error).
*/
#include "foundation/core/refcounted.h"
#include "foundation/io/stream.h"
#include "foundation/net/ipaddress.h"
#include "foundation/net/socket.h"

namespace Net
{
class StdTcpClientConnection : public Core::RefCounted
{
    DeclareClass(StdTcpClientConnection);
public:
    /// default bound of the receive stream
    static const int DefaultMaxRecvSize = 16 * 1024 * 1024;

    StdTcpClientConnection();
    virtual ~StdTcpClientConnection();

    virtual bool Connect(const Ptr<Socket>& sock);
    virtual void Shutdown();
    virtual Socket::Result Send(const Ptr<IO::Stream>& stream);
    virtual Socket::Result Send();
    virtual const Ptr<IO::Stream>& GetSendStream();
    virtual Socket::Result Recv();
    virtual const Ptr<IO::Stream>& GetRecvStream();

    bool IsConnected() const;
    const IpAddress& GetClientAddress() const;
    void SetMaxRecvSize(int s) { this->maxRecvSize = s; }
    int GetMaxRecvSize() const { return this->maxRecvSize; }

protected:
    Ptr<Socket> socket;
    Ptr<IO::Stream> sendStream;
    Ptr<IO::Stream> recvStream;
    int maxRecvSize;
};
} // namespace Net
