#pragma once
//------------------------------------------------------------------------------
/**
    @class zIpcPacketHandler

    The framing of one IPC connection: cuts the received byte stream into
    packets and keeps what the socket did not take in a send buffer that
    the next Flush (or Send) pushes out, so sending never waits. The owner
    sets the connection's socket before each call.

    A length field below 3 (no payload) is malformed; Receive then reports
    the connection as broken.
*/
#include "foundation/util/array.h"
#include "platform/net/socket.h"

class zIpcPacket;

class zIpcPacketHandler
{
public:
    enum
    {
        MAX_LENGTH = 65535,
        SendBufferSize = 51200,
    };
    enum ReceiveResult
    {
        Broken = 0,     // closed by the peer, failed, or malformed
        Received = 1,   // bytes arrived; see the received packets
        Nothing = 2,    // nothing arrived
    };

    zIpcPacketHandler();
    ~zIpcPacketHandler();

    void SetSocket(Platform::SocketHandle s) { this->sock = s; }
    Platform::SocketHandle GetSocket() const { return this->sock; }

    /// 1 on success, 0 on failure
    int Send(const zIpcPacket& packet);
    /// push out held bytes; 1 on success (also when the socket would block)
    int Flush();
    /// cuts at most maxPackets packets, first from bytes held from before,
    /// then from one receive when fewer were held; the rest stays held, in
    /// order, for the next call; a ReceiveResult
    int Receive(int maxPackets = MAX_LENGTH);
    int GetNumPackets() const { return (int)this->packets.Size(); }
    zIpcPacket* GetPacket(int i) const { return this->packets[i]; }
    int GetNumSendBytes() const { return this->sendHeld; }
    /// received bytes not yet given out as packets (a packet in part, or
    /// packets beyond the last call's limit)
    int GetNumHeldBytes() const { return this->held; }
    /// the bytes held and those waiting in the socket hold the next packet
    /// whole (a packet in part, or one of a malformed length, is none)
    bool HasWholePacket() const;

private:
    zIpcPacketHandler(const zIpcPacketHandler&) = delete;
    void operator=(const zIpcPacketHandler&) = delete;
    void ClearPackets();
    bool Append(const unsigned char* buf, int numBytes);
    /// cuts held packets until there are maxPackets; false on a malformed length
    bool CutPackets(int maxPackets);

    Util::Array<zIpcPacket*> packets;
    unsigned char* buffer;
    unsigned char* SendBuffer;
    Platform::SocketHandle sock;
    bool expectingLength;
    int held;
    uint16_t curLength;
    int capacity;
    int sendHeld;
};
