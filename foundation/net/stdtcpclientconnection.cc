//------------------------------------------------------------------------------
//  stdtcpclientconnection.cc
//------------------------------------------------------------------------------
#include "foundation/net/stdtcpclientconnection.h"
#include "foundation/core/debug.h"
#include "foundation/io/memorystream.h"

namespace Net
{
// Serves one accepted connection for a server that polls it. Connect takes over a connected socket
// and creates the streams, Recv collects what is ready, the reply is written into the send stream
// and Send transmits it, and Shutdown releases socket and streams. The streams exist only between
// Connect and Shutdown; Recv and the Send without an argument assert on them.
ImplementClass(Net::StdTcpClientConnection, 'STCC', Core::RefCounted);

namespace
{
const int SendChunk = 8192;
const int RecvChunk = 1024;
} // namespace

//------------------------------------------------------------------------------
StdTcpClientConnection::StdTcpClientConnection() :
    maxRecvSize(DefaultMaxRecvSize)
{
}

StdTcpClientConnection::~StdTcpClientConnection()
{
    // A virtual call from a destructor runs this class's Shutdown, not an override in a derived
    // class.
    this->Shutdown();
}

//------------------------------------------------------------------------------
bool
StdTcpClientConnection::Connect(const Ptr<Socket>& sock)
{
    z_assert(!this->socket.isvalid());
    z_assert(sock.isvalid());
    z_assert(sock->IsOpen());
    // A socket without a peer is not stored, so the object is left as it was.
    if (!sock->IsConnected())
    {
        return false;
    }
    this->socket = sock;
    // An accepted socket starts with its listener's mode. Blocking lets Send wait for buffer room,
    // while Recv still does not wait because it asks HasRecvData first.
    this->socket->SetBlocking(true);
    this->socket->SetNoDelay(true);
    this->sendStream = IO::MemoryStream::Create();
    this->recvStream = IO::MemoryStream::Create();
    z_printf("Client from addr=%s connected!\n", this->socket->GetAddress().GetHostAddr().AsCString());
    return true;
}

void
StdTcpClientConnection::Shutdown()
{
    if (this->socket.isvalid())
    {
        if (this->socket->IsOpen())
        {
            this->socket->Close();
        }
        this->socket = 0;
    }
    this->sendStream = 0;
    this->recvStream = 0;
}

bool
StdTcpClientConnection::IsConnected() const
{
    // Recv can close the socket and keep holding it, and the socket's own IsConnected asserts an
    // open handle, so IsOpen is asked first.
    return this->socket.isvalid() && this->socket->IsOpen() && this->socket->IsConnected();
}

const IpAddress&
StdTcpClientConnection::GetClientAddress() const
{
    z_assert(this->socket.isvalid());
    return this->socket->GetAddress();
}

const Ptr<IO::Stream>&
StdTcpClientConnection::GetSendStream()
{
    return this->sendStream;
}

const Ptr<IO::Stream>&
StdTcpClientConnection::GetRecvStream()
{
    return this->recvStream;
}

//------------------------------------------------------------------------------
/**
    A stream that cannot be read, or a connection without a socket, is a
    failed send.
*/
Socket::Result
StdTcpClientConnection::Send(const Ptr<IO::Stream>& stream)
{
    z_assert(stream.isvalid());
    if (0 == stream->GetSize())
    {
        return Socket::Success;
    }
    if (!(this->socket.isvalid() && this->socket->IsOpen()))
    {
        return Socket::Error;
    }
    stream->SetAccessMode(IO::Stream::ReadAccess);
    if (!stream->Open())
    {
        return Socket::Error;
    }
    const char* ptr = (const char*)stream->Map();
    const IO::Stream::Size size = stream->GetSize();
    IO::Stream::Size sent = 0;
    Socket::Result res = Socket::Success;
    while ((Socket::Success == res) && (sent < size))
    {
        int chunk = (size - sent) < SendChunk ? (int)(size - sent) : SendChunk;
        int n = 0;
        res = this->socket->Send(ptr + sent, chunk, n);
        sent += n;
    }
    stream->Unmap();
    stream->Close();
    return res;
}

Socket::Result
StdTcpClientConnection::Send()
{
    z_assert(this->sendStream.isvalid());
    Socket::Result res = this->Send(this->sendStream);
    // The early returns of the other Send leave the stream as it was, so one still open from
    // writing is closed before it is emptied.
    if (this->sendStream->IsOpen())
    {
        this->sendStream->Close();
    }
    this->sendStream->SetSize(0);
    return res;
}

//------------------------------------------------------------------------------
Socket::Result
StdTcpClientConnection::Recv()
{
    z_assert(this->recvStream.isvalid());
    if (!(this->socket.isvalid() && this->socket->IsOpen()))
    {
        return Socket::Error;
    }
    this->recvStream->SetAccessMode(IO::Stream::WriteAccess);
    this->recvStream->SetSize(0);
    Socket::Result res = Socket::Success;
    bool overflow = false;
    if (this->recvStream->Open())
    {
        char buf[RecvChunk];
        // HasRecvData is also true once the peer has closed; the Recv that follows then returns
        // Closed and ends the loop.
        while ((Socket::Success == res) && this->socket->HasRecvData())
        {
            int n = 0;
            res = this->socket->Recv(buf, sizeof(buf), n);
            if ((Socket::Success == res) && (n > 0))
            {
                // With a bound of 4096 and 3072 bytes held, a full 1024-byte read still fits; one
                // more byte is an overflow and cuts the client off.
                if (this->recvStream->GetSize() + n > this->maxRecvSize)
                {
                    overflow = true;
                    break;
                }
                this->recvStream->Write(buf, n);
            }
        }
        this->recvStream->Close();
    }
    this->recvStream->SetAccessMode(IO::Stream::ReadAccess);
    if (overflow)
    {
        z_printf("StdTcpClientConnection: client sent more than %d bytes, dropping it!\n", this->maxRecvSize);
        this->recvStream->SetSize(0);
        // Only the handle is closed; the socket object stays held until Shutdown, and a later Recv
        // returns Error because it is not open.
        this->socket->Close();
        return Socket::Error;
    }
    if (Socket::Success != res)
    {
        return res;
    }
    return (this->recvStream->GetSize() > 0) ? Socket::Success : Socket::WouldBlock;
}
} // namespace Net
