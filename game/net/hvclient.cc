//------------------------------------------------------------------------------
//  hvclient.cc
//------------------------------------------------------------------------------
#include "game/net/hvclient.h"
#include <string>
#include <thread>
#include <chrono>
#include "foundation/core/debug.h"
#include "game/net/hvtcpserver.h"
#include "platform/net/socket.h"
#include "platform/timing/clock.h"

namespace Net
{
namespace
{
// Speaks the client side of a text link in which eight decimal digits giving the length come
// before each text. Connect opens the socket that Send and Receive share, and Disconnect closes it
// and throws away leftover bytes. Receive reads the stream until one whole message is there and
// keeps what lies beyond it, or an unfinished message, in pending for its next call. No lock
// guards these fields, so one object serves one thread at a time.
double
NowMs()
{
    return 1000.0 * (double)Platform::PerformanceCounter() / (double)Platform::PerformanceFrequency();
}
} // namespace

HvClient::HvClient() :
    socket(-1),
    pending(0),
    pendingSize(0)
{
}

HvClient::~HvClient()
{
    this->Disconnect();
}

//------------------------------------------------------------------------------
bool
HvClient::Connect(const zString& host, int port)
{
    // An old connection goes first, along with its leftover bytes, which would otherwise be read
    // as the start of the new peer's first message.
    this->Disconnect();
    Platform::SockAddr addr = {};
    addr.family = 2;
    addr.port = Platform::HostToNet16((uint16_t)port);
    addr.addr = Platform::SocketInetAddr(host.Get());
    if (0xffffffff == addr.addr)
    {
        return false;
    }
    Platform::SocketHandle s = Platform::SocketOpen(true);
    if (Platform::InvalidSocket == s)
    {
        return false;
    }
    if (!Platform::SocketConnect(s, addr))
    {
        // The member is not set yet, so Disconnect could not close this handle later.
        Platform::SocketClose(s);
        return false;
    }
    Platform::SocketSetIntOption(s, Platform::SockOptNoDelay, 1);
    this->socket = s;
    return true;
}

bool
HvClient::IsConnected() const
{
    // Tells only that a handle is held; Receive notices a peer that has gone when its read returns
    // 0 or less.
    return -1 != this->socket;
}

void
HvClient::Disconnect()
{
    if (-1 != this->socket)
    {
        Platform::SocketClose(this->socket);
        this->socket = -1;
    }
    delete[] this->pending;
    this->pending = 0;
    this->pendingSize = 0;
}

//------------------------------------------------------------------------------
bool
HvClient::SendRaw(const char* data, int numBytes)
{
    if (!this->IsConnected())
    {
        z_printf("Lost connection...\n");
        return false;
    }
    int done = 0;
    while (done < numBytes)
    {
        // One call may take fewer bytes than offered, so the loop goes on from done until the rest
        // is out.
        int n = Platform::SocketSend(this->socket, data + done, numBytes - done);
        if (n <= 0)
        {
            return false;
        }
        done += n;
    }
    return true;
}

bool
HvClient::Send(const zString& text)
{
    std::string message(HvTcpServer::FormatLength(text.Length()).Get());
    message.append(text.Get(), text.Length());
    int length = (int)message.size();
    if (length <= HvTcpServer::PieceSize)
    {
        bool ok = this->SendRaw(message.data(), length);
        z_printf(ok ? "Bytes sent: %d\n" : "Could not send %d bytes.\n", length);
        return ok;
    }
    // 25000 bytes with the header make 25000 / 10240 + 1 = 3 pieces of 10240, 10240 and 4520
    // bytes. An exact multiple such as 20480 also gives 3; the last is empty and SendRaw passes it
    // without a call to the socket.
    int numPieces = length / HvTcpServer::PieceSize + 1;
    z_printf("String is too long, will split in %d chunks...\n", numPieces);
    for (int i = 0; i < numPieces; i++)
    {
        int from = i * HvTcpServer::PieceSize;
        int size = length - from < HvTcpServer::PieceSize ? length - from : HvTcpServer::PieceSize;
        if (!this->SendRaw(message.data() + from, size))
        {
            z_printf("Could not send %d bytes.\n", length);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    z_printf("Bytes sent: %d\n", length);
    return true;
}

//------------------------------------------------------------------------------
bool
HvClient::Receive(zString& out, int timeoutMs)
{
    out.Clear();
    if (!this->IsConnected())
    {
        return false;
    }
    std::string box;
    if (this->pending)
    {
        box.assign(this->pending, this->pendingSize);
        delete[] this->pending;
        this->pending = 0;
        this->pendingSize = 0;
    }
    double end = NowMs() + timeoutMs;
    size_t want = 0;
    bool ok = false;
    char buf[16 * 1024];
    for (;;)
    {
        // want is 0 until the header is read and at least 8 afterwards, so a header is parsed
        // once, even for an empty text.
        if (0 == want && box.size() >= 8)
        {
            int length = 0;
            for (int i = 0; i < 8; i++)
            {
                if (box[i] < '0' || box[i] > '9')
                {
                    this->Disconnect();
                    return false;
                }
                length = length * 10 + (box[i] - '0');
            }
            if (length > HvTcpServer::MaxMessageLength)
            {
                this->Disconnect();
                return false;
            }
            want = (size_t)length + 8;
        }
        // Tested before the clock, so a message already held in pending is returned even with a
        // time limit of 0.
        if (want && box.size() >= want)
        {
            ok = true;
            break;
        }
        double left = end - NowMs();
        if (left <= 0)
        {
            break;
        }
        // The cast drops the fraction; adding 1 keeps the last wait from being 0 ms.
        int ready = Platform::SocketSelect(this->socket, false, (int)left + 1);
        if (ready <= 0)
        {
            continue;
        }
        int n = Platform::SocketRecv(this->socket, buf, sizeof(buf));
        if (n <= 0)
        {
            this->Disconnect();
            return false;
        }
        box.append(buf, n);
    }
    // With "00000010" in front of 30 bytes, want is 18 and the last 12 bytes are kept. After a
    // time-out nothing is skipped, so the next call resumes the same message.
    size_t keepFrom = ok ? want : 0;
    if (ok)
    {
        out.Set(box.data() + 8, (int)(want - 8));
    }
    if (box.size() > keepFrom)
    {
        this->pendingSize = (int)(box.size() - keepFrom);
        this->pending = new char[this->pendingSize];
        box.copy(this->pending, this->pendingSize, keepFrom);
    }
    return ok;
}
} // namespace Net
