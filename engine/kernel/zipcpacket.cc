//------------------------------------------------------------------------------
//  zipcpacket.cc
//------------------------------------------------------------------------------
#include "engine/kernel/zipcpacket.h"
#include "engine/util/zstring.h"
#include "foundation/core/debug.h"
#include "foundation/memory/memory.h"
#include <cstring>

//------------------------------------------------------------------------------
zIpcPacket::zIpcPacket() :
    length(0),
    payloadSize(0),
    buffer(0)
{
    this->SetData("", 0);
}

zIpcPacket::zIpcPacket(const char* text) :
    length(0),
    payloadSize(0),
    buffer(0)
{
    // The text must not be null. The count passed on includes the terminating zero; a text of more
    // than 65532 characters loses that zero in the cut, and GetString then refuses it.
    z_assert(text);
    this->SetData(text, (int)strlen(text) + 1);
}

zIpcPacket::~zIpcPacket()
{
    z_assert(this->buffer);
    Memory::Free(Memory::DefaultHeap, this->buffer);
    this->buffer = 0;
}

//------------------------------------------------------------------------------
void
zIpcPacket::SetData(const void* buf, int numBytes)
{
    z_assert(buf);
    z_assert(numBytes >= 0);
    // The old payload goes before the new one is copied, so buf must not point into this packet's
    // own buffer.
    if (this->buffer)
    {
        Memory::Free(Memory::DefaultHeap, this->buffer);
        this->buffer = 0;
    }
    if (numBytes > MaxPayloadSize)
    {
        numBytes = MaxPayloadSize;
    }
    this->payloadSize = (uint16_t)numBytes;
    this->length = (uint16_t)(numBytes + HeaderSize);
    this->buffer = (unsigned char*)Memory::Alloc(Memory::DefaultHeap, this->length);
    // Low byte first: a payload of 300 bytes gives length 302 (0x012e), stored as 0x2e, 0x01.
    this->buffer[0] = (unsigned char)(this->length & 0xff);
    this->buffer[1] = (unsigned char)(this->length >> 8);
    if (numBytes > 0)
    {
        memcpy(this->buffer + HeaderSize, buf, numBytes);
    }
}

//------------------------------------------------------------------------------
bool
zIpcPacket::GetString(zString& out) const
{
    // The size is tested first because the last byte of an empty packet is the high byte of its
    // length, which is zero and would pass for a terminator.
    if ((0 == this->payloadSize) || (0 != this->buffer[this->length - 1]))
    {
        return false;
    }
    out = (const char*)this->buffer + HeaderSize;
    return true;
}
