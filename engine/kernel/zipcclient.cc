//------------------------------------------------------------------------------
//  zipcclient.cc
//------------------------------------------------------------------------------
#include "engine/kernel/zipcclient.h"
#include "engine/kernel/zipcpacket.h"
#include "foundation/core/debug.h"
#include "platform/timing/clock.h"

namespace
{
// seconds a server has to accept the connection before it counts as no
// program of this user's
const double AcceptWait = 2.0;

double
Seconds()
{
    return (double)Platform::PerformanceCounter() / (double)Platform::PerformanceFrequency();
}
} // namespace

//------------------------------------------------------------------------------
zIpcClient::zIpcClient() :
    sock(Platform::InvalidSocket),
    checkServer(true)
{
}

zIpcClient::~zIpcClient()
{
    this->Disconnect();
}

//------------------------------------------------------------------------------
bool
zIpcClient::Connect(const zIpcAddress& address)
{
    // An object holds one connection at a time; an existing one is told goodbye and closed before
    // the new attempt, even if that attempt then fails.
    this->Disconnect();
    // The getters compute and store their values on first use, so they need a copy that is not
    // const.
    zIpcAddress addr(address);
    const uint16_t port = addr.GetPortNum();
    if (0 == addr.GetSockAddr().family)
    {
        z_printf("zIpcClient: cannot resolve '%s'!\n", Core::QuotedText(addr.GetHostName()).Get());
        return false;
    }
    Platform::SocketHandle s = Platform::SocketOpen(true);
    if (Platform::InvalidSocket == s)
    {
        return false;
    }
    if (!Platform::SocketConnect(s, addr.GetSockAddr()))
    {
        z_printf("zIpcClient: nothing answers on port %d of '%s'!\n", (int)port, Core::QuotedText(addr.GetHostName()).Get());
        Platform::SocketClose(s);
        return false;
    }
    // whoever holds the port must be of this user: another user's program
    // that took it first gets nothing, the handshake included. The
    // server's end has an owner once its program has accepted it.
    long owner = -1;
    // A negative owner means that it is not known yet, so the loop asks again about every 5 ms for
    // up to AcceptWait seconds. With checkServer off the loop body never runs and the owner is not
    // compared either.
    for (double end = Seconds() + AcceptWait; this->checkServer && (owner < 0) && (Seconds() < end);)
    {
        owner = Platform::SocketPeerUid(s);
        if (owner < 0)
        {
            z_sleep(0.005);
        }
    }
    if (this->checkServer && (owner != Platform::ProcessUid()))
    {
        z_printf("zIpcClient: the program on port %d of '%s' is not of this user (or not on this machine); "
                 "not talking to it!\n", (int)port, Core::QuotedText(addr.GetHostName()).Get());
        Platform::SocketShutdown(s, Platform::SocketShutdownBoth);
        Platform::SocketClose(s);
        return false;
    }
    // Receive reads before it waits in SocketSelect, so its timeout holds only if the read itself
    // returns at once.
    Platform::SocketSetBlocking(s, false);
    // Small packets go out at once instead of being held back to be joined with later ones.
    Platform::SocketSetIntOption(s, Platform::SockOptNoDelay, 1);
    this->sock = s;
    this->handler.SetSocket(s);
    // The socket and the handler are set before this, as Send works only on a connected client. A
    // failing Send has already closed the socket, and the Close below then finds nothing left to
    // shut down.
    if (!this->Send(zIpcPacket("~handshake")))
    {
        this->Close();
        return false;
    }
    return true;
}

void
zIpcClient::Disconnect()
{
    if (this->IsConnected())
    {
        this->Send(zIpcPacket("~close"));
        // Bytes still queued in the handler, the close notice among them, must go out before the
        // socket is closed.
        this->handler.Flush();
        this->Close();
    }
}

void
zIpcClient::Close()
{
    // The check makes a second Close harmless, which the error paths rely on.
    if (Platform::InvalidSocket != this->sock)
    {
        Platform::SocketShutdown(this->sock, Platform::SocketShutdownBoth);
        Platform::SocketClose(this->sock);
        this->sock = Platform::InvalidSocket;
        this->handler.SetSocket(Platform::InvalidSocket);
    }
    // Payloads that arrived but were not fetched are dropped, so a new connection never hands out
    // answers of the old one.
    this->received.clear();
}

//------------------------------------------------------------------------------
bool
zIpcClient::Send(const zIpcPacket& packet)
{
    if (!this->IsConnected())
    {
        return false;
    }
    this->handler.SetSocket(this->sock);
    if (!this->handler.Send(packet))
    {
        z_printf("zIpcClient: Send() failed!\n");
        this->Close();
        return false;
    }
    return true;
}

bool
zIpcClient::Receive(std::string& payload, int timeoutMs)
{
    // The limit covers the whole call, not each wait. The socket is read once before the time is
    // checked, so a timeout of 0 still picks up what has already arrived.
    const double end = Seconds() + timeoutMs / 1000.0;
    while (this->received.empty() && this->IsConnected())
    {
        this->handler.SetSocket(this->sock);
        if (!this->handler.Flush())
        {
            this->Close();
            break;
        }
        int res = this->handler.Receive();
        if (zIpcPacketHandler::Broken == res)
        {
            this->Close();
            break;
        }
        for (int i = 0; i < this->handler.GetNumPackets(); i++)
        {
            zIpcPacket* p = this->handler.GetPacket(i);
            // One read can complete several packets. All are copied with their sizes, so zero
            // bytes survive, and those beyond the first wait for later calls.
            this->received.emplace_back(p->GetPayload(), (size_t)p->GetPayloadSize());
        }
        if (!this->received.empty())
        {
            break;
        }
        const double left = end - Seconds();
        if (left <= 0.0)
        {
            return false;
        }
        // The cast cuts off fractions, so 0.4 ms left would become a wait of 0 and the loop would
        // spin; adding 1 makes it 1 ms.
        Platform::SocketSelect(this->sock, false, (int)(left * 1000.0) + 1);
    }
    if (this->received.empty())
    {
        return false;
    }
    // Payloads leave in order of arrival. One queued by an earlier call is returned without
    // touching the socket.
    payload = this->received.front();
    this->received.pop_front();
    return true;
}

bool
zIpcClient::Ask(const char* text, zString& answer, int timeoutMs)
{
    std::string payload;
    // Question and answer are matched by order alone: Receive returns the oldest queued payload,
    // so replies to earlier packets have to be fetched before asking.
    if (!this->Send(zIpcPacket(text)) || !this->Receive(payload, timeoutMs))
    {
        return false;
    }
    zIpcPacket p;
    p.SetData(payload.data(), (int)payload.size());
    if (!p.GetString(answer))
    {
        // A payload that does not read as a packet string is handed over as its raw bytes, so the
        // call still succeeds.
        answer.Set(payload.data(), (int)payload.size());
    }
    return true;
}
