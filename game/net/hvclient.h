#pragma once
//------------------------------------------------------------------------------
/**
    @class Net::HvClient

    The program end of the game's framed text link (see Net::HvTcpServer):
    connects to the game's server, sends framed texts (long ones in pieces
    of 10240 bytes, 100 ms apart) and receives one framed message at a
    time, waiting up to a time limit. Used by external opponent programs
    and by tests; the game itself is always the server.
*/
#include "engine/util/zstring.h"

namespace Net
{
class HvClient
{
public:
    HvClient();
    ~HvClient();
    HvClient(const HvClient&) = delete;
    HvClient& operator=(const HvClient&) = delete;

    /// connect to a dotted IPv4 address and port; false when it failed
    bool Connect(const zString& host, int port);
    bool IsConnected() const;
    void Disconnect();

    /// frame and send the text; false when the connection failed
    bool Send(const zString& text);
    /// send bytes as they are, unframed (tests of malformed peers)
    bool SendRaw(const char* data, int numBytes);
    /// wait up to timeoutMs for one whole message; false on time-out, a
    /// malformed header or a closed connection
    bool Receive(zString& out, int timeoutMs);

private:
    int socket;
    /// bytes received beyond the last message
    char* pending;
    int pendingSize;
};
} // namespace Net
