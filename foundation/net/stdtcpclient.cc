//------------------------------------------------------------------------------
//  stdtcpclient.cc
//------------------------------------------------------------------------------
#include "foundation/net/stdtcpclient.h"
#include "foundation/core/debug.h"
#include "foundation/io/memorystream.h"
#include "foundation/net/socket.h"

namespace Net
{
// Runs the client end of a TCP connection over two memory streams. The caller sets the server
// address, connects, writes a request into the send stream and calls Send; Recv refills the
// receive stream with what came back. One held socket carries the state: Connect asserts that
// there is none, Disconnect releases it, and Send and Recv return false without it. The blocking
// flag outlives the socket, so a connection made anew inside Send can be set up from it.
ImplementClass(Net::StdTcpClient, 'STCL', Core::RefCounted);

namespace
{
const int SendChunk = 8192;
const int RecvChunk = 1024;
} // namespace

//------------------------------------------------------------------------------
StdTcpClient::StdTcpClient() :
    blocking(true),
    maxRecvSize(DefaultMaxRecvSize)
{
    // Both streams belong to the client rather than to a connection, so they survive Disconnect
    // and the re-connect within Send.
    this->sendStream = IO::MemoryStream::Create();
    this->recvStream = IO::MemoryStream::Create();
}

StdTcpClient::~StdTcpClient()
{
    if (this->IsConnected())
    {
        this->Disconnect();
    }
    else if (this->socket.isvalid())
    {
        // a connection under way, or one the peer reset
        this->Disconnect();
    }
    this->sendStream = 0;
    this->recvStream = 0;
}

//------------------------------------------------------------------------------
void
StdTcpClient::SetBlocking(bool b)
{
    this->blocking = b;
    if (this->socket.isvalid())
    {
        this->socket->SetBlocking(b);
    }
}

//------------------------------------------------------------------------------
StdTcpClient::Result
StdTcpClient::Connect()
{
    // A socket whose peer has gone still counts as held; call Disconnect before connecting again.
    z_assert(!this->socket.isvalid());
    z_assert(this->sendStream.isvalid());
    z_assert(this->recvStream.isvalid());
    this->socket = Socket::Create();
    if (!this->socket->Open(Socket::TCP))
    {
        z_printf("StdTcpClient: failed to open socket!\n");
        this->socket = 0;
        return Error;
    }
    this->socket->SetAddress(this->serverAddress);
    // a bounded blocking connect is a non-blocking one that is waited for
    bool bounded = this->blocking && (this->connectTimeoutMs > 0);
    this->socket->SetBlocking(this->blocking && !bounded);
    this->socket->SetReUseAddr(true);
    this->socket->SetNoDelay(true);
    Socket::Result res = this->socket->Connect();
    if (bounded)
    {
        if (Socket::WouldBlock == res)
        {
            // Writable only means that the attempt has ended, so the pending socket error decides.
            // With a limit of 3000 ms, a refusal after 50 ms gives ready true but a non-zero err,
            // hence Error; no answer leaves ready false and err unread.
            int err = 0;
            bool ready = Platform::SocketSelect(this->socket->GetSock(), true, this->connectTimeoutMs) > 0;
            bool ok = ready && Platform::SocketGetIntOption(this->socket->GetSock(), Platform::SockOptError, &err) && (0 == err);
            res = ok ? Socket::Success : Socket::Error;
            if (!ready)
            {
                z_printf("StdTcpClient: no connection within %d ms.\n", this->connectTimeoutMs);
            }
        }
        // The non-blocking mode was for the timed wait only; later transfers expect a blocking
        // socket.
        this->socket->SetBlocking(true);
    }
    if (Socket::Success == res)
    {
        return Success;
    }
    if (Socket::WouldBlock == res)
    {
        // The socket stays held so that the caller can poll IsConnected until the connection is
        // complete.
        return Connecting;
    }
    if (this->socket->IsOpen())
    {
        this->socket->Close();
    }
    z_printf("StdTcpClient: failed to connect to host '%s(%s)' port '%d'!.\n",
             Core::QuotedText(this->serverAddress.GetHostName().AsCString()).Get(),
             this->serverAddress.GetHostAddr().AsCString(),
             this->serverAddress.GetPort());
    this->socket = 0;
    return Error;
}

bool
StdTcpClient::IsConnected() const
{
    return this->socket.isvalid() && this->socket->IsConnected();
}

bool
StdTcpClient::WaitForRecvData(int timeoutMs) const
{
    if (!(this->socket.isvalid() && this->socket->IsOpen()))
    {
        return false;
    }
    return Platform::SocketSelect(this->socket->GetSock(), false, timeoutMs) > 0;
}

void
StdTcpClient::Disconnect()
{
    z_assert(this->socket.isvalid());
    if (this->socket->IsOpen())
    {
        this->socket->Close();
    }
    this->socket = 0;
}

//------------------------------------------------------------------------------
/**
    A chunk that fails makes one new connection; the rest goes out on it.
    A second failure in the same Send gives up.
*/
bool
StdTcpClient::Send()
{
    if (!this->socket.isvalid())
    {
        return false;
    }
    z_assert(this->sendStream.isvalid());
    if (0 == this->sendStream->GetSize())
    {
        return true;
    }
    this->sendStream->SetAccessMode(IO::Stream::ReadAccess);
    if (!this->sendStream->Open())
    {
        return false;
    }
    // On a non-blocking socket a full send buffer would give WouldBlock, which the loop below
    // takes as a failure and answers with a new connection.
    bool wasBlocking = this->socket->IsBlocking();
    if (!wasBlocking)
    {
        this->socket->SetBlocking(true);
    }
    const char* ptr = (const char*)this->sendStream->Map();
    const IO::Stream::Size size = this->sendStream->GetSize();
    IO::Stream::Size sent = 0;
    bool reconnected = false;
    Socket::Result res = Socket::Success;
    while ((Socket::Success == res) && (sent < size))
    {
        // 20000 bytes go out as 8192, 8192 and 3616 when each call takes its whole chunk; a call
        // that takes less just moves the next start.
        int chunk = (size - sent) < SendChunk ? (int)(size - sent) : SendChunk;
        int n = 0;
        res = this->socket->Send(ptr + sent, chunk, n);
        if (Socket::Success == res)
        {
            sent += n;
            continue;
        }
        if (reconnected)
        {
            z_printf("StdTcpClient re-connect failed with 'error'\n");
            break;
        }
        reconnected = true;
        // Connect reads the member flag, so it is forced to blocking here to get a final result
        // instead of Connecting, and put back after the attempt.
        bool oldBlocking = this->blocking;
        this->SetBlocking(true);
        this->Disconnect();
        Result conRes = this->Connect();
        if (Success == conRes)
        {
            // the transfer itself runs blocking; wasBlocking is restored below
            this->socket->SetBlocking(true);
            z_printf("StdTcpClient re-connected!\n");
            res = Socket::Success;
        }
        else if (Connecting == conRes)
        {
            z_printf("StdTcpClient re-connect failed with 'connecting' (can't happen)\n");
        }
        else
        {
            z_printf("StdTcpClient re-connect failed with 'error'\n");
        }
        this->blocking = oldBlocking;
    }
    this->sendStream->Unmap();
    // After a failed re-connect there is no socket left to restore.
    if (this->socket.isvalid() && this->socket->IsOpen())
    {
        this->socket->SetBlocking(wasBlocking);
    }
    this->sendStream->Close();
    // Emptied after a failure too: what was not sent has to be written again by the caller.
    this->sendStream->SetSize(0);
    return (Socket::Success == res) && (sent == size);
}

//------------------------------------------------------------------------------
/**
    Waits for the first bytes on a blocking client, then takes whatever
    else has arrived. More than the receive bound disconnects.
*/
bool
StdTcpClient::Recv()
{
    if (!this->socket.isvalid())
    {
        return false;
    }
    z_assert(this->recvStream.isvalid());
    this->recvStream->SetAccessMode(IO::Stream::WriteAccess);
    this->recvStream->SetSize(0);
    bool overflow = false;
    if (this->recvStream->Open())
    {
        char buf[RecvChunk];
        Socket::Result res;
        // The first Recv runs without asking for data, which is what makes a blocking client wait;
        // further rounds run only while more is ready.
        do
        {
            int n = 0;
            res = this->socket->Recv(buf, sizeof(buf), n);
            if ((Socket::Success == res) && (n > 0))
            {
                // Checked before writing, so the stream never exceeds the bound; exactly
                // maxRecvSize bytes still pass.
                if (this->recvStream->GetSize() + n > this->maxRecvSize)
                {
                    overflow = true;
                    break;
                }
                this->recvStream->Write(buf, n);
            }
        } while ((Socket::Success == res) && this->socket->HasRecvData());
        this->recvStream->Close();
    }
    this->recvStream->SetAccessMode(IO::Stream::ReadAccess);
    if (overflow)
    {
        z_printf("StdTcpClient: peer sent more than %d bytes, disconnecting!\n", this->maxRecvSize);
        this->Disconnect();
        this->recvStream->SetSize(0);
        return false;
    }
    // Data that came before the peer closed still counts as success. False alone does not tell a
    // quiet peer on a non-blocking client from a closed connection.
    return this->recvStream->GetSize() > 0;
}
} // namespace Net
