#pragma once
//------------------------------------------------------------------------------
//  A plain IPC client for the tests, speaking the wire format by hand over
//  a loopback TCP socket, and helpers for ports and waiting.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include "platform/net/socket.h"

namespace IpcTest
{
inline Platform::SockAddr Loopback(uint16_t port)
{
    Platform::SockAddr a = {};
    a.family = 2;
    a.port = Platform::HostToNet16(port);
    a.addr = Platform::HostToNet32(0x7f000001);
    return a;
}

/// a port on 127.0.0.1 that was free a moment ago
inline uint16_t FreePort()
{
    Platform::SocketHandle s = Platform::SocketOpen(true);
    EXPECT_TRUE(Platform::SocketBind(s, Loopback(0)));
    Platform::SockAddr a;
    Platform::SocketLocalAddr(s, &a);
    Platform::SocketClose(s);
    return Platform::NetToHost16(a.port);
}

/// true when nothing listens on the port on 127.0.0.1 (closed
/// connections waiting out their time do not count)
inline bool PortIsFree(uint16_t port)
{
    Platform::SocketHandle s = Platform::SocketOpen(true);
    Platform::SocketSetIntOption(s, Platform::SockOptReuseAddr, 1);
    bool ok = Platform::SocketBind(s, Loopback(port));
    Platform::SocketClose(s);
    return ok;
}

/// poll until cond holds, calling step before each look; the minute only
/// guards against a hang
inline bool PollUntil(const std::function<void()>& step, const std::function<bool()>& cond)
{
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::minutes(1))
    {
        step();
        if (cond())
        {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

/// a connected pair of loopback sockets
inline void SocketPair(Platform::SocketHandle& a, Platform::SocketHandle& b)
{
    Platform::SocketHandle l = Platform::SocketOpen(true);
    ASSERT_TRUE(Platform::SocketBind(l, Loopback(0)));
    ASSERT_TRUE(Platform::SocketListen(l, 1));
    Platform::SockAddr la;
    Platform::SocketLocalAddr(l, &la);
    a = Platform::SocketOpen(true);
    ASSERT_TRUE(Platform::SocketConnect(a, la));
    b = Platform::SocketAccept(l, 0);
    ASSERT_NE(Platform::InvalidSocket, b);
    Platform::SocketClose(l);
}

inline std::string TextPacket(const std::string& text)
{
    std::string p;
    size_t len = text.size() + 3;
    p += (char)(len & 0xff);
    p += (char)(len >> 8);
    p += text;
    p += '\0';
    return p;
}

class Client
{
public:
    ~Client() { this->Close(); }
    bool Connect(uint16_t port)
    {
        this->s = Platform::SocketOpen(true);
        return Platform::SocketConnect(this->s, Loopback(port));
    }
    void Close()
    {
        if (Platform::InvalidSocket != this->s)
        {
            Platform::SocketClose(this->s);
            this->s = Platform::InvalidSocket;
        }
    }
    void SendRaw(const std::string& bytes)
    {
        size_t off = 0;
        while (off < bytes.size())
        {
            int n = Platform::SocketSend(this->s, bytes.data() + off, (int)(bytes.size() - off));
            ASSERT_GT(n, 0);
            off += n;
        }
    }
    void SendText(const std::string& text) { this->SendRaw(TextPacket(text)); }
    /// next packet's payload; false on time-out or a closed connection
    bool ReadPacket(std::string& payload, int timeoutMs = 3000)
    {
        std::string head;
        if (!this->ReadExact(head, 2, timeoutMs))
        {
            return false;
        }
        int len = (unsigned char)head[0] | ((unsigned char)head[1] << 8);
        return this->ReadExact(payload, len - 2, timeoutMs);
    }
    /// the text of the next text packet, or "<none>"
    std::string ReadText(int timeoutMs = 3000)
    {
        std::string p;
        if (!this->ReadPacket(p, timeoutMs) || p.empty() || p.back() != '\0')
        {
            return "<none>";
        }
        return p.substr(0, p.size() - 1);
    }
    /// true when the server closes the connection within the time (0:
    /// has closed it already)
    bool ClosedByPeer(int timeoutMs = 3000)
    {
        char buf[256];
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        do
        {
            // what was sent before the end is read past
            int waitMs = (timeoutMs > 0) ? 50 : 0;
            while (Platform::SocketSelect(this->s, false, waitMs) > 0)
            {
                if (Platform::SocketRecv(this->s, buf, sizeof(buf)) <= 0)
                {
                    return true;
                }
                waitMs = 0;
            }
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }
    /// true when nothing arrives within the time
    bool Silent(int ms)
    {
        return 0 == Platform::SocketSelect(this->s, false, ms);
    }
    Platform::SocketHandle s = Platform::InvalidSocket;

private:
    bool ReadExact(std::string& out, int n, int timeoutMs)
    {
        out.clear();
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while ((int)out.size() < n)
        {
            if (std::chrono::steady_clock::now() > end)
            {
                return false;
            }
            if (Platform::SocketSelect(this->s, false, 50) <= 0)
            {
                continue;
            }
            char buf[4096];
            int want = n - (int)out.size();
            int got = Platform::SocketRecv(this->s, buf, want < (int)sizeof(buf) ? want : (int)sizeof(buf));
            if (got <= 0)
            {
                return false;
            }
            out.append(buf, got);
        }
        return true;
    }
};
} // namespace IpcTest
