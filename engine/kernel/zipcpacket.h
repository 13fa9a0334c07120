#pragma once
//------------------------------------------------------------------------------
/**
    @class zIpcPacket

    One packet of the kernel's IPC link, kept in its wire form: a 16-bit
    little-endian total length (the two length bytes included) followed
    by the payload. A text packet carries the text and its terminating
    zero. Payloads are cut to 65533 bytes.
*/
#include <cstdint>

class zString;

class zIpcPacket
{
public:
    enum
    {
        HeaderSize = 2,
        MaxLength = 65535,
        MaxPayloadSize = MaxLength - HeaderSize,
    };

    /// an empty packet (length field only)
    zIpcPacket();
    /// a text packet
    explicit zIpcPacket(const char* text);
    ~zIpcPacket();

    /// replace the payload (cut to MaxPayloadSize)
    void SetData(const void* buf, int numBytes);
    /// the text of a text packet; false when the last byte is not zero
    bool GetString(zString& out) const;
    int GetPayloadSize() const { return this->payloadSize; }
    const char* GetPayload() const { return (const char*)this->buffer + HeaderSize; }
    /// the whole packet as it goes on the wire
    const unsigned char* GetBuffer() const { return this->buffer; }
    int GetLength() const { return this->length; }

private:
    zIpcPacket(const zIpcPacket&) = delete;
    void operator=(const zIpcPacket&) = delete;

    uint16_t length;
    uint16_t payloadSize;
    unsigned char* buffer;
};
