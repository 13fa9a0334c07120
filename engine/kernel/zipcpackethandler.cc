//------------------------------------------------------------------------------
//  zipcpackethandler.cc
//------------------------------------------------------------------------------
#include "engine/kernel/zipcpackethandler.h"
#include "engine/kernel/zipcpacket.h"
#include "foundation/core/debug.h"
#include "foundation/memory/memory.h"
#include <cstring>

//------------------------------------------------------------------------------
zIpcPacketHandler::zIpcPacketHandler() :
    packets(0, 8),
    buffer(0),
    SendBuffer(0),
    sock(Platform::InvalidSocket),
    expectingLength(true),
    held(0),
    curLength(0),
    capacity(MAX_LENGTH),
    sendHeld(0)
{
    this->buffer = (unsigned char*)Memory::Alloc(Memory::DefaultHeap, MAX_LENGTH);
    this->SendBuffer = (unsigned char*)Memory::Alloc(Memory::DefaultHeap, SendBufferSize);
}

// The handler owns its packets and both buffers, but not the socket, which stays open here.
zIpcPacketHandler::~zIpcPacketHandler()
{
    z_assert(this->buffer);
    z_assert(this->SendBuffer);
    this->ClearPackets();
    Memory::Free(Memory::DefaultHeap, this->buffer);
    Memory::Free(Memory::DefaultHeap, this->SendBuffer);
    this->buffer = 0;
    this->SendBuffer = 0;
}

//------------------------------------------------------------------------------
void
zIpcPacketHandler::ClearPackets()
{
    // The packets belong to the handler. Receive calls this first, so a pointer from GetPacket is
    // good only until the next Receive.
    for (IndexT i = 0; i < this->packets.Size(); i++)
    {
        delete this->packets[i];
    }
    this->packets.Clear();
}

//------------------------------------------------------------------------------
bool
zIpcPacketHandler::Append(const unsigned char* buf, int numBytes)
{
    // All or nothing: when the bytes do not fit behind those already held, none are taken, so the
    // buffer never ends in a piece cut off by its own limit.
    if (this->sendHeld + numBytes > SendBufferSize)
    {
        z_printf("\nzIpcPacketHandler: send buffer full !\n");
        return false;
    }
    memcpy(this->SendBuffer + this->sendHeld, buf, numBytes);
    this->sendHeld += numBytes;
    return true;
}

//------------------------------------------------------------------------------
/**
    Packets leave in the order of the calls: nothing is sent ahead of
    bytes that already wait.
*/
int
zIpcPacketHandler::Send(const zIpcPacket& packet)
{
    const unsigned char* data = packet.GetBuffer();
    int len = packet.GetLength();
    if (this->sendHeld > 0)
    {
        // The packet queues up behind the held bytes even if the socket could take it now; sent
        // directly, it would land in the middle of a packet whose rest still waits here.
        if (!this->Append(data, len))
        {
            return 0;
        }
        return this->Flush();
    }
    if (Platform::InvalidSocket == this->sock)
    {
        return 0;
    }
    int n = Platform::SocketSend(this->sock, data, len);
    if (n < 0)
    {
        if (Platform::SocketErrorIsWouldBlock(Platform::SocketLastError()))
        {
            // Nothing went out, so the whole packet is held and counts as sent. A later Flush or
            // Send pushes it out.
            return this->Append(data, len) ? 1 : 0;
        }
        return 0;
    }
    if (n < len)
    {
        // Only the tail is held: of 1000 bytes with 400 taken, the last 600 wait. If they do not
        // fit, the peer has part of a packet and the stream cannot go on, which is why
        // zIpcMiniServer::Send closes after a 0.
        return this->Append(data + n, len - n) ? 1 : 0;
    }
    return 1;
}

//------------------------------------------------------------------------------
int
zIpcPacketHandler::Flush()
{
    if (0 == this->sendHeld)
    {
        return 1;
    }
    if (Platform::InvalidSocket == this->sock)
    {
        return 0;
    }
    int n = Platform::SocketSend(this->sock, this->SendBuffer, this->sendHeld);
    if (n < 0)
    {
        // A full socket is no failure: the bytes stay held and the caller tries again later. A
        // result of 1 therefore does not mean that the buffer is empty.
        return Platform::SocketErrorIsWouldBlock(Platform::SocketLastError()) ? 1 : 0;
    }
    if (n < this->sendHeld)
    {
        // The regions may overlap, hence memmove. With 500 held and 200 sent, bytes 200 to 499
        // move to the front and sendHeld becomes 300.
        memmove(this->SendBuffer, this->SendBuffer + n, this->sendHeld - n);
    }
    this->sendHeld -= n;
    return 1;
}

//------------------------------------------------------------------------------
int
zIpcPacketHandler::Receive(int maxPackets)
{
    this->ClearPackets();
    if (Platform::InvalidSocket == this->sock)
    {
        return Broken;
    }
    // With no room for packets the socket is not touched, so a closed connection shows only in a
    // later call that asks for at least one.
    if (maxPackets <= 0)
    {
        return Nothing;
    }
    auto malformed = [this] {
        z_printf("zIpcPacketHandler: malformed packet length %d, closing connection!\n", (int)this->curLength);
        this->ClearPackets();
        return (int)Broken;
    };
    // the whole packets before a malformed length go out first
    if (!this->CutPackets(maxPackets))
    {
        return this->packets.IsEmpty() ? malformed() : (int)Received;
    }
    if (this->packets.Size() >= maxPackets)
    {
        // the socket is read when these are taken
        return Received;
    }
    // no complete packet is held, so the buffer has room
    int n = Platform::SocketRecv(this->sock, this->buffer + this->held, this->capacity - this->held);
    // A read of 0 bytes means that the peer closed. This holds only because the read never asks
    // for 0 bytes: an incomplete packet fills at most 65534 of the 65535 bytes.
    if ((0 == n) || ((n < 0) && !Platform::SocketErrorIsWouldBlock(Platform::SocketLastError())))
    {
        // the packets cut before go out first; the next call finds the end
        return this->packets.IsEmpty() ? Broken : Received;
    }
    if (n < 0)
    {
        return this->packets.IsEmpty() ? Nothing : Received;
    }
    this->held += n;
    // Received is also the answer when the new bytes complete no packet, so the caller must go by
    // GetNumPackets.
    if (!this->CutPackets(maxPackets) && this->packets.IsEmpty())
    {
        return malformed();
    }
    return Received;
}

//------------------------------------------------------------------------------
/**
    Looks without reading: the bytes the socket holds are counted, and the
    length field, when not yet held whole, is peeked at.
*/
bool
zIpcPacketHandler::HasWholePacket() const
{
    // A failed count comes back negative or zero and adds nothing, so the answer then rests on the
    // held bytes alone.
    const int waiting = (Platform::InvalidSocket == this->sock) ? 0 : Platform::SocketBytesWaiting(this->sock);
    const int have = this->held + ((waiting > 0) ? waiting : 0);
    int length = this->curLength;
    // When the length was read by an earlier cut, curLength is already right. Otherwise it is put
    // together here in a local copy, leaving the state of the cutting untouched.
    if (this->expectingLength)
    {
        if (have < zIpcPacket::HeaderSize)
        {
            return false;
        }
        unsigned char head[zIpcPacket::HeaderSize];
        // The two length bytes may be split: with 1 byte held and 10 waiting, the first comes from
        // the buffer and the second is peeked, which leaves it in the socket for Receive.
        const int fromBuffer = (this->held < zIpcPacket::HeaderSize) ? this->held : zIpcPacket::HeaderSize;
        memcpy(head, this->buffer, fromBuffer);
        const int missing = zIpcPacket::HeaderSize - fromBuffer;
        if ((missing > 0) && (Platform::SocketPeek(this->sock, head + fromBuffer, missing) != missing))
        {
            return false;
        }
        length = head[0] | (head[1] << 8);
    }
    return (length > zIpcPacket::HeaderSize) && (have >= length);
}

//------------------------------------------------------------------------------
/**
    Every length fits into the receive buffer (both are at most 65535),
    so a well-formed stream always makes progress. What is left moves to
    the front once, at the end.
*/
bool
zIpcPacketHandler::CutPackets(int maxPackets)
{
    // Offset of the first byte not yet cut. Example: 8 bytes held, 05 00 and three of payload,
    // then 04 00 and one of payload. The first packet is cut, start becomes 5, and 3 bytes are
    // left of the 4 needed. They move to the front, and curLength stays 4 for the next call.
    int start = 0;
    bool ok = true;
    while (this->packets.Size() < maxPackets)
    {
        const int left = this->held - start;
        if (this->expectingLength)
        {
            if (left < zIpcPacket::HeaderSize)
            {
                break;
            }
            this->curLength = (uint16_t)(this->buffer[start] | (this->buffer[start + 1] << 8));
            // The length bytes stay in the buffer and count towards left. The flag only keeps them
            // from being read again while the rest of the packet is awaited.
            this->expectingLength = false;
        }
        // a malformed length stays, so the call after the packets cut
        // before it finds it again
        if (this->curLength <= zIpcPacket::HeaderSize)
        {
            ok = false;
            break;
        }
        if (left < this->curLength)
        {
            break;
        }
        // Owned by the packets array until ClearPackets. The payload is copied, so the move at the
        // end cannot disturb it.
        zIpcPacket* p = new zIpcPacket;
        p->SetData(this->buffer + start + zIpcPacket::HeaderSize, this->curLength - zIpcPacket::HeaderSize);
        this->packets.Append(p);
        start += this->curLength;
        this->expectingLength = true;
    }
    this->held -= start;
    if ((start > 0) && (this->held > 0))
    {
        memmove(this->buffer, this->buffer + start, this->held);
    }
    return ok;
}
