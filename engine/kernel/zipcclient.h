#pragma once
//------------------------------------------------------------------------------
/**
    @class zIpcClient

    A tool's end of the kernel's IPC link: connects to a server by host
    and port name, says "~handshake", sends packets and waits for answers.

    It talks only to a server of its own user on this machine: the owner
    of the server's end of the connection is read from the kernel's
    connection table, as the server does for its peers, so a program of
    another user that took the port first never sees a text.
*/
#include "engine/kernel/zipcaddress.h"
#include "engine/kernel/zipcpackethandler.h"
#include <deque>
#include <string>

class zIpcPacket;

class zIpcClient
{
public:
    zIpcClient();
    ~zIpcClient();

    /// connects and says "~handshake"; false when nothing answers there or
    /// the server is not of this user (then the connection is closed at once)
    bool Connect(const zIpcAddress& addr);
    /// says "~close" and closes
    void Disconnect();
    bool IsConnected() const { return Platform::InvalidSocket != this->sock; }
    /// whether the server must run as this user (on by default)
    void SetCheckServer(bool b) { this->checkServer = b; }

    bool Send(const zIpcPacket& packet);
    /// waits up to timeoutMs for the next packet's payload; false when none
    /// came (or the connection closed)
    bool Receive(std::string& payload, int timeoutMs);
    /// sends a text and waits up to timeoutMs for the answer text
    bool Ask(const char* text, zString& answer, int timeoutMs);

private:
    zIpcClient(const zIpcClient&) = delete;
    void operator=(const zIpcClient&) = delete;
    void Close();

    Platform::SocketHandle sock;
    zIpcPacketHandler handler;
    std::deque<std::string> received;
    bool checkServer;
};
