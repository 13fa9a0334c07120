#pragma once
//------------------------------------------------------------------------------
/**
    A track-editor stand-in for the tests: speaks the remote tool protocol
    over a loopback TCP socket (16-bit little-endian total length, then the
    payload; texts end in a zero byte). The server under test runs on the
    test's own thread, so every wait takes a pump that steps it.
*/
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include "platform/net/socket.h"

namespace TestSupport
{
class RemoteToolClient
{
public:
    using Pump = std::function<void()>;

    ~RemoteToolClient() { this->Close(); }

    bool Connect(uint16_t port)
    {
        this->Close();
        this->closed = false;
        this->s = Platform::SocketOpen(true);
        Platform::SockAddr a = {};
        a.family = 2;
        a.port = Platform::HostToNet16(port);
        a.addr = Platform::HostToNet32(0x7f000001);
        return Platform::SocketConnect(this->s, a);
    }
    /// connects and sends "~handshake"
    bool Handshake(uint16_t port) { return this->Connect(port) && this->SendText("~handshake"); }
    /// opens a remote server on a free loopback port, shakes hands with it
    /// and sets pump to step it
    template <class Server>
    bool OpenAndHandshake(Server* server, Pump& pump)
    {
        server->SetPortNum(0);
        if (!server->Open())
        {
            return false;
        }
        pump = [server]() { server->Trigger(); };
        return this->Handshake(server->GetPortNum());
    }
    void Close()
    {
        if (Platform::InvalidSocket != this->s)
        {
            Platform::SocketClose(this->s);
            this->s = Platform::InvalidSocket;
        }
        this->pending.clear();
    }

    static std::string Packet(const std::string& payload)
    {
        size_t len = payload.size() + 2;
        return std::string(1, (char)(len & 0xff)) + (char)(len >> 8) + payload;
    }
    static std::string TextPacket(const std::string& text) { return Packet(text + std::string(1, '\0')); }
    /// "SplittedMessage" chunks of an XML command, chunkSize bytes each; the first carries the size
    static std::vector<std::string> SplitChunks(const std::string& xml, size_t chunkSize)
    {
        std::vector<std::string> out;
        for (size_t pos = 0; pos < xml.size(); pos += chunkSize)
        {
            std::string chunk = "<?xml version=\"1.0\"?><SplittedMessage ";
            if (0 == pos)
            {
                chunk += "MessageSize=\"" + std::to_string(xml.size()) + "\" ";
            }
            chunk += "MessageValue=\"" + Escape(xml.substr(pos, chunkSize)) + "\"/>";
            out.push_back(chunk);
        }
        return out;
    }
    static std::string Escape(const std::string& text)
    {
        std::string out;
        for (char c : text)
        {
            switch (c)
            {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                case '"': out += "&quot;"; break;
                default: out += c; break;
            }
        }
        return out;
    }

    bool SendRaw(const std::string& bytes)
    {
        size_t off = 0;
        while (off < bytes.size())
        {
            int n = Platform::SocketSend(this->s, bytes.data() + off, (int)(bytes.size() - off));
            if (n <= 0)
            {
                if ((n < 0) && Platform::SocketErrorIsWouldBlock(Platform::SocketLastError()))
                {
                    continue;
                }
                return false;
            }
            off += (size_t)n;
        }
        return true;
    }
    bool SendText(const std::string& text) { return this->SendRaw(TextPacket(text)); }

    /// the next whole packet (length field included) as it came, or "" on
    /// a time-out or a closed connection
    std::string ReadPacketBytes(const Pump& pump, int timeoutMs = 5000)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;)
        {
            if (this->pending.size() >= 2)
            {
                size_t len = (unsigned char)this->pending[0] | ((unsigned char)this->pending[1] << 8);
                if ((len >= 2) && (this->pending.size() >= len))
                {
                    std::string p = this->pending.substr(0, len);
                    this->pending.erase(0, len);
                    return p;
                }
            }
            if (this->closed || (std::chrono::steady_clock::now() > end))
            {
                return std::string();
            }
            if (pump)
            {
                pump();
            }
            if (Platform::SocketSelect(this->s, false, 5) > 0)
            {
                char buf[8192];
                int n = Platform::SocketRecv(this->s, buf, sizeof(buf));
                if (n <= 0)
                {
                    this->closed = true;
                }
                else
                {
                    this->pending.append(buf, (size_t)n);
                }
            }
        }
    }
    /// the text of the next packet, "<none>" when none came, "<binary>" when it is not a text
    std::string ReadText(const Pump& pump, int timeoutMs = 5000)
    {
        std::string p = this->ReadPacketBytes(pump, timeoutMs);
        if (p.size() < 3)
        {
            return "<none>";
        }
        if ('\0' != p.back())
        {
            return "<binary>";
        }
        return std::string(p.c_str() + 2);
    }
    /// sends a text and waits for the text that answers it
    std::string Ask(const std::string& text, const Pump& pump)
    {
        this->SendText(text);
        return this->ReadText(pump);
    }
    /// true when nothing arrives while the server is pumped for that long
    bool Silent(const Pump& pump, int ms) { return this->ReadPacketBytes(pump, ms).empty() && !this->closed; }
    /// true when the server closes the connection within the time
    bool ClosedByPeer(const Pump& pump, int timeoutMs = 5000)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!this->closed && (std::chrono::steady_clock::now() < end))
        {
            this->ReadPacketBytes(pump, 20);
        }
        return this->closed;
    }

    /// "0d00 7e68..." : the length field, a blank, the payload in hex
    static std::string Hex(const std::string& bytes)
    {
        std::string out;
        char buf[4];
        for (size_t i = 0; i < bytes.size(); i++)
        {
            if (2 == i)
            {
                out += ' ';
            }
            snprintf(buf, sizeof(buf), "%02x", (unsigned char)bytes[i]);
            out += buf;
        }
        return out;
    }

    Platform::SocketHandle s = Platform::InvalidSocket;
    bool closed = false;

private:
    std::string pending;
};
} // namespace TestSupport
