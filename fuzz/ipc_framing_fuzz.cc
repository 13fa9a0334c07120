//------------------------------------------------------------------------------
//  ipc_framing_fuzz.cc
//
//  The bytes a peer of the kernel's IPC link sends: whatever they are, each
//  receive gives out no more packets than asked for, the packets come out
//  whole and in order (the well-formed packets of the stream, up to a
//  malformed length), and the connection ends in a bounded number of
//  receives. A whole packet is seen as waiting only when the next receive
//  gives one out, and none is seen at the end, where at most a packet in
//  part is left (such bytes are no work the server waits for). The first
//  input byte picks the packets per receive.
//------------------------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include "engine/kernel/zipcpacket.h"
#include "engine/kernel/zipcpackethandler.h"
#include "fuzz/coreserverfuzz.h"
#include "platform/net/socket.h"

namespace
{
Platform::SockAddr
Loopback(uint16_t port)
{
    Platform::SockAddr a = {};
    a.family = 2;
    a.port = Platform::HostToNet16(port);
    a.addr = Platform::HostToNet32(0x7f000001);
    return a;
}

/// a connected pair of loopback sockets; false when none can be made
bool
SocketPair(Platform::SocketHandle& a, Platform::SocketHandle& b)
{
    a = b = Platform::InvalidSocket;
    Platform::SocketHandle l = Platform::SocketOpen(true);
    Platform::SockAddr la;
    bool ok = (Platform::InvalidSocket != l) && Platform::SocketBind(l, Loopback(0)) &&
              Platform::SocketListen(l, 1) && Platform::SocketLocalAddr(l, &la);
    if (ok)
    {
        a = Platform::SocketOpen(true);
        ok = (Platform::InvalidSocket != a) && Platform::SocketConnect(a, la);
    }
    if (ok)
    {
        b = Platform::SocketAccept(l, 0);
        ok = Platform::InvalidSocket != b;
    }
    if (Platform::InvalidSocket != l)
    {
        Platform::SocketClose(l);
    }
    return ok;
}

/// the wire form of the well-formed packets at the start of the stream
std::string
WellFormed(const std::string& s, bool& whole)
{
    size_t at = 0;
    while (s.size() - at >= 2)
    {
        const size_t len = (unsigned char)s[at] | ((unsigned char)s[at + 1] << 8);
        if ((len <= 2) || (s.size() - at < len))
        {
            break;
        }
        at += len;
    }
    whole = (at == s.size());
    return s.substr(0, at);
}
} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if ((size < 1) || (size > 200000))
    {
        return 0;
    }
    const int maxPackets = 1 + data[0] % 64;
    const std::string stream((const char*)data + 1, size - 1);
    Platform::SocketHandle writer, reader;
    if (!SocketPair(writer, reader))
    {
        if (Platform::InvalidSocket != writer) Platform::SocketClose(writer);
        return 0;
    }
    // the reader waits for bytes, so every receive finds some or the end
    Platform::SocketSetBlocking(reader, true);
    std::thread send([&] {
        size_t off = 0;
        while (off < stream.size())
        {
            int n = Platform::SocketSend(writer, stream.data() + off, (int)(stream.size() - off));
            if (n <= 0) break;
            off += n;
        }
        Platform::SocketShutdown(writer, Platform::SocketShutdownSend);
    });
    zIpcPacketHandler handler;
    handler.SetSocket(reader);
    std::string got;
    bool ended = false;
    // every receive gives a packet or takes bytes, or ends
    for (size_t calls = 0; calls <= 2 * stream.size() + 2; calls++)
    {
        const bool waiting = handler.HasWholePacket();
        const int res = handler.Receive(maxPackets);
        if (handler.GetNumPackets() > maxPackets) __builtin_trap();
        if (waiting && (0 == handler.GetNumPackets())) __builtin_trap();
        for (int i = 0; i < handler.GetNumPackets(); i++)
        {
            const zIpcPacket* p = handler.GetPacket(i);
            got.append((const char*)p->GetBuffer(), p->GetLength());
        }
        if (zIpcPacketHandler::Broken == res)
        {
            if (handler.HasWholePacket()) __builtin_trap();
            ended = true;
            break;
        }
    }
    // unblock a sender the reader stopped taking from
    Platform::SocketShutdown(reader, Platform::SocketShutdownBoth);
    send.join();
    Platform::SocketClose(reader);
    Platform::SocketClose(writer);
    if (!ended) __builtin_trap();
    bool whole = false;
    const std::string expected = WellFormed(stream, whole);
    // a malformed length may cost the packets given out with it; a
    // well-formed stream comes out whole
    if (expected.compare(0, got.size(), got) != 0) __builtin_trap();
    if (whole && (got != expected)) __builtin_trap();
    return 0;
}
