#pragma once
//------------------------------------------------------------------------------
/**
    @class Net::TcpClient

    The platform-independent TCP client; see Net::StdTcpClient.
*/
#include "foundation/net/stdtcpclient.h"

namespace Net
{
class TcpClient : public StdTcpClient
{
    DeclareClass(TcpClient);
};
} // namespace Net
